/*
 * Reads the enemy roster from JSON and builds from it the enemy and arrow templates a world copies
 * its enemies from. A roster file is read over the built-in roster, which passes through the same
 * checks, so a bad value costs as little as possible and the builders get records already within
 * range. EnemyTemplates turns the stage roster into one template per record, once per world and in
 * roster order. AddEnemyArrowPools depends on that order, matching template and record by index.
 * The clips made here raise named events, which the relay components on the sprite object answer,
 * so event names, clip lengths and component order have to change together.
 */
#include "content/templates/enemies.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <tuple>

#include <nlohmann/json.hpp>

#include "content/art/enemy_art.hpp"
#include "content/art/meadow_art.hpp"
#include "content/templates/built_in_tables.hpp"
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
#include "game/services.hpp"

namespace content {
namespace {
using Json = nlohmann::json;

// Seconds per frame, not per clip: a clip lasts this times its frame count, so a death of five
// frames would take 0.6 s. The death time also sets how long a dead enemy stays out of its pool.
constexpr float kWalkFrameSeconds = 0.14f;
constexpr float kHitFrameSeconds = 0.1f;
constexpr float kDeathFrameSeconds = 0.12f;

using engine::JsonReader;
using engine::NumberRange;

// One roster entry over `r`, which holds what the entry leaves out (the built-in record of the same name,
// or the record's defaults for an enemy the built-in roster lacks); a member it cannot use is reported
// and keeps r's value. The name is read by the caller.
void ReadEnemy(JsonReader& entry, EnemyRecord& r) {
    // Every read below writes straight into `r`, which already holds the fallback values, so a
    // member that fails its check simply leaves its field as it was.
    JsonReader e = entry.Optional();
    e.String("look", r.look);
    const NumberRange positive = NumberRange::Above(0);
    // Sizes of colliders and art: far above the largest enemy, below what would fill the screen many
    // times over (a scale makes the renderer keep a copy of the art at that size).
    const NumberRange radius{0, 5, true}, scale{0, 10, true}, blast = NumberRange::Between(0, 20);
    // Each row ties a JSON key to the field it fills and the range it must lie in, and the loop
    // writes through the pointer. A new numeric member needs a row here and a field in the record.
    // HP and mass must be above 0, while a blast radius may be 0.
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
    // The number of arrows AddEnemyArrowPools asks for on behalf of this enemy; it has no effect
    // on an enemy that does not shoot.
    e.Int("arrowPool", r.arrowPool, engine::IntRange::Between(0, 1000));
    // BuildEnemyTemplate casts this number to game::ShootingMode without another check, so the
    // range here is what keeps the cast on a known mode.
    e.Int("shootingMode", r.shootingMode, engine::IntRange::Between(0, 2));
    // The names stand in the order of game::ElementType, so the place of the chosen name is the
    // enum value. "Null", the ninth name, stands for no aura.
    e.Choice("element", r.element, kAuraNames, "an element or Null");
    // A list that reads well replaces the record's immunities instead of adding to them, so an
    // entry over a built-in enemy must repeat the ones it wants to keep. An unknown name is
    // reported and skipped, and the rest of the list still counts.
    if (std::vector<std::string> immune; e.Strings("immune", immune)) {
        r.immune.clear();
        for (const std::string& name : immune) {
            const auto at = std::find(kAuraNames.begin(), kAuraNames.end(), name);
            if (at == kAuraNames.end()) e.Report("immune", "names \"" + name + "\", which is not an element");
            else r.immune.push_back(static_cast<game::ElementType>(at - kAuraNames.begin()));
        }
    }
    e.Bool("interruptionResisted", r.interruptionResisted);
    e.Bool("immuneToFrozen", r.immuneToFrozen);
    e.Bool("dropsChest", r.dropsChest);
    // The order must match the name list given to Choice below, since `kind` is an index into
    // both.
    enum Kind { kMelee, kRanged, kShield, kSlime, kRangedShield };
    // The flags `r` came with are folded into one kind, which stands if the entry names none.
    // Ranged and shielded together are tested first, as either flag alone would match a simpler
    // kind.
    int kind = r.ranged && r.shielded ? kRangedShield : r.ranged ? kRanged : r.shielded ? kShield : r.explodes ? kSlime : kMelee;
    e.Choice("kind", kind, {"melee", "ranged", "shield", "slime", "rangedShield"}, "a kind of enemy");
    // All three flags are written again from the one kind, so old flags cannot linger: a built-in
    // shield enemy given "kind": "slime" ends with shielded false and explodes true. It also means
    // explodes is never set together with ranged or shielded.
    r.ranged = kind == kRanged || kind == kRangedShield;
    r.shielded = kind == kShield || kind == kRangedShield;
    r.explodes = kind == kSlime;
    // Checked after the kind is settled, because 0 is acceptable for an enemy without a shield.
    // The replacement is the record's default, not the base's value, since the base may be an
    // unshielded enemy whose shieldHP is 0. Written as a negation, the test also catches a NaN.
    if (r.shielded && !(r.shieldHP > 0)) {
        e.Report("shieldHP", "must be above 0 for a shielded enemy");
        r.shieldHP = EnemyRecord{}.shieldHP;
    }
}

// A spawner list: a name the roster lacks is reported and left out. A missing or broken list takes the
// built-in one, less the names the roster lacks.
void ReadNames(JsonReader& spawner, const char* key, const EnemyRoster& roster, const std::vector<std::string>& builtIn,
               std::vector<std::string>& out) {
    auto known = [&](const std::string& name) {
        return std::any_of(roster.roster.begin(), roster.roster.end(), [&](const EnemyRecord& r) { return r.name == name; });
    };
    std::vector<std::string> names;
    // The built-in names are filtered without a report, as a file that fields fewer enemies is no
    // mistake. This fallback is for a list that cannot be read: one that reads but holds only
    // unknown names adds nothing to `out`.
    if (!spawner.Strings(key, names)) {
        for (const std::string& name : builtIn)
            if (known(name)) out.push_back(name);
        return;
    }
    // Order and repeats are kept, so a name listed twice goes into `out` twice.
    for (const std::string& name : names) {
        if (known(name)) out.push_back(name);
        else spawner.Report(key, "names \"" + name + "\", which is not in the roster; it is left out");
    }
}

// The "waves" block: each number checked on its own, so one bad value costs only itself.
game::WaveTuning ReadWaves(const Json& root, const std::string& file, game::WaveTuning w) {
    // `w` arrives as a copy of the base's numbers, and whatever the block leaves out or gets wrong
    // stays at that value.
    JsonReader r(root, {.source = "The enemy roster " + file, .keeps = "using {}", .level = engine::LogLevel::Error});
    // Looked up before it is opened, so a missing block gives one message and an early return
    // rather than a report for member after member.
    if (const Json* block = r.Find("waves"); !block || !block->is_object()) {
        engine::log::Error("The enemy roster " + file + " has no \"waves\" block; using the built-in wave numbers");
        return w;
    }
    JsonReader waves = r.Object("waves");
    const NumberRange positive = NumberRange::Above(0), notNegative = NumberRange::AtLeast(0);
    // Intervals, their floors and the "Every" periods must be above 0. The steps and first
    // adjustments may be 0, which leaves the value they act on unchanged.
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

// Builds the state machine of one enemy: Walk by default, Hit and Death reachable from any state,
// and Shooting for the ranged kinds. The clip events "OnEnemyDie", "StartExplosion" and
// "DoShooting" are matched by name, so renaming one here cuts it off from the component that
// answers it.
std::shared_ptr<engine::AnimatorController> MakeController(const std::string& name, const EnemyFrames& f, bool ranged,
                                                          bool explodes) {
    // The clip's length follows from its frames: four walk frames at 0.14 s make a loop of 0.56 s.
    // Art with more frames therefore plays longer, not faster.
    auto clip = [&](const char* state, const std::vector<engine::SpriteRef>& frames, float seconds, bool loop) {
        auto c = std::make_shared<engine::AnimationClip>(name + "_" + state, seconds * static_cast<float>(frames.size()), loop);
        c->SpriteFrames("", frames, seconds);
        return c;
    };
    auto c = std::make_shared<engine::AnimatorController>();
    // Starts at 1 so that Walk plays at its own pace until a game component sets the multiplier.
    c->AddFloat(game::BasicEnemy::MoveSpeedMultiplierParam, 1.f);
    c->AddTrigger(game::BasicEnemy::GetHitTrigger);
    c->AddTrigger(game::BasicEnemy::IsDeadTrigger);
    int walk = c->AddState("Walk", clip("Walk", f.walk, kWalkFrameSeconds, true));
    int hit = c->AddState("Hit", clip("Hit", f.hit, kHitFrameSeconds, false));
    auto deathClip = clip("Death", f.death, kDeathFrameSeconds, false);
    // The death's last moment hands the enemy back to its pool through the relay.
    deathClip->Event(deathClip->length(), "OnEnemyDie");
    // At time 0 the blast starts with the first death frame, while the enemy is still out of its
    // pool; OnEnemyDie comes at the end of the same clip.
    if (explodes) deathClip->Event(0.f, "StartExplosion");
    int death = c->AddState("Death", deathClip);
    c->SetDefaultState(walk);
    // The parameter drives Walk alone. Hit and Death keep their own pace, so a slowed enemy does
    // not take longer to reach the end of its death clip.
    c->SetSpeedParameter(walk, game::BasicEnemy::MoveSpeedMultiplierParam);
    c->AddAnyStateTransition(death).When(game::BasicEnemy::IsDeadTrigger);
    // A hit taken during the Hit state starts the clip over, so quick blows each show instead of
    // being swallowed by the first.
    c->AddAnyStateTransition(hit).When(game::BasicEnemy::GetHitTrigger).CanTransitionToSelf();
    // Exit time counts in clip lengths: 1 means Hit plays to its end before Walk resumes.
    c->AddTransition(hit, walk).ExitTime(1.f);
    if (ranged) {
        c->AddBool(game::RangedEnemy::IsMovingParam);
        // The draw: the bow comes up (the hit frame's squash), the volley leaves halfway.
        auto shoot = std::make_shared<engine::AnimationClip>(name + "_Shooting", 0.5f, false);
        // Reads walk[0] and walk[3] without a check, so a ranged enemy's look needs at least four
        // walk frames. DoShooting fires at 0.3 s, on the key that returns to walk[0], and the
        // remaining 0.2 s of the clip are the recovery.
        shoot->SpriteKeys("", {{0.f, f.walk[0]}, {0.15f, f.walk[3]}, {0.3f, f.walk[0]}});
        shoot->Event(0.3f, "DoShooting");
        // No transition in this controller leads into Shooting; it has to be entered by its state
        // name, which is why the name comes from RangedEnemy's constant.
        int shooting = c->AddState(game::RangedEnemy::ShootingState, shoot);
        c->AddTransition(shooting, walk).ExitTime(1.f);
    }
    return c;
}

// Each shooter's own arrow template, tagged with the pool its arrows come from.
engine::GameObject* ArrowFor(engine::World& w, const EnemyRecord& record) {
    // A fresh template per shooter, because tag and speed are written onto it. With one shared
    // template, the archer built last would set both for all the others.
    engine::GameObject* arrow = BuildEnemyArrowTemplate(w);
    arrow->SetTag(EnemyArrowPoolTag(record.name));
    arrow->GetComponent<game::EnemyProjectiles>()->speed = record.arrowSpeed;
    return arrow;
}

}  // namespace

// Builds the plain arrow, without a shooter's speed or pool tag, which ArrowFor adds. It loops in
// Fly until the hit trigger moves it to Hit, whose last moment raises "DestroySelf". The art must
// supply three frames: the first for flight, the next two for the hit.
engine::GameObject* BuildEnemyArrowTemplate(engine::World& w) {
    const std::vector<engine::SpriteRef> frames = EnemyArrowFrames();
    engine::GameObject* arrow = w.CreateTemplate("EnemyArrow");
    auto* body = arrow->AddComponent<engine::Rigidbody2D>();
    // A kinematic body moves by its velocity and ignores forces and gravity, and the trigger
    // circle reports overlaps without pushing what it meets, so an arrow does not shove its target
    // by contact.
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
    // Two frames of 0.12 s fill the 0.24 s exactly, and the event sits on that end. A change of
    // frame time or frame count has to be carried into both the length and the event.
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

// An enemy named "Archer" gets "EnemyArrow-Archer". Roster names are unique, as ReadEnemyRoster
// drops repeats, so no two shooters share a pool tag.
std::string EnemyArrowPoolTag(const std::string& enemyName) { return "EnemyArrow-" + enemyName; }

// Adds one pool entry per shooter to `pools`, tagged as its arrow template is. Asking for the
// templates builds them if this world has none yet.
void AddEnemyArrowPools(engine::World& w, game::PoolManager& pools) {
    const EnemyRoster& roster = StageEnemyRoster();
    const auto& templates = EnemyTemplates(w);
    for (size_t i = 0; i < roster.roster.size() && i < templates.size(); ++i) {
        const engine::GameObject* enemy = templates[i].Get();
        if (!enemy) continue;
        engine::GameObject* arrow = nullptr;
        // The two archer kinds are separate component types, each with its own prefab field, so
        // both are asked. An enemy with neither leaves `arrow` null and gets no pool.
        if (const auto* archer = enemy->GetComponent<game::RangedEnemy>()) arrow = archer->projectilePrefab.Get();
        if (const auto* archer = enemy->GetComponent<game::RangedShieldEnemy>()) arrow = archer->projectilePrefab.Get();
        if (arrow) pools.pools.push_back({arrow->tag(), arrow, roster.roster[i].arrowPool});
    }
}

namespace {

// The roster of a file's object over `base`: each entry over the base's record of its name, each
// problem reported (and logged by the reader) and only what it concerns given up: a bad member keeps
// the base's value, an entry without a usable name is left out, a spawner list keeps its known names.
// A file without a usable "roster" list takes the base roster whole.
EnemyRoster ReadEnemyRoster(const Json& root, const std::string& file, const EnemyRoster& base) {
    const std::string source = "The enemy roster " + file;
    JsonReader r(root, {.source = source, .keeps = "keeping {}", .level = engine::LogLevel::Error});
    EnemyRoster roster;
    const Json* list = r.Find("roster");
    // Without a usable list the base is returned whole, so the file's spawner lists and wave
    // numbers are passed over too: they were written for a roster that could not be read.
    if (!list || !list->is_array()) {
        engine::log::Error(source + ": \"roster\" must be a list of enemies; using the built-in roster");
        return base;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& e = (*list)[i];
        // Places count from 0, so the third entry is reported as "roster"[2].
        const std::string at = "\"roster\"[" + std::to_string(i) + "]";
        // The name is the template's and its pool's: an entry without one cannot be kept.
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().empty()) {
            engine::log::Error(source + ": " + at + " must be an object with a \"name\" that is not empty; it is left out");
            continue;
        }
        const std::string name = e["name"].get<std::string>();
        // The first entry of a name wins. Names must be unique because spawner lists and arrow
        // tags refer to an enemy by name alone.
        if (std::any_of(roster.roster.begin(), roster.roster.end(), [&](const EnemyRecord& x) { return x.name == name; })) {
            engine::log::Error(source + ": " + at + " names \"" + name + "\" again; it is left out");
            continue;
        }
        // Starts from a full copy of the base's record, so an entry holding just a known name and
        // "maxHP": 50 changes the HP and nothing else. Base enemies the file does not list are not
        // carried over.
        auto known = std::find_if(base.roster.begin(), base.roster.end(), [&](const EnemyRecord& x) { return x.name == name; });
        EnemyRecord record = known != base.roster.end() ? *known : EnemyRecord{};
        record.name = name;
        // Each report names the entry by its place and its name.
        JsonReader entry(e, {.source = source + ", " + at + " (\"" + name + "\")",
                             .keeps = "keeping {}",
                             .level = engine::LogLevel::Error,
                             .missing = JsonReader::Missing::Quiet});
        ReadEnemy(entry, record);
        roster.roster.push_back(std::move(record));
    }
    if (roster.roster.empty()) {
        engine::log::Error("The enemy roster " + file + " lists no usable enemy; using the built-in roster");
        return base;
    }
    // Read after the roster is complete, since ReadNames checks each name against it.
    JsonReader spawner = r.Object("spawner");
    ReadNames(spawner, "initialNormalEnemies", roster, base.initialNormalEnemies, roster.initialNormalEnemies);
    ReadNames(spawner, "afterNormalEnemies", roster, base.afterNormalEnemies, roster.afterNormalEnemies);
    ReadNames(spawner, "eliteEnemies", roster, base.eliteEnemies, roster.eliteEnemies);
    ReadNames(spawner, "smallBossEnemies", roster, base.smallBossEnemies, roster.smallBossEnemies);
    roster.waves = ReadWaves(root, file, base.waves);
    return roster;
}

}  // namespace

// The built-in text is read over an empty roster, so there is nothing further to fall back on: if
// it fails to parse, the result is a roster without enemies.
EnemyRoster BuiltInEnemyRoster() {
    const std::string source = "(built in)";
    const std::optional<Json> root =
        engine::LoadJsonObject(BuiltInEnemyRosterText(), source, {"the built-in enemy roster", "no enemies are fielded"});
    return root ? ReadEnemyRoster(*root, source, EnemyRoster{}) : EnemyRoster{};
}

// The built-in roster serves twice: as the whole result when the file cannot be loaded, and as the
// base for its entries when it can.
EnemyRoster LoadEnemyRoster(const std::filesystem::path& file) {
    const std::optional<Json> root = engine::LoadJsonObjectFile(file, {"the enemy roster", "using the built-in roster"});
    if (!root) return BuiltInEnemyRoster();
    return ReadEnemyRoster(*root, file.string(), BuiltInEnemyRoster());
}

EnemyRoster LoadStageEnemyRoster() { return LoadEnemyRoster(engine::platform::AssetsDir() / "enemies.json"); }

const EnemyRoster& StageEnemyRoster() { return game::Data().Table<&LoadStageEnemyRoster>(); }

// Builds one enemy: the root carries body, collider and behaviour, and its children carry shadow
// and sprite. The record's scale goes on the children, so it changes the look but not the
// collider, whose size is `radius` alone. Exactly one behaviour component is added, chosen by the
// record's flags, and the fields shared by all kinds are then set through `enemy`.
engine::GameObject* BuildEnemyTemplate(engine::World& w, const EnemyRecord& record) {
    const int enemyLayer = w.NameToLayer(game::BasicEnemy::ENEMY_LAYER);
    const EnemyFrames frames = EnemyLookFrames(record.look);

    engine::GameObject* root = w.CreateTemplate(record.name);
    root->SetTag(game::names::kEnemyTag);
    // A negative number means the world has no such layer; the root then stays on the layer it was
    // created with.
    if (enemyLayer >= 0) root->SetLayer(enemyLayer);
    auto* body = root->AddComponent<engine::Rigidbody2D>();
    body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    body->SetMass(record.mass);
    // Without this, off-centre bumps in a crowd would turn the body, and the sprite with it.
    body->SetFixedRotation(true);
    auto* circle = root->AddComponent<engine::CircleCollider2D>();
    circle->SetRadius(record.radius);
    // Raised by its own radius, so the circle rests on the pivot at the feet: a radius of 0.4 puts
    // the centre at 0.4 and covers heights 0 to 0.8.
    circle->SetOffset({0, record.radius});
    root->AddComponent<engine::AudioSource>();

    // Made once and shared by the templates of every world.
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
    // Shared by both shielded kinds. It takes the component already added to the root, gives it a
    // shield object and fills its shield to the full, with three sprites for the stages from whole
    // to nearly broken.
    auto armShield = [&](game::ShieldEnemy* guard) {
        const std::vector<engine::SpriteRef> shields = EnemyShieldSprites();
        // Held forward (the art faces left), drawn over the body; it turns with the sprite.
        engine::GameObject* shield = w.CreateObject("Shield", sprite);
        // Measured in the sprite's own space, so it grows with the record's scale: at scale 2 the
        // shield sits 0.84 units out instead of 0.42.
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
    // The combined kind must be tested first; the plain ranged branch would otherwise take it and
    // leave out the shield. This is also the one branch that uses dropsChest.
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
        // Centred on the slime's collider rather than at its feet, so the blast spreads evenly
        // around the body.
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
        // Doubling the radius gives the diameter, and dividing by the art's 4 units gives the
        // scale: a radius of 3 makes 1.5, and 4 units at 1.5 are 6 across, the same as the damage
        // circle.
        const float across = record.explosionRadius * 2.f / 4.f;  // the glow is 64 pixels, 4 units
        flare->transform().SetLocalScale({across, across, 1});
        // Switched off in the template, so a walking slime carries no live damage zone.
        area->SetActive(false);
        slime->explosionArea = area;
        enemy = slime;
        explosive = slime;
    } else {
        enemy = root->AddComponent<game::BasicEnemy>();
    }
    enemy->enemySpriteObject = sprite;
    enemy->shadowObject = shade;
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
    enemy->UseReactionTable(ElementEffectsTable::Shipped().reactions);  // outlives every enemy
    enemy->sMagnetDropProbability = record.sMagnetDropProbability;
    enemy->enemyGetHitSound = engine::AudioBank::Default().Get("enemyGetHitSound");

    // The relay goes before the animator, whose clip events it answers.
    auto* relay = sprite->AddComponent<game::OnEnemyDieEvent>();
    relay->targetEnemy = enemy;
    // Null for every kind but the slime. That fits the controller, which adds "StartExplosion"
    // under the same `explodes` flag.
    relay->explosionEnemy = explosive;
    if (archer || shieldedArcher) {
        auto* shooting = sprite->AddComponent<game::ShootingAnimationEvent>();
        // One of these two is always null, as an enemy has one archer component or the other.
        shooting->thisEnemy = archer;
        shooting->thisRangedShieldEnemy = shieldedArcher;
    }
    auto* anim = sprite->AddComponent<engine::Animator>();
    anim->SetController(MakeController(record.name, frames, record.ranged, record.explodes));
    enemy->anim = anim;
    // The aura icon floats just above the head.
    const engine::Sprite& art = *frames.walk.front();
    // The share of the art above its pivot, times its height and scale, gives the top of the head.
    // Art 2 units tall with its pivot at 0.1 and scale 1.5 reaches 2.7, so the icons go to 2.92.
    // The scale is multiplied in by hand because the icons hang on the unscaled root.
    AddAuraIcons(root, *enemy, (1 - art.pivot.y) * art.SizeInUnits().y * record.scale + 0.22f);
    return root;
}

const std::vector<engine::Ref<engine::GameObject>>& EnemyTemplates(engine::World& w) {
    // Kept by the world's game data beside the roster they are built from; a fresh world builds its own.
    struct EnemyTemplateList {
        std::vector<engine::Ref<engine::GameObject>> templates;
        bool built = false;
    };
    EnemyTemplateList& list = game::GameData::Of(w).Keep<EnemyTemplateList>();
    if (!list.built) {
        // Set before the loop, so an empty roster also counts as built and is not gone through
        // again on every call.
        list.built = true;
        // One template per record, with none skipped, keeps the indices equal to the roster's,
        // which AddEnemyArrowPools relies on.
        for (const EnemyRecord& r : StageEnemyRoster().roster) list.templates.emplace_back(BuildEnemyTemplate(w, r));
    }
    return list.templates;
}

}  // namespace content
