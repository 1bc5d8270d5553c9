#include "content/templates/skills_attack.hpp"

#include <memory>

#include "content/art/element_art.hpp"
#include "content/art/skill_art.hpp"
#include "content/templates/skill_tables.hpp"
#include "engine/anim/animation_clip.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/player/attack/auto_targeting_system.hpp"
#include "game/player/attack/general_attack_from_player.hpp"
#include "game/player/attack/general_attack_projectile_from_player.hpp"
#include "game/player/attack/player_base_att.hpp"
#include "game/progress/player_base_stats.hpp"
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

constexpr float kStrikeSeconds = 0.28f;
constexpr float kBoltSeconds = 1.6f;
constexpr float kFadeSeconds = 0.25f;

std::string Bare(const std::string& nameKey) {
    const std::string prefix = "skill_";
    return nameKey.rfind(prefix, 0) == 0 ? nameKey.substr(prefix.size()) : nameKey;
}

// The parts every player hitbox of a skill shares: tag, layer, a body of its own (so a summon or slash
// under the character is not folded into the character's body), and the hitbox base set to the element.
template <class Hitbox>
Hitbox* MakeHitbox(engine::World& w, engine::GameObject* o, ElementType element, bool continuous) {
    o->SetTag("AttackFromPlayer");
    if (int layer = w.NameToLayer("AttFromPlayer"); layer >= 0) o->SetLayer(layer);
    auto* body = o->AddComponent<engine::Rigidbody2D>();
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    auto* hit = o->AddComponent<Hitbox>();
    hit->PBS = &game::PlayerBaseStats::Shared();
    hit->attackElement = element;
    hit->shouldKnockBack = true;
    hit->knockBackDistance = 0.6f;
    hit->canDoContinuousDMG = continuous;
    return hit;
}

engine::SpriteRenderer* AddSprite(engine::GameObject* o, const engine::SpriteRef& sprite, int order) {
    auto* sr = o->AddComponent<engine::SpriteRenderer>();
    sr->sprite = sprite;
    sr->sortingLayer = engine::RenderSystem::SortingLayer("Effects");
    sr->sortingOrder = order;
    return sr;
}

std::shared_ptr<engine::AnimatorController> OneClip(std::shared_ptr<engine::AnimationClip> clip, const char* state) {
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState(state, std::move(clip));
    return c;
}

}  // namespace

engine::GameObject* BuildAttachmentStrike(engine::World& w, engine::GameObject* skills, const SkillSlot& slot,
                                          game::PlayerBaseAtt* playerAtt) {
    const std::string bare = Bare(slot.nameKey);
    engine::GameObject* o = w.CreateObject(bare, skills);
    auto* skill = o->AddComponent<game::GeneralAttackAttachmentSkill>();
    skill->skillNameKey = slot.nameKey;
    skill->skillIcon = SkillIcon(bare, SkillGlyph::Strike, slot.element);
    skill->skillType = game::SkillType::ATTACK;
    skill->elementType = slot.element;
    skill->skillLevels = SkillRecords(ShippedSkillTables().attack, slot.nameKey);
    skill->playerAtt = playerAtt;

    // The cut sweeps across the front of the character and switches itself off at its end.
    engine::GameObject* slash = w.CreateObject(bare + "Slash", o);
    slash->transform().SetLocalPosition({0.9f, 0, 0});
    AddSprite(slash, SlashSprite(slot.element), 5);
    auto* circle = slash->AddComponent<engine::CircleCollider2D>();
    circle->SetIsTrigger(true);
    circle->SetRadius(1.1f);
    circle->SetOffset({0.3f, 0});
    MakeHitbox<game::GeneralAttackFromPlayer>(w, slash, slot.element, false);
    auto clip = std::make_shared<engine::AnimationClip>(bare + "_Slash", kStrikeSeconds, false);
    clip->RotationKeys("", {{0.f, -40.f}, {kStrikeSeconds * 0.7f, 30.f}, {kStrikeSeconds, 38.f}})
        .ColorKeys("", {{0.f, Color::White()}, {kStrikeSeconds * 0.6f, Color::White()}, {kStrikeSeconds, Color::White().WithAlpha(0)}})
        .Event(kStrikeSeconds, "DeactivateSelf");
    slash->AddComponent<engine::Animator>()->SetController(OneClip(clip, "Slash"));
    slash->SetActive(false);
    skill->attackAttachmentObjectAsChild = slash;

    o->SetActive(slot.starting);
    return o;
}

engine::GameObject* BuildAttachmentShot(engine::World& w, engine::GameObject* skills, const SkillSlot& slot,
                                        game::PlayerBaseAtt* playerAtt) {
    const std::string bare = Bare(slot.nameKey);
    engine::GameObject* o = w.CreateObject(bare, skills);
    auto* skill = o->AddComponent<game::GeneralAttachAttachmentProjectileSkill>();
    skill->skillNameKey = slot.nameKey;
    skill->skillIcon = SkillIcon(bare, SkillGlyph::Shot, slot.element);
    skill->skillType = game::SkillType::ATTACK;
    skill->elementType = slot.element;
    skill->skillLevels = SkillRecords(ShippedSkillTables().attack, slot.nameKey);
    skill->playerAtt = playerAtt;

    // The projectile template flies on its own and ends by its clip's last event.
    engine::GameObject* bolt = w.CreateTemplate(bare + "Bolt");
    AddSprite(bolt, BoltSprite(slot.element), 6);
    auto* circle = bolt->AddComponent<engine::CircleCollider2D>();
    circle->SetIsTrigger(true);
    circle->SetRadius(0.3f);
    MakeHitbox<game::GeneralAttackProjectileFromPlayer>(w, bolt, slot.element, false);
    auto clip = std::make_shared<engine::AnimationClip>(bare + "_Fly", kBoltSeconds, false);
    clip->ColorKeys("", {{0.f, Color::White()}, {kBoltSeconds * 0.8f, Color::White()}, {kBoltSeconds, Color::White().WithAlpha(0)}})
        .Event(kBoltSeconds, "DestroySelf");
    bolt->AddComponent<engine::Animator>()->SetController(OneClip(clip, "Fly"));
    skill->projectilePrefab = bolt;

    o->SetActive(slot.starting);
    return o;
}

engine::GameObject* BuildRotatingSummon(engine::World& w, engine::GameObject* skills, const SkillSlot& slot) {
    const std::string bare = Bare(slot.nameKey);
    engine::GameObject* o = w.CreateObject(bare, skills);
    o->transform().SetLocalPosition({0, 0.6f, 0});  // the ring turns about the character's middle
    auto* skill = o->AddComponent<game::GeneralRotatingSummon>();
    skill->skillNameKey = slot.nameKey;
    skill->skillIcon = SkillIcon(bare, SkillGlyph::Orbit, slot.element);
    skill->skillType = game::SkillType::SUMMON;
    skill->elementType = slot.element;
    skill->skillLevels = SkillRecords(ShippedSkillTables().summon, slot.nameKey);

    engine::GameObject* summon = w.CreateTemplate(bare + "Summon");
    AddSprite(summon, SummonSprite(slot.element), 4);
    auto* circle = summon->AddComponent<engine::CircleCollider2D>();
    circle->SetIsTrigger(true);
    circle->SetRadius(0.4f);
    MakeHitbox<game::GeneralAttackFromPlayer>(w, summon, slot.element, true);
    summon->AddComponent<game::SelfRotation>()->selfRotationSpeed = 240;
    skill->summonPrefab = summon;

    o->SetActive(slot.starting);
    return o;
}

engine::GameObject* BuildChargedBeam(engine::World& w, engine::GameObject* skills, const SkillSlot& slot,
                                     game::AutoTargetingSystem* targeting) {
    const std::string bare = Bare(slot.nameKey);
    const Color el = element_art::ElementColor(slot.element);
    engine::GameObject* o = w.CreateObject(bare, skills);
    o->transform().SetLocalPosition({0, 0.6f, 0});
    auto* skill = o->AddComponent<game::CorvaneSpecialChargedAttSkill>();
    skill->skillNameKey = slot.nameKey;
    skill->skillIcon = SkillIcon(bare, SkillGlyph::Beam, slot.element);
    skill->skillType = game::SkillType::ATTACK;
    skill->elementType = slot.element;
    skill->skillLevels = SkillRecords(ShippedSkillTables().charged, slot.nameKey);
    skill->autoTargetingSystem = targeting;

    // The beam's parts turn with the skill object.
    engine::GameObject* parent = w.CreateObject("ChargedAtt", o);
    engine::GameObject* beam = w.CreateObject("Beam", parent);
    beam->transform().SetLocalPosition({0.35f, 0, 0});
    AddSprite(beam, BeamSprite(slot.element), 7)->material.additive = true;
    auto* box = beam->AddComponent<engine::BoxCollider2D>();
    box->SetIsTrigger(true);
    box->SetSize({6.f, 0.8f});
    box->SetOffset({3.f, 0});
    MakeHitbox<game::GeneralAttackFromPlayer>(w, beam, slot.element, true);
    beam->AddComponent<game::CorvaneAttAnimEvent>()->corvaneSpecialChargedAttSkill = skill;
    auto c = std::make_shared<engine::AnimatorController>();
    auto emit = std::make_shared<engine::AnimationClip>(bare + "_Emit", 0.3f, true);
    emit->ColorKeys("", {{0.f, Color::White()}, {0.15f, Color::White().WithAlpha(0.8f)}, {0.3f, Color::White()}});
    auto fade = std::make_shared<engine::AnimationClip>(bare + "_Fade", kFadeSeconds, false);
    fade->ColorKeys("", {{0.f, Color::White()}, {kFadeSeconds, Color::White().WithAlpha(0)}})
        .Event(kFadeSeconds, "FadeOutEvent");
    c->AddState("Emit", emit);
    c->AddState("Fade", fade);
    auto* anim = beam->AddComponent<engine::Animator>();
    anim->SetController(c);
    beam->SetActive(false);
    parent->SetActive(false);

    // The charge ring sits around the character and does not turn with the aim.
    engine::GameObject* ring = w.CreateObject(bare + "Ring", skills);
    ring->transform().SetLocalPosition({0, 0.6f, 0});
    if (int ui = w.NameToLayer("UI"); ui >= 0) ring->SetLayer(ui);
    ring->AddComponent<engine::RectTransform>()->sizeDelta = {160, 160};
    auto* canvas = ring->AddComponent<engine::Canvas>();
    canvas->mode = engine::CanvasMode::WorldSpace;
    canvas->worldUnitsPerCanvasUnit = 0.01f;
    engine::GameObject* back = w.CreateObject("Back", ring);
    back->AddComponent<engine::RectTransform>()->Stretch();
    auto* backImage = back->AddComponent<engine::Image>();
    backImage->sprite = ChargeRingSprite();
    backImage->SetColor(Color::Hex(0x10121c, 0.45f));
    backImage->raycastTarget = false;
    engine::GameObject* fill = w.CreateObject("Fill", ring);
    fill->AddComponent<engine::RectTransform>()->Stretch();
    auto* fillImage = fill->AddComponent<engine::Image>();
    fillImage->sprite = ChargeRingSprite();
    fillImage->SetColor(el);
    fillImage->fillMethod = engine::FillMethod::Radial360;
    fillImage->SetFillAmount(0);
    fillImage->raycastTarget = false;
    engine::GameObject* mark = w.CreateObject("EmittingMark", ring);
    mark->AddComponent<engine::RectTransform>()->Place({0.5f, 1.f}, {0, 0}, {44, 44});
    engine::GameObject* icon = w.CreateObject("Icon", mark);
    icon->AddComponent<engine::RectTransform>()->Stretch();
    auto* iconImage = icon->AddComponent<engine::Image>();
    iconImage->sprite = EmittingMarkSprite();
    iconImage->SetColor(engine::mathf::Lerp(el, Color::White(), 0.5f));
    iconImage->raycastTarget = false;
    mark->SetActive(false);
    ring->SetActive(false);

    skill->chargedAttParentObject = parent;
    skill->attMainObject = beam;
    skill->emittingMarkGroup = mark;
    skill->emittingMarkIcon = icon;
    skill->rechargeCircleGroup = ring;
    skill->rechargeCircleImage = fillImage;
    skill->attAnimator = anim;

    o->SetActive(slot.starting);
    return o;
}

}  // namespace content
