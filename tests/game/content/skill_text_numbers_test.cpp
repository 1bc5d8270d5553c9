// The skill texts write their numbers out by hand, so nothing but this check keeps them true to the
// level records: for every skill the game carries, every level and both languages, the numbers that
// the offer text and the equipped text show must be the ones the level's record makes the skill do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/setup.hpp"
#include "content/templates/game_templates.hpp"
#include "engine/core/game_object.hpp"
#include "engine/platform/platform.hpp"
#include "game/player/attack/player_ranged_att.hpp"
#include "game/skills/attack/general_attach_attachment_projectile_skill.hpp"
#include "game/skills/attack/general_attack_attachment_skill.hpp"
#include "game/skills/autocast/general_auto_cast_skill.hpp"
#include "game/skills/autocast/mirel_thornspark_auto_cast_skill.hpp"
#include "game/skills/autocast/tavia_bramblejack_auto_cast_skill.hpp"
#include "game/skills/autocast/thornspark_skill_behaviour.hpp"
#include "game/skills/charged/corvane_special_charged_att_skill.hpp"
#include "game/skills/i_skill.hpp"
#include "game/skills/strengthen/melee_attack_strengthen_skill.hpp"
#include "game/skills/strengthen/ranged_attack_strengthen_skill.hpp"
#include "game/skills/strengthen/strengthen_levels.hpp"
#include "game/skills/summon/general_rotating_summon.hpp"
#include "harness/harness.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = fs::path(AURAFALL_SOURCE_DIR) / "assets";
const char* const kLanguages[] = {"English", "简体中文"};

// One number a text must show: the value the record gives and the step the text rounds it to
// (1 for whole percentages, 0.1 for seconds and hit points, 0 for counts shown exactly).
struct Number {
    double value;
    double step;
};
Number Percent(double factor) { return {factor * 100.0, 1.0}; }
Number Tenths(double v) { return {v, 0.1}; }
Number Count(int n) { return {static_cast<double>(n), 0.0}; }

enum class Text { Offer, Equipped };

// The texts' numbers for one level: what the level's record makes the skill do, in the order the
// English text names them (the check itself ignores the order, since the Chinese texts differ).
using Expectation = std::vector<Number>;

std::map<std::string, nlohmann::json> LocalizationRows() {
    std::map<std::string, nlohmann::json> rows;
    auto text = engine::platform::ReadFile(kAssets / "localization.json");
    nlohmann::json j = nlohmann::json::parse(text.value_or("{}"), nullptr, false);
    if (j.is_object() && j.contains("texts"))
        for (const auto& row : j["texts"])
            if (row.contains("key") && row["key"].is_string()) rows[row["key"].get<std::string>()] = row;
    return rows;
}

// Every number of a text, after a leading level tag ("Lv.3: ", "3级：", "Level 3: ", "等级3："), which
// must name the level itself.
std::vector<double> ShownNumbers(const std::string& text, int level, std::string& problem) {
    static const std::regex tag(R"(^(?:Lv\.(\d+): |(\d+)级：|Level (\d+): |等级(\d+)：))");
    static const std::regex number(R"(\d+(?:\.\d+)?)");
    std::string body = text;
    std::smatch m;
    if (std::regex_search(text, m, tag)) {
        for (size_t g = 1; g < m.size(); ++g)
            if (m[g].matched && std::stoi(m[g].str()) != level)
                problem = "its level tag names level " + m[g].str();
        body = m.suffix().str();
    }
    std::vector<double> out;
    for (auto it = std::sregex_iterator(body.begin(), body.end(), number); it != std::sregex_iterator(); ++it)
        out.push_back(std::stod(it->str()));
    return out;
}

// Empty when the text shows exactly the expected numbers (each within half its rounding step).
std::string Compare(const std::string& text, int level, const Expectation& expected) {
    std::string problem;
    std::vector<double> shown = ShownNumbers(text, level, problem);
    std::vector<std::string> missing;
    for (const Number& n : expected) {
        auto hit = std::find_if(shown.begin(), shown.end(),
                                [&](double s) { return std::abs(s - n.value) <= n.step / 2 + 1e-4; });
        if (hit != shown.end()) {
            shown.erase(hit);
        } else {
            std::ostringstream o;
            o << n.value;
            missing.push_back(o.str());
        }
    }
    std::ostringstream out;
    if (!problem.empty()) out << problem << "; ";
    if (!missing.empty()) {
        out << "the record gives";
        for (const auto& s : missing) out << " " << s;
        out << " but the text does not show it; ";
    }
    if (!shown.empty()) {
        out << "the text shows";
        for (double s : shown) out << " " << s;
        out << " that the record does not give; ";
    }
    return out.str();
}

// The counted attachments read "every 3rd attack", and "every attack" when the count is 1.
Expectation EveryNth(int count) { return count == 1 ? Expectation{} : Expectation{Count(count)}; }

Expectation Strike(const game::AttackAttachmentLevelData& r) {
    Expectation e = EveryNth(r.requiredCountForActivation);
    e.push_back(Percent(r.damageMultiplier));
    e.push_back(Percent(r.skillSize));
    return e;
}

Expectation Shot(const game::AttackAttachmentLevelData& r) {
    Expectation e = EveryNth(r.requiredCountForActivation);
    e.push_back(Percent(r.damageMultiplier));
    return e;
}

Expectation Orbit(const game::SkillLevelData& r) {
    // rotationSpeed is the seconds one turn takes.
    return {Count(r.summonAmount), Percent(r.damageMultiplier), Tenths(r.rotationSpeed)};
}

Expectation Beam(const game::CorvChargedAttLevelData& r, float tickSeconds) {
    // The ring fills by one amount per tick, in single precision, until it is full.
    int ticks = 0;
    for (float energy = 0; energy < 1.f && ticks < 10000; ++ticks) energy += r.rechargeAmountPerUnitTime;
    return {Tenths(ticks * tickSeconds), Tenths(r.emittingTimeLimit), Percent(r.damageMultiplier)};
}

Expectation Area(const game::AutoCastLevelData& r) {
    Expectation e{Tenths(r.cooldown)};
    if (r.healAmount > 0) e.push_back(Tenths(r.healAmount));
    e.push_back(Percent(r.damageMultiplier));
    return e;
}

Expectation Decoy(const game::BramblejackLevelData& r) {
    return {Tenths(r.cooldown), Tenths(r.maxHealth), Tenths(r.lifeTime), Percent(r.damageMultiplier)};
}

Expectation Field(const game::ThornsparkLevelData& r, float strikeInterval) {
    return {Tenths(r.cooldown), Count(r.targetLimit), Tenths(strikeInterval), Tenths(r.lifeTime),
            Percent(r.damageMultiplier)};
}

// The strengthen texts speak of the growth over the character's own attack: speed is how many more
// attacks fit in the same time.
Number Faster(float intervalFactor) { return Percent(1.0 / intervalFactor - 1.0); }
Number Wider(float sizeFactor) { return Percent(sizeFactor - 1.0); }

Expectation MeleeGrowth(const game::MeleeAttackLevelData& g, int level, Text text) {
    if (text == Text::Equipped) return {Percent(g.damageMultiplier), Wider(g.attackSize), Faster(g.attackInterval),
                                        Count(g.extraAttackAmount)};
    if (level == 1) return {Percent(g.damageMultiplier)};  // "100% of its damage, size and speed"
    Expectation e{Percent(g.damageMultiplier), Wider(g.attackSize), Faster(g.attackInterval)};
    if (g.extraAttackAmount > 0) {
        e.push_back(Count(g.extraAttackAmount));
        e.push_back(Percent(game::MeleeAttackStrengthenSkill::kExtraSlashFactor));
    }
    return e;
}

Expectation RangedGrowth(const game::RangedAttackLevelData& g, int level, Text text) {
    if (text == Text::Equipped) return {Percent(g.damageMultiplier), Wider(g.attackSize), Faster(g.attackInterval),
                                        Count(g.enemyPassLimit), Count(g.extraAttackAmount)};
    if (level == 1) return {Percent(g.damageMultiplier)};  // "100% of its damage, size and speed"
    Expectation e{Percent(g.damageMultiplier), Wider(g.projectileSpeed), Faster(g.attackInterval)};
    if (g.enemyPassLimit > 0) e.push_back(Count(g.enemyPassLimit));
    if (g.extraAttackAmount > 0) {
        e.push_back(Count(g.extraAttackAmount));
        e.push_back(Percent(game::PlayerRangedAtt::kSideFactor));
    }
    return e;
}

// A skill's expected numbers for each level (index 0 = level 1) and each of the two texts.
struct SkillNumbers {
    std::vector<Expectation> offer, equipped;
};

template <class Record, class Fn>
SkillNumbers SameInBoth(const std::vector<Record>& records, Fn fn) {
    SkillNumbers n;
    for (const Record& r : records) {
        n.offer.push_back(fn(r));
        n.equipped.push_back(fn(r));
    }
    return n;
}

template <class Growth, class Fn>
SkillNumbers FromGrowth(const std::vector<Growth>& growth, Fn fn) {
    SkillNumbers n;
    for (size_t i = 0; i < growth.size(); ++i) {
        n.offer.push_back(fn(growth[i], static_cast<int>(i) + 1, Text::Offer));
        n.equipped.push_back(fn(growth[i], static_cast<int>(i) + 1, Text::Equipped));
    }
    return n;
}

// The numbers of one of the game's skill components, from its own records (the strengthen skills'
// records are the character's attack grown by the shared growth table, which is what their texts tell).
bool NumbersOf(game::ISkill* s, const game::StrengthenLevels& growth, SkillNumbers& out) {
    if (auto* shot = dynamic_cast<game::GeneralAttachAttachmentProjectileSkill*>(s)) {
        out = SameInBoth(shot->skillLevels, Shot);
    } else if (auto* strike = dynamic_cast<game::GeneralAttackAttachmentSkill*>(s)) {
        out = SameInBoth(strike->skillLevels, Strike);
    } else if (auto* orbit = dynamic_cast<game::GeneralRotatingSummon*>(s)) {
        out = SameInBoth(orbit->skillLevels, Orbit);
    } else if (auto* beam = dynamic_cast<game::CorvaneSpecialChargedAttSkill*>(s)) {
        const float tick = beam->rechargeUpdateTime;
        out = SameInBoth(beam->skillLevels, [tick](const auto& r) { return Beam(r, tick); });
    } else if (auto* area = dynamic_cast<game::GeneralAutoCastSkill*>(s)) {
        out = SameInBoth(area->skillLevels, Area);
    } else if (auto* decoy = dynamic_cast<game::TaviaBramblejackAutoCastSkill*>(s)) {
        out = SameInBoth(decoy->skillLevels, Decoy);
    } else if (auto* field = dynamic_cast<game::MirelThornsparkAutoCastSkill*>(s)) {
        const engine::GameObject* prefab = field->thornsparkPrefab.Get();
        const auto* behaviour = prefab ? prefab->GetComponent<game::ThornsparkSkillBehaviour>() : nullptr;
        if (!behaviour) return false;
        const float interval = behaviour->attackInterval;
        out = SameInBoth(field->skillLevels, [interval](const auto& r) { return Field(r, interval); });
    } else if (dynamic_cast<game::MeleeAttackStrengthenSkill*>(s)) {
        out = FromGrowth(growth.melee, MeleeGrowth);
    } else if (dynamic_cast<game::RangedAttackStrengthenSkill*>(s)) {
        out = FromGrowth(growth.ranged, RangedGrowth);
    } else {
        return false;
    }
    return true;
}

TEST(SkillTextNumbers, EveryNumberEverySkillTextShowsIsTheOneItsLevelRecordGivesInBothLanguages) {
    test::Harness h({.setup = content::InstallGame});
    const auto rows = LocalizationRows();
    const game::StrengthenLevels growth = game::LoadStrengthenLevels(kAssets / "skills" / "strengthen.json");
    ASSERT_EQ(growth.melee.size(), 10u);
    ASSERT_EQ(growth.ranged.size(), 10u);
    // The level-1 strengthen text claims all three factors at 100%.
    EXPECT_EQ(growth.melee[0].attackSize, 1.f);
    EXPECT_EQ(growth.melee[0].attackInterval, 1.f);
    EXPECT_EQ(growth.ranged[0].attackSize, 1.f);
    EXPECT_EQ(growth.ranged[0].attackInterval, 1.f);

    std::set<std::string> checked;
    size_t texts = 0;
    for (const auto& character : content::Templates(h.world()).characters) {
        for (game::ISkill* s : character->GetComponentsInChildren<game::ISkill>(true)) {
            const std::string name = s->SkillNameKey();
            if (!checked.insert(name).second) continue;
            SkillNumbers numbers;
            ASSERT_TRUE(NumbersOf(s, growth, numbers)) << name << " is a skill kind this check does not know";
            ASSERT_EQ(numbers.offer.size(), 10u) << name;
            for (int level = 1; level <= static_cast<int>(numbers.offer.size()); ++level) {
                const std::pair<std::string, const Expectation*> keys[] = {
                    {s->GetDescriptionForLevel(level), &numbers.offer[level - 1]},
                    {s->GetSkillEquippedDescriptionForLevel(level), &numbers.equipped[level - 1]}};
                for (const auto& [key, expected] : keys) {
                    auto row = rows.find(key);
                    ASSERT_NE(row, rows.end()) << key;
                    for (const char* language : kLanguages) {
                        const std::string text = row->second.value(language, "");
                        EXPECT_EQ(Compare(text, level, *expected), "") << key << " (" << language << "): " << text;
                        ++texts;
                    }
                }
            }
        }
    }
    EXPECT_GE(checked.size(), 23u);  // the 21 kit skills and the two strengthen skills
    EXPECT_EQ(texts, checked.size() * 10 * 2 * 2);
}

}  // namespace
