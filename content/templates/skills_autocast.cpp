/*
 * Builds the skills that cast by themselves, each as a skill object plus a template for what it
 * casts. The template carries its own behaviour, stats pointer and sounds, and is stored in the
 * skill component as the prefab to copy. The timed area and the explosion run on one clip whose
 * events heal or remove them, while the decoy and the lightning field are driven by their
 * behaviour components. The order of building is inner parts first, since the decoy needs the
 * finished explosion.
 */
#include "content/templates/skills_autocast.hpp"

#include <memory>
#include <string>

#include "content/art/skill_art.hpp"
#include "content/templates/skill_tables.hpp"
#include "content/templates/skills_parts.hpp"
#include "engine/anim/animation_clip.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/audio/audio_bank.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "game/names.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/services.hpp"
#include "game/skills/autocast/auto_cast_with_heal_skill.hpp"
#include "game/skills/autocast/general_auto_cast_skill.hpp"
#include "game/skills/autocast/mirel_thornspark_auto_cast_skill.hpp"
#include "game/skills/autocast/tavia_bramblejack_auto_cast_skill.hpp"
#include "game/skills/autocast/taunt_summon.hpp"
#include "game/skills/autocast/thornspark_skill_behaviour.hpp"

namespace content {

namespace {

using engine::Color;

// Seconds. The heal falls halfway through the area's clip and must stay within kAreaSeconds, or
// its event would lie beyond the clip's end.
constexpr float kAreaSeconds = 0.9f;
constexpr float kAreaHealAt = 0.45f;
constexpr float kExplosionSeconds = 0.45f;

// States are added in list order, and transitions refer to them by that position, so reordering a
// list changes what a transition means.
std::shared_ptr<engine::AnimatorController> Controller(std::initializer_list<std::pair<const char*, std::shared_ptr<engine::AnimationClip>>> states) {
    auto c = std::make_shared<engine::AnimatorController>();
    for (const auto& [name, clip] : states) c->AddState(name, clip);
    return c;
}

}  // namespace

// The root object carries the collider, the events and the level's size; the child picture carries
// the look.
engine::GameObject* BuildTimedArea(engine::World& w, engine::GameObject* skills, const SkillSlot& slot, bool heal) {
    auto [o, skill, bare] = AddSkillObject<game::GeneralAutoCastSkill>(
        w, skills, slot, heal ? SkillGlyph::Heal : SkillGlyph::Bloom, ShippedSkillTables().autocast);
    skill->shouldFollowPlayer = true;

    // The area blooms under the character, heals at its peak and is gone when its clip ends.
    engine::GameObject* area = w.CreateTemplate(bare + "Area");
    area->SetTag("AttackFromPlayer");
    if (int layer = w.NameToLayer(game::names::kAttFromPlayerLayer); layer >= 0) area->SetLayer(layer);
    area->transform().SetLocalPosition({0, 0.3f, 0});
    engine::GameObject* picture = w.CreateObject("Picture", area);
    AddSkillSprite(picture, AreaSprite(slot.element, heal), "Ground", 20)->material.additive = true;
    area->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
    auto* circle = area->AddComponent<engine::CircleCollider2D>();
    circle->SetIsTrigger(true);
    // Matches the picture's radius at full scale. The collider is on the root, so it has its full
    // reach from the first frame, while the picture is still at 0.4.
    circle->SetRadius(1.f);
    auto* source = area->AddComponent<engine::AudioSource>();
    // Appearing makes no sound by itself; the source and the clip are there for the effect to use.
    source->playOnAwake = false;
    auto* effect = area->AddComponent<game::AutoCastWithHealSkill>();
    // The clip below fires DoHeal for both kinds of area, so this flag is what tells a heal area
    // from one that only hurts.
    effect->doHeal = heal;
    effect->doDamage = true;
    effect->elementType = slot.element;
    effect->PBS = &game::SharedStats();
    effect->releaseSound = engine::AudioBank::Default().Get("releaseSound");
    // The picture overshoots to 1.05 at 0.2 s, settles to 1 at 0.3 s, stays opaque until 0.63 s
    // and is clear at 0.9 s.
    auto clip = std::make_shared<engine::AnimationClip>(bare + "_Bloom", kAreaSeconds, false);
    // The picture swells rather than the area, whose scale is the level's size.
    clip->ScaleKeys("Picture", {{0.f, {0.4f, 0.4f, 1}}, {0.2f, {1.05f, 1.05f, 1}}, {0.3f, {1, 1, 1}}})
        .ColorKeys("Picture", {{0.f, Color::White().WithAlpha(0.2f)}, {0.2f, Color::White()}, {kAreaSeconds * 0.7f, Color::White()},
                        {kAreaSeconds, Color::White().WithAlpha(0)}})
        .Event(kAreaHealAt, "DoHeal")
        .Event(kAreaSeconds, "DestroySelf");
    // The animator must be on the root: the "Picture" path is looked up from there, and the events
    // reach the effect component beside it.
    area->AddComponent<engine::Animator>()->SetController(Controller({{"Bloom", clip}}));
    skill->autoCastObjectPrefab = area;

    o->SetActive(slot.starting);
    return o;
}

// The parts are chained: the skill holds the decoy template, and the decoy holds the explosion
// template.
engine::GameObject* BuildExplodingDecoy(engine::World& w, engine::GameObject* skills, const SkillSlot& slot) {
    // Decoys are set down a few steps beside the character, so the crowd they draw leaves her.
    auto [o, skill, bare] = AddSkillObject<game::TaviaBramblejackAutoCastSkill>(
        w, skills, slot, SkillGlyph::Decoy, ShippedSkillTables().decoy, {-2.2f, 0, 0});

    // The explosion's effect: a burst that swells, fades and removes itself.
    engine::GameObject* burst = w.CreateTemplate(bare + "Explosion");
    AddSkillSprite(burst, ExplosionSprite(), "Effects", 10)->material.additive = true;
    // The component is here to answer the clip's DestroySelf event. With both flags off and no
    // collider, the burst is a picture that neither hurts nor heals.
    auto* burstEnd = burst->AddComponent<game::AutoCastWithHealSkill>();
    burstEnd->doDamage = false;
    burstEnd->doHeal = false;
    auto burstClip = std::make_shared<engine::AnimationClip>(bare + "_Burst", kExplosionSeconds, false);
    burstClip->ColorKeys("", {{0.f, Color::White()}, {kExplosionSeconds, Color::White().WithAlpha(0)}})
        .Event(kExplosionSeconds, "DestroySelf");
    burst->AddComponent<engine::Animator>()->SetController(Controller({{"Burst", burstClip}}));

    // The decoy: a kinematic body enemies cannot shove, a trigger they touch, and the figure under the
    // centre that shrinks away at the end.
    engine::GameObject* decoy = w.CreateTemplate(bare);
    // Tagged as a summon and not as an attack, so touching the decoy does not count as being hit
    // by the player.
    decoy->SetTag("PlayerSummon");
    auto* body = decoy->AddComponent<engine::Rigidbody2D>();
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    body->SetMass(2.f);
    auto* circle = decoy->AddComponent<engine::CircleCollider2D>();
    circle->SetIsTrigger(true);
    circle->SetRadius(0.45f);
    circle->SetOffset({0, 0.1f});
    // Two levels, so the centre can serve as the detection point while the figure below it moves
    // with its clips.
    engine::GameObject* centre = w.CreateObject("Centre", decoy);
    engine::GameObject* figure = w.CreateObject("Figure", centre);
    figure->transform().SetLocalPosition({0, -0.5f, 0});
    auto* sprite = AddSkillSprite(figure, DecoySprite(), "Default", 0);
    auto idle = std::make_shared<engine::AnimationClip>(bare + "_Idle", 0.8f, true);
    // Position keys replace the local position instead of adding to it, so each repeats the
    // figure's resting height of -0.5. Without that the figure would jump up to the centre. The
    // bob is 0.03 high.
    idle->PositionKeys("", {{0.f, {0, -0.5f, 0}}, {0.4f, {0, -0.47f, 0}}, {0.8f, {0, -0.5f, 0}}});
    auto hit = std::make_shared<engine::AnimationClip>(bare + "_GetHit", 0.2f, false);
    // A quick shake: 0.07 to the right, 0.07 to the left, then back to rest so that idle can take
    // over without a jump.
    hit->PositionKeys("", {{0.f, {0, -0.5f, 0}}, {0.05f, {0.07f, -0.5f, 0}}, {0.1f, {-0.07f, -0.5f, 0}}, {0.2f, {0, -0.5f, 0}}});
    auto controller = Controller({{"SummonIdle", idle}, {"SummonGetHit", hit}});
    // From state 1 (SummonGetHit) back to state 0 (SummonIdle) once the shake has played in full.
    // Nothing leads the other way, so the shake has to be started from code.
    controller->AddTransition(1, 0).ExitTime(1.f);
    // On the figure, not the decoy's root, so the bob and the shake leave the body and its
    // collider still.
    auto* anim = figure->AddComponent<engine::Animator>();
    anim->SetController(controller);
    auto* taunt = decoy->AddComponent<game::TauntSummon>();
    taunt->PBS = &game::SharedStats();
    taunt->detectCircleCenter = centre;
    taunt->summonSprite = sprite;
    taunt->rb = body;
    taunt->summonAnim = anim;
    // This is a template, so the decoy has to make a copy of it to show an explosion.
    taunt->particalEffect = burst;
    taunt->explodeSFX = engine::AudioBank::Default().Get("explodeSFX");
    taunt->startSFX = engine::AudioBank::Default().Get("startSFX");
    skill->bramblejackPrefab = decoy;

    o->SetActive(slot.starting);
    return o;
}

engine::GameObject* BuildLightningField(engine::World& w, engine::GameObject* skills, const SkillSlot& slot) {
    // The flower grows beside the character, not over her.
    auto [o, skill, bare] = AddSkillObject<game::MirelThornsparkAutoCastSkill>(
        w, skills, slot, SkillGlyph::Field, ShippedSkillTables().field, {1.4f, 0.3f, 0});

    // The field has no collider, body or attack tag, so its strikes do not come from touch; the
    // behaviour gets a centre to search around instead.
    engine::GameObject* field = w.CreateTemplate(bare + "Field");
    engine::GameObject* circle = w.CreateObject("StrikeCircle", field);
    engine::GameObject* ground = w.CreateObject("Ground", circle);
    // The factor 3 is on the picture alone, which leaves the strike circle's own scale at 1. At
    // size 1.2, picture and reach both come to 3.6.
    ground->transform().SetLocalScale({3, 3, 3});  // the picture's radius of 1 drawn at the strike radius, 3 x size
    auto* area = AddSkillSprite(ground, AreaSprite(slot.element, false), "Ground", 20);
    area->material.additive = true;
    engine::GameObject* flower = w.CreateObject("Flower", field);
    auto* bottle = AddSkillSprite(flower, FlowerSprite(), "Default", 0);
    engine::GameObject* start = w.CreateObject("LightningStart", flower);
    // The lightning's starting point, 1.4 above the flower's origin; as a child it moves with the
    // flower.
    start->transform().SetLocalPosition({0, 1.4f, 0});
    auto* behaviour = field->AddComponent<game::ThornsparkSkillBehaviour>();
    behaviour->PBS = &game::SharedStats();
    behaviour->lightningStartPosition = start;
    behaviour->detectCircleCenter = circle;
    behaviour->bottleSprite = bottle;
    behaviour->areaSprite = area;
    // One interval for the whole field, not one per level, which is why it is read beside the
    // records. It has to be above 0.
    behaviour->attackInterval = ShippedSkillTables().fieldAttackInterval;
    behaviour->attackSFX = engine::AudioBank::Default().Get("attackSFX");
    skill->thornsparkPrefab = field;

    o->SetActive(slot.starting);
    return o;
}

}  // namespace content
