#include "content/templates/element_effects.hpp"

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "content/art/element_art.hpp"
#include "engine/anim/animation_clip.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/core/game_object.hpp"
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

namespace content {
namespace {

using Json = nlohmann::json;
using game::ElementType;

// Reads one table file, logging each entry it cannot use; what it cannot use keeps its built-in value.
class TableReader {
public:
    TableReader(const Json& root, std::string file) : root_(root), file_(std::move(file)) {}

    const Json* Section(const Json* parent, const char* key) {
        const Json* s = Member(parent ? parent : &root_, key);
        if (s && !s->is_object()) {
            Bad(std::string("\"") + key + "\" is not an object");
            return nullptr;
        }
        return s;
    }
    // A number within [lo, hi].
    void Number(const Json* section, const char* key, float& out, float lo, float hi) {
        const Json* v = Member(section, key);
        if (!v) return;
        if (!v->is_number() || v->get<double>() < lo || v->get<double>() > hi) {
            Bad(std::string("\"") + key + "\" must be a number from " + Show(lo) + " to " + Show(hi));
            return;
        }
        out = v->get<float>();
    }
    void Count(const Json* section, const char* key, int& out) {
        const Json* v = Member(section, key);
        if (!v) return;
        if (!v->is_number_integer() || v->get<long long>() < 0 || v->get<long long>() > 1000) {
            Bad(std::string("\"") + key + "\" must be a whole number from 0 to 1000");
            return;
        }
        out = v->get<int>();
    }
    void Element(const Json* section, const char* key, ElementType& out) {
        const Json* v = Member(section, key);
        if (!v) return;
        static const char* kNames[] = {"Physical", "Undril", "Fyrel", "Glacil", "Voltic", "Terral", "Zephal", "Sylvar"};
        if (v->is_string())
            for (int i = 0; i < 8; ++i)
                if (v->get<std::string>() == kNames[i]) {
                    out = static_cast<ElementType>(i);
                    return;
                }
        Bad(std::string("\"") + key + "\" must name an element (Physical, Undril, Fyrel, Glacil, Voltic, Terral, Zephal, Sylvar)");
    }

private:
    const Json* Member(const Json* section, const char* key) {
        if (!section) return nullptr;
        auto it = section->find(key);
        if (it == section->end()) {
            Bad(std::string("\"") + key + "\" is missing");
            return nullptr;
        }
        return &*it;
    }
    static std::string Show(float v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
    void Bad(const std::string& what) {
        engine::log::Error("Element effects " + file_ + ": " + what + "; using the built-in value");
    }
    const Json& root_;
    std::string file_;
};

void ReadEffect(TableReader& r, const Json* effects, const char* key, ElementEffectsTable::Effect& e, bool element) {
    const Json* s = r.Section(effects, key);
    if (!s) return;
    r.Number(s, "fixedBaseDMG", e.fixedBaseDMG, 0, 100000);
    r.Number(s, "radius", e.radius, 0.1f, 20);
    r.Number(s, "seconds", e.seconds, 0.05f, 10);
    if (element) r.Element(s, "element", e.element);
}

// A root on the effects' sorting layer, tagged with its pool tag.
engine::GameObject* EffectRoot(engine::World& w, const char* tag, const char* layer) {
    engine::GameObject* root = w.CreateTemplate(tag);
    root->SetTag(tag);
    if (layer) {
        const int l = w.NameToLayer(layer);
        if (l >= 0) root->SetLayer(l);
    }
    return root;
}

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
    auto clip = std::make_shared<engine::AnimationClip>(std::string(go->name()) + "_Play", seconds, false);
    clip->SpriteFrames("", frames, seconds / float(frames.size())).Event(seconds, operation);
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("Play", clip);
    go->AddComponent<engine::Animator>()->SetController(std::move(controller));
}

// The frames are 3 world units across at scale 1; the object is scaled so that the art covers the
// trigger circle, and the circle's own radius is set in the scaled space.
constexpr float kArtRadius = 1.5f;

void AreaHitbox(engine::GameObject* root, float radius) {
    const float scale = radius / kArtRadius * 1.1f;  // the glow reaches a little past the hit circle
    root->transform().SetLocalScale({scale, scale, 1});
    auto* circle = root->AddComponent<engine::CircleCollider2D>();
    circle->SetIsTrigger(true);
    circle->SetRadius(radius / scale);
}

}  // namespace

ElementEffectsTable ElementEffectsTable::Load(const std::filesystem::path& file) {
    ElementEffectsTable t;
    std::optional<std::string> text = engine::platform::ReadFile(file);
    if (!text) {
        engine::log::Error("Cannot read the element effects " + file.string() + "; using the built-in values");
        return t;
    }
    Json root = Json::parse(*text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::log::Error("The element effects " + file.string() + " are not a JSON object; using the built-in values");
        return t;
    }
    TableReader r(root, file.string());
    const Json* effects = r.Section(nullptr, "effects");
    ReadEffect(r, effects, "overload", t.overload, true);
    if (const Json* o = effects ? r.Section(effects, "overload") : nullptr) {
        r.Number(o, "knockBackDistance", t.overloadKnockBackDistance, 0, 20);
        r.Number(o, "knockBackDuration", t.overloadKnockBackDuration, 0.01f, 5);
    }
    ReadEffect(r, effects, "superconduct", t.superconduct, true);
    if (const Json* s = effects ? r.Section(effects, "superconduct") : nullptr)
        r.Number(s, "physicalResistanceReduction", t.physicalResistanceReduction, 0.05f, 10);
    ReadEffect(r, effects, "swirl", t.swirl, false);
    r.Number(r.Section(nullptr, "chain"), "width", t.chainWidth, 0.01f, 5);
    r.Number(r.Section(nullptr, "hitFlash"), "seconds", t.hitFlashSeconds, 0.02f, 5);
    const Json* pools = r.Section(nullptr, "pools");
    r.Count(pools, "SwirlAtt", t.swirlPool);
    r.Count(pools, "OverloadedEffect", t.overloadPool);
    r.Count(pools, "SuperconductEffect", t.superconductPool);
    r.Count(pools, "VCChainVFX", t.chainPool);
    r.Count(pools, "VCHitEffect", t.hitFlashPool);
    return t;
}

const ElementEffectsTable& ElementEffectsTable::Shipped() {
    static const ElementEffectsTable table = Load(engine::platform::AssetsDir() / "elements.json");
    return table;
}

engine::GameObject* BuildOverloadTemplate(engine::World& w, const ElementEffectsTable& t) {
    engine::GameObject* root = EffectRoot(w, "OverloadedEffect", "AttFromPlayer");
    const auto frames = element_art::OverloadFrames();
    GlowSprite(root, frames);
    AreaHitbox(root, t.overload.radius);
    auto* att = root->AddComponent<game::OverloadEffectAttack>();
    att->fixedBaseDMG = t.overload.fixedBaseDMG;
    att->attackElement = t.overload.element;
    att->knockBackDistance = t.overloadKnockBackDistance;
    att->knockBackDuration = t.overloadKnockBackDuration;
    PlayOnceThen(root, frames, t.overload.seconds, "ResetOverloadEffect");
    return root;
}

engine::GameObject* BuildSuperconductTemplate(engine::World& w, const ElementEffectsTable& t) {
    engine::GameObject* root = EffectRoot(w, "SuperconductEffect", "AttFromPlayer");
    const auto frames = element_art::SuperconductFrames();
    GlowSprite(root, frames);
    AreaHitbox(root, t.superconduct.radius);
    auto* att = root->AddComponent<game::SuperconductEffectAttack>();
    att->fixedBaseDMG = t.superconduct.fixedBaseDMG;
    att->attackElement = t.superconduct.element;
    att->physicalResistanceReduction = t.physicalResistanceReduction;
    PlayOnceThen(root, frames, t.superconduct.seconds, "ResetSuperconductEffect");
    return root;
}

engine::GameObject* BuildSwirlTemplate(engine::World& w, const ElementEffectsTable& t) {
    engine::GameObject* root = EffectRoot(w, "SwirlAtt", "AttFromPlayer");
    const auto frames = element_art::SwirlFrames();
    GlowSprite(root, frames);  // white art: the reaction tints it with the swirled element
    AreaHitbox(root, t.swirl.radius);
    auto* att = root->AddComponent<game::SwirlEffectAttack>();
    att->fixedBaseDMG = t.swirl.fixedBaseDMG;
    att->attackElement = ElementType::Physical;
    att->undrilColor = element_art::ElementColor(ElementType::Undril);
    att->fyrelColor = element_art::ElementColor(ElementType::Fyrel);
    att->glacilColor = element_art::ElementColor(ElementType::Glacil);
    att->volticColor = element_art::ElementColor(ElementType::Voltic);
    att->terralColor = element_art::ElementColor(ElementType::Terral);
    att->zephalColor = element_art::ElementColor(ElementType::Zephal);
    att->sylvarColor = element_art::ElementColor(ElementType::Sylvar);
    PlayOnceThen(root, frames, t.swirl.seconds, "ResetSwirlEffect");
    return root;
}

engine::GameObject* BuildChainTemplate(engine::World& w, const ElementEffectsTable& t) {
    engine::GameObject* root = EffectRoot(w, "VCChainVFX", nullptr);
    auto* line = root->AddComponent<engine::LineRenderer>();
    line->width = t.chainWidth;
    line->useWorldSpace = true;
    line->sortingLayer = engine::RenderSystem::SortingLayer("Effects");
    auto* chain = root->AddComponent<game::VolticChargedChainVFX>();
    chain->lightningMaterials = element_art::ChainMaterials();
    line->material = chain->lightningMaterials.front();
    return root;
}

engine::GameObject* BuildHitFlashTemplate(engine::World& w, const ElementEffectsTable& t) {
    engine::GameObject* root = EffectRoot(w, "VCHitEffect", nullptr);
    const auto frames = element_art::HitFlashFrames();
    GlowSprite(root, frames)->sortingOrder = 1;  // over the chain it ends
    root->AddComponent<game::VolticChargedHitEffect>();
    PlayOnceThen(root, frames, t.hitFlashSeconds, "ReturnToPool");
    return root;
}

void AddAuraIcons(engine::GameObject* enemyRoot, game::BasicEnemy& enemy, float height) {
    engine::World& w = engine::world();
    const int uiLayer = w.NameToLayer("UI");
    auto onUi = [&](engine::GameObject* go) {
        if (uiLayer >= 0) go->SetLayer(uiLayer);
        return go;
    };
    // Canvas units of 0.01 world units: a 42-unit icon is a little under half a world unit.
    constexpr float kIcon = 42, kSpread = 30;
    engine::RectTransform* canvasRect = engine::RectTransform::CreateObject("ElementIcons", enemyRoot);
    engine::GameObject* canvasObject = onUi(canvasRect->gameObject());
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
        image->raycastTarget = false;
        rect->gameObject()->SetActive(on);
        return rect->gameObject();
    };
    enemy.singleCurrentBaseElementIcon = icon("AuraIcon", 0, false);
    enemy.doubleElementIcon1 = icon("MergeIcon1", -kSpread, false);
    enemy.doubleElementIcon2 = icon("MergeIcon2", kSpread, false);
    enemy.elementIcons = icons;
}

const ElementEffectTemplates& ElementEffects(engine::World& world) {
    // Templates live as long as their world; a fresh world (a test's) finds the old handles empty.
    static ElementEffectTemplates templates;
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
