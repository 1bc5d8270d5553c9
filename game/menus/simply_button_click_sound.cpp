/*
 * Plays one configured clip through the shared sound player, and stays silent when there is no
 * player.
 */
#include "game/menus/simply_button_click_sound.hpp"

namespace game {

void SimplyButtonClickSound::DeclareOperations(engine::Operations<SimplyButtonClickSound>& ops) {
    ops.Add<&SimplyButtonClickSound::PlayButtonClickSound>("PlayButtonClickSound");
}

void SimplyButtonClickSound::PlayButtonClickSound() {
    if (SFXPlayer* sfx = SFXPlayer::instance.Get()) sfx->PlaySound(sound);
}

}  // namespace game
