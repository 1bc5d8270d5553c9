#include "content/templates/enemies.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <tuple>

#include <nlohmann/json.hpp>

#include "content/art/enemy_art.hpp"
#include "content/art/meadow_art.hpp"
#include "content/templates/element_effects.hpp"
#include "content/templates/element_names.hpp"
#include "engine/anim/animation_clip.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/audio/audio_bank.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/json_file.hpp"
#include "engine/core/json_reader.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sprite_art.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/enemies/basic_enemy.hpp"
#include "game/enemies/enemy_large_fyrel_slime.hpp"
#include "game/enemies/enemy_projectiles.hpp"
#include "game/enemies/neutral_damage.hpp"
#include "game/enemies/on_enemy_die_event.hpp"
#include "content/templates/interactables.hpp"
#include "game/enemies/ranged_enemy.hpp"
#include "game/enemies/ranged_shield_enemy.hpp"
#include "game/enemies/shield_enemy.hpp"
#include "game/enemies/shooting_animation_event.hpp"
#include "game/names.hpp"
#include "game/pooling/pool_manager.hpp"

namespace content {
namespace {
using Json = nlohmann::json;

constexpr float kWalkFrameSeconds = 0.14f;
constexpr float kHitFrameSeconds = 0.1f;
constexpr float kDeathFrameSeconds = 0.12f;

using engine::JsonReader;
using engine::NumberRange;

// One roster entry. Only the name is required; what an entry leaves out keeps the record's default.
void ReadEnemy(JsonReader& entry, EnemyRecord& r) {
    if (entry.String("name", r.name) && r.name.empty()) entry.Report("name", "is empty");
    JsonReader e = entry.Optional();
    r.look = "Slime";
    e.String("look", r.look);
    const NumberRange positive = NumberRange::Above(0);
    // Sizes of colliders and art: far above the largest enemy, below what would fill the screen many
    // times over (a scale makes the renderer keep a copy of the art at that size).
    const NumberRange radius{0, 5, true}, scale{0, 10, true}, blast = NumberRange::Between(0, 20);
    for (auto [key, value, range] :
         {std::tuple{"maxHP", &r.maxHP, positive}, std::tuple{"attack", &r.attack, NumberRange{}},
          std::tuple{"moveSpeed", &r.moveSpeed, NumberRange{}}, std::tuple{"moveSpeedMultiplier", &r.moveSpeedMultiplier, NumberRange{}},
          std::tuple{"mass", &r.mass, positive}, std::tuple{"exp", &r.exp, NumberRange{}}, std::tuple{"radius", &r.radius, radius},
          std::tuple{"scale", &r.scale, scale}, std::tuple{"sMagnetDropProbability", &r.sMagnetDropProbability, NumberRange{}},
          std::tuple{"explosionDamage", &r.explosionDamage, NumberRange{}},
          std::tuple{"explosionRadius", &r.explosionRadius, blast}, std::tuple{"shieldHP", &r.shieldHP, NumberRange{}},
          std::tuple{"stopDistance", &r.stopDistance, NumberRange{}}, std::tuple{"shootingCooldown", &r.shootingCooldown, NumberRange{}},
          std::tuple{"arrowSpeed", &r.arrowSpeed, NumberRange{}}})
        e.Number(key, *value, range);
    e.Int("orvel", r.orvel, engine::IntRange::AtLeast(0));
    // A typo of a few digits too many would have the stage build millions of copies before it opens.
    e.Int("pool", r.pool, engine::IntRange::Between(0, 1000));
    e.Int("arrowPool", r.arrowPool, engine::IntRange::Between(0, 1000));
    e.Int("shootingMode", r.shootingMode, engine::IntRange::Between(0, 2));
    e.Choice("element", r.element, kAuraNames, "an element or Null");
    std::vector<std::string> immune;
    if (e.Strings("immune", immune))
        for (const std::string& name : immune) {
            const auto at = std::find(kAuraNames.begin(), kAuraNames.end(), name);
            if (at == kAuraNames.end()) e.Report("immune", "names \"" + name + "\", which is not an element");
            else r.immune.push_back(static_cast<game::ElementType>(at - kAuraNames.begin()));
        }
    e.Bool("interruptionResisted", r.interruptionResisted);
    e.Bool("immuneToFrozen", r.immuneToFrozen);
    e.Bool("dropsChest", r.dropsChest);
    enum Kind { kMelee, kRanged, kShield, kSlime, kRangedShield };
    int kind = kMelee;
    e.Choice("kind", kind, {"melee", "ranged", "shield", "slime", "rangedShield"}, "a kind of enemy");
    r.ranged = kind == kRanged || kind == kRangedShield;
    r.shielded = kind == kShield || kind == kRangedShield;
    r.explodes = kind == kSlime;
    if (r.shielded && !(r.shieldHP > 0)) e.Report("shieldHP", "must be above 0 for a shielded enemy");
}

// A spawner list: every name must be one of the roster's.
void ReadNames(JsonReader& spawner, const char* key, const EnemyRoster& roster, std::vector<std::string>& out) {
    if (!spawner.Strings(key, out)) return;
    for (const std::string& name : out) {
        bool known = false;
        for (const EnemyRecord& r : roster.roster) known = known || r.name == name;
        if (!known) spawner.Report(key, "names \"" + name + "\", which is not in the roster");
    }
}

// The "waves" block: each number checked on its own, so one bad value costs only itself.
game::WaveTuning ReadWaves(const Json& root, const std::string& file) {
    game::WaveTuning w;
    JsonReader r(root, {.source = "The enemy roster " + file, .keeps = "using {}", .level = engine::LogLevel::Error});
    if (const Json* block = r.Find("waves"); !block || !block->is_object()) {
        engine::log::Error("The enemy roster " + file + " has no \"waves\" block; using the built-in wave numbers");
        return w;
    }
    JsonReader waves = r.Object("waves");
    const NumberRange positive = NumberRange::Above(0), notNegative = NumberRange::AtLeast(0);
    for (auto [key, value, range] :
         {std::tuple{"normalInterval", &w.normalInterval, positive}, std::tuple{"normalIntervalStep", &w.normalIntervalStep, notNegative},
          std::tuple{"normalIntervalFloor", &w.normalIntervalFloor, positive},
          std::tuple{"normalIntervalEvery", &w.normalIntervalEvery, positive},
          std::tuple{"firstNormalIntervalAdjust", &w.firstNormalIntervalAdjust, notNegative},
          std::tuple{"spawnAmountEvery", &w.spawnAmountEvery, positive},
          std::tuple{"firstSpawnAmountAdjust", &w.firstSpawnAmountAdjust, notNegative},
          std::tuple{"eliteInterval", &w.eliteInterval, positive}, std::tuple{"eliteIntervalStep", &w.eliteIntervalStep, notNegative},
          std::tuple{"eliteIntervalFloor", &w.eliteIntervalFloor, positive},
          std::tuple{"eliteIntervalEvery", &w.eliteIntervalEvery, positive},
          std::tuple{"firstEliteIntervalAdjust", &w.firstEliteIntervalAdjust, notNegative},
          std::tuple{"smallBossInterval", &w.smallBossInterval, positive}, std::tuple{"buffCoefficient", &w.buffCoefficient, positive},
          std::tuple{"buffStep", &w.buffStep, notNegative}, std::tuple{"buffEvery", &w.buffEvery, positive},
          std::tuple{"afterNormalEvery", &w.afterNormalEvery, positive}})
        waves.Number(key, *value, range);
    waves.Int("spawnAmount", w.spawnAmount, engine::IntRange::AtLeast(1));
    waves.Int("spawnAmountCap", w.spawnAmountCap, engine::IntRange::AtLeast(1));
    return w;
}

std::shared_ptr<engine::AnimatorController> MakeController(const std::string& name, const EnemyFrames& f, bool ranged,
                                                          bool explodes) {
    auto clip = [&](const char* state, const std::vector<engine::SpriteRef>& frames, float seconds, bool loop) {
        auto c = std::make_shared<engine::AnimationClip>(name + "_" + state, seconds * static_cast<float>(frames.size()), loop);
        c->SpriteFrames("", frames, seconds);
        return c;
    };
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddFloat(game::BasicEnemy::MoveSpeedMultiplierParam, 1.f);
    c->AddTrigger(game::BasicEnemy::GetHitTrigger);
    c->AddTrigger(game::BasicEnemy::IsDeadTrigger);
    int walk = c->AddState("Walk", clip("Walk", f.walk, kWalkFrameSeconds, true));
    int hit = c->AddState("Hit", clip("Hit", f.hit, kHitFrameSeconds, false));
    auto deathClip = clip("Death", f.death, kDeathFrameSeconds, false);
    // The death's last moment hands the enemy back to its pool through the relay.
    deathClip->Event(deathClip->length(), "OnEnemyDie");
    if (explodes) deathClip->Event(0.f, "StartExplosion");
    int death = c->AddState("Death", deathClip);
    c->SetDefaultState(walk);
    c->SetSpeedParameter(walk, game::BasicEnemy::MoveSpeedMultiplierParam);
    c->AddAnyStateTransition(death).When(game::BasicEnemy::IsDeadTrigger);
    c->AddAnyStateTransition(hit).When(game::BasicEnemy::GetHitTrigger).CanTransitionToSelf();
    c->AddTransition(hit, walk).ExitTime(1.f);
    if (ranged) {
        c->AddBool(game::RangedEnemy::IsMovingParam);
        // The draw: the bow comes up (the hit frame's squash), the volley leaves halfway.
        auto shoot = std::make_shared<engine::AnimationClip>(name + "_Shooting", 0.5f, false);
        shoot->SpriteKeys("", {{0.f, f.walk[0]}, {0.15f, f.walk[3]}, {0.3f, f.walk[0]}});
        shoot->Event(0.3f, "DoShooting");
        int shooting = c->AddState(game::RangedEnemy::ShootingState, shoot);
        c->AddTransition(shooting, walk).ExitTime(1.f);
    }
    return c;
}

// Each shooter's own arrow template, tagged with the pool its arrows come from.
engine::GameObject* ArrowFor(engine::World& w, const EnemyRecord& record) {
    engine::GameObject* arrow = BuildEnemyArrowTemplate(w);
    arrow->SetTag(EnemyArrowPoolTag(record.name));
    arrow->GetComponent<game::EnemyProjectiles>()->speed = record.arrowSpeed;
    return arrow;
}

}  // namespace

engine::GameObject* BuildEnemyArrowTemplate(engine::World& w) {
    const std::vector<engine::SpriteRef> frames = EnemyArrowFrames();
    engine::GameObject* arrow = w.CreateTemplate("EnemyArrow");
    auto* body = arrow->AddComponent<engine::Rigidbody2D>();
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    auto* circle = arrow->AddComponent<engine::CircleCollider2D>();
    circle->SetIsTrigger(true);
    circle->SetRadius(0.16f);
    auto* sr = arrow->AddComponent<engine::SpriteRenderer>();
    sr->sprite = frames[0];
    sr->sortingLayer = engine::RenderSystem::SortingLayer("Default");
    sr->sortingOrder = 5;
    arrow->AddComponent<game::EnemyProjectiles>();
    auto fly = std::make_shared<engine::AnimationClip>("EnemyArrow_Fly", 0.1f, true);
    fly->SpriteFrames("", {frames[0]}, 0.1f);
    auto hit = std::make_shared<engine::AnimationClip>("EnemyArrow_Hit", 0.24f, false);
    hit->SpriteFrames("", {frames[1], frames[2]}, 0.12f);
    hit->Event(0.24f, "DestroySelf");
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddTrigger(game::EnemyProjectiles::OnHitTrigger);
    int flying = c->AddState("Fly", fly);
    int hitState = c->AddState("Hit", hit);
    c->SetDefaultState(flying);
    c->AddTransition(flying, hitState).When(game::EnemyProjectiles::OnHitTrigger);
    arrow->AddComponent<engine::Animator>()->SetController(c);
    return arrow;
}

std::string EnemyArrowPoolTag(const std::string& enemyName) { return "EnemyArrow-" + enemyName; }

void AddEnemyArrowPools(engine::World& w, game::PoolManager& pools) {
    const EnemyRoster& roster = StageEnemyRoster();
    const auto& templates = EnemyTemplates(w);
    for (size_t i = 0; i < roster.roster.size() && i < templates.size(); ++i) {
        const engine::GameObject* enemy = templates[i].Get();
        if (!enemy) continue;
        engine::GameObject* arrow = nullptr;
        if (const auto* archer = enemy->GetComponent<game::RangedEnemy>()) arrow = archer->projectilePrefab.Get();
        if (const auto* archer = enemy->GetComponent<game::RangedShieldEnemy>()) arrow = archer->projectilePrefab.Get();
        if (arrow) pools.pools.push_back({arrow->tag(), arrow, roster.roster[i].arrowPool});
    }
}

EnemyRoster BuiltInEnemyRoster() {
    using E = game::ElementType;
    EnemyRoster r;
    auto add = [&](const char* name, const char* look, float hp, float att, float mult, float mass, E element, float exp,
                   int orvel, int pool, float radius, float scale) {
        EnemyRecord e;
        e.name = name;
        e.look = look;
        e.maxHP = hp;
        e.attack = att;
        e.moveSpeedMultiplier = mult;
        e.mass = mass;
        e.element = element;
        e.exp = exp;
        e.orvel = orvel;
        e.pool = pool;
        e.radius = radius;
        e.scale = scale;
        r.roster.push_back(e);
    };
    add("Droplet", "Slime", 120, 5, 0.62f, 1, E::Undril, 1, 1, 45, 0.38f, 1);
    add("Emberling", "Imp", 100, 6, 0.7f, 1, E::Fyrel, 1, 1, 45, 0.36f, 1);
    add("Frostbat", "Bat", 80, 5, 0.74f, 0.8f, E::Glacil, 1, 1, 45, 0.34f, 1);
    add("Thornbeetle", "Beetle", 260, 8, 0.5f, 3, E::Null, 2, 2, 40, 0.45f, 1);
    add("Sparkwisp", "Wisp", 140, 7, 0.68f, 1, E::Voltic, 2, 1, 45, 0.36f, 1);
    add("Magmaslime", "MagmaSlime", 320, 9, 0.55f, 2.5f, E::Fyrel, 3, 2, 20, 0.55f, 1.6f);
    r.roster.back().explodes = true;
    add("Bramblearcher", "Archer", 90, 6, 0.6f, 1, E::Sylvar, 2, 1, 35, 0.36f, 1);
    r.roster.back().ranged = true;
    r.roster.back().stopDistance = 5.5f;
    r.roster.back().shootingMode = 1;
    r.roster.back().arrowPool = 100;
    add("Cragguard", "Brute", 160, 8, 0.52f, 2.5f, E::Terral, 3, 2, 30, 0.42f, 0.8f);
    r.roster.back().shielded = true;
    add("Stonebrute", "Brute", 2400, 14, 0.55f, 8, E::Null, 12, 6, 10, 0.8f, 1.5f);
    r.roster.back().shielded = true;
    r.roster.back().shieldHP = 1000;
    add("Gloomogre", "Ogre", 9000, 20, 0.5f, 9, E::Terral, 40, 25, 3, 1.f, 2.f);
    r.roster.back().immuneToFrozen = true;
    r.roster.back().ranged = r.roster.back().shielded = r.roster.back().dropsChest = true;
    r.roster.back().shieldHP = 1500;
    r.roster.back().stopDistance = 6;
    r.roster.back().shootingMode = 2;
    r.roster.back().arrowPool = 30;
    r.initialNormalEnemies = {"Droplet", "Emberling", "Frostbat"};
    r.afterNormalEnemies = {"Thornbeetle", "Bramblearcher", "Cragguard", "Magmaslime", "Sparkwisp", "Droplet", "Frostbat"};
    r.eliteEnemies = {"Stonebrute"};
    r.smallBossEnemies = {"Gloomogre"};
    return r;
}

// Any problem in the roster or the spawner's lists costs the whole roster: a template or a list that
// names a missing enemy would leave the stage without it.
EnemyRoster LoadEnemyRoster(const std::filesystem::path& file) {
    const std::optional<Json> root = engine::LoadJsonObjectFile(file, {"the enemy roster", "using the built-in roster"});
    if (!root) return BuiltInEnemyRoster();
    JsonReader r(*root, {.source = "The enemy roster " + file.string(),
                         .keeps = "using the built-in roster",
                         .level = engine::LogLevel::Error});
    EnemyRoster roster;
    if (!r.Records("roster", roster.roster, ReadEnemy)) return BuiltInEnemyRoster();
    for (size_t i = 0; i < roster.roster.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (roster.roster[j].name == roster.roster[i].name)
                r.Report("roster", "names \"" + roster.roster[i].name + "\" twice");
    JsonReader spawner = r.Object("spawner");
    ReadNames(spawner, "initialNormalEnemies", roster, roster.initialNormalEnemies);
    ReadNames(spawner, "afterNormalEnemies", roster, roster.afterNormalEnemies);
    ReadNames(spawner, "eliteEnemies", roster, roster.eliteEnemies);
    ReadNames(spawner, "smallBossEnemies", roster, roster.smallBossEnemies);
    if (r.Problems() > 0) return BuiltInEnemyRoster();
    roster.waves = ReadWaves(*root, file.string());
    return roster;
}

const EnemyRoster& StageEnemyRoster() {
    static const EnemyRoster roster = LoadEnemyRoster(engine::platform::AssetsDir() / "enemies.json");
    return roster;
}

engine::GameObject* BuildEnemyTemplate(engine::World& w, const EnemyRecord& record) {
    const int enemyLayer = w.NameToLayer(game::BasicEnemy::ENEMY_LAYER);
    const EnemyFrames frames = EnemyLookFrames(record.look);

    engine::GameObject* root = w.CreateTemplate(record.name);
    root->SetTag(game::names::kEnemyTag);
    if (enemyLayer >= 0) root->SetLayer(enemyLayer);
    auto* body = root->AddComponent<engine::Rigidbody2D>();
    body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    body->SetMass(record.mass);
    body->SetFixedRotation(true);
    auto* circle = root->AddComponent<engine::CircleCollider2D>();
    circle->SetRadius(record.radius);
    circle->SetOffset({0, record.radius});
    root->AddComponent<engine::AudioSource>();

    static const engine::SpriteRef shadow =
        engine::MakeSprite("enemy/shadow", meadow::Shadow(), 16.f, {0.5f, 0.5f});
    engine::GameObject* shade = w.CreateObject("Shadow", root);
    shade->transform().SetLocalScale({record.scale, record.scale, 1});
    auto* shadeRenderer = shade->AddComponent<engine::SpriteRenderer>();
    shadeRenderer->sprite = shadow;
    shadeRenderer->sortingLayer = engine::RenderSystem::SortingLayer("Ground");
    shadeRenderer->sortingOrder = 5;

    engine::GameObject* sprite = w.CreateObject("Sprite", root);
    sprite->transform().SetLocalScale({record.scale, record.scale, 1});
    auto* sr = sprite->AddComponent<engine::SpriteRenderer>();
    sr->sprite = frames.walk.front();
    sr->sortingLayer = engine::RenderSystem::SortingLayer("Default");

    game::BasicEnemy* enemy = nullptr;
    game::RangedEnemy* archer = nullptr;
    game::RangedShieldEnemy* shieldedArcher = nullptr;
    game::EnemyLargeFyrelSlime* explosive = nullptr;
    auto armShield = [&](game::ShieldEnemy* guard) {
        const std::vector<engine::SpriteRef> shields = EnemyShieldSprites();
        // Held forward (the art faces left), drawn over the body; it turns with the sprite.
        engine::GameObject* shield = w.CreateObject("Shield", sprite);
        shield->transform().SetLocalPosition({-0.42f, 0.45f, 0});
        auto* shieldRenderer = shield->AddComponent<engine::SpriteRenderer>();
        shieldRenderer->sprite = shields[0];
        shieldRenderer->sortingLayer = engine::RenderSystem::SortingLayer("Default");
        shieldRenderer->sortingOrder = 2;
        guard->shieldSR = shieldRenderer;
        guard->maxShieldSprite = shields[0];
        guard->midShieldSprite = shields[1];
        guard->minShieldSprite = shields[2];
        guard->maxShieldHP = guard->currentShieldHP = record.shieldHP;
        guard->shieldHitSound = engine::AudioBank::Default().Get("shieldHitSound");
        guard->shieldBreakSound = engine::AudioBank::Default().Get("shieldBreakSound");
    };
    if (record.ranged && record.shielded) {
        shieldedArcher = root->AddComponent<game::RangedShieldEnemy>();
        armShield(shieldedArcher);
        shieldedArcher->stopDistance = record.stopDistance;
        shieldedArcher->shootingCooldown = record.shootingCooldown;
        shieldedArcher->shootingMode = static_cast<game::ShootingMode>(record.shootingMode);
        shieldedArcher->projectilePrefab = ArrowFor(w, record);
        shieldedArcher->shouldDropChest = record.dropsChest;
        if (record.dropsChest) shieldedArcher->chestPrefab = ChestTemplate(w);
        enemy = shieldedArcher;
    } else if (record.ranged) {
        archer = root->AddComponent<game::RangedEnemy>();
        archer->stopDistance = record.stopDistance;
        archer->shootingCooldown = record.shootingCooldown;
        archer->shootingMode = static_cast<game::ShootingMode>(record.shootingMode);
        archer->projectilePrefab = ArrowFor(w, record);
        enemy = archer;
    } else if (record.shielded) {
        auto* guard = root->AddComponent<game::ShieldEnemy>();
        armShield(guard);
        enemy = guard;
    } else if (record.explodes) {
        auto* slime = root->AddComponent<game::EnemyLargeFyrelSlime>();
        // The blast: a zone that burns whatever it catches as the slime bursts, enemies included.
        engine::GameObject* area = w.CreateObject("ExplosionArea", root);
        area->transform().SetLocalPosition({0, record.radius, 0});
        // A body of its own: on the slime's body the blast would be one more of the slime's fixtures.
        area->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
        auto* zoneCircle = area->AddComponent<engine::CircleCollider2D>();
        zoneCircle->SetIsTrigger(true);
        zoneCircle->SetRadius(record.explosionRadius);
        auto* zone = area->AddComponent<game::NeutralDamage>();
        zone->damageValue = record.explosionDamage;
        zone->damageElement = game::ElementType::Fyrel;
        zone->shouldKnockBack = true;
        static const engine::SpriteRef blast =
            engine::MakeSprite("enemy/blast", meadow::Glow(engine::Color::Hex(0xff8a3a, 0.9f)), 16.f);
        // The glow on a child of its own, so its scale leaves the zone's circle alone.
        engine::GameObject* flare = w.CreateObject("Blast", area);
        auto* glow = flare->AddComponent<engine::SpriteRenderer>();
        glow->sprite = blast;
        glow->sortingLayer = engine::RenderSystem::SortingLayer("Effects");
        glow->material.additive = true;
        const float across = record.explosionRadius * 2.f / 4.f;  // the glow is 64 pixels, 4 units
        flare->transform().SetLocalScale({across, across, 1});
        area->SetActive(false);
        slime->explosionArea = area;
        enemy = slime;
        explosive = slime;
    } else {
        enemy = root->AddComponent<game::BasicEnemy>();
    }
    enemy->enemySpriteObject = sprite;
    enemy->moveSpeed = record.moveSpeed;
    enemy->moveSpeedMultiplier = record.moveSpeedMultiplier;
    enemy->maxHP = enemy->currentHP = record.maxHP;
    enemy->attack = record.attack;
    enemy->dropExp = record.exp;
    enemy->dropOrvel = record.orvel;
    enemy->immunedElements = record.immune;
    enemy->initialBaseElement = record.element;
    enemy->isInterruptionResisted = record.interruptionResisted;
    enemy->isImmunedToFrozen = record.immuneToFrozen;
    enemy->sMagnetDropProbability = record.sMagnetDropProbability;
    enemy->enemyGetHitSound = engine::AudioBank::Default().Get("enemyGetHitSound");

    // The relay goes before the animator, whose clip events it answers.
    auto* relay = sprite->AddComponent<game::OnEnemyDieEvent>();
    relay->targetEnemy = enemy;
    relay->explosionEnemy = explosive;
    if (archer || shieldedArcher) {
        auto* shooting = sprite->AddComponent<game::ShootingAnimationEvent>();
        shooting->thisEnemy = archer;
        shooting->thisRangedShieldEnemy = shieldedArcher;
    }
    auto* anim = sprite->AddComponent<engine::Animator>();
    anim->SetController(MakeController(record.name, frames, record.ranged, record.explodes));
    enemy->anim = anim;
    // The aura icon floats just above the head.
    const engine::Sprite& art = *frames.walk.front();
    AddAuraIcons(root, *enemy, (1 - art.pivot.y) * art.SizeInUnits().y * record.scale + 0.22f);
    return root;
}

const std::vector<engine::Ref<engine::GameObject>>& EnemyTemplates(engine::World& w) {
    // Templates live as long as their world; a fresh world (a test's) finds the old handles empty.
    static std::vector<engine::Ref<engine::GameObject>> templates;
    if (templates.empty() || !templates.front()) {
        templates.clear();
        for (const EnemyRecord& r : StageEnemyRoster().roster) templates.emplace_back(BuildEnemyTemplate(w, r));
    }
    return templates;
}

}  // namespace content
