/*
 * Builds the skill objects whose damage comes from player hitboxes. A builder takes the object,
 * its component and the bare name from AddSkillObject, makes the hitbox as a child or as a
 * template, and stores pointers to it in the component. The slash, bolt and beam also get an
 * animator whose clip ends in a named event, and that event is what closes them. The starting flag
 * is applied last, when the links are in place.
 */
#include "content/templates/skills_attack.hpp"

#include <memory>

#include "content/art/element_art.hpp"
#include "content/art/skill_art.hpp"
#include "content/templates/skill_tables.hpp"
#include "content/templates/skills_parts.hpp"
#include "engine/anim/animation_clip.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/names.hpp"
#include "game/player/attack/auto_targeting_system.hpp"
#include "game/player/attack/general_attack_from_player.hpp"
#include "game/player/attack/general_attack_projectile_from_player.hpp"
#include "game/player/attack/player_base_att.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/services.hpp"
#include "game/skills/attack/general_attach_attachment_projectile_skill.hpp"
#include "game/skills/attack/general_attack_attachment_skill.hpp"
#include "game/skills/charged/corvane_att_anim_event.hpp"
#include "game/skills/charged/corvane_special_charged_att_skill.hpp"
#include "game/skills/summon/general_rotating_summon.hpp"
#include "game/skills/summon/self_rotation.hpp"

namespace content {

namespace {

using engine::Color;
using engine::Keyframe;
using game::ElementType;

// Clip lengths in seconds for the slash, the bolt and the beam's fade. Keys and end events are
// worked out from them, so changing one stretches the whole clip, and for the bolt it changes how
// long a shot can live.
constexpr float kStrikeSeconds = 0.28f;
constexpr float kBoltSeconds = 1.6f;
constexpr float kFadeSeconds = 0.25f;

// The parts every player hitbox of a skill shares: tag, layer, a body of its own (so a summon or slash
// under the character is not folded into the character's body), and the hitbox base set to the element.
template <class Hitbox>
Hitbox* MakeHitbox(engine::World& w, engine::GameObject* o, ElementType element, bool continuous) {
    o->SetTag("AttackFromPlayer");
    // A negative layer number means the name is unknown; the object then keeps the layer it was
    // created with.
    if (int layer = w.NameToLayer(game::names::kAttFromPlayerLayer); layer >= 0) o->SetLayer(layer);
    auto* body = o->AddComponent<engine::Rigidbody2D>();
    // Kinematic, so gravity and collisions do not move the hitbox away from where its animation or
    // skill puts it.
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    auto* hit = o->AddComponent<Hitbox>();
    // The hitbox holds the address of the shared stats, not a snapshot, so those stats must
    // outlive it.
    hit->PBS = &game::SharedStats();
    hit->attackElement = element;
    hit->shouldKnockBack = true;
    hit->knockBackDistance = 0.6f;
    hit->canDoContinuousDMG = continuous;
    return hit;
}

// A round hitbox drawn by one sprite: the strike's cut, the shot's bolt and a ring's summon.
struct RoundHit {
    // A function rather than a sprite, so these constants can exist before any art is made and one
    // entry serves all elements.
    engine::SpriteRef (*sprite)(ElementType);
    int order;
    float radius;
    engine::Vec2 offset;
    bool continuous;  // hurts every frame it touches, not once
};
// The slash object sits 0.9 ahead of the skill and this circle 0.3 further, so unrotated it
// reaches from 0.1 to 2.3 in front (1.2 minus and plus 1.1).
const RoundHit kStrikeCut{SlashSprite, 5, 1.1f, {0.3f, 0}, false};
const RoundHit kShotBolt{BoltSprite, 6, 0.3f, {0, 0}, false};
// A summon stays in play instead of passing once, hence the continuous damage; the cut and the
// bolt hit once.
const RoundHit kRingSummon{SummonSprite, 4, 0.4f, {0, 0}, true};

// The caller picks the hitbox class: the bolt needs the projectile one, the cut and the summon the
// plain one. It must have the fields MakeHitbox fills in.
template <class Hitbox>
Hitbox* MakeRoundHit(engine::World& w, engine::GameObject* o, const RoundHit& part, ElementType element) {
    AddSkillSprite(o, part.sprite(element), "Effects", part.order);
    auto* circle = o->AddComponent<engine::CircleCollider2D>();
    // A trigger reports overlaps without pushing the bodies it touches.
    circle->SetIsTrigger(true);
    circle->SetRadius(part.radius);
    circle->SetOffset(part.offset);
    return MakeHitbox<Hitbox>(w, o, element, part.continuous);
}

// A clip that shows its object whole, then fades it out from `holdUntil` to its end, where `event` runs.
std::shared_ptr<engine::AnimationClip> FadingClip(const std::string& name, float seconds, float holdUntil,
                                                  const char* event) {
    // Played once, not looped. `holdUntil` must lie between 0 and `seconds` so the colour keys
    // stay in time order.
    auto clip = std::make_shared<engine::AnimationClip>(name, seconds, false);
    // The empty path means the object that carries the animator, so its sprite must be on that
    // same object.
    clip->ColorKeys("", {{0.f, Color::White()}, {holdUntil, Color::White()}, {seconds, Color::White().WithAlpha(0)}})
        .Event(seconds, event);
    return clip;
}

// There is a single state and no transition out of it, so ending the object is left to the clip's
// event.
std::shared_ptr<engine::AnimatorController> OneClip(std::shared_ptr<engine::AnimationClip> clip, const char* state) {
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState(state, std::move(clip));
    return c;
}

// One layer of the charge ring's canvas, filling its parent and never catching the pointer.
engine::Image* RingLayer(engine::World& w, engine::GameObject* parent, const char* name, Color color) {
    engine::GameObject* o = w.CreateObject(name, parent);
    // The size comes from the parent's rectangle: 160 units for the ring's layers, 44 for the icon
    // in the mark.
    o->AddComponent<engine::RectTransform>()->Stretch();
    auto* image = o->AddComponent<engine::Image>();
    image->SetColor(color);
    image->raycastTarget = false;
    return image;
}

}  // namespace

// The slash is one child reused from strike to strike, so it is switched off at the end and not
// destroyed.
engine::GameObject* BuildAttachmentStrike(engine::World& w, engine::GameObject* skills, const SkillSlot& slot,
                                          game::PlayerBaseAtt* playerAtt) {
    auto [o, skill, bare] = AddSkillObject<game::GeneralAttackAttachmentSkill>(w, skills, slot, SkillGlyph::Strike,
                                                                              ShippedSkillTables().attack);
    skill->playerAtt = playerAtt;

    // The cut sweeps across the front of the character and switches itself off at its end.
    engine::GameObject* slash = w.CreateObject(bare + "Slash", o);
    slash->transform().SetLocalPosition({0.9f, 0, 0});
    MakeRoundHit<game::GeneralAttackFromPlayer>(w, slash, kStrikeCut, slot.element);
    // The fade starts at 0.168 s (0.28 x 0.6), while the cut is still turning. The event name must
    // match a method the hitbox answers to, or the slash would stay on.
    auto clip = FadingClip(bare + "_Slash", kStrikeSeconds, kStrikeSeconds * 0.6f, "DeactivateSelf");
    // Most of the sweep is quick, 70 degrees in the first 0.196 s, then 8 more degrees ease it
    // out. The turn is about the slash's own origin, so the offset circle swings along with it.
    clip->RotationKeys("", {{0.f, -40.f}, {kStrikeSeconds * 0.7f, 30.f}, {kStrikeSeconds, 38.f}});
    slash->AddComponent<engine::Animator>()->SetController(OneClip(clip, "Slash"));
    slash->SetActive(false);
    skill->attackAttachmentObjectAsChild = slash;

    // A skill that is not a starting one is still fully built, and waits switched off.
    o->SetActive(slot.starting);
    return o;
}

// Shots can overlap in time, so the bolt is a template to be copied, unlike the strike's single
// child.
engine::GameObject* BuildAttachmentShot(engine::World& w, engine::GameObject* skills, const SkillSlot& slot,
                                        game::PlayerBaseAtt* playerAtt) {
    auto [o, skill, bare] = AddSkillObject<game::GeneralAttachAttachmentProjectileSkill>(
        w, skills, slot, SkillGlyph::Shot, ShippedSkillTables().attack);
    skill->playerAtt = playerAtt;

    // The projectile template flies on its own and ends by its clip's last event.
    engine::GameObject* bolt = w.CreateTemplate(bare + "Bolt");
    MakeRoundHit<game::GeneralAttackProjectileFromPlayer>(w, bolt, kShotBolt, slot.element);
    // The bolt is solid for 1.28 s and fades over the last 0.32 s. The clip changes colour alone,
    // so the collider stays on during the fade.
    auto clip = FadingClip(bare + "_Fly", kBoltSeconds, kBoltSeconds * 0.8f, "DestroySelf");
    bolt->AddComponent<engine::Animator>()->SetController(OneClip(clip, "Fly"));
    skill->projectilePrefab = bolt;

    o->SetActive(slot.starting);
    return o;
}

engine::GameObject* BuildRotatingSummon(engine::World& w, engine::GameObject* skills, const SkillSlot& slot) {
    // The ring turns about the character's middle.
    auto [o, skill, bare] = AddSkillObject<game::GeneralRotatingSummon>(w, skills, slot, SkillGlyph::Orbit,
                                                                       ShippedSkillTables().summon, {0, 0.6f, 0});

    engine::GameObject* summon = w.CreateTemplate(bare + "Summon");
    MakeRoundHit<game::GeneralAttackFromPlayer>(w, summon, kRingSummon, slot.element);
    // The summon has no animator, so no clip event ends it as with the slash and bolt.
    summon->AddComponent<game::SelfRotation>()->selfRotationSpeed = 240;
    skill->summonPrefab = summon;

    o->SetActive(slot.starting);
    return o;
}

// Two separate trees are made: the beam under the skill object, and the charge ring beside it
// under `skills`. The component gets pointers into both.
engine::GameObject* BuildChargedBeam(engine::World& w, engine::GameObject* skills, const SkillSlot& slot,
                                     game::AutoTargetingSystem* targeting) {
    const Color el = element_art::ElementColor(slot.element);
    auto [o, skill, bare] = AddSkillObject<game::CorvaneSpecialChargedAttSkill>(
        w, skills, slot, SkillGlyph::Beam, ShippedSkillTables().charged, {0, 0.6f, 0});
    skill->autoTargetingSystem = targeting;

    // The beam's parts turn with the skill object.
    engine::GameObject* parent = w.CreateObject("ChargedAtt", o);
    engine::GameObject* beam = w.CreateObject("Beam", parent);
    beam->transform().SetLocalPosition({0.35f, 0, 0});
    AddSkillSprite(beam, BeamSprite(slot.element), "Effects", 7)->material.additive = true;
    auto* box = beam->AddComponent<engine::BoxCollider2D>();
    box->SetIsTrigger(true);
    // The box is 6 long and centred 3 ahead, so it starts at the beam's origin. With the beam 0.35
    // out, it covers 0.35 to 6.35 along the aim and 0.4 to either side.
    box->SetSize({6.f, 0.8f});
    box->SetOffset({3.f, 0});
    MakeHitbox<game::GeneralAttackFromPlayer>(w, beam, slot.element, true);
    // Clip events go to components on the animator's own object, but the skill sits two levels up.
    // This component stands on the beam to take FadeOutEvent and holds the link to the skill.
    beam->AddComponent<game::CorvaneAttAnimEvent>()->corvaneSpecialChargedAttSkill = skill;
    auto c = std::make_shared<engine::AnimatorController>();
    // Loops while the beam is out. The first and last keys are equal, so the pulse has no jump at
    // the seam.
    auto emit = std::make_shared<engine::AnimationClip>(bare + "_Emit", 0.3f, true);
    emit->ColorKeys("", {{0.f, Color::White()}, {0.15f, Color::White().WithAlpha(0.8f)}, {0.3f, Color::White()}});
    auto fade = std::make_shared<engine::AnimationClip>(bare + "_Fade", kFadeSeconds, false);
    fade->ColorKeys("", {{0.f, Color::White()}, {kFadeSeconds, Color::White().WithAlpha(0)}})
        .Event(kFadeSeconds, "FadeOutEvent");
    // No transition joins these states, so going from Emit to Fade takes a call from code; keep
    // the state names in step with it.
    c->AddState("Emit", emit);
    c->AddState("Fade", fade);
    auto* anim = beam->AddComponent<engine::Animator>();
    anim->SetController(c);
    beam->SetActive(false);
    parent->SetActive(false);

    // The charge ring sits around the character and does not turn with the aim.
    engine::GameObject* ring = w.CreateObject(bare + "Ring", skills);
    ring->transform().SetLocalPosition({0, 0.6f, 0});
    if (int ui = w.NameToLayer(game::names::kUILayer); ui >= 0) ring->SetLayer(ui);
    ring->AddComponent<engine::RectTransform>()->sizeDelta = {160, 160};
    auto* canvas = ring->AddComponent<engine::Canvas>();
    canvas->mode = engine::CanvasMode::WorldSpace;
    // Canvas units shrink to hundredths, so the ring's 160 units are 1.6 world units across.
    canvas->worldUnitsPerCanvasUnit = 0.01f;
    RingLayer(w, ring, "Back", Color::Hex(0x10121c, 0.45f))->sprite = ChargeRingSprite();
    engine::Image* fillImage = RingLayer(w, ring, "Fill", el);
    fillImage->sprite = ChargeRingSprite();
    fillImage->fillMethod = engine::FillMethod::Radial360;
    fillImage->SetFillAmount(0);
    engine::GameObject* mark = w.CreateObject("EmittingMark", ring);
    // Anchored to the middle of the ring's top edge, 0.44 world units wide.
    mark->AddComponent<engine::RectTransform>()->Place({0.5f, 1.f}, {0, 0}, {44, 44});
    engine::Image* iconImage = RingLayer(w, mark, "Icon", engine::mathf::Lerp(el, Color::White(), 0.5f));
    iconImage->sprite = EmittingMarkSprite();
    mark->SetActive(false);
    ring->SetActive(false);

    // The links are made after all parts exist. The fill is passed as an Image because its amount
    // changes, the icon as an object.
    skill->chargedAttParentObject = parent;
    skill->attMainObject = beam;
    skill->emittingMarkGroup = mark;
    skill->emittingMarkIcon = iconImage->gameObject();
    skill->rechargeCircleGroup = ring;
    skill->rechargeCircleImage = fillImage;
    skill->attAnimator = anim;

    o->SetActive(slot.starting);
    return o;
}

}  // namespace content
