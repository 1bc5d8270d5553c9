/*
 * Registers two operations by name, one playing the entrance's feedback and one settling the
 * current run; each does nothing when the object it needs is absent.
 */
#include "game/menus/ostrel_enter.hpp"

#include "game/run/game_manager.hpp"

namespace game {

void OstrelEnter::DeclareOperations(engine::Operations<OstrelEnter>& ops) {
    ops.Add<&OstrelEnter::PlayOstrelFeedback>("PlayOstrelFeedback");
    ops.Add<&OstrelEnter::SettleGame>("SettleGame");
}

void OstrelEnter::PlayOstrelFeedback() {
    if (auto* fb = ostrelEntranceFeedback.Get()) fb->PlayFeedbacks();
}

void OstrelEnter::SettleGame() {
    if (GameManager* gm = GameManager::instance.Get()) gm->SettleCurrentGame();
}

}  // namespace game
