/*
 * Passes a click on the card to the selection manager together with the card's name and price, and
 * draws the card when the manager calls back. The manager holds the current pick; the card reads
 * it from there and keeps no copy.
 */
#include "game/menus/character_card.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/game_object.hpp"
#include "game/audio/sfx_player.hpp"
#include "game/menus/character_selection_manager.hpp"

namespace game {

void CharacterCard::DeclareOperations(engine::Operations<CharacterCard>& ops) {
    ops.Add<&CharacterCard::SelectCharacter>("SelectCharacter");
}

void CharacterCard::Awake() {
    if (engine::Button* button = selectButton.Get()) clicked_ = {button->onClick, [this] { SelectCharacter(); }};
}

void CharacterCard::SelectCharacter() {
    if (SFXPlayer* sfx = SFXPlayer::instance.Get()) sfx->PlaySound(selectSound);
    if (CharacterSelectionManager* manager = CharacterSelectionManager::Instance.Get())
        manager->UpdateSelectedCharacter(characterName, orvelCost);
}

std::string CharacterCard::GetSelectedCharacterName() const {
    CharacterSelectionManager* manager = CharacterSelectionManager::Instance.Get();
    return manager ? manager->currentlySelectedCharacter : std::string();
}

// The frame follows isSelected, while the body sprite and the animation compare the card's name
// with the manager's pick. The manager must therefore record a new pick before it calls this.
void CharacterCard::UpdateCardState(bool isSelected, bool isOwned) {
    if (auto* frame = selectedFrame.Get()) frame->SetActive(isSelected);
    engine::Image* portrait = characterImage.Get();
    engine::Image* body = cardBody.Get();
    if (!isOwned) {
        if (portrait) portrait->variant = unavailableMaterial;
        if (body) body->sprite = normalCardSprite;
        return;  // a locked portrait stands still whatever it was doing
    }
    // Clears the locked look, which a card still carries right after its character has been
    // bought.
    if (portrait) portrait->variant = engine::SpriteVariant::Normal;
    bool picked = characterName == GetSelectedCharacterName();
    if (body) body->sprite = picked ? selectedCardSprite : normalCardSprite;
    if (portrait)
        if (auto* anim = portrait->gameObject()->GetComponent<engine::Animator>()) anim->SetBool("isMoving", picked);
}

}  // namespace game
