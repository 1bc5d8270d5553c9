/*
 * Words the settlement title from the run manager's end flag and starts the load of scene 0.
 */
#include "game/menus/settle_and_pause_buttons_behaviour.hpp"

#include "game/run/game_manager.hpp"
#include "game/localization/localization_manager.hpp"
#include "game/audio/sfx_player.hpp"

namespace game {

void SettleAndPauseButtonsBehaviour::DeclareOperations(engine::Operations<SettleAndPauseButtonsBehaviour>& ops) {
    ops.Add<&SettleAndPauseButtonsBehaviour::SetSettleTitleByTime>("SetSettleTitleByTime");
    ops.Add<&SettleAndPauseButtonsBehaviour::ReturnBackToTitle>("ReturnBackToTitle");
}

// The flag is read once per call, so hasGameEnd must be settled before this runs. If a manager or
// the label is missing, the title keeps its old text.
void SettleAndPauseButtonsBehaviour::SetSettleTitleByTime() {
    GameManager* gm = GameManager::instance.Get();
    LocalizationManager* loc = LocalizationManager::Instance.Get();
    engine::Label* title = settleTitle.Get();
    if (!gm || !loc || !title) return;
    title->SetText(loc->GetLocalizedValue(gm->hasGameEnd ? "Settle-Stage Clear" : "Settle-GameOver"));
}

void SettleAndPauseButtonsBehaviour::ReturnBackToTitle() {
    // The two lookups are independent: a missing sound player does not stop the load.
    if (GameManager* gm = GameManager::instance.Get()) gm->LoadSceneAsync(0);
    if (SFXPlayer* sfx = SFXPlayer::instance.Get()) sfx->PlaySound(buttonClickSound);
}

}  // namespace game
