/*
 * Gives a character one skill that strengthens its normal attack, melee or ranged. It finds the
 * attack component, reads the character's own attack values and passes them with the shipped table
 * to ForMelee or ForRanged to get the skill's levels. The attack must therefore be on the
 * character, with its final values, before AddStrengthenSkill is called, as later changes do not
 * reach the levels through this code.
 */
#include "content/templates/strengthen_skills.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/sprite_art.hpp"
#include "game/player/attack/player_melee_att.hpp"
#include "game/player/attack/player_ranged_att.hpp"
#include "game/player/attack/slash_activation.hpp"
#include "game/skills/strengthen/strengthen_levels.hpp"
#include "game/services.hpp"

namespace content {
namespace {
using engine::Color;

// One colour per letter of the drawings below. The dot has no entry because it marks an empty
// pixel; a new letter in a drawing needs one here.
const engine::Palette kIconPalette{{'o', Color::Hex(0x1a1c2c)}, {'w', Color::Hex(0xf0f4ff)}, {'s', Color::Hex(0xa7b0c0)},
                                   {'g', Color::Hex(0xffcd75)}, {'b', Color::Hex(0x8b5a2b)}, {'r', Color::Hex(0xef7d57)}};

engine::SpriteRef MeleeIcon() {
    // The icon is drawn on the first call and found by name afterwards. The name here and in
    // MakeSprite must be the same, or it would be redrawn on each call.
    if (auto s = engine::FindSprite("skill/melee_strengthen")) return s;
    engine::PixelImage art = engine::PixelArt(
        {"............oo", "...........owo", "..........owso", ".........owso.", "........owso..",
         ".......owso...", "..oo..owso....", "..ogoowso.....", "...oggso......", "....ogo.......",
         "...ogoggo.....", "..obo..ogo....", ".obo....oo....", ".oo..........."},
        kIconPalette);
    // The drawing is 14 by 14, so four times larger makes 56 by 56 pixels.
    return engine::MakeSprite("skill/melee_strengthen", engine::Upscale(art, 4), 16.f);
}

engine::SpriteRef RangedIcon() {
    if (auto s = engine::FindSprite("skill/ranged_strengthen")) return s;
    engine::PixelImage art = engine::PixelArt(
        {"..........oooo", "..........owwo", "...........oso", "..........osso", ".........oso.o",
         "........oso...", ".......oso....", "......oso.....", ".....oso......", "..o.oso.......",
         "..oroo........", "..orro........", ".orrrro.......", ".oooo........."},
        kIconPalette);
    return engine::MakeSprite("skill/ranged_strengthen", engine::Upscale(art, 4), 16.f);
}

// A function of its own, without arguments, because Table takes its loader as a template argument.
game::StrengthenLevels LoadShippedStrengthenLevels() {
    return game::LoadStrengthenLevels(engine::platform::AssetsDir() / "skills" / "strengthen.json");
}

// The world's copy, read on the first ask in each world.
const game::StrengthenLevels& Levels() { return game::Data().Table<&LoadShippedStrengthenLevels>(); }

// Reuses the "Skills" object if the character has one, so strengthen skills share it with the
// others and no second one appears.
engine::GameObject* SkillsNode(engine::World& w, engine::GameObject* character) {
    if (engine::GameObject* skills = character->FindChild("Skills")) return skills;
    return w.CreateObject("Skills", character);
}
}  // namespace

void AddStrengthenSkill(engine::World& w, engine::GameObject* character) {
    if (!character) return;
    // The `true` includes inactive children, so an attack that is switched off at this point is
    // still found.
    auto* melee = character->GetComponentInChildren<game::PlayerMeleeAtt>(true);
    auto* ranged = character->GetComponentInChildren<game::PlayerRangedAtt>(true);
    // Melee is tested first, so a character with both kinds gets the melee skill alone.
    if (melee) {
        engine::GameObject* go = w.CreateObject("MeleeAttackStrengthen", SkillsNode(w, character));
        auto* skill = go->AddComponent<game::MeleeAttackStrengthenSkill>();
        skill->skillNameKey = "MeleeAttackStrengthen";
        skill->skillIcon = MeleeIcon();
        game::SlashActivation* slash = melee->mainSlashActivation.Get();
        engine::GameObject* group = melee->attacksGroup.Get();
        // Missing parts fall back to neutral values: without a slash the multiplier is 1 and the
        // extra attacks 0, without a group the size is 1. The size is read from the x scale, so
        // the group is taken to be evenly scaled.
        skill->levels = game::ForMelee(Levels().melee, slash ? slash->damageMultiplier : 1.f,
                                       group ? group->transform().localScale().x : 1.f, melee->normalAttackInterval,
                                       slash ? static_cast<int>(slash->extraAttacks.size()) : 0);
        skill->playerMeleeAtt = melee;
        skill->slashActivation = slash;
    } else if (ranged) {
        engine::GameObject* go = w.CreateObject("RangedAttackStrengthen", SkillsNode(w, character));
        auto* skill = go->AddComponent<game::RangedAttackStrengthenSkill>();
        skill->skillNameKey = "RangedAttackStrengthen";
        skill->skillIcon = RangedIcon();
        // The character's present values, packed as a level record to serve as the starting point.
        // The number of extra projectiles is passed separately, counted from the spawn positions.
        game::RangedAttackLevelData base;
        base.damageMultiplier = ranged->damageMultiplier;
        base.attackSize = ranged->attackSize;
        base.attackInterval = ranged->normalAttackInterval;
        base.enemyPassLimit = ranged->enemyPassLimit;
        base.projectileSpeed = ranged->projectileSpeed;
        skill->levels = game::ForRanged(Levels().ranged, base,
                                        static_cast<int>(ranged->extraProjectileSpawnPositions.size()));
        skill->playerRangedAtt = ranged;
    } else {
        // Having no normal attack is reported but allowed; the character is left unchanged.
        engine::log::Warning(character->name() + " has no normal attack to strengthen; it carries no strengthen skill.");
    }
}

}  // namespace content
