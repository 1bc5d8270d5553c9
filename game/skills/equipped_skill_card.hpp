#pragma once
// One small card of the equipped-skill panel: the skill's icon, its level ("Lv. 3", or "Lv. MAX" at its
// cap) on its element's background, and a frame while the detail view shows it. A click selects it.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime_only.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "game/audio/sfx_player.hpp"
#include "game/skills/i_skill.hpp"

namespace game {

class ISkill;

class EquippedSkillCard : public engine::ComponentT<EquippedSkillCard> {
public:
    engine::Ref<engine::Image> skillIcon;
    engine::Ref<engine::Label> levelText;
    engine::Ref<engine::Image> cardBackground;
    engine::Ref<engine::GameObject> selectedFrame;
    SoundClip selectSound;
    // Taken from the card's own object when it is created.
    engine::RuntimeOnly<engine::Ref<engine::Button>> button;

    ISkill* SkillData() const { return skill_.Get(); }
    void SetSkillData(ISkill* skill) { skill_ = skill; }

    void Awake() override;

    void SetupCard(ISkill* skill, const std::vector<engine::SpriteRef>& backgrounds);
    void UpdateSkillLevelDisplay(ISkill* skill);
    void SelectSkill();
    void DeselectSkill();
    void SetSelected(bool selected);
    void PlaySelectSound();

private:
    engine::RuntimeOnly<engine::Ref<ISkill>> skill_;
    engine::Subscription<> clickHook_;
};

}  // namespace game
