/*
 * Runs the pause panel's tabs. Start subscribes to the buttons, clears the marks and selects the
 * first tab through OnButtonClick, the one place that switches pages.
 */
#include "game/menus/pause_menu_switch_manager.hpp"

#include "engine/core/game_object.hpp"
#include "engine/platform/platform.hpp"

namespace game {

void PauseMenuSwitchManager::DeclareOperations(engine::Operations<PauseMenuSwitchManager>& ops) {
    ops.Add<&PauseMenuSwitchManager::SetSelfInactive>("SetSelfInactive");
}

void PauseMenuSwitchManager::Start() {
    // The display mode means something only for a desktop window.
    if (engine::GameObject* block = screenSizeConfig.Get())
        block->SetActive(engine::platform::Kind() == engine::platform::PlatformKind::Desktop);

    clicks_.clear();
    clicks_.reserve(pairs.size());
    for (size_t i = 0; i < pairs.size(); ++i) {
        // The index is captured and the pair looked up at click time, so pairs must not shrink
        // after Start.
        if (engine::Button* b = pairs[i].button.Get())
            clicks_.emplace_back(b->onClick, [this, i] { OnButtonClick(pairs[i]); });
        if (engine::GameObject* mark = pairs[i].selectMark.Get()) mark->SetActive(false);
    }
    // Going through the click handler also plays the switch sound on this first selection.
    if (!pairs.empty()) OnButtonClick(pairs.front());
}

void PauseMenuSwitchManager::OnButtonClick(const ButtonUIPair& clickedPair) {
    // Copied first: switching pages may run handlers that touch the pairs.
    const ButtonUIPair clicked = clickedPair;
    for (const ButtonUIPair& pair : pairs) {
        // Pairs are compared by their references, so two identical entries would both be selected.
        bool selected = pair == clicked;
        if (engine::GameObject* page = pair.uiPage.Get()) page->SetActive(selected);
        if (engine::GameObject* mark = pair.selectMark.Get()) mark->SetActive(selected);
    }
    if (SFXPlayer* sfx = SFXPlayer::instance.Get()) sfx->PlaySound(buttonSwitchSound);
}

void PauseMenuSwitchManager::SetSelfInactive() { gameObject()->SetActive(false); }

}  // namespace game
