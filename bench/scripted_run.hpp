#pragma once
// A whole run played by a script, headless and without drawing: the stage for 900 s of game time at the
// fixed 0.02 s step (one frame per physics step), seeded, automatic attack on. Shared by the whole-run
// simulation and the skills' whole run.
//
// The players:
//  - Skilled: reads the field every other frame. Melee characters time their steps to their swings: in
//    to just inside the reach as a swing comes round, back out of touch between swings, sidestepping.
//    Ranged characters keep the nearest enemy five to seven and a half units off, circling it. Both
//    dash through the widest gap when the crowd closes in on several sides, walk to a shrine that still
//    holds healing and press F there when hurt and the shrine is near, and, worn below two fifths of
//    their hit points, stop trading blows and run the wide loop round the middle. Cards: a healing
//    skill first, else a new skill while fewer than three are owned, else an upgrade.
//  - Passive: walks a circle of about 19 units' radius (one lap in 24 s) and takes the first card.
//  - Novice: a beginner on the touch stick. Once a second it picks a direction and holds the stick fully
//    that way: toward the nearest gem or coin within 6 units, else straight away from the nearest enemy
//    within 3 units, else a quarter turn from its last direction (a slow square). It never dashes, takes
//    the first card and never uses a shrine.
//  - Square: the novice's hands without its eyes: a quarter turn every second of game time, the stick
//    held fully, the first card. With the passive circle it is the open-loop play that the real program
//    can be given through its touch stick, to hold the simulation against it.
// A run that lives out the time is settled as walking into the run-end entrance settles it, so what it
// banks is counted like a death's.
// Every choice panel (level-up or chest) is answered as a click would: the card's own button, then the
// panel's confirm button. Nothing in either script draws on chance: one seed, one run.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench_stage.hpp"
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
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/platform/frame_stats.hpp"
#include "engine/platform/platform.hpp"
#include "engine/tween/tween_system.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/enemies/basic_enemy.hpp"
#include "game/enemies/enemy_pool_manager.hpp"
#include "game/interactables/velkstone_behaviour.hpp"
#include "game/pickups/drop_pool_manager.hpp"
#include "game/player/attack/player_base_att.hpp"
#include "game/player/input/mobile_button_manager.hpp"
#include "game/player/input/virtual_movement_joystick.hpp"
#include "game/player/player_movement_controller.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/run/game_manager.hpp"
#include "game/services.hpp"
#include "game/skills/autocast/auto_cast_with_heal_skill.hpp"
#include "game/skills/i_skill.hpp"
#include "game/skills/skill_card.hpp"
#include "game/skills/skill_selection_panel.hpp"

namespace scripted {

inline constexpr const char* kRoster[] = {"Isvel", "Kasrin", "Dorran", "Mirel", "Tavia"};
inline constexpr int kRosterSize = 5;
inline constexpr float kStep = 0.02f;
inline constexpr float kRunSeconds = 900.f;

enum class Style { Skilled, Passive, Novice, Square };
inline const char* StyleName(Style s) {
    return s == Style::Skilled ? "skilled" : s == Style::Passive ? "passive" : s == Style::Novice ? "novice" : "square";
}

struct Figures {
    double wallSeconds = 0;
    // The process's CPU time over the run, and the least game time per CPU second of any whole minute of
    // game time: on a loaded machine the wall clock also counts the time others took.
    double cpuSeconds = 0;
    double worstMinuteFactor = 0;
    float gameSeconds = 0;
    int fielded = 0, killed = 0, level = 1, picks = 0, owned = 0, shrineUses = 0;
    int levelAt180 = 1;  // the level when the clock reached 3:00 (the last level, in a shorter run)
    int banked = 0;      // the currency the run's settlement banked
    float hpAt180 = 1;   // the hit points at 3:00 as a fraction of the maximum (0 after a death before it)
    float diedAt = -1;
    float lowestHp = 1;  // the lowest hit points seen, as a fraction of the maximum
    bool stuck = false;  // time stood still with no panel to answer
    bool operator==(const Figures& o) const {
        return fielded == o.fielded && killed == o.killed && level == o.level && diedAt == o.diedAt &&
               gameSeconds == o.gameSeconds && picks == o.picks && owned == o.owned && lowestHp == o.lowestHp &&
               shrineUses == o.shrineUses && stuck == o.stuck && levelAt180 == o.levelAt180 && banked == o.banked;
    }
};

// Every pooled enemy, taken once. Each member that was off at the last look and is on now was fielded;
// one that was on and is off again came back to its pool, which only the death does.
class EnemyField {
public:
    struct Member {
        engine::Ref<engine::GameObject> object;
        game::BasicEnemy* enemy = nullptr;
        float radius = 0.35f;  // the body circle
        bool on = false;
    };
    void Look() {
        Take();
        for (Member& m : members_) {
            const bool on = m.object && m.object->activeSelf();
            if (on && !m.on) ++fielded;
            if (!on && m.on) ++killed;
            m.on = on;
        }
    }
    const std::vector<Member>& members() {
        Take();
        return members_;
    }
    int fielded = 0, killed = 0;

private:
    void Take() {
        if (!members_.empty()) return;
        auto* pools = game::EnemyPoolManager::instance.Get();
        if (!pools) return;
        for (const std::string& name : pools->PoolNames())
            if (const auto* list = pools->Members(name))
                for (const auto& r : *list)
                    if (engine::GameObject* go = r.Get()) {
                        const auto* circle = go->GetComponent<engine::CircleCollider2D>();
                        members_.push_back({r, go->GetComponent<game::BasicEnemy>(), circle ? circle->radius() : 0.35f, false});
                    }
    }
    std::vector<Member> members_;
};

// The open choice panel, if any: the level-up one or the chest one.
inline game::SkillSelectionPanel* OpenPanel(const game::GameManager& gm) {
    for (const auto* ref : {&gm.skillSelectionPanel, &gm.chestExquisiteSelectionPanel})
        if (game::SkillSelectionPanel* p = ref->Get(); p && p->gameObject()->activeSelf()) return p;
    return nullptr;
}

inline bool Owned(const game::GameManager& gm, const game::ISkill* s) {
    return s && std::any_of(gm.playerSkills.begin(), gm.playerSkills.end(),
                            [s](const engine::Ref<game::ISkill>& o) { return o.Get() == s; });
}

// The card the style takes: the passive player the first; the skilled one a healing skill, else a new
// skill while it owns fewer than three, else an upgrade, else the first.
inline game::SkillCard* ChooseCard(const game::GameManager& gm, const std::vector<game::SkillCard*>& cards, Style style) {
    if (style != Style::Skilled) return cards.front();
    const int owned = static_cast<int>(gm.playerSkills.size());
    game::SkillCard* best = cards.front();
    int bestScore = -1;
    for (game::SkillCard* card : cards) {
        const game::ISkill* s = card->skill.Get();
        if (!s) continue;
        const bool mine = Owned(gm, s);
        int score = mine ? 2 : (owned < 3 ? 3 : 1);
        if (dynamic_cast<const game::AutoCastWithHealSkill*>(s)) score += 3;
        if (score > bestScore) best = card, bestScore = score;
    }
    return best;
}

// Picks a card of the open panel through its buttons, as a click would. False when there is nothing to pick.
inline bool AnswerPanel(game::GameManager& gm, game::SkillSelectionPanel& panel, Style style) {
    const std::vector<game::SkillCard*> cards = panel.DealtCards();
    if (cards.empty()) return false;
    game::SkillCard* pick = ChooseCard(gm, cards, style);
    if (auto* b = pick->selectButton.Get()) b->Click();
    else pick->OnCardClicked();
    auto* confirm = panel.confirmButton.Get();
    if (!confirm) return false;
    confirm->Click();
    return !panel.gameObject()->activeSelf();
}

// AURAFALL_SIM_TRACE=1 prints what the skilled player sees every 5 s (for tuning the script).
inline bool Trace() {
    static const bool on = [] {
        const char* flag = std::getenv("AURAFALL_SIM_TRACE");
        return flag && flag[0] == '1';
    }();
    return on;
}

inline float MaxHp(const game::GameManager& gm) {
    const game::PlayerBaseStats& stats = gm.PBS ? *gm.PBS : game::SharedStats();
    return stats.maxHealth + gm.extraHP;
}

// The skilled player's hands: where to walk, when to dash, when to press F.
class SkilledPlayer {
public:
    SkilledPlayer(game::GameManager& gm, game::VirtualMovementJoystick* stick, EnemyField& field, bool melee,
                  float reach)
        : gm_(gm), stick_(stick), field_(field), melee_(melee), reach_(reach) {
        for (game::VelkstoneBehaviour* v : engine::world().FindObjectsOfType<game::VelkstoneBehaviour>())
            shrines_.emplace_back(v);
    }

    // One look at the field; called every other frame. Returns true when F was pressed at a shrine.
    bool Act(int frame) {
        game::PlayerMovementController* body = gm_.playerMovementController.Get();
        if (!body || !stick_) return false;
        if (!attack_) attack_ = body->gameObject()->GetComponentInChildren<game::PlayerBaseAtt>(true);
        const engine::Vec2 me = body->transform().position().xy();
        const float maxHp = MaxHp(gm_);
        const float hp = maxHp > 0 ? gm_.currentHP / maxHp : 1.f;
        const float now = gm_.GetPassedTime();
        // The swings: automatic attack swings whenever its interval has run, so the script times its steps in.
        if (attack_ && attack_->attackCount() != swings_) {
            swings_ = attack_->attackCount();
            lastSwing_ = now;
        }
        const float interval = attack_ ? attack_->normalAttackInterval : 1.f;
        const float toSwing = lastSwing_ + interval - now;
        const bool striking = toSwing < 0.3f || now - lastSwing_ < 0.2f;

        if (dashNext_) {
            dashNext_ = false;
            if (gm_.CanDash()) body->StartDash();
        }

        // The field around the player; the big ones (elites, bosses) count three times in the crowd.
        near_.clear();
        engine::Vec2 nearest{};
        float nearestD = 1e9f;
        int sides = 0, close = 0;
        for (const EnemyField::Member& m : field_.members()) {
            const engine::GameObject* go = m.object.Get();
            if (!go || !go->activeSelf() || (m.enemy && m.enemy->IsDead())) continue;
            const engine::Vec2 at = go->transform().position().xy();
            const engine::Vec2 d = at - me;
            // Measured to the body's edge as if every body were a normal enemy's, so the big ones read nearer.
            const float dist = std::max(0.05f, d.Length() - m.radius + 0.35f);
            if (dist > 9.f) continue;
            const bool big = m.enemy && m.enemy->maxHP >= 1000.f;
            near_.push_back({d, dist, big ? 3.f : 1.f});
            if (dist < nearestD) nearestD = dist, nearest = d;
            if (dist < 2.2f) {
                ++close;
                sides |= 1 << Octant(d);
            }
        }
        const int sideCount = Bits(sides);

        if (Trace() && frame % 250 == 0)
            std::printf("  t %6.1f hp %5.1f%% near %3zu close %2d sides %d nearest %.2f level %d at (%.1f, %.1f)\n",
                        now, hp * 100.f, near_.size(), close, sideCount, nearestD, gm_.currentLevel, me.x, me.y);

        // Hemmed in: dash through the widest gap (the dash passes through bodies unhurt).
        const int crowded = melee_ ? 6 : 3;
        if ((sideCount >= 5 || close >= crowded || (hp < 0.5f && close >= 2)) && gm_.CanDash()) {
            stick_->inputVector = OpenDirection(me, 0.f);
            dashNext_ = true;
            return false;
        }

        // Hurt with a shrine nearby that still heals: go there and press F.
        if (hp < 0.6f) {
            if (game::VelkstoneBehaviour* shrine = UsefulShrine(me)) {
                if (shrine->isPlayerInRange) {
                    if (auto* buttons = game::MobileButtonManager::instance.Get()) buttons->TriggerInteractF();
                    return true;
                }
                const engine::Vec2 to = shrine->transform().position().xy() - me;
                stick_->inputVector = Blend(to.Normalized(), Away(), 0.5f);
                return false;
            }
        }

        if (near_.empty()) {
            // Nobody near: drift back toward the middle of the field, where the shrines stand.
            stick_->inputVector = me.Length() > 6.f ? (me * -1.f).Normalized() : engine::Vec2{};
            return false;
        }
        const engine::Vec2 toNearest = nearest * (1.f / std::max(nearestD, 1e-3f));
        const engine::Vec2 side = Tangent(toNearest, frame);
        // Worn down: stop trading blows and run the wide loop round the middle, where the crowd trails
        // behind; the attacks still take whatever catches up.
        if (hp < kLoopBelow) {
            const float r = me.Length();
            const engine::Vec2 round = r > 1e-3f ? engine::Vec2{-me.y / r, me.x / r} : engine::Vec2{1, 0};
            const engine::Vec2 radial = r > 1e-3f ? me * ((kLoopRadius - r) / (r * 4.f)) : engine::Vec2{};
            const engine::Vec2 path = (round + radial).Normalized();
            stick_->inputVector = nearestD < 1.2f ? Blend(path, Away(), 0.4f) : path;
            return false;
        }
        if (melee_) {
            // Hit and step back: in to just inside the reach as the swing comes round, out of touch
            // between swings.
            const float strike = reach_ * 0.8f, wait = reach_ + 0.8f;
            if (close >= 4) stick_->inputVector = OpenDirection(me, 0.2f);
            else if (striking) {
                stick_->inputVector = nearestD > strike ? Blend(toNearest, side, 0.2f) : side * 0.3f;
            } else if (nearestD < wait - 0.3f) {
                stick_->inputVector = Blend(OpenDirection(me, 0.2f), side, 0.3f);
            } else if (nearestD > wait + 0.6f) {
                stick_->inputVector = Blend(toNearest, Away(), 0.3f);
            } else {
                stick_->inputVector = side * 0.5f;
            }
        } else {
            // Keep the crowd between five and seven units off, circling it.
            const float keep = 5.f;
            if (nearestD < keep) stick_->inputVector = Blend(OpenDirection(me, 0.2f), side, 0.3f);
            else if (nearestD > keep + 2.5f) stick_->inputVector = Blend(toNearest, side, 0.5f);
            else stick_->inputVector = side;
        }
        return false;
    }

private:
    static constexpr float kLoopBelow = 0.4f, kLoopRadius = 19.f;
    struct Near {
        engine::Vec2 d;
        float dist, weight;
    };
    static int Octant(engine::Vec2 d) {
        const float a = std::atan2(d.y, d.x) + engine::mathf::kPi;
        return std::min(7, static_cast<int>(a / (engine::mathf::kPi / 4.f)));
    }
    static int Bits(int v) {
        int n = 0;
        for (; v; v &= v - 1) ++n;
        return n;
    }
    static engine::Vec2 Blend(engine::Vec2 a, engine::Vec2 b, float w) {
        const engine::Vec2 v = a * (1.f - w) + b * w;
        return v.SqrLength() > 1e-6f ? v.Normalized() : a;
    }
    // Sideways to the nearest enemy, turning the other way every 8 s so the circling does not drift off.
    static engine::Vec2 Tangent(engine::Vec2 to, int frame) {
        const float s = (frame / 400) % 2 == 0 ? 1.f : -1.f;
        return {-to.y * s, to.x * s};
    }
    // Away from the crowd, nearer enemies pushing harder.
    engine::Vec2 Away() const {
        engine::Vec2 push{};
        for (const Near& n : near_) push = push - n.d * (n.weight / std::max(n.dist * n.dist, 0.25f));
        return push.SqrLength() > 1e-8f ? push.Normalized() : engine::Vec2{};
    }
    // Of sixteen headings the one with the least crowd ahead; `home` pulls toward the middle of the field.
    engine::Vec2 OpenDirection(engine::Vec2 me, float home) const {
        engine::Vec2 best{1, 0};
        float bestCost = 1e30f;
        for (int i = 0; i < 16; ++i) {
            const float a = i * engine::mathf::kPi / 8.f;
            const engine::Vec2 dir{std::cos(a), std::sin(a)};
            float cost = 0;
            for (const Near& n : near_) {
                const float along = (n.d.x * dir.x + n.d.y * dir.y) / std::max(n.dist, 1e-3f);
                if (along > 0.f) cost += n.weight * along * along / std::max(n.dist, 0.5f);
            }
            // Far from the middle, headings outward cost a little: the shrines and the known ground are there.
            cost += home * std::max(0.f, (me.x * dir.x + me.y * dir.y)) / 20.f;
            if (cost < bestCost) bestCost = cost, best = dir;
        }
        return best;
    }
    game::VelkstoneBehaviour* UsefulShrine(engine::Vec2 me) const {
        game::VelkstoneBehaviour* best = nullptr;
        float bestD = 14.f;  // farther than this the walk through the crowd costs more than it heals
        for (const auto& r : shrines_) {
            game::VelkstoneBehaviour* v = r.Get();
            if (!v || v->currentHealPointLeft < 10.f) continue;
            const float d = (v->transform().position().xy() - me).Length();
            if (d < bestD) best = v, bestD = d;
        }
        return best;
    }

    game::GameManager& gm_;
    game::VirtualMovementJoystick* stick_;
    EnemyField& field_;
    bool melee_;
    float reach_;
    bool dashNext_ = false;
    game::PlayerBaseAtt* attack_ = nullptr;
    int swings_ = 0;
    float lastSwing_ = -10.f;
    std::vector<engine::Ref<game::VelkstoneBehaviour>> shrines_;
    std::vector<Near> near_;
};

// The novice's hands: one look a second, the stick held fully one way until the next.
class NovicePlayer {
public:
    NovicePlayer(game::GameManager& gm, game::VirtualMovementJoystick* stick, EnemyField& field)
        : gm_(gm), stick_(stick), field_(field) {}

    void Act() {
        game::PlayerMovementController* body = gm_.playerMovementController.Get();
        if (!body || !stick_) return;
        const engine::Vec2 me = body->transform().position().xy();
        engine::Vec2 dir{};
        if (NearestDrop(me, dir)) {
        } else if (NearestEnemy(me, dir)) {
            dir = dir * -1.f;
        } else {
            dir = {-last_.y, last_.x};  // a quarter turn
        }
        last_ = dir.Normalized();
        stick_->inputVector = last_;
    }

private:
    static constexpr float kDropSight = 6.f, kEnemySight = 3.f;
    // The direction to the nearest gem or coin within sight, if there is one.
    bool NearestDrop(engine::Vec2 me, engine::Vec2& dir) const {
        auto* drops = game::DropPoolManager::instance.Get();
        if (!drops) return false;
        float best = kDropSight;
        bool found = false;
        for (const char* type : {"ExpGem", "OrvelCollectable"})
            for (const auto& r : drops->GetAllActiveItemsOfType(type))
                if (const engine::GameObject* go = r.Get(); go && go->activeSelf()) {
                    const engine::Vec2 d = go->transform().position().xy() - me;
                    const float len = d.Length();
                    if (len < best && len > 1e-3f) best = len, dir = d, found = true;
                }
        return found;
    }
    // The direction to the nearest living enemy within sight, if there is one.
    bool NearestEnemy(engine::Vec2 me, engine::Vec2& dir) {
        float best = kEnemySight;
        bool found = false;
        for (const EnemyField::Member& m : field_.members()) {
            const engine::GameObject* go = m.object.Get();
            if (!go || !go->activeSelf() || (m.enemy && m.enemy->IsDead())) continue;
            const engine::Vec2 d = go->transform().position().xy() - me;
            const float len = d.Length();
            if (len < best && len > 1e-3f) best = len, dir = d, found = true;
        }
        return found;
    }

    game::GameManager& gm_;
    game::VirtualMovementJoystick* stick_;
    EnemyField& field_;
    engine::Vec2 last_{1, 0};
};

// The melee characters and the reach of their normal attacks (assets/attacks.json).
inline bool IsMelee(int character) { return character == 0 || character == 2 || character == 4; }
inline float Reach(int character) { return character == 2 ? 2.5f : character == 4 ? 3.0f : 2.7f; }

// A folder per process, so runs played side by side keep their saves apart.
// AURAFALL_SIM_ASSETS names another assets folder, to play the same scripts over other numbers.
inline bench::BenchFolders ScratchFolders() {
    const char* assets = std::getenv("AURAFALL_SIM_ASSETS");
    return bench::BenchFolders("aurafall-scripted-run-" + std::to_string(::getpid()),
                               assets && assets[0] ? std::filesystem::path(assets) : std::filesystem::path());
}

// Plays one run on the save as it stands (the folders set up by the caller). The stats are the caller's,
// carried from run to run as a player's are from launch to launch: they go into the run's world before
// the lobby loads and come back as the run left them, before the world closes. It plays for
// `seconds` of game time (the whole run by default).
inline Figures PlayStage(int character, Style style, uint64_t seed, game::PlayerBaseStats& stats,
                         float seconds = kRunSeconds) {
    Figures f;
    {
        engine::World world;
        double fakeWall = 0;
        world.clock().wallClock = [&fakeWall] { return fakeWall; };
        engine::Random::Seed(seed);
        content::InstallGameWithoutRendering(world);
        game::SharedStats() = stats;
        game::SharedStats().selectedCharacterIndex = character;
        bench::EnterStage(world, kStep);
        game::GameManager& gm = *game::GameManager::instance.Get();
        gm.SetAutoAttack(true);
        auto* stick = world.FindObjectOfType<game::VirtualMovementJoystick>();
        EnemyField field;
        SkilledPlayer skilled(gm, stick, field, IsMelee(character), Reach(character));
        NovicePlayer novice(gm, stick, field);
        bool at180 = false;
        // The hit feedback finds no screen to shake here and says so on every hit: kept out of the timing.
        engine::log::Capture quiet;

        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = engine::platform::FrameStats::ProcessCpuSeconds();
        double minuteCpu = cpuStart;
        int minute = 0;
        int frame = 0, stillFrames = 0;
        float lastHp = gm.currentHP;
        while (gm.GetPassedTime() < seconds && !gm.isPlayerDead && !gm.hasGameEnd) {
            if (style == Style::Passive) {
                const float a = gm.GetPassedTime() * 2.f * engine::mathf::kPi / 24.f;
                if (stick) stick->inputVector = {std::cos(a), std::sin(a)};
            } else if (style == Style::Novice) {
                if (frame % 50 == 0) novice.Act();
            } else if (style == Style::Square) {
                static constexpr engine::Vec2 kSides[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
                if (stick) stick->inputVector = kSides[static_cast<int>(gm.GetPassedTime()) % 4];
            } else if (frame % 2 == 0 && skilled.Act(frame)) {
                ++f.shrineUses;
            }
            if (!at180 && gm.GetPassedTime() >= 180.f) {
                at180 = true, f.levelAt180 = gm.currentLevel;
                f.hpAt180 = MaxHp(gm) > 0 ? std::max(0.f, gm.currentHP) / MaxHp(gm) : 0.f;
            }
            fakeWall += kStep;
            world.Frame(kStep);
            if (++frame % 5 == 0) field.Look();
            if (frame % 500 == 0) quiet.Clear();
            const float maxHp = MaxHp(gm);
            if (Trace() && gm.currentHP < lastHp - 0.01f) {
                // Who stands nearest when a hit lands (an arrow's archer may stand farther off).
                const engine::Vec2 me = gm.playerMovementController ? gm.playerMovementController->transform().position().xy() : engine::Vec2{};
                std::string who = "?";
                float best = 1e9f;
                for (const EnemyField::Member& m : field.members())
                    if (const engine::GameObject* go = m.object.Get(); go && go->activeSelf()) {
                        const float d = (go->transform().position().xy() - me).Length();
                        if (d < best) best = d, who = go->name();
                    }
                std::printf("  hit %6.1f -%.1f (hp %.1f) nearest %s at %.1f\n", gm.GetPassedTime(), lastHp - gm.currentHP,
                            gm.currentHP, who.c_str(), best);
            }
            lastHp = gm.currentHP;
            if (gm.GetPassedTime() >= 60.f * static_cast<float>(minute + 1)) {
                const double cpu = engine::platform::FrameStats::ProcessCpuSeconds();
                const double factor = 60.0 / std::max(cpu - minuteCpu, 1e-9);
                f.worstMinuteFactor = minute == 0 ? factor : std::min(f.worstMinuteFactor, factor);
                minuteCpu = cpu;
                ++minute;
            }
            if (maxHp > 0) f.lowestHp = std::min(f.lowestHp, std::max(0.f, gm.currentHP) / maxHp);
            // A level-up or a chest holds time at 0 behind its choice panel until a card is confirmed.
            if (engine::Time::timeScale() == 0.f && !gm.isPlayerDead) {
                game::SkillSelectionPanel* panel = OpenPanel(gm);
                if (panel && AnswerPanel(gm, *panel, style)) {
                    ++f.picks;
                } else if (++stillFrames > 50) {
                    f.stuck = true;
                    break;
                }
            } else {
                stillFrames = 0;
            }
        }
        field.Look();
        if (!at180) {
            f.levelAt180 = gm.currentLevel;
            f.hpAt180 = gm.isPlayerDead || MaxHp(gm) <= 0 ? 0.f : std::max(0.f, gm.currentHP) / MaxHp(gm);
        }
        // Time up: walking into the run-end entrance settles the run (a death settled it already).
        if (gm.hasGameEnd && !gm.isPlayerDead) gm.SettleCurrentGame();
        f.banked = gm.currentHeldOrvel;
        f.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        f.cpuSeconds = engine::platform::FrameStats::ProcessCpuSeconds() - cpuStart;
        f.gameSeconds = gm.GetPassedTime();
        f.fielded = field.fielded;
        f.killed = field.killed;
        f.level = gm.currentLevel;
        f.owned = static_cast<int>(gm.playerSkills.size());
        f.diedAt = gm.isPlayerDead ? gm.GetPassedTime() : -1;
        world.LoadScene(0);  // the stage's objects go while this world still stands
        stats = game::SharedStats();
        stats.onStatChanged = {};  // the handlers of this world's components go with it
    }
    return f;
}

// The stats of a new save: the authored ones, as the game's first launch builds them.
inline game::PlayerBaseStats NewSaveStats() {
    return game::PlayerBaseStats::FromAuthored(engine::platform::AssetsDir() / "stats.json");
}

// Plays one run from a new save. `setUp` may change the character's stats (shop upgrades) before the
// stage loads.
template <class SetUp>
Figures PlayRun(int character, Style style, uint64_t seed, SetUp&& setUp, float seconds = kRunSeconds) {
    bench::BenchFolders folders = ScratchFolders();
    game::PlayerBaseStats stats = NewSaveStats();
    setUp(stats);
    return PlayStage(character, style, seed, stats, seconds);
}

inline Figures PlayRun(int character, Style style, uint64_t seed, float seconds = kRunSeconds) {
    return PlayRun(character, style, seed, [](game::PlayerBaseStats&) {}, seconds);
}

// Run after run of the novice from a new save. Between runs everything banked goes on the cheapest
// upgrade it can buy, again and again while one is affordable. It buys no characters, so it keeps the
// one it started with (it would switch only to a newly owned one).
inline constexpr int kProgressionRuns = 15;
struct Progress {
    int runsToUnlock = 99;  // the first run that lived 300 s
    int runsToClear = 99;   // the first run that lived out the time
    int upgrades = 0;       // levels bought in all
    std::vector<Figures> runs;
};

// Buys one level of the cheapest stat below its cap, if the bank holds its price.
inline bool BuyCheapestUpgrade(game::PlayerBaseStats& s) {
    using S = game::PlayerBaseStats;
    const S::StatTrack* cheapest = nullptr;
    int price = 0;
    for (const S::StatTrack& st : S::StatTracks()) {
        const int level = s.*st.level;
        const std::vector<int>& cost = s.*st.costs;
        if (level >= s.*st.cap || level < 1 || level > static_cast<int>(cost.size())) continue;
        const int p = cost[static_cast<size_t>(level - 1)];
        if (!cheapest || p < price) cheapest = &st, price = p;
    }
    if (!cheapest || s.savedOrvel < price) return false;
    s.savedOrvel -= price;
    s.PowerUp(static_cast<game::StatType>(cheapest - S::StatTracks().data()));
    s.SaveStats();
    return true;
}

// The cheapest first upgrade of a new save's stats.
inline int CheapestFirstUpgrade(const game::PlayerBaseStats& s) {
    int price = s.costMaxHealthLevels.empty() ? 0 : s.costMaxHealthLevels[0];
    for (const std::vector<int>* c : {&s.costBaseAttackLevels, &s.costDamageResistanceRateLevels, &s.costCritRateLevels,
                                      &s.costCritDamageLevels, &s.costMovementSpeedLevels, &s.costMagnetAreaRadiusLevels,
                                      &s.costMaxDashCountLevels})
        if (!c->empty()) price = std::min(price, (*c)[0]);
    return price;
}

inline Progress PlayProgression(int character, uint64_t seed) {
    bench::BenchFolders folders = ScratchFolders();
    game::PlayerBaseStats stats = NewSaveStats();
    Progress p;
    for (int run = 1; run <= kProgressionRuns && p.runsToClear == 99; ++run) {
        const Figures f = PlayStage(character, Style::Novice, seed * 1000 + static_cast<uint64_t>(run), stats);
        p.runs.push_back(f);
        if (p.runsToUnlock == 99 && (f.diedAt < 0 || f.diedAt >= 300.f)) p.runsToUnlock = run;
        if (f.diedAt < 0 && !f.stuck && f.gameSeconds >= kRunSeconds) p.runsToClear = run;
        while (BuyCheapestUpgrade(stats)) ++p.upgrades;
    }
    return p;
}

inline std::string Outcome(const Figures& f) {
    char buf[64];
    if (f.stuck) std::snprintf(buf, sizeof buf, "stuck at %.1f s", f.gameSeconds);
    else if (f.diedAt < 0) std::snprintf(buf, sizeof buf, "survived");
    else std::snprintf(buf, sizeof buf, "died at %.1f s", f.diedAt);
    return buf;
}

}  // namespace scripted
