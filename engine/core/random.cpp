/*
 * Draws from one shared generator with a fixed starting seed, so a run that never calls Seed
 * repeats the same sequence.
 */
#include "engine/core/random.hpp"

namespace engine {
namespace {
std::mt19937_64& Gen() {
    static std::mt19937_64 gen{0xA0F411u};
    return gen;
}
}  // namespace

void Random::Seed(uint64_t seed) { Gen().seed(seed); }
std::mt19937_64& Random::Generator() { return Gen(); }

float Random::Value() {
    // 24 random bits mapped onto [0, 1] inclusive.
    uint32_t bits = static_cast<uint32_t>(Gen()() >> 40);
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // The distribution includes both ends, hence max - 1: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(Gen());
}

}  // namespace engine
