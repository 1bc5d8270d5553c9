#pragma once
// The numbers of the wave schedule: where the normal interval, the wave size, the elite interval and the
// enemies' stat coefficient start, by how much and how often they change, and their bounds. The
// defaults are the stage's own numbers; assets/enemies.json ("waves") may set them.
namespace game {

struct WaveTuning {
    // Normal waves: the first wait, shortened by a step every period from the first adjustment on,
    // down to the floor.
    float normalInterval = 2.f;
    float normalIntervalStep = 0.05f;
    float normalIntervalFloor = 0.5f;
    float normalIntervalEvery = 15.f;
    float firstNormalIntervalAdjust = 20.f;
    // Enemies per normal wave: one more every period from the first adjustment on, up to the cap.
    int spawnAmount = 1;
    int spawnAmountCap = 15;
    float spawnAmountEvery = 60.f;
    float firstSpawnAmountAdjust = 60.f;
    // Elite waves: the first wait, shortened by a step every period, down to the floor.
    float eliteInterval = 30.f;
    float eliteIntervalStep = 4.f;
    float eliteIntervalFloor = 10.f;
    float eliteIntervalEvery = 120.f;
    float firstEliteIntervalAdjust = 120.f;
    // Small-boss waves: a fixed wait.
    float smallBossInterval = 120.f;
    // The stat coefficient of every enemy fielded: its start, raised by a step every period.
    float buffCoefficient = 1.f;
    float buffStep = 0.05f;
    float buffEvery = 20.f;
    // The later normal templates join the mix one by one, this far apart.
    float afterNormalEvery = 120.f;

    bool operator==(const WaveTuning&) const = default;
};

}  // namespace game
