/*
 * Turns the elements file into a table of numbers and builds from that table the template objects
 * for the reaction areas, the lightning chain and its hit flash. Loading starts from the table's
 * built-in values and replaces them with what the readers accept, so a missing file still gives a
 * usable table. ElementEffects ties the two halves together: on the first ask in a world it takes
 * the shipped table, builds the five templates and keeps them in that world's game data. The three
 * areas share one assembly path, in which the clip goes on after the attack it calls. The aura
 * icons stand apart from this: they are built straight onto an enemy and need nothing from the
 * table.
 */
#include "content/templates/element_effects.hpp"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/art/element_art.hpp"
#include "content/templates/element_names.hpp"
#include "engine/anim/animation_clip.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/json_file.hpp"
#include "engine/core/json_reader.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/elements/overload_effect_attack.hpp"
#include "game/elements/superconduct_effect_attack.hpp"
#include "game/elements/swirl_effect_attack.hpp"
#include "game/elements/voltic_charged_chain_vfx.hpp"
#include "game/elements/voltic_charged_hit_effect.hpp"
#include "game/enemies/basic_enemy.hpp"
#include "game/names.hpp"
#include "game/services.hpp"

namespace content {
namespace {

using Json = nlohmann::json;
using game::ElementType;

using engine::JsonReader;
using engine::NumberRange;

// The numbers every reaction area has; returns the area's section for its own numbers.
JsonReader ReadEffect(JsonReader& effects, const char* key, ElementEffectsTable::Effect& e, bool element) {
    // The returned reader still points at this section, so a caller can read further keys of the
    // same effect, as the overload does for its knock back.
    JsonReader s = effects.Object(key);
    s.Number("fixedBaseDMG", e.fixedBaseDMG, NumberRange::Between(0, 100000));
    // The lower bounds matter further on: AreaHitbox divides by a scale proportional to the
    // radius, and PlayOnceThen cuts the seconds into frame lengths, so neither may be zero.
    s.Number("radius", e.radius, NumberRange::Between(0.1f, 20));
    s.Number("seconds", e.seconds, NumberRange::Between(0.05f, 10));
    // With element false the key is not looked at, even if the file has one. Swirl uses this
    // because its element is set for each spawn.
    if (element) s.Choice("element", e.element, kElementNames, "an element");
    return s;
}

// A root on the effects' sorting layer, tagged with its pool tag.
engine::GameObject* EffectRoot(engine::World& w, const char* tag, const char* layer) {
    engine::GameObject* root = w.CreateTemplate(tag);
    root->SetTag(tag);
    // The chain and the hit flash pass null, as they carry no collider here. A layer name that
    // gives a negative number leaves the root on the layer it was created with.
    if (layer) {
        const int l = w.NameToLayer(layer);
        if (l >= 0) root->SetLayer(l);
    }
    return root;
}

// The frames must not be empty, since the first one is shown until the animation runs. The
// renderer is returned so that the caller can still change its order within the layer.
engine::SpriteRenderer* GlowSprite(engine::GameObject* go, const std::vector<engine::SpriteRef>& frames) {
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    sr->sprite = frames.front();
    sr->material.additive = true;
    sr->sortingLayer = engine::RenderSystem::SortingLayer("Effects");
    return sr;
}

// Frames over `seconds`, then the operation that gives the object back to its pool. Added last, so the
// event binds to the components already on the object.
void PlayOnceThen(engine::GameObject* go, const std::vector<engine::SpriteRef>& frames, float seconds,
                  const char* operation) {
    // The clip does not loop and is named after the object, which EffectRoot has named after its
    // tag.
    auto clip = std::make_shared<engine::AnimationClip>(std::string(go->name()) + "_Play", seconds, false);
    // The frames share the time evenly: 6 frames over 0.3 seconds show for 0.05 seconds each, and
    // the operation fires at 0.3, the end of the last one. An empty list would divide by zero.
    clip->SpriteFrames("", frames, seconds / float(frames.size())).Event(seconds, operation);
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("Play", clip);
    go->AddComponent<engine::Animator>()->SetController(std::move(controller));
}

// The frames are 3 world units across at scale 1; the object is scaled so that the art covers the
// trigger circle, and the circle's own radius is set in the scaled space.
constexpr float kArtRadius = 1.5f;

void AreaHitbox(engine::GameObject* root, float radius) {
    // For a radius of 3 the scale is 3 / 1.5 * 1.1 = 2.2, so the art reaches 3.3 world units from
    // the centre.
    const float scale = radius / kArtRadius * 1.1f;  // the glow reaches a little past the hit circle
    root->transform().SetLocalScale({scale, scale, 1});
    auto* circle = root->AddComponent<engine::CircleCollider2D>();
    circle->SetIsTrigger(true);
    // The transform scales the circle too, so the radius is divided by the scale first. With a
    // radius of 3 that is 3 / 2.2, about 1.36, which the scale of 2.2 brings back to 3. Without
    // the division the hit area would grow with the scale a second time.
    circle->SetRadius(radius / scale);
}

// A reaction area: a glow over a trigger circle of the table's radius, the attack with the table's
// damage and element, and a play-once clip that ends in the attack's reset operation. The clip goes on
// last so that its event binds to the attack.
template <class Attack>
Attack* AreaEffect(engine::World& w, const char* tag, const std::vector<engine::SpriteRef>& frames,
                   const ElementEffectsTable::Effect& e, const char* resetOperation) {
    engine::GameObject* root = EffectRoot(w, tag, game::names::kAttFromPlayerLayer);
    GlowSprite(root, frames);
    AreaHitbox(root, e.radius);
    // Any type used as Attack needs the fields fixedBaseDMG and attackElement, and has to offer
    // the operation named by resetOperation.
    auto* att = root->AddComponent<Attack>();
    att->fixedBaseDMG = e.fixedBaseDMG;
    att->attackElement = e.element;
    PlayOnceThen(root, frames, e.seconds, resetOperation);
    return att;
}

// The resonance section; each report says the number kept. Thresholds out of order keep both defaults.
void ReadResonance(const Json& root, const std::filesystem::path& file, game::ElementResonanceTuning& out) {
    JsonReader r(root, {.source = "Element effects " + file.string(), .keeps = "using {}", .level = engine::LogLevel::Error});
    JsonReader s = r.Object("resonance");
    // Without the section the caller's values stay untouched.
    if (!s) return;
    // The work is done on a copy, so that out still holds the defaults when the two thresholds
    // have to be put back.
    game::ElementResonanceTuning t = out;
    s.Int("twoSkillCount", t.twoSkillCount, engine::IntRange::Between(1, 99));
    s.Int("fourSkillCount", t.fourSkillCount, engine::IntRange::Between(1, 99));
    // Equal counts pass. The check sees the merged values, so a file that raises only
    // twoSkillCount above the built-in fourSkillCount fails it as well. The report has to come
    // before the reset, because it quotes the rejected number.
    if (t.fourSkillCount < t.twoSkillCount) {
        s.Report("fourSkillCount", "must not be below \"twoSkillCount\" (" + std::to_string(t.twoSkillCount) + ")");
        t.twoSkillCount = out.twoSkillCount;
        t.fourSkillCount = out.fourSkillCount;
    }
    // These numbers do not depend on each other, so a bad one keeps its own default and the rest
    // are still taken.
    for (auto [key, value] : {std::pair{"fyrelAttackShare", &t.fyrelAttackShare}, std::pair{"glacilCritRate", &t.glacilCritRate},
                              std::pair{"glacilCritDamage", &t.glacilCritDamage},
                              std::pair{"undrilHealthShare", &t.undrilHealthShare},
                              std::pair{"volticMagnetRadius", &t.volticMagnetRadius}})
        s.Number(key, *value, NumberRange::Between(0, 10));
    out = t;
}

// The reactions section. Each reaction's label key, colour and (for the four kinds that have one)
// cooldown keep their built-in value one by one when broken. The pairs are read as a whole: a bad
// pair, or a pair that two reactions claim, keeps the built-in pairs of every reaction, so that a
// typo can neither drop a reaction silently nor make one pair fire two.
void ReadReactions(const Json& root, const std::filesystem::path& file, game::ReactionTable& out) {
    using game::ElementReaction;
    using game::kReactionCount;
    using game::kReactionNames;
    JsonReader r(root, {.source = "Element effects " + file.string(), .keeps = "using the built-in value",
                        .level = engine::LogLevel::Error});
    JsonReader s = r.Object("reactions");
    if (!s) return;
    game::ReactionTable t = out;
    // The check for s above guarantees that the section is there, so at() finds it. This pass only
    // reports unknown keys; a misspelt reaction also leaves its proper name missing, and that is
    // what rejects the pairs further down.
    for (const auto& [name, value] : root.at("reactions").items()) {
        bool known = false;
        // Index 0 is the place of no reaction, so this loop and the ones below start at 1.
        for (size_t i = 1; i < kReactionCount; ++i) known = known || name == kReactionNames[i];
        if (!known) s.Report(name, "is no reaction (Frozen, Melt, Vaporize, Swirl, Overloaded, Superconduct or VolticCharged)");
    }

    // The factor of 1 leaves the damage as it is, and stays when a melt or vaporize pair names no
    // factor.
    struct Pair {
        ElementType aura = ElementType::Null, hit = ElementType::Null;
        float damageFactor = 1;
    };
    // The pairs are first gathered per reaction and only placed in the table once every list has
    // been read, because one bad list rejects them all.
    std::array<std::vector<Pair>, kReactionCount> lists;
    bool pairsGood = true;
    for (size_t i = 1; i < kReactionCount; ++i) {
        const auto reaction = static_cast<ElementReaction>(i);
        JsonReader k = s.Object(kReactionNames[i]);
        if (!k) {
            pairsGood = false;  // reported as missing or not an object
            continue;
        }
        // A reference into the copy, so labels, colours and cooldowns read here are kept even when
        // the pairs are rejected later.
        game::ReactionKind& kind = t.kinds[i];
        k.String("labelKey", kind.labelKey);
        // The colour is read into a spare array and copied over only when the read succeeds, so a
        // broken entry cannot leave a mix of old and new channels.
        float color[4] = {kind.labelColor.r, kind.labelColor.g, kind.labelColor.b, kind.labelColor.a};
        if (k.Numbers("labelColor", color, NumberRange::Between(0, 1))) kind.labelColor = {color[0], color[1], color[2], color[3]};
        if (game::HasReactionCooldown(reaction)) k.Number("cooldown", kind.cooldown, NumberRange::Between(0, 60));
        else if (k.Find("cooldown")) k.Report("cooldown", "is not read: freeze, melt and vaporize fire on every matching hit");

        // Only melt and vaporize multiply the reacting hit; the others take no factor.
        const bool factor = reaction == ElementReaction::Melt || reaction == ElementReaction::Vaporize;
        const bool read = k.Records("pairs", lists[i], [&](JsonReader& e, Pair& p) {
            e.Choice("aura", p.aura, kElementNames, "an element");
            e.Choice("hit", p.hit, kElementNames, "an element");
            if (factor) e.Optional().Number("damageFactor", p.damageFactor, NumberRange::Between(0, 100));
        }, 1);
        // The loop goes on after a failure, so that the remaining reactions still get their labels
        // and have their own problems reported in the same run.
        if (!read) {
            pairsGood = false;
            continue;
        }
        // The first bad pair ends the check of this reaction, so each reaction gives at most one
        // such report.
        for (const Pair& p : lists[i])
            if (p.aura == p.hit || !game::HasAuraStep(p.aura) || !game::HasAuraStep(p.hit)) {
                k.Report("pairs", "must pair two different elements other than Physical (" +
                                      std::string(game::ElementName(p.aura)) + " on " + std::string(game::ElementName(p.hit)) + ")");
                pairsGood = false;
                break;
            }
    }
    if (pairsGood) {
        // Starts from empty pairs, so the file's lists replace the built-in ones instead of adding
        // to them. A built-in pair that the file leaves out is gone.
        game::ReactionTable read = t;
        read.pairs = {};
        for (size_t i = 1; i < kReactionCount && pairsGood; ++i)
            for (const Pair& p : lists[i]) {
                // The cell is chosen by aura first and hit second, so order counts: a pair with
                // aura A and hit B does not cover aura B hit by A. A reaction meant to work both
                // ways has to list both pairs.
                game::ReactionOutcome& cell = read.pairs[game::ElementIndex(p.aura)][game::ElementIndex(p.hit)];
                // A filled cell is a clash even when the same reaction listed the pair twice; the
                // report then names that reaction on both sides.
                if (cell.reaction != ElementReaction::None) {
                    s.Report(kReactionNames[i], "claims the aura " + std::string(game::ElementName(p.aura)) + " hit by " +
                                                    std::string(game::ElementName(p.hit)) + ", which \"" +
                                                    kReactionNames[game::ReactionIndex(cell.reaction)] + "\" has already");
                    // Leaves the inner loop here, and the outer loop stops through its own
                    // condition. The half-filled copy is then dropped.
                    pairsGood = false;
                    break;
                }
                cell = {static_cast<ElementReaction>(i), p.damageFactor};
            }
        if (pairsGood) t.pairs = read.pairs;
    }
    out = t;
}

}  // namespace

ElementEffectsTable ElementEffectsTable::Load(const std::filesystem::path& file) {
    ElementEffectsTable t;
    const std::optional<Json> root = engine::LoadJsonObjectFile(file, {"the element effects", "using the built-in values"});
    // The problem has been dealt with by the loader; the table goes back with its built-in values.
    if (!root) return t;
    JsonReader r(*root, {.source = "Element effects " + file.string(),
                         .keeps = "using the built-in value",
                         .level = engine::LogLevel::Error});
    JsonReader effects = r.Object("effects");
    JsonReader overload = ReadEffect(effects, "overload", t.overload, true);
    overload.Number("knockBackDistance", t.overloadKnockBackDistance, NumberRange::Between(0, 20));
    overload.Number("knockBackDuration", t.overloadKnockBackDuration, NumberRange::Between(0.01f, 5));
    ReadEffect(effects, "superconduct", t.superconduct, true)
        .Number("physicalResistanceReduction", t.physicalResistanceReduction, NumberRange::Between(0.05f, 10));
    ReadEffect(effects, "swirl", t.swirl, false);
    r.Object("chain").Number("width", t.chainWidth, NumberRange::Between(0.01f, 5));
    r.Object("hitFlash").Number("seconds", t.hitFlashSeconds, NumberRange::Between(0.02f, 5));
    JsonReader pools = r.Object("pools");
    // Each pool size is read straight into its own field. Zero is within the range.
    for (auto [tag, size] : {std::pair{"SwirlAtt", &t.swirlPool}, std::pair{"OverloadedEffect", &t.overloadPool},
                             std::pair{"SuperconductEffect", &t.superconductPool}, std::pair{"VCChainVFX", &t.chainPool},
                             std::pair{"VCHitEffect", &t.hitFlashPool}})
        pools.Int(tag, *size, engine::IntRange::Between(0, 1000));
    pools.Int(game::names::kDamageTextPool, t.damageTextPool, engine::IntRange::Between(0, 10000));
    pools.Int(game::names::kInteractionTextPool, t.interactionTextPool, engine::IntRange::Between(0, 10000));
    JsonReader room = r.Object("tweenRoom");
    room.Int("tweens", t.runTweens, engine::IntRange::Between(0, 100000));
    room.Int("sequences", t.runSequences, engine::IntRange::Between(0, 100000));
    JsonReader crowd = r.Object("crowdPastField");
    crowd.Int("field", t.crowdField, engine::IntRange::Between(0, 100000));
    JsonReader perEnemy = crowd.Object("perEnemy").Optional();  // a pool it does not name adds none
    // The loop runs over the table's own entries, not over the keys in the file, so a new pool
    // needs an entry in perEnemyPastField before its number is read. The extra is a fraction, so
    // it can stand for less than one object per enemy.
    for (auto& e : t.perEnemyPastField) perEnemy.Number(e.key, e.extra, NumberRange::Between(0, 100));
    // Both functions take the whole root and make their own reader, because their reports word the
    // fallback differently or need the section itself.
    ReadResonance(*root, file, t.resonance);
    ReadReactions(*root, file, t.reactions);
    return t;
}

const ElementEffectsTable::PerEnemy* ElementEffectsTable::FindPerEnemyPastField(std::string_view key) const {
    for (const PerEnemy& e : perEnemyPastField)
        if (e.key == key) return &e;
    return nullptr;
}

// Gives 0 both for an unknown key and for an entry whose extra is 0. A caller that must tell the
// two apart uses FindPerEnemyPastField.
float ElementEffectsTable::PerEnemyPastField(std::string_view key) const {
    const PerEnemy* e = FindPerEnemyPastField(key);
    return e ? e->extra : 0.f;
}

// Reads the file anew on every call, while Shipped hands out a reference to the copy held by the
// game data.
ElementEffectsTable ElementEffectsTable::LoadShipped() { return Load(engine::platform::AssetsDir() / "elements.json"); }

const ElementEffectsTable& ElementEffectsTable::Shipped() { return game::Data().Table<&LoadShipped>(); }

engine::GameObject* BuildOverloadTemplate(engine::World& w, const ElementEffectsTable& t) {
    auto* att = AreaEffect<game::OverloadEffectAttack>(w, game::names::kOverloadPool, element_art::OverloadFrames(), t.overload,
                                                        "ResetOverloadEffect");
    att->knockBackDistance = t.overloadKnockBackDistance;
    att->knockBackDuration = t.overloadKnockBackDuration;
    return att->gameObject();
}

engine::GameObject* BuildSuperconductTemplate(engine::World& w, const ElementEffectsTable& t) {
    auto* att = AreaEffect<game::SuperconductEffectAttack>(w, game::names::kSuperconductPool, element_art::SuperconductFrames(),
                                                            t.superconduct, "ResetSuperconductEffect");
    att->physicalResistanceReduction = t.physicalResistanceReduction;
    return att->gameObject();
}

engine::GameObject* BuildSwirlTemplate(engine::World& w, const ElementEffectsTable& t) {
    // White art: the reaction tints it with the swirled element, which it also sets per spawn.
    auto* att = AreaEffect<game::SwirlEffectAttack>(w, game::names::kSwirlPool, element_art::SwirlFrames(), t.swirl, "ResetSwirlEffect");
    // Replaces the element that AreaEffect copied from the table, which the file cannot set for
    // swirl.
    att->attackElement = ElementType::Physical;
    element_art::AuthorElementColors(*att);
    return att->gameObject();
}

engine::GameObject* BuildChainTemplate(engine::World& w, const ElementEffectsTable& t) {
    // The chain gets no animator here, unlike the other four templates, so no clip event ends it.
    engine::GameObject* root = EffectRoot(w, game::names::kChainVfxPool, nullptr);
    auto* line = root->AddComponent<engine::LineRenderer>();
    line->width = t.chainWidth;
    line->useWorldSpace = true;
    line->sortingLayer = engine::RenderSystem::SortingLayer("Effects");
    auto* chain = root->AddComponent<game::VolticChargedChainVFX>();
    chain->lightningMaterials = element_art::ChainMaterials();
    // The line starts on the first material, so the list must hold at least one.
    line->material = chain->lightningMaterials.front();
    return root;
}

engine::GameObject* BuildHitFlashTemplate(engine::World& w, const ElementEffectsTable& t) {
    engine::GameObject* root = EffectRoot(w, game::names::kHitFlashPool, nullptr);
    const auto frames = element_art::HitFlashFrames();
    GlowSprite(root, frames)->sortingOrder = 1;  // over the chain it ends
    // Has to be added before the clip, whose ReturnToPool event binds to the components present at
    // that moment.
    root->AddComponent<game::VolticChargedHitEffect>();
    PlayOnceThen(root, frames, t.hitFlashSeconds, "ReturnToPool");
    return root;
}

void AddAuraIcons(engine::GameObject* enemyRoot, game::BasicEnemy& enemy, float height) {
    // The layer is looked up in the current world, so the enemy has to belong to that one.
    engine::World& w = engine::world();
    const int uiLayer = w.NameToLayer(game::names::kUILayer);
    auto onUi = [&](engine::GameObject* go) {
        if (uiLayer >= 0) go->SetLayer(uiLayer);
        return go;
    };
    // Canvas units of 0.01 world units: a 42-unit icon is a little under half a world unit.
    constexpr float kIcon = 42, kSpread = 30;
    engine::RectTransform* canvasRect = engine::RectTransform::CreateObject("ElementIcons", enemyRoot);
    engine::GameObject* canvasObject = onUi(canvasRect->gameObject());
    // The width fits the pair exactly: 2 * 30 + 42 = 102 canvas units, or 1.02 world units, from
    // the left edge of one icon to the right edge of the other.
    canvasRect->sizeDelta = {2 * kSpread + kIcon, kIcon};
    canvasObject->transform().SetLocalPosition({0, height, 0});
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->mode = engine::CanvasMode::WorldSpace;
    canvas->sortOrder = 40;  // under the floating texts
    canvas->worldUnitsPerCanvasUnit = 0.01f;

    const std::vector<engine::SpriteRef> icons = element_art::AuraIcons();
    auto icon = [&](const char* name, float x, bool on) {
        engine::RectTransform* rect = engine::RectTransform::CreateObject(name, canvasObject);
        onUi(rect->gameObject());
        rect->sizeDelta = {kIcon, kIcon};
        rect->SetAnchoredPosition({x, 0});
        auto* image = rect->gameObject()->AddComponent<engine::Image>();
        image->sprite = icons.front();
        // The icons are for show and must not catch the pointer.
        image->raycastTarget = false;
        rect->gameObject()->SetActive(on);
        return rect->gameObject();
    };
    // The single icon covers -21 to 21, while the pair covers -51 to -9 and 9 to 51, so they would
    // overlap by 12 units on each side if shown together. All three start switched off.
    enemy.singleCurrentBaseElementIcon = icon("AuraIcon", 0, false);
    enemy.doubleElementIcon1 = icon("MergeIcon1", -kSpread, false);
    enemy.doubleElementIcon2 = icon("MergeIcon2", kSpread, false);
    enemy.elementIcons = icons;
}

const ElementEffectTemplates& ElementEffects(engine::World& world) {
    // Kept by the world's game data; a fresh world (a test's) builds its own.
    ElementEffectTemplates& templates = game::GameData::Of(world).Keep<ElementEffectTemplates>();
    // The chain stands for the whole set: once it is there, none of the five is built again. A
    // further template has to be built inside this block.
    if (!templates.chain) {
        const ElementEffectsTable& t = ElementEffectsTable::Shipped();
        templates.swirl = BuildSwirlTemplate(world, t);
        templates.overload = BuildOverloadTemplate(world, t);
        templates.superconduct = BuildSuperconductTemplate(world, t);
        templates.chain = BuildChainTemplate(world, t);
        templates.hitFlash = BuildHitFlashTemplate(world, t);
    }
    return templates;
}

}  // namespace content
