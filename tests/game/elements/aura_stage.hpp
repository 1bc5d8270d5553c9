#pragma once
// A small stage for the element tests: physics, tweens and animators, the English table, the stage's
// effect pools (damage numbers, reaction labels and the five element effect pools from their real
// templates), and standing enemies built like the stage's: a body, a circle, a sprite child with an
// animator whose death clip ends in OnEnemyDie, and the aura icons on their world-space canvas.
#include <memory>
#include <string>
#include <vector>

#include "content/layers.hpp"
#include "content/scenes/stage_effects.hpp"
#include "content/templates/element_effects.hpp"
#include "content/templates/pop_up_templates.hpp"
#include "engine/anim/animation_clip.hpp"
#include "engine/anim/animation_system.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/tween/tween_system.hpp"
#include "engine/ui/label.hpp"
#include "game/elements/element_effect_spawner.hpp"
#include "game/enemies/basic_enemy.hpp"
#include "game/enemies/on_enemy_die_event.hpp"
#include "game/localization/localization_manager.hpp"
#include "game/pooling/pool_manager.hpp"
#include "game/popups/element_interaction_pop_up.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/run/game_manager.hpp"
#include "harness/harness.hpp"

namespace test {

class AuraStage {
public:
    static constexpr float kDt = 0.01f;

    struct Options {
        bool effectPools = true;  // false: only the damage numbers and the labels
    };

    AuraStage() : AuraStage(Options{}) {}
    explicit AuraStage(Options options) {
        engine::platform::OverrideDeviceLocale("en_US");
        engine::World& w = h.world();
        content::RegisterLayers(w);
        w.AddModule(std::make_unique<engine::PhysicsWorld>());
        w.AddModule(std::make_unique<engine::TweenSystem>());
        w.AddModule(std::make_unique<engine::AnimationSystem>());

        engine::GameObject* loc = w.CreateObject("Localization");
        loc->SetActive(false);
        loc->AddComponent<game::LocalizationManager>()->PBS = &stats;
        loc->SetActive(true);

        engine::GameObject* poolObject = w.CreateObject("PoolManager");
        poolObject->SetActive(false);
        pools = poolObject->AddComponent<game::PoolManager>();
        pools->pools = {{"DamageText", content::BuildDamagePopUpTemplate(w), 40},
                        {"EInteractionText", content::BuildElementInteractionPopUpTemplate(w), 20}};
        if (options.effectPools) content::AddStageEffectPools(w, *pools);
        poolObject->SetActive(true);
    }
    ~AuraStage() {
        engine::Time::SetTimeScale(1.f);
        engine::platform::OverrideDeviceLocale(std::nullopt);
    }

    // A run manager at the given level (switched off, so it runs no run of its own).
    void SetRunLevel(int level) {
        if (!runManager) {
            engine::GameObject* go = h.world().CreateObject("GameManager");
            go->SetActive(false);
            runManager = go->AddComponent<game::GameManager>();
            game::GameManager::instance = runManager;
        }
        runManager->currentLevel = level;
    }

    // A standing enemy of 1000 hit points at `at`, woken and through its first frame.
    game::BasicEnemy* Enemy(game::ElementType native, engine::Vec2 at = {}, bool firstFrame = true) {
        engine::World& w = h.world();
        engine::GameObject* go = w.CreateObject("Slime");
        go->SetActive(false);
        go->SetTag("Enemy");
        go->SetLayer(w.NameToLayer("Enemy"));
        go->transform().SetPosition({at.x, at.y, 0});
        go->AddComponent<engine::Rigidbody2D>();
        go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.35f);
        auto* enemy = go->AddComponent<game::BasicEnemy>();
        enemy->maxHP = enemy->currentHP = 1000;
        enemy->initialBaseElement = native;

        engine::GameObject* sprite = w.CreateObject("Sprite", go);
        sprite->AddComponent<engine::SpriteRenderer>();
        sprite->AddComponent<game::OnEnemyDieEvent>()->targetEnemy = enemy;
        auto* anim = sprite->AddComponent<engine::Animator>();
        anim->SetController(DeathController());
        enemy->enemySpriteObject = sprite;
        enemy->anim = anim;
        content::AddAuraIcons(go, *enemy, 1.f);

        go->SetActive(true);
        enemy->ApplyBuff(1);
        if (firstFrame) h.Step(1, kDt);
        return enemy;
    }

    // Localized texts of the reaction labels showing now, oldest first.
    std::vector<std::string> Labels() {
        std::vector<std::string> out;
        for (auto* pop : h.world().FindObjectsOfType<game::ElementInteractionPopUp>())
            if (pop->interactionText) out.push_back(pop->interactionText->text());
        return out;
    }
    // How many objects of an effect pool are out now.
    int Out(const char* tag) const {
        const content::ElementEffectsTable& t = content::ElementEffectsTable::Shipped();
        const std::string s = tag;
        const int size = s == "SwirlAtt" ? t.swirlPool
                         : s == "OverloadedEffect" ? t.overloadPool
                         : s == "SuperconductEffect" ? t.superconductPool
                         : s == "VCChainVFX" ? t.chainPool
                                             : t.hitFlashPool;
        return size - int(pools->IdleCount(tag));
    }

    void Seconds(float s) { h.StepSeconds(s, kDt); }

    Harness h;
    game::PlayerBaseStats stats;
    game::PoolManager* pools = nullptr;
    game::GameManager* runManager = nullptr;

private:
    // Idle, then on "isDead" a short death clip that ends in OnEnemyDie (through the relay).
    static std::shared_ptr<const engine::AnimatorController> DeathController() {
        auto idle = std::make_shared<engine::AnimationClip>("Idle", 1.f, true);
        auto dead = std::make_shared<engine::AnimationClip>("Dead", 0.3f, false);
        dead->Event(0.3f, "OnEnemyDie");
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddTrigger("getHit");
        c->AddTrigger("isDead");
        c->AddFloat("MoveSpeedMultiplier", 1);
        c->AddState("Idle", idle);
        const int d = c->AddState("Dead", dead);
        c->AddAnyStateTransition(d).When("isDead");
        return c;
    }
};

}  // namespace test
