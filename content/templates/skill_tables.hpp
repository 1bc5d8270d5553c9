#pragma once
// The skills' level tables, read from assets/skills/<family>.json into the families' plain records:
//   { "skills": { "<skillNameKey>": [ {record of level 1}, ..., {record of level 10} ] } }
// (the lightning-flower field's file also holds the field's "attackInterval").
//
// A value that would break a skill is refused with a problem naming the file, skill, level and field,
// and replaced by a safe one so the skill still works: a missing or non-finite number, a turn time,
// emitting time, recharge amount or cooldown that is not above 0, a field interval that is not above 0
// (it would strike every frame and never end).
// A skill without exactly 10 records is a problem too (the cap rules count on 10). The content check
// fails on any problem; the game logs each one as an error and plays on.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/skills/attack/attack_attachment_level_data.hpp"
#include "game/skills/autocast/auto_cast_level_data.hpp"
#include "game/skills/autocast/bramblejack_level_data.hpp"
#include "game/skills/autocast/thornspark_level_data.hpp"
#include "game/skills/charged/corv_charged_att_level_data.hpp"
#include "game/skills/summon/skill_level_data.hpp"

namespace content {

inline constexpr int kSkillLevelCount = 10;

template <class Record>
using SkillTable = std::map<std::string, std::vector<Record>, std::less<>>;

struct SkillTables {
    SkillTable<game::AttackAttachmentLevelData> attack;  // attack.json: attachment strikes and shots
    SkillTable<game::SkillLevelData> summon;             // summon.json
    SkillTable<game::CorvChargedAttLevelData> charged;   // charged.json
    SkillTable<game::AutoCastLevelData> autocast;        // autocast.json: timed and heal areas
    SkillTable<game::BramblejackLevelData> decoy;        // decoy.json
    SkillTable<game::ThornsparkLevelData> field;         // field.json
    float fieldAttackInterval = 0.8f;                    // field.json "attackInterval": seconds between strikes
    std::vector<std::string> problems;
};

// Reads every family file in the folder; nothing is logged (see ShippedSkillTables).
SkillTables LoadSkillTables(const std::filesystem::path& folder);

// The shipped tables (assets/skills), each problem logged as an error.
SkillTables LoadShippedSkillTables();
// The world's copy of LoadShippedSkillTables, read on the first ask in each world (game/data/game_data.hpp).
const SkillTables& ShippedSkillTables();

// The records of one skill; a skill missing from its table gets one safe record and an error.
template <class Record>
std::vector<Record> SkillRecords(const SkillTable<Record>& table, std::string_view skillNameKey);

}  // namespace content
