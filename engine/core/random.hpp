#pragma once
// The uniform random source shared by the whole game. The program seeds it once at launch (SeedForLaunch);
// tests and the run simulation seed it themselves for repeatable runs.
#include <cstdint>
#include <optional>
#include <random>
#include <string_view>

namespace engine {

class Random {
public:
    static void Seed(uint64_t seed);
    // Seeds the source for one launch of the program and logs the seed at info level. AURAFALL_SEED, when
    // set to a whole number (0 to 2^64 - 1), replays that seed; unset, or set to anything else (with a
    // warning), the seed comes from the system's entropy source, so no two launches play alike.
    static uint64_t SeedForLaunch();
    // A whole number in decimal digits only; nullopt for anything else (signs, spaces, overflow, empty).
    static std::optional<uint64_t> ParseSeed(std::string_view text);
    // Uniform float in [min, max] (both ends reachable, like an inclusive float range).
    static float Range(float min, float max);
    // Uniform int in [min, max) ; returns min when the range is empty.
    static int Range(int min, int max);
    // Uniform float in [0, 1].
    static float Value();
    static std::mt19937_64& Generator();
};

}  // namespace engine
