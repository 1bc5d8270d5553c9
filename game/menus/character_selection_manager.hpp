#pragma once
// The lobby's character panel: one card per playable character in roster order. Picking a card shows
// the character's name, description, price and (while it is locked) its unlock rule; the confirm button
// buys an unlocked character with the banked currency, or chooses an owned one. Every confirm that gets
// past its checks saves and replaces the character standing in the lobby. The roster of the stats
// object is the one source of truth; selectedCharacterIndex indexes both these cards and the run
// manager's character templates.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/progress/character_state.hpp"

namespace game {

class CharacterCard;
class PlayerBaseStats;

class CharacterSelectionManager : public engine::ComponentT<CharacterSelectionManager> {
public:
    static inline engine::Ref<CharacterSelectionManager> Instance;

    std::vector<engine::Ref<CharacterCard>> characterCards;  // character-index order
    engine::Ref<engine::Label> characterNameText;
    engine::Ref<engine::Label> characterDescriptionText;
    engine::Ref<engine::Label> characterOrvelCostDisplay;
    engine::Ref<engine::Label> characterUnlockRuleText;
    engine::Ref<engine::Button> confirmButton;
    // A tint standing in for a material: the body of the card that was the pick at the last confirm.
    engine::Color confirmedSelectionMaterial{1.f, 0.86f, 0.45f, 1};
    PlayerBaseStats* PBS = nullptr;  // SharedStats() when the content leaves it unset
    std::shared_ptr<engine::AudioClip> confirmButtonSound;
    std::string currentlySelectedCharacter;

    static void DeclareOperations(engine::Operations<CharacterSelectionManager>& ops);

    // Engine steps.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Shows a pick: texts, price and its colour, the unlock rule, whether confirm is usable, the cards.
    void UpdateSelectedCharacter(const std::string& characterName, int orvelCost);
    // The confirm button: buys an accessible character that is not owned yet, or chooses an owned one.
    void ConfirmSelection();
    void UpdateAllCards();
    void UpdateTextsWithCurrentLanguage();

    // Roster and card look-ups, by exact name.
    std::string GetCharacterNameByIndex(int index) const;  // the first card's outside the cards ("" without any)
    int GetCharacterIndexByName(const std::string& name) const;  // 0 when no card has it
    CharacterState GetCharacterState(const std::string& name) const;  // neither when not in the roster
    void SetCharacterState(const std::string& name, CharacterState state);

    PlayerBaseStats& Stats() const;

private:
    CharacterCard* FirstCardNamed(const std::string& name) const;
    engine::Subscription<> languageChanged_;
};

}  // namespace game
