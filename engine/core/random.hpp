#pragma once
// The uniform random source shared by the whole game. Tests seed it for repeatable runs.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void Seed(uint64_t seed);
    // Uniform float in [min, max] (both ends reachable, like an inclusive float range).
    static float Range(float min, float max);
    // Uniform int in [min, max) ; returns min when the range is empty.
    static int Range(int min, int max);
    // Uniform float in [0, 1].
    static float Value();
    static std::mt19937_64& Generator();
};

}  // namespace engine
