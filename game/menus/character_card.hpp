#pragma once
// One card of the lobby's character panel. Clicking it shows its character in the panel; the manager
// tells it whether it is the current pick and whether its character is owned.
#include <memory>
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"

namespace game {

class CharacterCard : public engine::ComponentT<CharacterCard> {
public:
    std::string characterName;  // the roster name, for example "Isvel"
    engine::Ref<engine::GameObject> selectedFrame;
    engine::Ref<engine::Image> characterImage;  // its object may carry an animator with the bool "isMoving"
    engine::Ref<engine::Image> cardBody;
    engine::SpriteRef normalCardSprite;
    engine::SpriteRef selectedCardSprite;
    // The portrait's look while the character is not owned; owned portraits draw normally.
    engine::SpriteVariant unavailableMaterial = engine::SpriteVariant::Greyscale;
    engine::Ref<engine::Button> selectButton;
    int orvelCost = 0;
    std::shared_ptr<engine::AudioClip> selectSound;

    static void DeclareOperations(engine::Operations<CharacterCard>& ops);
    void Awake() override;

    // The card button's click.
    void SelectCharacter();
    void UpdateCardState(bool isSelected, bool isOwned);
    std::string GetSelectedCharacterName() const;

private:
    engine::Subscription<> clicked_;
};

}  // namespace game
