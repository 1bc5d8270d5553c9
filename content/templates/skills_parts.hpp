#pragma once
// What every skill builder starts from: the skill object under the character's "Skills" with its
// family's component filled from the slot (name key, element, icon) and its level table. The kind
// shown on the cards is the family's own default.
#include <string>

#include "content/art/skill_art.hpp"
#include "content/templates/skill_tables.hpp"
#include "content/templates/skills_attack.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"
#include "engine/core/world.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace content {

// "skill_<Name>" without its prefix: the name of the skill's objects, art and clips.
inline std::string BareSkillName(const std::string& nameKey) {
    const std::string prefix = "skill_";
    return nameKey.rfind(prefix, 0) == 0 ? nameKey.substr(prefix.size()) : nameKey;
}

template <class Skill>
struct SkillObject {
    engine::GameObject* object = nullptr;
    Skill* skill = nullptr;
    std::string bare;  // BareSkillName of the slot
};

// The skill's object at `position` under `skills`, with its Skill component, the icon drawn with
// `glyph` in the slot's element and the slot's records from `table`.
template <class Skill, class Record>
SkillObject<Skill> AddSkillObject(engine::World& w, engine::GameObject* skills, const SkillSlot& slot, SkillGlyph glyph,
                                  const SkillTable<Record>& table, engine::Vec3 position = {}) {
    const std::string bare = BareSkillName(slot.nameKey);
    engine::GameObject* o = w.CreateObject(bare, skills);
    o->transform().SetLocalPosition(position);
    auto* skill = o->AddComponent<Skill>();
    skill->skillNameKey = slot.nameKey;
    skill->skillIcon = SkillIcon(bare, glyph, slot.element);
    skill->elementType = slot.element;
    skill->skillLevels = SkillRecords(table, slot.nameKey);
    return {o, skill, bare};
}

inline engine::SpriteRenderer* AddSkillSprite(engine::GameObject* o, const engine::SpriteRef& sprite, const char* layer,
                                              int order) {
    auto* sr = o->AddComponent<engine::SpriteRenderer>();
    sr->sprite = sprite;
    sr->sortingLayer = engine::RenderSystem::SortingLayer(layer);
    sr->sortingOrder = order;
    return sr;
}

}  // namespace content
