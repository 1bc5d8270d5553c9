#pragma once
// What every learnable skill offers the run manager, the choice panels and the equipped-skill panel.
// Levels are 1-based; the description operations return localization keys, not texts.
#include <string>

#include "engine/render/sprite.hpp"
#include "game/elements/element_type.hpp"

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

}  // namespace game
