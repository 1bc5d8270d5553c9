#include "engine/core/random.hpp"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <string>

#include "engine/core/log.hpp"

namespace engine {
namespace {
std::mt19937_64& Gen() {
    // Only tests and tools that never seed see this fixed start; the program seeds at launch.
    static std::mt19937_64 gen{0xA0F411u};
    return gen;
}

uint64_t EntropySeed() {
    // The clock is mixed in because some systems' random_device is a fixed sequence, and it is the whole
    // seed when the device cannot be opened at all.
    uint64_t clock = static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    try {
        std::random_device device;
        uint64_t drawn = (static_cast<uint64_t>(device()) << 32) ^ static_cast<uint64_t>(device());
        return drawn ^ (clock * 0x9E3779B97F4A7C15ull);
    } catch (const std::exception& e) {
        log::Warning(std::string("No system entropy source (") + e.what() + "); seeding from the clock.");
        return clock;
    }
}
}  // namespace

void Random::Seed(uint64_t seed) { Gen().seed(seed); }
std::mt19937_64& Random::Generator() { return Gen(); }

std::optional<uint64_t> Random::ParseSeed(std::string_view text) {
    if (text.empty()) return std::nullopt;
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value, 10);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

uint64_t Random::SeedForLaunch() {
    std::optional<uint64_t> seed;
    if (const char* replay = std::getenv("AURAFALL_SEED")) {
        seed = ParseSeed(replay);
        if (!seed)
            log::Warning(std::string("AURAFALL_SEED=\"") + replay +
                         "\" is not a whole number from 0 to 18446744073709551615; using a random seed.");
    }
    if (!seed) seed = EntropySeed();
    Seed(*seed);
    log::Info("Random seed " + std::to_string(*seed) + " (AURAFALL_SEED=" + std::to_string(*seed) + " replays it)");
    return *seed;
}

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
