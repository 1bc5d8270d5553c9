/*
 * Turns a character's kit list into skill objects under its "Skills" child. AddSkillKit finds the
 * attack and targeting components the skills need, then takes the entries in order: InItsTable
 * checks that the entry's family has level records for the skill, and the entry's kind picks the
 * builder. An entry that fails the check is logged and skipped, and the rest of the kit is still
 * built.
 */
#include "content/templates/skill_kits.hpp"

#include <string>
#include <vector>

#include "content/templates/skills_attack.hpp"
#include "content/templates/skill_tables.hpp"
#include "content/templates/skills_autocast.hpp"
#include "engine/core/log.hpp"
#include "game/player/attack/auto_targeting_system.hpp"
#include "game/player/attack/player_base_att.hpp"

namespace content {

namespace {

// The kit entry's skill has level records in its family's table (assets/skills/<family>.json).
bool InItsTable(const KitEntry& e, const char*& file) {
    const SkillTables& t = ShippedSkillTables();
    const auto has = [&](const auto& table, const char* name) {
        // Set before the lookup, so the caller can name the table file in its message even when
        // the skill is not found.
        file = name;
        return table.find(e.skill) != table.end();
    };
    // Kinds can share a family: Strike and Shot both read the attack table, Area and HealArea the
    // autocast one. A new kind needs a case here and another in AddSkillKit.
    switch (e.kind) {
        case KitKind::Strike:
        case KitKind::Shot: return has(t.attack, "attack.json");
        case KitKind::Orbit: return has(t.summon, "summon.json");
        case KitKind::Beam: return has(t.charged, "charged.json");
        case KitKind::Area:
        case KitKind::HealArea: return has(t.autocast, "autocast.json");
        case KitKind::Decoy: return has(t.decoy, "decoy.json");
        case KitKind::Field: return has(t.field, "field.json");
    }
    return false;
}

}  // namespace

// A null character is passed over silently, while a missing "Skills" child or an empty kit is
// logged.
void AddSkillKit(engine::World& w, engine::GameObject* character, const std::vector<KitEntry>& kit) {
    if (!character) return;
    engine::GameObject* skills = character->FindChild("Skills");
    if (!skills) {
        engine::log::Error("Character " + character->name() + " has no \"Skills\" object; it gets no skills.");
        return;
    }
    // Looked up once for the whole kit: `att` goes to the Strike and Shot builders, `targeting` to
    // the Beam builder.
    auto* att = character->GetComponentInChildren<game::PlayerBaseAtt>(true);
    auto* targeting = character->GetComponentInChildren<game::AutoTargetingSystem>(true);
    if (kit.empty()) engine::log::Error("Character " + character->name() + " has an empty skill kit; it gets no skills.");
    for (const KitEntry& e : kit) {
        const char* file = "";
        if (!InItsTable(e, file)) {
            // The kind's name is found by the enum's numeric value, so kKitKindNames must keep the
            // order of KitKind.
            engine::log::Error("Character " + character->name() + "'s kit names the skill " + e.skill + " as a " +
                               std::string(kKitKindNames[static_cast<size_t>(e.kind)]) + ", which assets/skills/" +
                               file + " has no levels for; it is left out of the kit.");
            continue;
        }
        const SkillSlot slot{e.skill, e.element, e.starting};
        switch (e.kind) {
            case KitKind::Strike: BuildAttachmentStrike(w, skills, slot, att); break;
            case KitKind::Shot: BuildAttachmentShot(w, skills, slot, att); break;
            case KitKind::Orbit: BuildRotatingSummon(w, skills, slot); break;
            case KitKind::Beam: BuildChargedBeam(w, skills, slot, targeting); break;
            // Area and HealArea use the same builder; the last argument alone tells them apart.
            case KitKind::Area: BuildTimedArea(w, skills, slot, false); break;
            case KitKind::HealArea: BuildTimedArea(w, skills, slot, true); break;
            case KitKind::Decoy: BuildExplodingDecoy(w, skills, slot); break;
            case KitKind::Field: BuildLightningField(w, skills, slot); break;
        }
    }
}

}  // namespace content
