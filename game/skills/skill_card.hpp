#pragma once
// One card of a choice panel: the skill's name, the description of the level the pick would give, its
// icon, kind and element background, and that next level ("Lv.4", or "Lv.MAX" when it is the cap).
// Picking a card pre-selects it; the panel's confirm takes the pre-selected card only when that panel
// dealt it in its current deal.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime_only.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/pointer_handler.hpp"
#include "game/audio/sfx_player.hpp"
#include "game/skills/i_skill.hpp"
#include "game/combat/element_type.hpp"

namespace game {

class ISkill;
class SkillSelectionPanel;

class SkillCard : public engine::ComponentT<SkillCard>, public engine::IPointerHandler {
public:
    engine::Ref<engine::Label> skillNameText;
    engine::Ref<engine::Label> skillDescriptionText;
    engine::Ref<engine::Label> skillTypeText;
    engine::Ref<engine::Label> nextSkillLevelText;
    engine::Ref<engine::Image> skillIcon;
    engine::Ref<engine::Button> selectButton;  // its authored click calls OnCardClicked
    engine::Ref<engine::Image> background;
    std::vector<engine::SpriteRef> elementalBackgrounds;  // by ElementType value
    engine::Ref<engine::GameObject> highlightFrame;
    engine::Ref<engine::GameObject> selectedFrame;
    engine::RuntimeOnly<engine::Ref<ISkill>> skill;
    // The card picked last on any panel; reads as none once that card is destroyed by a new deal.
    static inline engine::Ref<SkillCard> preSelectedCard;
    SoundClip onSelectSound;
    SoundClip onHoverSound;
    // The panel that dealt this card.
    engine::RuntimeOnly<engine::Ref<SkillSelectionPanel>> panel;

    static void DeclareOperations(engine::Operations<SkillCard>& ops);

    void SetSkillInfo(ISkill* skill);
    void UpdateNextLevelText();
    void OnCardClicked();
    void OnPointerEnter();
    void OnPointerExit();
    void PreSelectCard();
    void ShowSelectedFrame();
    // The pre-selected card's skill, or null when there is none or it is gone.
    static ISkill* GetPreSelectedSkill();

    // Pointer hover over the card.
    void OnPointerEnter(const engine::PointerData&) override { OnPointerEnter(); }
    void OnPointerExit(const engine::PointerData&) override { OnPointerExit(); }

    // The element background of a skill's element, or null (keep the authored one) outside the array:
    // Null has no background of its own.
    static engine::SpriteRef BackgroundFor(const std::vector<engine::SpriteRef>& backgrounds, ElementType element);
};

}  // namespace game
