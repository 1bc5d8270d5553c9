/*
 * Turns a character's name into a fixed list of skills and builds each of them under the
 * character's "Skills" child. KitOf pairs a kind, which picks the builder, with a slot, which goes
 * to that builder unchanged and carries the name key, the element and the starting flag.
 * AddSkillKit looks up the normal attack and the targeting once, before its loop, and passes them
 * to the kinds that take them.
 */
#include "content/templates/skill_kits.hpp"

#include <string>
#include <vector>

#include "content/templates/skills_attack.hpp"
#include "content/templates/skills_autocast.hpp"
#include "engine/core/log.hpp"
#include "game/player/attack/auto_targeting_system.hpp"
#include "game/player/attack/player_base_att.hpp"

namespace content {

namespace {

using game::ElementType;

// Selects the builder in AddSkillKit. Area and HealArea share BuildTimedArea and differ just in
// its heal flag. The switch there has no default, so a new kind builds nothing until it has a case
// of its own.
enum class Kind { Strike, Shot, Orbit, Beam, Area, HealArea, Decoy, Field };

// The slot is what the builder sees; the kind is used up by the switch.
struct KitEntry {
    Kind kind;
    SkillSlot slot;
};

// Names are compared exactly, case included, and an unknown one gives an empty kit, so the loop in
// AddSkillKit does nothing. Slots written with two values take starting = false from SkillSlot,
// which leaves the first entry of each kit as its one starting skill.
std::vector<KitEntry> KitOf(const std::string& character) {
    using E = ElementType;
    if (character == "Isvel")
        return {{Kind::Strike, {"skill_FrostCrescent", E::Glacil, true}},
                {Kind::Orbit, {"skill_FrostOrbit", E::Glacil}},
                {Kind::Shot, {"skill_IceLance", E::Glacil}},
                {Kind::Area, {"skill_RimeBloom", E::Glacil}},
                {Kind::Strike, {"skill_GaleCleave", E::Zephal}}};
    if (character == "Kasrin")
        return {{Kind::Beam, {"skill_SunfireBeam", E::Fyrel, true}},
                {Kind::Shot, {"skill_FlameBolt", E::Fyrel}},
                {Kind::Orbit, {"skill_TideOrbit", E::Undril}},
                {Kind::HealArea, {"skill_TidalSpring", E::Undril}},
                {Kind::Strike, {"skill_GaleCleave", E::Zephal}}};
    if (character == "Dorran")
        return {{Kind::HealArea, {"skill_TidalSpring", E::Undril, true}},
                {Kind::Orbit, {"skill_TideOrbit", E::Undril}},
                {Kind::Strike, {"skill_TideCleave", E::Undril}},
                {Kind::Shot, {"skill_WaterOrb", E::Undril}},
                {Kind::Strike, {"skill_StoneBreaker", E::Terral}}};
    if (character == "Mirel")
        return {{Kind::Field, {"skill_Thornspark", E::Voltic, true}},
                {Kind::Orbit, {"skill_StormOrbit", E::Voltic}},
                {Kind::Shot, {"skill_SparkDart", E::Voltic}},
                {Kind::Strike, {"skill_ThunderArc", E::Voltic}},
                {Kind::Area, {"skill_GaleVortex", E::Zephal}}};
    if (character == "Tavia")
        return {{Kind::Decoy, {"skill_Bramblejack", E::Fyrel, true}},
                {Kind::Orbit, {"skill_EmberOrbit", E::Fyrel}},
                {Kind::Shot, {"skill_FlameBolt", E::Fyrel}},
                {Kind::Strike, {"skill_EmberSweep", E::Fyrel}},
                {Kind::HealArea, {"skill_VerdantRing", E::Sylvar}}};
    return {};
}

}  // namespace

void AddSkillKit(engine::World& w, engine::GameObject* character) {
    if (!character) return;
    engine::GameObject* skills = character->FindChild("Skills");
    if (!skills) {
        // Without the object there is no parent to build under, so the whole kit is skipped and
        // the character itself is left as it was.
        engine::log::Error("Character " + character->name() + " has no \"Skills\" object; it gets no skills.");
        return;
    }
    // Found before any skill is built, so the strikes and shots of one kit share the same attack
    // pointer.
    auto* att = character->GetComponentInChildren<game::PlayerBaseAtt>(true);
    auto* targeting = character->GetComponentInChildren<game::AutoTargetingSystem>(true);
    for (const KitEntry& e : KitOf(character->name())) {
        switch (e.kind) {
            case Kind::Strike: BuildAttachmentStrike(w, skills, e.slot, att); break;
            case Kind::Shot: BuildAttachmentShot(w, skills, e.slot, att); break;
            case Kind::Orbit: BuildRotatingSummon(w, skills, e.slot); break;
            case Kind::Beam: BuildChargedBeam(w, skills, e.slot, targeting); break;
            case Kind::Area: BuildTimedArea(w, skills, e.slot, false); break;
            case Kind::HealArea: BuildTimedArea(w, skills, e.slot, true); break;
            case Kind::Decoy: BuildExplodingDecoy(w, skills, e.slot); break;
            case Kind::Field: BuildLightningField(w, skills, e.slot); break;
        }
    }
}

}  // namespace content
