#pragma once
// What every learnable skill offers the run manager, the choice panels and the equipped-skill panel.
// Levels are 1-based (0 until the skill is first activated); the description operations return
// localization keys, not texts. Every skill is a component on its own child object of the character
// under "Skills": switched-on children are starting skills, switched-off ones wait in the offer pool.
//
// The skill families derive from LeveledSkill (game/skills/leveled_skill.hpp), which carries the
// authored fields and the usual answers. The rules themselves live below as helpers:
//   SetSkillLevel: ClampSkillLevel(level, records)
//   SkillDescriptionKey: CurrentDescriptionKey(nameKey, level)
//   GetDescriptionForLevel / GetSkillEquippedDescriptionForLevel: DescriptionKeyForLevel / EquippedDescriptionKeyForLevel
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/sprite.hpp"
#include "game/combat/element_type.hpp"

namespace game {

enum class SkillType { ATTACK = 0, SUMMON = 1, DASH = 2, AUTOCAST = 3 };

class ISkill {
public:
    virtual ~ISkill() = default;
    virtual int SkillLevel() const = 0;
    virtual void SetSkillLevel(int level) = 0;
    virtual std::string SkillNameKey() const = 0;
    virtual std::string SkillDescriptionKey() const = 0;
    virtual engine::SpriteRef SkillIcon() const = 0;
    virtual game::SkillType SkillType() const = 0;
    virtual game::ElementType ElementType() const = 0;
    virtual void ActivateSkill() = 0;
    virtual void UpgradeSkill() = 0;
    virtual bool IsMaxLevel() const = 0;
    virtual bool IsNextLevelMax() const = 0;
    virtual std::string GetDescriptionForLevel(int level) const = 0;
    virtual std::string GetSkillEquippedDescriptionForLevel(int level) const = 0;
};

// The key every description operation gives for a level without a record.
inline constexpr const char* kInvalidSkillLevelKey = "invalid_skill_level";

// A written level kept inside 1 ... records (0 or less gives 1).
inline int ClampSkillLevel(int level, int records) {
    if (level > records) level = records;
    return level < 1 ? 1 : level;
}

// "<name>_description_<level>", whatever the level.
inline std::string CurrentDescriptionKey(const std::string& nameKey, int level) {
    return nameKey + "_description_" + std::to_string(level);
}

// The offer description of a level, or "invalid_skill_level" outside 1 ... records.
inline std::string DescriptionKeyForLevel(const std::string& nameKey, int level, int records) {
    if (level < 1 || level > records) return kInvalidSkillLevelKey;
    return nameKey + "_description_" + std::to_string(level);
}

// The equipped description of a level, or "invalid_skill_level" outside 1 ... records.
inline std::string EquippedDescriptionKeyForLevel(const std::string& nameKey, int level, int records) {
    if (level < 1 || level > records) return kInvalidSkillLevelKey;
    return nameKey + "_descriptionEquipped_" + std::to_string(level);
}

// The object a skill lives on (the one the choice panel switches on after a pick), or null.
inline engine::GameObject* SkillObject(const ISkill* skill) {
    auto* c = dynamic_cast<const engine::Component*>(skill);
    return c && c->Alive() ? c->gameObject() : nullptr;
}

}  // namespace game
