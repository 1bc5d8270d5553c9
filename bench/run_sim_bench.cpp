// The whole-run simulation: every character of the roster plays the stage for 900 s of game time with
// each of the two scripted players of scripted_run.hpp (the skilled one that aims, fights, dashes out of
// a closing crowd and heals at the shrines, and the passive one that walks a circle), seeded. It prints
// the real-time factor (by wall clock, and by the process's CPU time with its worst whole minute of game
// time, which a loaded machine does not inflate), the enemies fielded and killed, the level reached, the
// lowest hit points and when the character died, if it did. Each run is played twice with the same seed; both must print the same
// figures, and a table of all runs closes the output. AURAFALL_SIM_SHOP=1 plays with the modest shop
// upgrades of ShopUpgrades below instead of the base stats. AURAFALL_SIM_SEED=N plays seed N instead of 12.
//
// Two more cases play the novice of scripted_run.hpp, the beginner's yardstick of the balance:
// BM_NoviceRun plays one run from a new save per character and seed; BM_Progression plays run after run
// from a new save, buying the cheapest upgrade with everything banked between runs, and reports the
// first run that lived 300 s (runsToUnlock) and the first that lived out the time (runsToClear; 99 when
// none of its runs did). BM_OpenLoopRun plays the passive circle and the slow square over ten seeds:
// the play that the real program is given through its touch stick, to see that the simulation agrees.
// BM_OpenLoopTo180 plays the same to 3:00 only, over seeds 1 to 10: the spread that
// tests/e2e/open_loop_test.sh holds the real program's runs against.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "scripted_run.hpp"

namespace {

using scripted::Figures;
using scripted::Style;

constexpr uint64_t kDefaultSeed = 12;
constexpr int kStyles = 2;

// Two levels each of maximum health and damage resistance bought in the shop (1,500 coins).
void ShopUpgrades(game::PlayerBaseStats& s) {
    s.maxHealth += 40;
    s.damageResistanceRate += 0.10f;
}
bool WithShop() {
    const char* flag = std::getenv("AURAFALL_SIM_SHOP");
    return flag && std::strcmp(flag, "1") == 0;
}

// AURAFALL_SIM_ONCE=1 plays each run once (for tuning; the same-seed check is then void).
bool Once() {
    const char* flag = std::getenv("AURAFALL_SIM_ONCE");
    return flag && std::strcmp(flag, "1") == 0;
}

// AURAFALL_SIM_SEED=N (a whole number) plays another seed; anything else keeps the default, with a note.
uint64_t Seed() {
    const char* text = std::getenv("AURAFALL_SIM_SEED");
    if (!text || !*text) return kDefaultSeed;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (*end != '\0' || text[0] == '-') {
        std::fprintf(stderr, "AURAFALL_SIM_SEED=\"%s\" is not a whole number; playing seed %llu\n", text,
                     static_cast<unsigned long long>(kDefaultSeed));
        return kDefaultSeed;
    }
    return value;
}

Figures Play(int who, Style style) {
    if (WithShop()) return scripted::PlayRun(who, style, Seed(), ShopUpgrades);
    return scripted::PlayRun(who, style, Seed());
}

double CpuFactor(const Figures& f) { return f.cpuSeconds > 0 ? f.gameSeconds / f.cpuSeconds : 0; }

void Print(const char* label, const Figures& f) {
    std::printf("%s: %.0f s of game time in %.2f s (%.1f times real time; by CPU time %.2f s, %.1f times, worst minute"
                " %.1f times); enemies fielded %d, killed %d; level %d (%d picks, %d skills); lowest hit points %.0f%%;"
                " shrine presses %d; %s\n",
                label, f.gameSeconds, f.wallSeconds, f.gameSeconds / f.wallSeconds, f.cpuSeconds, CpuFactor(f),
                f.worstMinuteFactor, f.fielded, f.killed, f.level,
                f.picks, f.owned, f.lowestHp * 100.f, f.shrineUses, scripted::Outcome(f).c_str());
}

Figures table[kStyles][scripted::kRosterSize];
bool played[kStyles][scripted::kRosterSize] = {};

void PrintTable() {
    std::printf("\n%-8s %-8s %8s %7s %7s %7s %8s %7s %6s %7s  %s\n", "who", "script", "game s", "x real", "x cpu",
                "x worst", "fielded", "killed", "level", "low HP", "outcome");
    for (int s = 0; s < kStyles; ++s)
        for (int i = 0; i < scripted::kRosterSize; ++i) {
            if (!played[s][i]) continue;
            const Figures& f = table[s][i];
            std::printf("%-8s %-8s %8.1f %7.1f %7.1f %7.1f %8d %7d %6d %6.0f%%  %s\n", scripted::kRoster[i],
                        scripted::StyleName(static_cast<Style>(s)), f.gameSeconds, f.gameSeconds / f.wallSeconds,
                        CpuFactor(f), f.worstMinuteFactor, f.fielded, f.killed, f.level, f.lowestHp * 100.f, scripted::Outcome(f).c_str());
        }
}

void BM_WholeRun(benchmark::State& state) {
    const int who = static_cast<int>(state.range(0));
    const Style style = static_cast<Style>(state.range(1));
    Figures first, second;
    for (auto _ : state) {
        first = Play(who, style);
        second = Once() ? first : Play(who, style);
    }
    std::printf("%s, %s player%s\n", scripted::kRoster[who], scripted::StyleName(style), WithShop() ? ", shop upgrades" : "");
    if (Seed() != kDefaultSeed) std::printf("  seed %llu\n", static_cast<unsigned long long>(Seed()));
    Print("  run 1", first);
    Print("  run 2", second);
    std::printf("  same figures with one seed: %s\n", first == second ? "yes" : "NO");
    table[static_cast<int>(style)][who] = first;
    played[static_cast<int>(style)][who] = true;
    if (who == scripted::kRosterSize - 1 && style == Style::Passive) PrintTable();
    state.counters["realTimeFactor"] = first.gameSeconds / first.wallSeconds;
    state.counters["cpuTimeFactor"] = CpuFactor(first);
    state.counters["worstMinuteCpuFactor"] = first.worstMinuteFactor;
    state.counters["fielded"] = first.fielded;
    state.counters["killed"] = first.killed;
    state.counters["level"] = first.level;
    state.counters["picks"] = first.picks;
    state.counters["lowestHp"] = first.lowestHp;
    state.counters["diedAt"] = first.diedAt;
    if (!(first == second)) state.SkipWithError("two runs with one seed differ");
    else if (first.stuck) state.SkipWithError("time stood still with no choice panel to answer");
}
BENCHMARK(BM_WholeRun)
    ->ArgNames({"who", "script"})
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// One run from a new save per character and seed, of the novice or of the open-loop play (the passive
// circle, the slow square) that the real program is played with to hold the simulation against it.
void OneRun(benchmark::State& state, Style style, float seconds = scripted::kRunSeconds) {
    const int who = static_cast<int>(state.range(0));
    const uint64_t seed = static_cast<uint64_t>(state.range(1));
    Figures f;
    for (auto _ : state) f = scripted::PlayRun(who, style, seed, seconds);
    std::printf("%s, %s, seed %llu: level %d at 3:00, banked %d; ", scripted::kRoster[who], scripted::StyleName(style),
                static_cast<unsigned long long>(seed), f.levelAt180, f.banked);
    Print("run", f);
    state.counters["realTimeFactor"] = f.gameSeconds / f.wallSeconds;
    state.counters["survivedSeconds"] = f.diedAt < 0 ? f.gameSeconds : f.diedAt;
    state.counters["levelAt180"] = f.levelAt180;
    state.counters["hpAt180"] = f.hpAt180;
    state.counters["banked"] = f.banked;
    state.counters["killed"] = f.killed;
    if (f.stuck) state.SkipWithError("time stood still with no choice panel to answer");
}
void BM_NoviceRun(benchmark::State& state) { OneRun(state, Style::Novice); }
BENCHMARK(BM_NoviceRun)
    ->ArgNames({"who", "seed"})
    ->ArgsProduct({{0, 1, 2, 3, 4}, {1, 2, 3, 4, 5}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

void BM_OpenLoopRun(benchmark::State& state) { OneRun(state, static_cast<Style>(state.range(2))); }
BENCHMARK(BM_OpenLoopRun)
    ->ArgNames({"who", "seed", "script"})
    ->ArgsProduct({{0, 1}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {static_cast<int>(Style::Passive), static_cast<int>(Style::Square)}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// The open-loop play to 3:00 only: what the end-to-end check reads (survivedSeconds, levelAt180).
void BM_OpenLoopTo180(benchmark::State& state) { OneRun(state, static_cast<Style>(state.range(2)), 180.f); }
BENCHMARK(BM_OpenLoopTo180)
    ->ArgNames({"who", "seed", "script"})
    ->ArgsProduct({{0, 1}, benchmark::CreateDenseRange(1, 10, 1), {static_cast<int>(Style::Passive), static_cast<int>(Style::Square)}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

void BM_Progression(benchmark::State& state) {
    const int who = static_cast<int>(state.range(0));
    const uint64_t seed = static_cast<uint64_t>(state.range(1));
    scripted::Progress p;
    for (auto _ : state) p = scripted::PlayProgression(who, seed);
    std::printf("%s, novice progression, seed %llu: first 300 s in run %d, first clear in run %d, %d upgrades\n",
                scripted::kRoster[who], static_cast<unsigned long long>(seed), p.runsToUnlock, p.runsToClear,
                p.upgrades);
    double game = 0, wall = 0;
    for (size_t i = 0; i < p.runs.size(); ++i) {
        const Figures& f = p.runs[i];
        std::printf("  run %2zu: %s, level %d at 3:00, banked %d\n", i + 1, scripted::Outcome(f).c_str(), f.levelAt180,
                    f.banked);
        game += f.gameSeconds;
        wall += f.wallSeconds;
    }
    state.counters["realTimeFactor"] = wall > 0 ? game / wall : 0;
    state.counters["runsPlayed"] = static_cast<double>(p.runs.size());
    state.counters["runsToUnlock"] = p.runsToUnlock;
    state.counters["runsToClear"] = p.runsToClear;
    state.counters["upgrades"] = p.upgrades;
    for (const Figures& f : p.runs)
        if (f.stuck) state.SkipWithError("time stood still with no choice panel to answer");
}
BENCHMARK(BM_Progression)
    ->ArgNames({"who", "seed"})
    ->ArgsProduct({{0, 1, 2, 3, 4}, {1, 2, 3, 4, 5}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
