/*
 * Runs the enemy waves of a stage. Start launches a search for the spawn points, and the search
 * starts the timed routines when it is done. Update advances gameDuration, the clock that decides
 * when the schedule stops and when its values are adjusted. The adjusting routines change the
 * intervals, the wave size and the coefficient that the wave routines read, so each change shows
 * from the next wait or wave on. The spawn methods pick a template and a point, and Field takes
 * the enemy from its pool.
 */
#include "game/enemies/enemy_spawner.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/log_channels.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "game/enemies/basic_enemy.hpp"
#include "game/enemies/enemy_pool_manager.hpp"

namespace game {
namespace {

constexpr const char* kSpawnParentTag = "EnemySpawnPositions";
constexpr const char* kNormalPointName = "NormalSpawnPos";
constexpr const char* kElitePointName = "EliteSpawnPos";
constexpr const char* kSmallBossPointName = "SmallBossSpawnPos";

// The object and its active descendants, parent first, in hierarchy order.
template <class Fn>
void ForEachActive(engine::GameObject* go, Fn&& fn) {
    // An inactive object ends the walk for its whole branch, so points below a switched-off parent
    // are not found even if they are active themselves.
    if (!go || !go->activeSelf()) return;
    fn(go);
    for (engine::GameObject* child : go->transform().children()) ForEachActive(child, fn);
}

}  // namespace

// Copies the starting values out of the tuning, since the routines change these members and leave
// the tuning as it was given. A call while the routines run would reset the values but not the due
// times, which the adjusting routines hold as locals.
void EnemySpawner::UseWaves(const WaveTuning& tuning) {
    waves = tuning;
    enemyBuffCoefficient = tuning.buffCoefficient;
    normalGenerateInterval = tuning.normalInterval;
    eliteGenerateInterval = tuning.eliteInterval;
    smallBossGenerateInterval = tuning.smallBossInterval;
    spawnAmount = tuning.spawnAmount;
}

void EnemySpawner::Start() {
    // With AURAFALL_LOG_ENEMIES=1 every fielded enemy is logged with the player's place (the
    // end-to-end check reads where the waves come from).
    logFielding_ = engine::log::Enabled(engine::log::Channel::Enemies);
    StartRoutine(FindAndSetSpawnPositions());
}

void EnemySpawner::Update() { gameDuration += engine::Time::deltaTime(); }

engine::Routine EnemySpawner::FindAndSetSpawnPositions() {
    // The search runs at the end of the frame, after the other objects have had their updates for
    // it, and no wave can start before that.
    co_await engine::EndOfFrame();
    if (engine::GameObject* parent = engine::world().FindWithTag(kSpawnParentTag)) {
        ForEachActive(parent, [this](engine::GameObject* go) {
            const std::string& name = go->name();
            // Names must match exactly. Normal points add up, while for the elite and small-boss
            // points the last match in hierarchy order replaces an earlier or authored one.
            if (name == kNormalPointName) spawnPositions.push_back(go);
            else if (name == kElitePointName) eliteEnemySpawnPosition = go;
            else if (name == kSmallBossPointName) smallBossEnemySpawnPosition = go;
        });
    }
    // The count includes points authored in the list before the search. A wrong count is only
    // logged; the waves then use the points there are.
    if (static_cast<int>(spawnPositions.size()) != kNormalSpawnPointCount)
        engine::log::Error("Expected to find 15 normal spawn positions, but found: " + std::to_string(spawnPositions.size()));
    StartSpawnRoutines();
}

// Meant to run once per stage: a second call would add the initial templates to the mix again and
// start a second set of routines beside the first.
void EnemySpawner::StartSpawnRoutines() {
    std::vector<std::string>& mix = availableNormalGenerationEnemiesPool;
    mix.insert(mix.end(), initialNormalEnemies.begin(), initialNormalEnemies.end());
    // A wave draws at most one index per point, so this capacity is enough as long as the list of
    // points does not grow.
    waveIndices_.reserve(spawnPositions.size());
    routinesStarted_ = true;
    StartRoutine(NormalEnemySpawnRoutine());
    StartRoutine(EliteEnemySpawnRoutine());
    StartRoutine(SmallBossEnemySpawnRoutine());
    StartRoutine(BuffRoutine());
    StartRoutine(AdjustSpawnParametersRoutine());
    StartRoutine(AdjustEliteSpawnIntervalRoutine());
    StartRoutine(AddAfterNormalEnemiesRoutine());
}

engine::Routine EnemySpawner::NormalEnemySpawnRoutine() {
    while (ScheduleRunning()) {
        // The interval is read as the wait begins, so a shortened one counts from the following
        // wave. The first wave comes one full interval after the start, not at once.
        co_await engine::WaitSeconds(normalGenerateInterval);
        SpawnNormalEnemy();
    }
}

engine::Routine EnemySpawner::EliteEnemySpawnRoutine() {
    while (ScheduleRunning()) {
        co_await engine::WaitSeconds(eliteGenerateInterval);
        SpawnEliteEnemy();
    }
}

engine::Routine EnemySpawner::SmallBossEnemySpawnRoutine() {
    while (ScheduleRunning()) {
        co_await engine::WaitSeconds(smallBossGenerateInterval);
        SpawnSmallBossEnemy();
    }
}

engine::Routine EnemySpawner::BuffRoutine() {
    while (ScheduleRunning()) {
        co_await engine::WaitSeconds(waves.buffEvery);
        // The coefficient grows by addition, not by multiplication: from 1 with a step of 0.1 it
        // goes to 1.1, then 1.2. Field hands over the value of the moment, so a step counts for
        // enemies fielded after it.
        enemyBuffCoefficient += waves.buffStep;
    }
}

engine::Routine EnemySpawner::AdjustSpawnParametersRoutine() {
    float nextIntervalAdjustTime = waves.firstNormalIntervalAdjust;
    float nextAmountAdjustTime = waves.firstSpawnAmountAdjust;
    while (ScheduleRunning()) {
        // One step of each kind per frame: a clock that overtook several due times catches up frame by frame.
        if (gameDuration >= nextIntervalAdjustTime) {
            // The floor stops the steps from driving the wait to zero or below. With an interval
            // of 1.0, a step of 0.3 and a floor of 0.8, the result is 0.8, and later steps leave
            // it there.
            normalGenerateInterval = std::max(normalGenerateInterval - waves.normalIntervalStep, waves.normalIntervalFloor);
            // Counts on from the due time, not from the current clock, so late frames do not add
            // up: a step due at 60 and taken at 60.02 with a period of 30 is next due at 90.
            nextIntervalAdjustTime += waves.normalIntervalEvery;
        }
        if (gameDuration >= nextAmountAdjustTime) {
            spawnAmount = std::min(spawnAmount + 1, waves.spawnAmountCap);
            nextAmountAdjustTime += waves.spawnAmountEvery;
        }
        co_await engine::NextFrame();
    }
}

engine::Routine EnemySpawner::AdjustEliteSpawnIntervalRoutine() {
    float nextIntervalAdjustTime = waves.firstEliteIntervalAdjust;
    while (ScheduleRunning()) {
        // The same stepping as for the normal interval, with its own due time, so the elite waves
        // can tighten at another pace.
        if (gameDuration >= nextIntervalAdjustTime) {
            eliteGenerateInterval = std::max(eliteGenerateInterval - waves.eliteIntervalStep, waves.eliteIntervalFloor);
            nextIntervalAdjustTime += waves.eliteIntervalEvery;
        }
        co_await engine::NextFrame();
    }
}

engine::Routine EnemySpawner::AddAfterNormalEnemiesRoutine() {
    // No time limit: a template due after the schedule's end still joins the mix.
    for (size_t i = 0; i < afterNormalEnemies.size(); ++i) {
        // The waits follow one another, so the third template joins after three of them. A name
        // that is already in the mix is added again and is then drawn more often.
        co_await engine::WaitSeconds(waves.afterNormalEvery);
        availableNormalGenerationEnemiesPool.push_back(afterNormalEnemies[i]);
    }
}

void EnemySpawner::Field(const std::string& type, const engine::GameObject* point) {
    // The manager is looked up for each enemy, so fielding begins as soon as one exists; the flag
    // keeps its absence to a single log line.
    EnemyPoolManager* pools = EnemyPoolManager::instance.Get();
    if (!pools) {
        if (!warnedNoPools_) engine::log::Error("No enemy pool manager in the stage; the waves field nothing.");
        warnedNoPools_ = true;
        return;
    }
    const engine::Vec3 at = point->transform().position();
    engine::GameObject* enemy = pools->GetFromPool(type, at, engine::Rotation{}, enemyBuffCoefficient);
    if (logFielding_ && enemy) {
        const engine::GameObject* player = BasicEnemy::PlayerCharacter();
        const engine::Vec3 p = player ? player->transform().position() : engine::Vec3{};
        char line[160];
        std::snprintf(line, sizeof line, "Enemy fielded: %s at (%.2f, %.2f), player at (%.2f, %.2f)", type.c_str(), at.x,
                      at.y, p.x, p.y);
        engine::log::Info(line);
    }
}

void EnemySpawner::SpawnNormalEnemy() {
    const std::vector<std::string>& mix = availableNormalGenerationEnemiesPool;
    if (mix.empty()) return;
    const int points = static_cast<int>(spawnPositions.size());
    std::vector<int>& indices = waveIndices_;
    indices.clear();
    // Draws until enough distinct indices are found: with a spawnAmount of 3, the draws 4, 9, 4, 1
    // give 4, 9 and 1. The second bound is essential, as asking for 20 distinct indices out of 15
    // would never end. With no points the loop does not run.
    while (static_cast<int>(indices.size()) < spawnAmount && static_cast<int>(indices.size()) < points) {
        const int index = engine::Random::Range(0, points);
        if (std::find(indices.begin(), indices.end(), index) == indices.end()) indices.push_back(index);
    }
    for (int index : indices) {
        // The template is drawn anew for each point, so one wave can hold several kinds. The early
        // return on an empty mix keeps this index valid.
        const std::string& type = mix[engine::Random::Range(0, static_cast<int>(mix.size()))];
        // A point removed from the stage since the search fields nothing.
        if (const engine::GameObject* point = spawnPositions[index].Get()) Field(type, point);
    }
}

void EnemySpawner::SpawnEliteEnemy() {
    // With no templates there is nothing to index, so this must come before the draw. A stage
    // without elites also never logs the missing point.
    if (eliteEnemies.empty()) return;
    const std::string& type = eliteEnemies[engine::Random::Range(0, static_cast<int>(eliteEnemies.size()))];
    const engine::GameObject* point = eliteEnemySpawnPosition.Get();
    if (!point) {
        if (!warnedNoElitePoint_) engine::log::Error("The stage has no elite spawn position; elite waves field nothing.");
        warnedNoElitePoint_ = true;
        return;
    }
    Field(type, point);
}

// Works like the elite wave, with its own list, point and warning flag, so each missing point is
// reported once on its own.
void EnemySpawner::SpawnSmallBossEnemy() {
    if (smallBossEnemies.empty()) return;
    const std::string& type = smallBossEnemies[engine::Random::Range(0, static_cast<int>(smallBossEnemies.size()))];
    const engine::GameObject* point = smallBossEnemySpawnPosition.Get();
    if (!point) {
        if (!warnedNoSmallBossPoint_)
            engine::log::Error("The stage has no small-boss spawn position; small-boss waves field nothing.");
        warnedNoSmallBossPoint_ = true;
        return;
    }
    Field(type, point);
}

}  // namespace game
