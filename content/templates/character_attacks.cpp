/*
 * Fits a character's root object with its targeting, hit reaction, magnet area and normal attack.
 * BuildCharacterCombat looks up the tuned numbers by the root's name, sets up the parts that do
 * not depend on the fighting style, then hands the attack object to BuildMelee or BuildRanged, and
 * last gives the attack component the targeting system. Slashes are built as inactive descendants
 * of the character, while shots are separate templates the attack component refers to. Tuned
 * numbers are copied into the components, but the player's stats are held by pointer, so those
 * components rely on the shared stats object staying alive.
 */
#include "content/templates/character_attacks.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "content/art/attack_art.hpp"
#include "content/templates/attack_tuning.hpp"
#include "engine/anim/animation_clip.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/audio/audio_bank.hpp"
#include "engine/core/game_object.hpp"
#include "engine/feedback/feedback_player.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/polygon_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/names.hpp"
#include "game/player/attack/auto_targeting_system.hpp"
#include "game/player/attack/general_attack_from_player.hpp"
#include "game/player/attack/player_melee_att.hpp"
#include "game/player/attack/player_normal_ranged_projectile.hpp"
#include "game/player/attack/player_ranged_att.hpp"
#include "game/player/attack/slash_activation.hpp"
#include "game/player/player_magnet_area.hpp"
#include "game/player/player_take_damage.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/services.hpp"

namespace content {
namespace {
using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr float kChestHeight = 0.6f;  // the attack's centre above the feet pivot
// Used both to draw the frames and to divide the clip's time, so the two stay in step.
constexpr int kSlashFrames = 4;

using AttackLook = CharacterAttackLook;

// Slashes get their tag and layer here. ProjectileTemplate sets the same pair itself, since a shot
// is made with CreateTemplate and has no parent, so a change to either belongs in both places.
engine::GameObject* AttackObject(engine::World& w, const char* name, GameObject* parent) {
    GameObject* go = w.CreateObject(name, parent);
    go->SetTag("AttackFromPlayer");
    go->SetLayer(w.NameToLayer(game::names::kAttFromPlayerLayer));
    return go;
}

// The slash's collider: a fan for a sweep, a box for a thrust.
void SlashCollider(GameObject* go, const NormalAttackTuning& t) {
    // The attack points along +x from the local origin, so shifting the box by half its length
    // makes it run from 0 to the reach: a reach of 3 puts the centre at 1.5.
    if (t.width > 0) {
        auto* box = go->AddComponent<engine::BoxCollider2D>();
        box->SetIsTrigger(true);
        box->SetSize({t.reach, t.width});
        box->SetOffset({t.reach * 0.5f, 0});
        return;
    }
    // The fan is the origin plus nine points on an arc, ten in all. With spanDegrees at 70 the
    // angles run from -70 to 70 in steps of 17.5 degrees.
    std::vector<Vec2> fan{{0, 0}};
    const int steps = 8;
    for (int i = 0; i <= steps; ++i) {
        // The product is already a float when it is divided, so the step does not round down as i
        // / steps would between integers.
        float a = (-t.spanDegrees + 2.f * t.spanDegrees * i / steps) * engine::mathf::kDeg2Rad;
        fan.push_back({t.reach * std::cos(a), t.reach * std::sin(a)});
    }
    auto* poly = go->AddComponent<engine::PolygonCollider2D>();
    poly->SetIsTrigger(true);
    poly->SetPoints(std::move(fan));
}

// One state and no transitions: a slash is ended by the last event of its clip, not by the
// controller.
std::shared_ptr<engine::AnimatorController> OneClip(std::shared_ptr<engine::AnimationClip> clip) {
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("Slash", std::move(clip));
    return c;
}

// The frames must not be empty, because the first one is the sprite the object starts with.
GameObject* SlashObject(engine::World& w, const char* name, GameObject* parent, const std::vector<engine::SpriteRef>& frames) {
    GameObject* go = AttackObject(w, name, parent);
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    sr->sprite = frames.front();
    sr->sortingLayer = engine::RenderSystem::SortingLayer("Effects");
    return go;
}

// Builds the main slash and three extras, which the main one reaches through extraAttacks. All
// four share the frames, the clip length and the collider shape, so a change to the tuned reach or
// width moves art and hitbox together.
void BuildMelee(engine::World& w, GameObject* attack, const NormalAttackTuning& t, const AttackLook& look,
                const std::string& name) {
    // The width is tested just as in SlashCollider, so art and collider are both a thrust or both
    // a sweep. A thrust is drawn 1.6 times as wide as its box: a width of 0.5 is drawn at 0.8.
    std::vector<engine::SpriteRef> frames =
        t.width > 0 ? attack_art::ThrustFrames((name + "/thrust").c_str(), t.reach, t.width * 1.6f, look.edge, look.core,
                                               kSlashFrames)
                    : attack_art::SweepFrames((name + "/sweep").c_str(), {t.reach, 0.6f, t.spanDegrees, look.edge, look.core},
                                              kSlashFrames);
    // A slash of 0.22 seconds gives each of the four frames 0.055 seconds, which fills the clip
    // exactly.
    const float frameSeconds = t.slashSeconds / kSlashFrames;
    std::shared_ptr<engine::AudioClip> sound = engine::AudioBank::Default().Get("slashSound");

    auto* melee = attack->AddComponent<game::PlayerMeleeAtt>();
    melee->normalAttackInterval = t.interval;
    // The slashes hang under a group of their own, so they can be scaled together without scaling
    // the attack object.
    GameObject* group = w.CreateObject("Slashes", attack);
    melee->attacksGroup = group;

    GameObject* main = SlashObject(w, "MainSlash", group, frames);
    SlashCollider(main, t);
    auto clip = std::make_shared<engine::AnimationClip>(name + "_Slash", t.slashSeconds, false);
    clip->SpriteFrames("", frames, frameSeconds);
    // For a clip of 0.22 seconds the sound plays at 0, the count rises at 0.088 and the slash ends
    // at about 0.218. The last event sits just short of the end so that it falls inside a clip
    // that does not loop.
    clip->Event(0.f, "PlayAttackSound").Event(t.slashSeconds * 0.4f, "AddAttackCount").Event(t.slashSeconds * 0.99f, "Inactive");
    // The slash before its animator: the clip's events bind to the slash's operations.
    auto* slash = main->AddComponent<game::SlashActivation>();
    slash->attackSound = sound;
    slash->damageMultiplierType = t.stat;
    slash->damageMultiplier = t.damageMultiplier;
    slash->knockBackDistance = t.knockBackDistance;
    slash->knockBackDuration = t.knockBackDuration;
    slash->PBS = &game::SharedStats();
    slash->attackElement = t.element;
    slash->playerMeleeAtt = melee;
    slash->shouldKnockBack = t.shouldKnockBack;
    slash->isTravellerAtt = look.traveller;
    melee->mainSlashActivation = slash;
    main->AddComponent<engine::Animator>()->SetController(OneClip(clip));

    // The extra slashes the strengthen skill unlocks: behind, then to either side.
    const float angles[] = {180.f, 90.f, -90.f};
    // This clip carries no sound or count event, so the extras add neither a second sound nor a
    // second count to a swing through their animation.
    auto extraClip = std::make_shared<engine::AnimationClip>(name + "_ExtraSlash", t.slashSeconds, false);
    extraClip->SpriteFrames("", frames, frameSeconds);
    extraClip->Event(t.slashSeconds * 0.99f, "DeactivateSelf");
    auto extraController = OneClip(extraClip);
    for (int i = 0; i < 3; ++i) {
        GameObject* extra = SlashObject(w, ("ExtraSlash" + std::to_string(i + 1)).c_str(), group, frames);
        extra->transform().SetLocalRotation({angles[i], false});
        SlashCollider(extra, t);
        auto* hit = extra->AddComponent<game::GeneralAttackFromPlayer>();
        // The factor is the ranged attack's constant, so changing it there also changes the damage
        // of the extra slashes.
        hit->damageMultiplier = game::PlayerRangedAtt::kSideFactor * t.damageMultiplier;
        hit->damageMultiplierType = t.stat;
        hit->knockBackDistance = t.knockBackDistance;
        hit->knockBackDuration = t.knockBackDuration;
        hit->PBS = &game::SharedStats();
        hit->attackElement = t.element;
        hit->shouldKnockBack = true;  // the extra slashes push like the main one
        hit->isTravellerNormalAtt = look.traveller;
        extra->AddComponent<engine::Animator>()->SetController(extraController);
        extra->SetActive(false);
        slash->extraAttacks.emplace_back(extra);
    }
    // Switched off only once it is fully wired. The extras were switched off in the loop, so a new
    // character shows no slash.
    main->SetActive(false);
}

// One projectile template: kinematic body, trigger circle, flicker while flying, a short fade.
GameObject* ProjectileTemplate(engine::World& w, const std::string& name, const std::vector<engine::SpriteRef>& frames,
                               float radius, const NormalAttackTuning& t, const AttackLook& look, bool special) {
    GameObject* go = w.CreateTemplate(name);
    go->SetTag("AttackFromPlayer");
    go->SetLayer(w.NameToLayer(game::names::kAttFromPlayerLayer));
    auto* body = go->AddComponent<engine::Rigidbody2D>();
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    auto* circle = go->AddComponent<engine::CircleCollider2D>();
    circle->SetIsTrigger(true);
    circle->SetRadius(radius);
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    sr->sprite = frames.front();
    sr->sortingLayer = engine::RenderSystem::SortingLayer("Effects");
    sr->material.additive = special;

    // Two frames of 0.08 seconds fill the 0.16, and the clip loops until the fade is triggered.
    auto fly = std::make_shared<engine::AnimationClip>(name + "_Fly", 0.16f, true);
    fly->SpriteFrames("", frames, 0.08f);
    auto fade = std::make_shared<engine::AnimationClip>(name + "_Fade", 0.15f, false);
    fade->ColorKeys("", {{0.f, Color::White()}, {0.15f, Color::White().WithAlpha(0.f)}});
    // Fires a thousandth of a second before the clip ends, when the shot is all but transparent.
    fade->Event(0.149f, "OnFadeAnimationEnd");
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddTrigger("ProjectileFade");
    c->AddState("Fly", fly);
    int fading = c->AddState("Fade", fade);
    // The only way out of the looping flight state. It starts from any state, so the fade does not
    // wait for the flight clip to finish.
    c->AddAnyStateTransition(fading).When("ProjectileFade");
    // Damage multiplier, speed and pass limit are not set on the template; BuildRanged gives them
    // to the PlayerRangedAtt.
    auto* p = go->AddComponent<game::PlayerNormalRangedProjectile>();
    p->PBS = &game::SharedStats();
    p->damageMultiplierType = t.stat;
    p->attackElement = t.element;
    p->isTravellerNormalAtt = look.traveller;
    // A tuned life of 5 seconds becomes 6.5 for the special shot.
    p->lifeTime = special ? t.lifeTime * 1.3f : t.lifeTime;
    p->shouldKnockBack = special;  // the special shot staggers what it hits
    go->AddComponent<engine::Animator>()->SetController(c);
    return go;
}

void BuildRanged(engine::World& w, GameObject* attack, const NormalAttackTuning& t, const AttackLook& look,
                 const std::string& name) {
    auto* ranged = attack->AddComponent<game::PlayerRangedAtt>();
    ranged->normalAttackInterval = t.interval;
    ranged->attackSound = engine::AudioBank::Default().Get("shotSound");
    ranged->attackSize = t.attackSize;
    ranged->damageMultiplier = t.damageMultiplier;
    ranged->enemyPassLimit = t.enemyPassLimit;
    ranged->projectileSpeed = t.projectileSpeed;
    ranged->specialAttackTriggerThreshold = t.specialEvery;

    const bool orb = look.projectile == AttackLook::Projectile::Orb;
    const Color orbColour = look.core;
    auto normal = orb ? attack_art::OrbFrames((name + "/orb").c_str(), orbColour, false)
                      : attack_art::ArrowFrames((name + "/arrow").c_str(), false);
    auto special = orb ? attack_art::OrbFrames((name + "/orb_special").c_str(), orbColour, true)
                       : attack_art::ArrowFrames((name + "/arrow_special").c_str(), true);
    // The order matters: the normal shot comes first and the special one second. The special shot
    // also has the larger trigger circle, 0.6 against 0.35 for an orb and 0.4 against 0.25 for an
    // arrow.
    ranged->projectilePrefabs = {ProjectileTemplate(w, name + "Projectile", normal, orb ? 0.35f : 0.25f, t, look, false),
                                 ProjectileTemplate(w, name + "SpecialProjectile", special, orb ? 0.6f : 0.4f, t, look, true)};

    GameObject* spawn = w.CreateObject("SpawnPoint", attack);
    spawn->transform().SetLocalPosition({0.5f, 0, 0});
    ranged->projectileSpawnPosition = spawn;
    const float sideAngles[] = {20.f, -20.f, 40.f, -40.f};
    for (int i = 0; i < 4; ++i) {
        GameObject* side = w.CreateObject(("SideSpawn" + std::to_string(i + 1)).c_str(), attack);
        // The side points lie on the same half-unit circle as SpawnPoint: 20 degrees gives about
        // (0.47, 0.17). Only the position is set, so the angle shows in the offset from the
        // attack's centre and not in the object's rotation.
        float a = sideAngles[i] * engine::mathf::kDeg2Rad;
        side->transform().SetLocalPosition({0.5f * std::cos(a), 0.5f * std::sin(a), 0});
        ranged->extraProjectileSpawnPositions.emplace_back(side);
    }
}

// Needs a child named Sprite that already carries PlayerTakeDamage. Without either it returns
// quietly, and the push numbers, materials and feedback stay unset.
void SetUpDamageReceiver(GameObject* root, const AttackTuning& tuning) {
    engine::Transform* spriteT = root->transform().Find("Sprite");
    GameObject* sprite = spriteT ? spriteT->gameObject() : nullptr;
    auto* take = sprite ? sprite->GetComponent<game::PlayerTakeDamage>() : nullptr;
    if (!take) return;
    take->knockbackRadius = tuning.knockbackRadius;
    take->knockbackDistance = tuning.knockbackDistance;
    take->knockbackDuration = tuning.knockbackDuration;
    take->invincibleSpriteMaterial = engine::SpriteMaterial{Color{0.75f, 0.95f, 1.f, 0.7f}, false};
    take->defaultSpriteMaterial = engine::SpriteMaterial{};
    auto* feedback = sprite->AddComponent<engine::FeedbackPlayer>();
    feedback->AddShake(0.f, 0.12f, 0.18f).AddFlash(0.f, Color{0.9f, 0.1f, 0.1f, 0.22f}, 0.15f);
    take->playerGetHitFeedback = feedback;
}

}  // namespace

// Call it once for each root, after its Sprite and MagnetArea children exist: a second call would
// add another targeting system and another attack component.
void BuildCharacterCombat(engine::World& w, GameObject* root, const CharacterAttackLook& look) {
    const AttackTuning& tuning = LoadedAttackTuning();
    const std::string name = root->name();
    // An unknown name gets the record of the first tuned character, its melee or ranged style
    // included, so the root must bear its roster name.
    const NormalAttackTuning& t = tuning.For(name);

    auto* targeting = root->AddComponent<game::AutoTargetingSystem>();
    targeting->searchRadius = tuning.searchRadius;

    SetUpDamageReceiver(root, tuning);

    // A root without this child gets no magnet, and the tuned radius applies only where the child
    // already has a circle collider.
    if (engine::Transform* m = root->transform().Find("MagnetArea")) {
        GameObject* magnet = m->gameObject();
        magnet->SetLayer(w.NameToLayer(game::names::kMagnetLayer));
        auto* area = magnet->AddComponent<game::PlayerMagnetArea>();
        area->PBS = &game::SharedStats();
        if (auto* circle = magnet->GetComponent<engine::CircleCollider2D>()) circle->SetRadius(tuning.magnetRadius);
    }

    // A NormalAttack child that is already there is reused, and one is created otherwise; either
    // way it is moved to chest height.
    engine::Transform* a = root->transform().Find("NormalAttack");
    GameObject* attack = a ? a->gameObject() : nullptr;
    if (!attack) attack = w.CreateObject("NormalAttack", root);
    attack->transform().SetLocalPosition({0, kChestHeight, 0});
    if (t.ranged) BuildRanged(w, attack, t, look, name);
    else BuildMelee(w, attack, t, look, name);
    // One of the two components was added just above, so the lookup finds the melee one or falls
    // through to the ranged one. The cast gives both branches a common pointer type.
    auto* base = attack->GetComponent<game::PlayerMeleeAtt>() ? static_cast<game::PlayerBaseAtt*>(attack->GetComponent<game::PlayerMeleeAtt>())
                                                               : attack->GetComponent<game::PlayerRangedAtt>();
    base->autoTargetingSystem = targeting;
}

}  // namespace content
