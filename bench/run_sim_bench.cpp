// A whole run, headless and without drawing: the stage played for 900 s of game time at the fixed step
// (one 0.02 s frame per physics step), seeded, with a scripted player: automatic attack on, walking a
// circle of about 19 units' radius (one lap in 24 s) and dashing every 3 s while a charge is ready. A
// choice panel (level-up or chest) is answered the way a player answers it: a card's own button picks it
// and the panel's confirm button takes it, so skills are learned and upgraded. The script prefers a card
// that upgrades a skill it already has, then the first card dealt. Played with each character of the
// roster in turn. It prints the real-time factor, the enemies fielded and killed, the level reached and
// when the character died, if it did. Each run is played twice with the same seed; both must print the
// same figures, and a table of all characters closes the output.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "content/layers.hpp"
#include "content/setup.hpp"
#include "content/templates/physics_layers.hpp"
#include "engine/anim/animation_system.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/platform/platform.hpp"
#include "engine/tween/tween_system.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/enemies/enemy_pool_manager.hpp"
#include "game/player/input/virtual_movement_joystick.hpp"
#include "game/player/player_movement_controller.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/run/game_manager.hpp"
#include "game/skills/i_skill.hpp"
#include "game/skills/skill_card.hpp"
#include "game/skills/skill_selection_panel.hpp"

namespace {

constexpr uint64_t kSeed = 12;
constexpr float kStep = 0.02f;
constexpr float kRunSeconds = 900.f;
constexpr float kLapSeconds = 24.f;
constexpr const char* kRoster[] = {"Isvel", "Kasrin", "Dorran", "Mirel", "Tavia"};
constexpr int kRosterSize = 5;

struct Figures {
    double wallSeconds = 0;
    float gameSeconds = 0;
    int fielded = 0, killed = 0, level = 1, picks = 0;
    float diedAt = -1;
    bool stuck = false;  // time stood still with no panel to answer
    bool operator==(const Figures& o) const {
        return fielded == o.fielded && killed == o.killed && level == o.level && diedAt == o.diedAt &&
               gameSeconds == o.gameSeconds && picks == o.picks && stuck == o.stuck;
    }
};

// The game's modules without a renderer: nothing is drawn.
void InstallWithoutDrawing(engine::World& world) {
    content::RegisterLayers(world);
    world.AddModule(std::make_unique<engine::Input>());
    world.AddModule(std::make_unique<engine::UISystem>());
    auto physics = std::make_unique<engine::PhysicsWorld>();
    content::AuthorCollisionMatrix(world, *physics);
    world.AddModule(std::move(physics));
    world.AddModule(std::make_unique<engine::TweenSystem>());
    world.AddModule(std::make_unique<engine::AnimationSystem>());
    world.AddModule(std::make_unique<engine::AudioSystem>());
    world.SetBuildList(content::BuildList());
}

// Each pool member that was off at the last look and is on now was fielded; one that was on and is off
// again came back to its pool, which only the death does.
class EnemyCensus {
public:
    void Look() {
        auto* pools = game::EnemyPoolManager::instance.Get();
        if (!pools) return;
        if (members_.empty())
            for (const std::string& name : pools->PoolNames())
                if (const auto* m = pools->Members(name))
                    for (const auto& r : *m) members_.push_back({r, false});
        for (Member& m : members_) {
            bool on = m.object && m.object->activeSelf();
            if (on && !m.on) ++fielded;
            if (!on && m.on) ++killed;
            m.on = on;
        }
    }
    int fielded = 0, killed = 0;

private:
    struct Member {
        engine::Ref<engine::GameObject> object;
        bool on;
    };
    std::vector<Member> members_;
};

// The open choice panel, if any: the level-up one or the chest one.
game::SkillSelectionPanel* OpenPanel(const game::GameManager& gm) {
    for (const auto* ref : {&gm.skillSelectionPanel, &gm.chestExquisiteSelectionPanel})
        if (game::SkillSelectionPanel* p = ref->Get(); p && p->gameObject()->activeSelf()) return p;
    return nullptr;
}

// Picks a card of the open panel through its buttons, as a click would. False when there is nothing to pick.
bool AnswerPanel(game::GameManager& gm, game::SkillSelectionPanel& panel) {
    const std::vector<game::SkillCard*> cards = panel.DealtCards();
    if (cards.empty()) return false;
    game::SkillCard* pick = cards.front();
    for (game::SkillCard* card : cards) {
        const game::ISkill* s = card->skill.Get();
        const bool owned = s && std::any_of(gm.playerSkills.begin(), gm.playerSkills.end(),
                                            [s](const engine::Ref<game::ISkill>& o) { return o.Get() == s; });
        if (owned) {
            pick = card;
            break;
        }
    }
    if (auto* b = pick->selectButton.Get()) b->Click();
    else pick->OnCardClicked();
    auto* confirm = panel.confirmButton.Get();
    if (!confirm) return false;
    confirm->Click();
    return !panel.gameObject()->activeSelf();
}

Figures PlayRun(int character) {
    std::filesystem::path data = std::filesystem::temp_directory_path() / "aurafall-run-sim";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    engine::platform::OverrideDataDir(data);
    engine::platform::OverrideAssetsDir(std::filesystem::path(AURAFALL_SOURCE_DIR) / "assets");
    game::PlayerBaseStats::ResetShared();
    game::PlayerBaseStats::Shared().selectedCharacterIndex = character;
    Figures f;
    {
        engine::World world;
        double fakeWall = 0;
        world.clock().wallClock = [&fakeWall] { return fakeWall; };
        engine::Random::Seed(kSeed);
        InstallWithoutDrawing(world);
        world.LoadScene(0);
        world.Frame(kStep);
        world.LoadScene(1);
        world.Frame(kStep);
        game::GameManager& gm = *game::GameManager::instance.Get();
        gm.SetAutoAttack(true);
        auto* stick = world.FindObjectOfType<game::VirtualMovementJoystick>();
        EnemyCensus census;
        // The hit feedback finds no screen to shake here and says so on every hit: kept out of the timing.
        engine::log::Capture quiet;

        const auto start = std::chrono::steady_clock::now();
        int frame = 0, stillFrames = 0;
        while (gm.GetPassedTime() < kRunSeconds && !gm.isPlayerDead && !gm.hasGameEnd) {
            const float t = gm.GetPassedTime();
            const float a = t * 2.f * engine::mathf::kPi / kLapSeconds;
            if (stick) stick->inputVector = {std::cos(a), std::sin(a)};
            if (gm.CanDash() && frame % 150 == 0)
                if (auto* p = gm.playerMovementController.Get()) p->StartDash();
            fakeWall += kStep;
            world.Frame(kStep);
            if (++frame % 5 == 0) census.Look();
            if (frame % 500 == 0) quiet.Clear();
            // A level-up or a chest holds time at 0 behind its choice panel until a card is confirmed.
            if (engine::Time::timeScale() == 0.f && !gm.isPlayerDead) {
                game::SkillSelectionPanel* panel = OpenPanel(gm);
                if (panel && AnswerPanel(gm, *panel)) {
                    ++f.picks;
                } else if (++stillFrames > 50) {
                    f.stuck = true;
                    break;
                }
            } else {
                stillFrames = 0;
            }
        }
        census.Look();
        f.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        f.gameSeconds = gm.GetPassedTime();
        f.fielded = census.fielded;
        f.killed = census.killed;
        f.level = gm.currentLevel;
        f.diedAt = gm.isPlayerDead ? gm.GetPassedTime() : -1;
    }
    engine::platform::OverrideDataDir(std::nullopt);
    engine::platform::OverrideAssetsDir(std::nullopt);
    return f;
}

std::string Outcome(const Figures& f) {
    char buf[64];
    if (f.stuck) std::snprintf(buf, sizeof buf, "stuck at %.1f s", f.gameSeconds);
    else if (f.diedAt < 0) std::snprintf(buf, sizeof buf, "survived");
    else std::snprintf(buf, sizeof buf, "died at %.1f s", f.diedAt);
    return buf;
}

void Print(const char* label, const Figures& f) {
    std::printf("%s: %.0f s of game time in %.2f s (%.1f times real time); enemies fielded %d, killed %d; level %d"
                " (%d picks); %s\n",
                label, f.gameSeconds, f.wallSeconds, f.gameSeconds / f.wallSeconds, f.fielded, f.killed, f.level,
                f.picks, Outcome(f).c_str());
}

Figures table[kRosterSize];
bool played[kRosterSize] = {};

void PrintTable() {
    std::printf("\n%-8s %9s %9s %8s %7s %6s  %s\n", "who", "game s", "x real", "fielded", "killed", "level", "outcome");
    for (int i = 0; i < kRosterSize; ++i) {
        if (!played[i]) continue;
        const Figures& f = table[i];
        std::printf("%-8s %9.1f %9.1f %8d %7d %6d  %s\n", kRoster[i], f.gameSeconds, f.gameSeconds / f.wallSeconds,
                    f.fielded, f.killed, f.level, Outcome(f).c_str());
    }
}

void BM_WholeRun(benchmark::State& state) {
    const int who = static_cast<int>(state.range(0));
    Figures first, second;
    for (auto _ : state) {
        first = PlayRun(who);
        second = PlayRun(who);
    }
    std::printf("%s\n", kRoster[who]);
    Print("  run 1", first);
    Print("  run 2", second);
    std::printf("  same figures with one seed: %s\n", first == second ? "yes" : "NO");
    table[who] = first;
    played[who] = true;
    if (who == kRosterSize - 1) PrintTable();
    state.counters["realTimeFactor"] = first.gameSeconds / first.wallSeconds;
    state.counters["fielded"] = first.fielded;
    state.counters["killed"] = first.killed;
    state.counters["level"] = first.level;
    state.counters["picks"] = first.picks;
    state.counters["diedAt"] = first.diedAt;
    if (!(first == second)) state.SkipWithError("two runs with one seed differ");
    else if (first.stuck) state.SkipWithError("time stood still with no choice panel to answer");
}
BENCHMARK(BM_WholeRun)->DenseRange(0, kRosterSize - 1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
