#pragma once
// A field of enemies held at its size for the frame benchmarks: pools of the stage's roster in its
// authored proportions, sized for the field with a reserve for the enemies still playing their death
// (they hold their pool slots until it ends) and the shielded ones between their two kills; the wave
// spawner off, so only the field counts; every slain enemy replaced at the spawn ring in the same frame.
// The stage's effect pools and tweens get the room assets/elements.json gives a field of this size
// (content::ReserveStageEffects: more floating texts per enemy past the authored crowd).
// Live means switched on and attackable; the dying are switched on and not.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "content/scenes/stage_effects.hpp"
#include "content/templates/enemies.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "game/enemies/basic_enemy.hpp"
#include "game/enemies/enemy_pool_manager.hpp"
#include "game/enemies/enemy_spawner.hpp"
#include "game/pickups/drop_pool_manager.hpp"

namespace bench {

class Crowd {
public:
    Crowd(engine::World& world, int size) : size_(size) {
        if (auto* spawner = world.FindObjectOfType<game::EnemySpawner>()) spawner->gameObject()->SetActive(false);
        const content::EnemyRoster& roster = content::StageEnemyRoster();
        const auto& templates = content::EnemyTemplates(world);
        int authored = 0;
        for (const auto& r : roster.roster) authored += r.pool;
        engine::GameObject* holder = world.CreateObject("BenchCrowdPools");
        holder->SetActive(false);
        pools_ = holder->AddComponent<game::EnemyPoolManager>();
        for (size_t i = 0; i < roster.roster.size() && i < templates.size(); ++i) {
            const float share = static_cast<float>(roster.roster[i].pool) / static_cast<float>(std::max(authored, 1));
            const int pool = static_cast<int>(std::ceil((static_cast<float>(size) * 1.5f + 60.f) * share));
            pools_->items.push_back({templates[i], pool, {}});
            // One turn per enemy the template adds to the field, so the field keeps the roster's mix.
            for (int k = 0; k < static_cast<int>(std::ceil(static_cast<float>(size) * share)); ++k)
                turns_.push_back(roster.roster[i].name);
        }
        holder->SetActive(true);  // the pools fill here, claiming the run's pool manager
        content::ReserveStageEffects(size);
        for (const std::string& name : pools_->PoolNames())
            if (const auto* list = pools_->Members(name))
                for (const auto& r : *list)
                    if (engine::GameObject* go = r.Get())
                        if (auto* e = go->GetComponent<game::BasicEnemy>()) members_.push_back(e);
    }

    // The first field: a ring of rings around the centre (a sunflower spiral from 3 units out).
    void Fill(engine::Vec2 centre) {
        for (int i = 0; Live() < size_ && i < size_ * 4; ++i) {
            const float a = static_cast<float>(i) * 2.399963f, r = 3.f + 0.04f * static_cast<float>(i);
            Take(i, {centre.x + r * std::cos(a), centre.y + r * std::sin(a), 0});
        }
    }

    // Replaces the slain at `radius` around the centre, where the spawner fields its waves. `live` is
    // Live(), a pass over every pooled enemy that a timed frame takes before its timing starts. Returns
    // the live enemies after it.
    int TopUp(engine::Vec2 centre, int live, float radius = 11.f) {
        for (; live < size_; ++live) {
            const float a = static_cast<float>(next_) * 2.399963f;
            if (!Take(next_++, {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), 0})) break;
        }
        return live;
    }

    int Live() const { return Count(true); }
    int Dying() const { return Count(false); }
    int size() const { return size_; }

private:
    bool Take(int turn, engine::Vec3 at) {
        // A template whose pool is out passes its turn to the next with an idle enemy.
        for (size_t k = 0; k < turns_.size(); ++k)
            if (pools_->GetFromPool(turns_[(static_cast<size_t>(turn) + k) % turns_.size()], at, {}, 1.f)) return true;
        return false;
    }
    int Count(bool live) const {
        int n = 0;
        for (const game::BasicEnemy* e : members_)
            if (e->gameObject()->activeSelf() && e->canReceiveAttack == live) ++n;
        return n;
    }

    int size_;
    int next_ = 0;
    game::EnemyPoolManager* pools_ = nullptr;
    std::vector<std::string> turns_;
    std::vector<game::BasicEnemy*> members_;
};

// A minute of fight before a drawn fight's frames are timed: every pool, cache and list has met the
// fight by then (the pools' members their first fielding, the damage numbers their longest texts, the
// copies of each strip at every size, facing and look the crowd shows it in: the last of those, a big
// enemy's hit flash facing one way or a shield worn down on the largest kind, first came 20 to 37 s in).
inline constexpr int kWarmFrames = 3600;

// The player's magnet, in short: every drop on the ground goes back to its pool before the next frame
// (left lying, the drops of every kill would pile up, and their pools grow, for the whole benchmark).
inline void CollectDrops() {
    auto* drops = game::DropPoolManager::instance.Get();
    if (!drops) return;
    for (const char* type : {"ExpGem", "OrvelCollectable", "SMagnetCollectable"})
        for (const auto& d : drops->GetAllActiveItemsOfType(type))
            if (d) drops->ReturnToPool(type, d.Get());
}

// What shows a fight bench's load was live, summed over its timed frames: the enemies on the field, the
// frames that had time stopped, and the allocations each frame made.
struct FrameTally {
    long long frames = 0, live = 0, paused = 0, allocations = 0;
    void Add(int liveNow, long long frameAllocations) {
        ++frames;
        live += liveNow;
        paused += engine::Time::timeScale() == 0.f ? 1 : 0;
        allocations += frameAllocations;
    }
    void Report(benchmark::State& state) const {
        const double n = frames ? static_cast<double>(frames) : 1.0;
        state.counters["liveEnemies"] = static_cast<double>(live) / n;
        state.counters["pausedShare"] = static_cast<double>(paused) / n;
        state.counters["allocsPerFrame"] = static_cast<double>(allocations) / n;
    }
};

}  // namespace bench
