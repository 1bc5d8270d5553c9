#pragma once
// The stage's enemy roster: the authored records of assets/enemies.json (stats, speed, mass, native
// element, rewards, pool size, look) and the templates built from them, plus which templates stand in
// the wave schedule's lists and numbers. The built-in roster is the shipped file as it was when the
// program was built: a missing or unreadable file takes it whole, and a damaged one keeps what it can,
// member by member, each problem logged as an error.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "game/combat/element_type.hpp"
#include "game/enemies/wave_tuning.hpp"

namespace game {
class PoolManager;
}

namespace content {

struct EnemyRecord {
    std::string name;  // the template's name, which is also its pool's key
    std::string look = "Slime";  // the art, see EnemyLooks()
    float maxHP = 100, attack = 5, moveSpeed = 2, moveSpeedMultiplier = 0.6f, mass = 1;
    game::ElementType element = game::ElementType::Null;
    float exp = 1;
    int orvel = 1;
    int pool = 0;
    float radius = 0.35f;  // body circle, world units
    float scale = 1;
    float sMagnetDropProbability = 0.006f;
    std::vector<game::ElementType> immune;
    bool interruptionResisted = false;
    bool immuneToFrozen = false;
    // Ranged enemies keep their distance and shoot arrows (kind "ranged").
    bool ranged = false;
    float stopDistance = 5, shootingCooldown = 5, arrowSpeed = 6;
    int shootingMode = 0;  // 0 one arrow, 1 three, 2 five
    int arrowPool = 0;     // arrows made when the stage opens; the pool grows if a fight needs more
    // Shielded enemies (kind "shield") carry a shield of these points in front of their hit points.
    bool shielded = false;
    float shieldHP = 500;
    // A shielded archer (kind "rangedShield") is both; it may drop a chest on every death.
    bool dropsChest = false;
    // The large fire slime (kind "slime") explodes as it dies: a zone of this damage and radius.
    bool explodes = false;
    float explosionDamage = 12, explosionRadius = 1.8f;

    bool operator==(const EnemyRecord&) const = default;
};

struct EnemyRoster {
    std::vector<EnemyRecord> roster;
    std::vector<std::string> initialNormalEnemies, afterNormalEnemies, eliteEnemies, smallBossEnemies;
    // The schedule's numbers ("waves"); a missing or bad value is logged and keeps the built-in number.
    game::WaveTuning waves;

    bool operator==(const EnemyRoster&) const = default;
};

// Reads the roster over the built-in one: a member the file cannot use keeps the built-in record's value
// (or the record's default for an enemy the built-in roster lacks), an entry without a name is left out,
// a spawner list keeps the names the roster has; each problem is logged as an error naming its member.
EnemyRoster LoadEnemyRoster(const std::filesystem::path& file);
// The shipped roster built into the program (read from its text at each call).
EnemyRoster BuiltInEnemyRoster();
// assets/enemies.json over the built-in roster, as the stage reads it.
EnemyRoster LoadStageEnemyRoster();
// The world's copy of LoadStageEnemyRoster, read on the first ask in each world (game/data/game_data.hpp).
const EnemyRoster& StageEnemyRoster();

// The enemies' arrow: a trigger that flies, hurts the player or the decoy, and fades on a hit.
engine::GameObject* BuildEnemyArrowTemplate(engine::World& world);
// The pool tag (and engine tag) of a shooter's arrows: "EnemyArrow-" and the enemy's name.
std::string EnemyArrowPoolTag(const std::string& enemyName);
// One pool per shooting template of the roster, sized by its record's arrowPool.
void AddEnemyArrowPools(engine::World& world, game::PoolManager& pools);

// One template per record, named after it, tagged "Enemy" on the layer "Enemy".
engine::GameObject* BuildEnemyTemplate(engine::World& world, const EnemyRecord& record);

// The roster's templates of a world, in roster order, built on first use.
const std::vector<engine::Ref<engine::GameObject>>& EnemyTemplates(engine::World& world);

}  // namespace content
