/*
 * Turns the saved character index into a pick shown on the panel, and turns confirms into
 * purchases or a new saved index. Start, language changes and purchases all draw through
 * UpdateSelectedCharacter, which also stores the name in currentlySelectedCharacter;
 * ConfirmSelection later acts on that name. Access and ownership are read afresh from the stats
 * object's characterUnlockList for each redraw, so a change must be written there before the panel
 * is redrawn.
 */
#include "game/menus/character_selection_manager.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "game/audio/sfx_player.hpp"
#include "game/localization/localization_manager.hpp"
#include "game/menus/character_card.hpp"
#include "game/progress/currency.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/run/game_manager.hpp"
#include "game/services.hpp"

namespace game {
namespace {

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kRed{1, 0, 0, 1};

}  // namespace

void CharacterSelectionManager::DeclareOperations(engine::Operations<CharacterSelectionManager>& ops) {
    ops.Add<&CharacterSelectionManager::ConfirmSelection>("ConfirmSelection");
}

PlayerBaseStats& CharacterSelectionManager::Stats() const { return StatsOr(PBS); }

// ---------------------------------------------------------------- engine steps

void CharacterSelectionManager::Awake() { engine::ClaimKeepFirst(Instance, this, false); }

void CharacterSelectionManager::Start() {
    int index = Stats().selectedCharacterIndex;
    int cost = 0;
    std::string name;
    // With three cards, a saved index of -1 or 3 fails the range test, and an index whose card
    // reference is empty fails the last one; both fall through to the first card.
    if (index >= 0 && index < static_cast<int>(characterCards.size()) && characterCards[static_cast<size_t>(index)]) {
        name = GetCharacterNameByIndex(index);
        cost = characterCards[static_cast<size_t>(index)]->orvelCost;
    } else if (!characterCards.empty() && characterCards.front()) {
        // A save from another roster, or a hand-edited one: show the first card rather than read past the list.
        engine::log::Error("selectedCharacterIndex " + std::to_string(index) +
                           " has no character card; the panel shows the first card.");
        name = characterCards.front()->characterName;
        cost = characterCards.front()->orvelCost;
    } else {
        engine::log::Error("The character panel has no cards.");
        // The front card is missing too whenever this branch runs, so the look-up gives an empty
        // name and the cost stays 0.
        name = GetCharacterNameByIndex(index);
    }
    UpdateAllCards();
    UpdateSelectedCharacter(name, cost);
    if (LocalizationManager* loc = LocalizationManager::Instance.Get())
        languageChanged_ = {loc->OnLanguageChanged, [this] { UpdateTextsWithCurrentLanguage(); }};
}

// The handler captures this, and the language event belongs to a service that outlives the panel,
// so the subscription must end here.
void CharacterSelectionManager::OnDestroy() { languageChanged_.Reset(); }

// ---------------------------------------------------------------- look-ups

std::string CharacterSelectionManager::GetCharacterNameByIndex(int index) const {
    if (index >= 0 && index < static_cast<int>(characterCards.size()))
        if (CharacterCard* card = characterCards[static_cast<size_t>(index)].Get()) return card->characterName;
    // The roster's first character, as the run manager fields it for an index outside the roster.
    if (!characterCards.empty())
        if (CharacterCard* first = characterCards.front().Get()) return first->characterName;
    return "";
}

// The first match wins, as in FirstCardNamed, so both agree on duplicate names. A result of 0 can
// mean the first card or no match; ConfirmSelection rules out the latter by finding the card
// beforehand.
int CharacterSelectionManager::GetCharacterIndexByName(const std::string& name) const {
    for (size_t i = 0; i < characterCards.size(); ++i)
        if (CharacterCard* card = characterCards[i].Get(); card && card->characterName == name) return static_cast<int>(i);
    return 0;
}

CharacterCard* CharacterSelectionManager::FirstCardNamed(const std::string& name) const {
    for (const auto& ref : characterCards)
        if (CharacterCard* card = ref.Get(); card && card->characterName == name) return card;
    return nullptr;
}

CharacterState CharacterSelectionManager::GetCharacterState(const std::string& name) const {
    for (const CharacterUnlockEntry& entry : Stats().characterUnlockList)
        if (entry.characterName == name) return entry.characterState;
    // An unknown name counts as locked and not owned, which keeps the confirm button off for it.
    return {false, false};
}

// Changes the first roster entry of that name and adds none for an unknown name. Nothing is saved
// here; the caller does that.
void CharacterSelectionManager::SetCharacterState(const std::string& name, CharacterState state) {
    for (CharacterUnlockEntry& entry : Stats().characterUnlockList)
        if (entry.characterName == name) {
            entry = CharacterUnlockEntry(name, state);
            return;
        }
}

// ---------------------------------------------------------------- showing a pick

void CharacterSelectionManager::UpdateSelectedCharacter(const std::string& characterName, int orvelCost) {
    CharacterState state = GetCharacterState(characterName);
    int banked = Stats().savedOrvel;
    if (auto* l = characterNameText.Get()) l->SetText(Localized("characterName_" + characterName));
    if (auto* l = characterDescriptionText.Get()) l->SetText(Localized("characterDescription_" + characterName));
    if (auto* rule = characterUnlockRuleText.Get()) {
        // The rule's text is refreshed only while it shows; an accessible character just hides the
        // label.
        rule->gameObject()->SetActive(!state.accessible);
        if (!state.accessible) rule->SetText(Localized("characterUnlockRule_" + characterName));
    }
    if (auto* price = characterOrvelCostDisplay.Get()) {
        if (state.owned) {
            price->SetText("--");
            price->SetColor(kWhite);
        } else {
            price->SetText(std::to_string(orvelCost));
            // A balance equal to the price is enough: at a price of 500, 500 banked shows white
            // and 499 shows red.
            price->SetColor(banked >= orvelCost ? kWhite : kRed);
        }
    }
    // Being owned replaces only the price test, so an accessible owned character can be chosen
    // with nothing banked.
    if (auto* confirm = confirmButton.Get())
        confirm->SetInteractable(state.accessible && (banked >= orvelCost || state.owned));
    // UpdateTextsWithCurrentLanguage passes this very member as characterName, so it must not be
    // cleared or changed before the last use of the parameter.
    currentlySelectedCharacter = characterName;
    for (const auto& ref : characterCards)
        if (CharacterCard* card = ref.Get())
            card->UpdateCardState(card->characterName == characterName, GetCharacterState(card->characterName).owned);
}

void CharacterSelectionManager::UpdateAllCards() {
    for (const auto& ref : characterCards) {
        CharacterCard* card = ref.Get();
        if (!card) continue;
        bool isSelected = card->characterName == currentlySelectedCharacter;
        card->UpdateCardState(isSelected, GetCharacterState(card->characterName).owned);
        // The tint is set only here, not in UpdateSelectedCharacter, so browsing other cards
        // leaves it where it was until a confirm gets through.
        if (auto* body = card->cardBody.Get()) body->SetTint(isSelected ? confirmedSelectionMaterial : engine::Color::White());
    }
}

// Takes the price from the card again, because only the name of the pick is remembered.
void CharacterSelectionManager::UpdateTextsWithCurrentLanguage() {
    if (currentlySelectedCharacter.empty()) return;
    // A pick whose card is gone has nothing to redraw from.
    if (CharacterCard* card = FirstCardNamed(currentlySelectedCharacter))
        UpdateSelectedCharacter(currentlySelectedCharacter, card->orvelCost);
}

// ---------------------------------------------------------------- confirm

void CharacterSelectionManager::ConfirmSelection() {
    // Plays before the checks, so a refused confirm is heard as well.
    if (SFXPlayer* sfx = SFXPlayer::instance.Get()) sfx->PlaySound(confirmButtonSound);
    // A copy, since UpdateSelectedCharacter writes the member while the name is still needed.
    const std::string name = currentlySelectedCharacter;
    CharacterState state = GetCharacterState(name);
    if (!state.accessible && !state.owned) return;
    CharacterCard* card = FirstCardNamed(name);
    if (!card) return;
    PlayerBaseStats& stats = Stats();
    // With 800 banked and a price of 500, the first confirm leaves 300 and marks the character
    // owned; the second finds it owned and takes the other branch, at no cost.
    if (state.accessible && !state.owned && stats.savedOrvel >= card->orvelCost) {
        // Buying does not choose: the next confirm does.
        stats.savedOrvel = AddCurrency(stats.savedOrvel, -static_cast<long long>(card->orvelCost));
        SetCharacterState(name, {true, true});
        // Runs after the balance and the roster have changed, because it reads both: the price
        // becomes "--" and confirm stays usable whatever is left.
        UpdateSelectedCharacter(name, card->orvelCost);
    } else if (state.owned) {
        // The run manager's templates use the same index, so the cards must keep their order.
        stats.selectedCharacterIndex = GetCharacterIndexByName(name);
    }
    stats.SaveStats();
    UpdateAllCards();
    if (GameManager* gm = GameManager::instance.Get()) gm->InitializePlayerCharacterForStartScene();
}

}  // namespace game
