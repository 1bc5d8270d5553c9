#pragma once
// Turns the pause panel's row of tab buttons into pages: clicking a tab shows its page and selection
// mark and hides all others. The first tab is selected the first time the panel shows; after that the
// selected tab stays selected while the panel is hidden and shown again.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime_only.hpp"
#include "engine/ui/button.hpp"
#include "game/audio/sfx_player.hpp"

namespace game {

class PauseMenuSwitchManager : public engine::ComponentT<PauseMenuSwitchManager> {
public:
    struct ButtonUIPair {
        engine::Ref<engine::Button> button;
        engine::Ref<engine::GameObject> uiPage;
        engine::Ref<engine::GameObject> selectMark;
        bool operator==(const ButtonUIPair&) const = default;
    };

    SoundClip buttonSwitchSound;
    engine::Ref<engine::GameObject> screenSizeConfig;  // the display-mode block of the settings page
    std::vector<ButtonUIPair> pairs;

    static void DeclareOperations(engine::Operations<PauseMenuSwitchManager>& ops);
    void Start() override;

    // Shows the clicked tab's page and mark, hides every other, and plays the switch sound.
    void OnButtonClick(const ButtonUIPair& clickedPair);
    // The end of the panel's closing animation.
    void SetSelfInactive();

private:
    engine::RuntimeOnly<std::vector<engine::Subscription<>>> clicks_;
};

}  // namespace game
