#pragma once
// The elements' pooled effects: the overload blast, the superconduct burst and the swirl (player-side
// hitboxes scaled by the run level), the lightning chain's line and its hit flash. Their tunable
// numbers (damage at level 1, radius, how long each plays, the pool sizes) live in assets/elements.json,
// beside the element resonance numbers and the reaction table.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "game/combat/element_reaction.hpp"
#include "game/combat/element_type.hpp"
#include "game/skills/element_resonance.hpp"

namespace game {
class BasicEnemy;
}

namespace content {

struct ElementEffectsTable {
    struct Effect {
        float fixedBaseDMG = 10;
        float radius = 1.5f;   // world units of the trigger circle
        float seconds = 0.4f;  // how long the animation plays before the effect goes back to its pool
        game::ElementType element = game::ElementType::Physical;
    };
    Effect overload{30, 1.6f, 0.42f, game::ElementType::Fyrel};
    float overloadKnockBackDistance = 1.4f;
    float overloadKnockBackDuration = 0.3f;
    Effect superconduct{10, 1.8f, 0.42f, game::ElementType::Physical};
    float physicalResistanceReduction = 0.75f;
    Effect swirl{10, 2.f, 0.54f, game::ElementType::Physical};  // the reaction sets the element per spawn
    float chainWidth = 0.5f;
    float hitFlashSeconds = 0.25f;

    // Objects made up front per pool, enough that a crowd in the late run never needs more: the reaction
    // areas, the lightning chain's lines and hit flashes, and the floating texts (a reaction's blast over
    // 200 enemies shows up to some 550 damage numbers and 130 reaction labels at once).
    int swirlPool = 32, overloadPool = 48, superconductPool = 32, chainPool = 32, hitFlashPool = 64;
    int damageTextPool = 768, interactionTextPool = 192;
    // Room for the run's own tweens and sequences, besides the floating texts' (sized from their pools).
    int runTweens = 1000, runSequences = 200;
    // A field of more enemies than `crowdField` (the 1,000-enemy stress field of the benchmarks) packs
    // tighter, so each hit lands on more of them: per enemy past it, this many more of a pool (by its
    // tag) or of the tweens ("tweens", "sequences") are made ahead (ReserveStageEffects). A pool the
    // table has no key for (each archer kind's arrows) grows in proportion to the field.
    struct PerEnemy {
        std::string key;
        float extra = 0;
    };
    int crowdField = 300;
    // Every key the file may name; one it leaves out adds none.
    std::vector<PerEnemy> perEnemyPastField{{"DamageText", 0.f},         {"EInteractionText", 0.f}, {"SwirlAtt", 0.f},
                                            {"OverloadedEffect", 0.f},   {"SuperconductEffect", 0.f},
                                            {"VCChainVFX", 0.f},         {"VCHitEffect", 0.f},
                                            {"tweens", 0.f},             {"sequences", 0.f}};
    // The extra for a key, or null when the table has no such key.
    const PerEnemy* FindPerEnemyPastField(std::string_view key) const;
    // The extra for a key (0 when the table has none).
    float PerEnemyPastField(std::string_view key) const;

    // The run bonuses of owning two and four skills of one element.
    game::ElementResonanceTuning resonance;

    // Which aura and hit react, the factor on the reacting hit, the cooldowns and the labels.
    game::ReactionTable reactions = game::ReactionTable::BuiltIn();

    // Reads the table; a missing or damaged file, or a bad entry, is logged and keeps the built-in value.
    static ElementEffectsTable Load(const std::filesystem::path& file);
    // assets/elements.json of the shipped files.
    static ElementEffectsTable LoadShipped();
    // The world's copy of LoadShipped, read on the first ask in each world (game/data/game_data.hpp).
    static const ElementEffectsTable& Shipped();
};

struct ElementEffectTemplates {
    engine::Ref<engine::GameObject> swirl, overload, superconduct, chain, hitFlash;
};

// Built once per world (templates outlive scene loads), from the shipped table.
const ElementEffectTemplates& ElementEffects(engine::World& world);

// The enemy's aura icons on a small world-space canvas `height` world units above its pivot: the single
// icon of its aura and the two merge icons that slide together from either side when an element meets
// the aura. Wires the enemy's icon fields and its eight element sprites.
void AddAuraIcons(engine::GameObject* enemyRoot, game::BasicEnemy& enemy, float height);

engine::GameObject* BuildOverloadTemplate(engine::World& world, const ElementEffectsTable& table);
engine::GameObject* BuildSuperconductTemplate(engine::World& world, const ElementEffectsTable& table);
engine::GameObject* BuildSwirlTemplate(engine::World& world, const ElementEffectsTable& table);
engine::GameObject* BuildChainTemplate(engine::World& world, const ElementEffectsTable& table);
engine::GameObject* BuildHitFlashTemplate(engine::World& world, const ElementEffectsTable& table);

}  // namespace content
