#pragma once
// The equipped-skill panel: one small card per owned skill in a scrolling grid (three columns 115 units
// apart, rows 160 units apart), a detail view with the selected skill's name and equipped description,
// and the element resonance block. The recount after every pick and every run reset counts the owned
// skills per element, lights each element's two-skill or four-skill label and redraws the eight stat
// texts with the bonus in #FFF6DD. The bonuses themselves are the run manager's, written just before
// each recount. The first instance stays; later ones remove their objects.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime_only.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/label.hpp"
#include "game/combat/element_type.hpp"
#include "game/skills/element_resonance.hpp"

namespace game {

class ISkill;
class EquippedSkillCard;

class SkillsInventoryManager : public engine::ComponentT<SkillsInventoryManager> {
public:
    static inline engine::Ref<SkillsInventoryManager> Instance;

    engine::Ref<engine::GameObject> equippedSkillCardPrefab;  // carries EquippedSkillCard
    engine::Ref<engine::GameObject> cardsContainer;           // the scroll view's content
    engine::Ref<engine::Label> selectedSkillNameText;
    engine::Ref<engine::Label> selectedSkillDescriptionText;

    engine::Ref<engine::Label> undrilCountText, fyrelCountText, glacilCountText, volticCountText, terralCountText,
        zephalCountText, sylvarCountText;
    engine::Ref<engine::Label> extraHPText, extraAttText, extraResistanceText, extraCritRateText, extraCritDMGText,
        extraDashCountText, extraMoveSpeedMultiText, extraMagnetAreaMultiText;
    engine::Ref<engine::GameObject> undrilActiveIcon_1, fyrelActiveIcon_1, glacilActiveIcon_1, volticActiveIcon_1,
        terralActiveIcon_1, zephalActiveIcon_1, sylvarActiveIcon_1;
    engine::Ref<engine::Label> twoXUndrilText, fourXUndrilText, twoXFyrelText, fourXFyrelText, twoXGlacilText,
        fourXGlacilText, twoXVolticText, fourXVolticText, twoXTerralText, fourXTerralText, twoXZephalText,
        fourXZephalText, twoXSylvarText, fourXSylvarText;
    engine::Color undrilTextColor = engine::Color::White(), fyrelTextColor = engine::Color::White(),
                  glacilTextColor = engine::Color::White(), volticTextColor = engine::Color::White(),
                  terralTextColor = engine::Color::White(), zephalTextColor = engine::Color::White(),
                  sylvarTextColor = engine::Color::White();
    engine::Color deactiveColor{0.5f, 0.5f, 0.5f, 1};
    engine::RuntimeOnly<std::vector<engine::Ref<EquippedSkillCard>>> equippedSkillCards;

    // The named per-element fields above, by ElementType value (Undril to Sylvar; Physical and Null
    // have none), so that the recount and the panel's build walk the elements instead of naming each.
    struct ElementFields {
        engine::Ref<engine::Label> SkillsInventoryManager::*countText = nullptr;
        engine::Ref<engine::GameObject> SkillsInventoryManager::*activeIcon = nullptr;
        engine::Ref<engine::Label> SkillsInventoryManager::*twoXText = nullptr;
        engine::Ref<engine::Label> SkillsInventoryManager::*fourXText = nullptr;
        engine::Color SkillsInventoryManager::*litColor = nullptr;
    };
    static const PerElement<ElementFields> kElementFields;
    std::vector<engine::SpriteRef> elementBackgrounds;  // by ElementType value

    using ElementCounts = game::ElementCounts;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Called by the run manager's level-up and skill pick flow.
    void ClearAllEquippedSkillsPanel();
    void AddSkill(ISkill* skill);
    void GetSelectedSkillDetail(ISkill* skill);  // also a card's click
    void UpdateSkillLevelInCards(ISkill* skill);
    // The recount: element counts, icons, resonance labels and stat texts.
    void RefreshElementResonanceUI();

    // Steps of the above.
    void UpdateCardPosition();
    void UpdateScrollViewContentHeight(int cardCount);
    void UpdateElementCounts();
    void UpdateElementUI(engine::Label* countText, engine::GameObject* activeIcon, int count);
    void UpdateResonanceTextColor(engine::Label* twoX, engine::Label* fourX, int count, engine::Color litColor);
    void UpdateExtraAttributes();  // the eight stat texts, from the run bonuses
    void DisableAllActiveIcons();
    void UpdateOnLanguageChange();

    // The owned skills per element, as the last recount found them.
    const ElementCounts& LastCounts() const { return counts_; }

private:
    void SubscribeToLanguage();
    void ShowEmptyDetail();
    engine::Subscription<> languageHook_;
    engine::RuntimeOnly<ElementCounts> counts_;
    engine::RuntimeOnly<bool> isInstance_;
};

}  // namespace game
