#pragma once
// Fields the run's enemies on the stage's own run clock. On its first frame it finds the spawn points
// (a parent tagged "EnemySpawnPositions" with 15 "NormalSpawnPos", one "EliteSpawnPos" and one
// "SmallBossSpawnPos" below it), then runs seven timed routines: the normal, elite and small-boss
// waves, the rising stat coefficient, the shortening normal interval with the growing wave size, the
// shortening elite interval, and the widening normal mix. Apart from the mix, no routine begins a new
// wait once the clock has passed 895 seconds; a wait already begun still ends in its step.
//
// Every enemy comes from the fixed enemy pools, so the pools, not the schedule, bound the field.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/runtime_only.hpp"
#include "game/enemies/wave_tuning.hpp"

namespace game {

class EnemySpawner : public engine::ComponentT<EnemySpawner> {
public:
    static constexpr float kScheduleEnd = 895.f;
    static constexpr int kNormalSpawnPointCount = 15;

    // ---- authored (the search appends to the points)
    std::vector<engine::Ref<engine::GameObject>> spawnPositions;
    engine::Ref<engine::GameObject> eliteEnemySpawnPosition;
    engine::Ref<engine::GameObject> smallBossEnemySpawnPosition;
    // Enemy templates by name: the name is the key of the template's enemy pool.
    std::vector<std::string> initialNormalEnemies;
    std::vector<std::string> afterNormalEnemies;  // joined to the mix one by one, 120 s apart
    engine::RuntimeOnly<std::vector<std::string>> availableNormalGenerationEnemiesPool;
    std::vector<std::string> eliteEnemies;
    std::vector<std::string> smallBossEnemies;
    // The schedule's numbers; set through UseWaves so the state below starts from them.
    WaveTuning waves;

    // ---- the schedule's state (not authored; starts from the tuning)
    float enemyBuffCoefficient = WaveTuning{}.buffCoefficient;
    float normalGenerateInterval = WaveTuning{}.normalInterval;
    float eliteGenerateInterval = WaveTuning{}.eliteInterval;
    float smallBossGenerateInterval = WaveTuning{}.smallBossInterval;
    int spawnAmount = WaveTuning{}.spawnAmount;
    float gameDuration = 0;

    // Takes the tuning and starts the schedule's state from it; meant for before the stage starts.
    void UseWaves(const WaveTuning& tuning);

    void Start() override;
    void Update() override;

    void StartSpawnRoutines();
    void SpawnNormalEnemy();
    void SpawnEliteEnemy();
    void SpawnSmallBossEnemy();

    // Whether the seven routines have been started (the search has run).
    bool RoutinesStarted() const { return routinesStarted_; }

private:
    engine::Routine FindAndSetSpawnPositions();
    engine::Routine NormalEnemySpawnRoutine();
    engine::Routine EliteEnemySpawnRoutine();
    engine::Routine SmallBossEnemySpawnRoutine();
    engine::Routine BuffRoutine();
    engine::Routine AdjustSpawnParametersRoutine();
    engine::Routine AdjustEliteSpawnIntervalRoutine();
    engine::Routine AddAfterNormalEnemiesRoutine();
    bool ScheduleRunning() const { return gameDuration <= kScheduleEnd; }
    // One enemy of the template at the point, or nothing when the pool is empty or unknown.
    void Field(const std::string& type, const engine::GameObject* point);

    // The draw of distinct spawn-point indices of one wave; kept to avoid allocating per wave.
    engine::RuntimeOnly<std::vector<int>> waveIndices_;
    engine::RuntimeOnly<bool> routinesStarted_{false};
    engine::RuntimeOnly<bool> warnedNoElitePoint_{false};
    engine::RuntimeOnly<bool> warnedNoSmallBossPoint_{false};
    engine::RuntimeOnly<bool> warnedNoPools_{false};
    engine::RuntimeOnly<bool> logFielding_{false};
};

}  // namespace game
