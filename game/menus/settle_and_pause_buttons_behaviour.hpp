#pragma once
// The settlement and pause panels' own operations: the settlement title by the run's outcome, and the
// return to the lobby behind the loading screen.
#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/label.hpp"

namespace game {

class SettleAndPauseButtonsBehaviour : public engine::ComponentT<SettleAndPauseButtonsBehaviour> {
public:
    std::shared_ptr<engine::AudioClip> buttonClickSound;
    engine::Ref<engine::Label> settleTitle;

    static void DeclareOperations(engine::Operations<SettleAndPauseButtonsBehaviour>& ops);
    // "Settle-Stage Clear" after a run that lasted its full time, else "Settle-GameOver".
    void SetSettleTitleByTime();
    // Loads the lobby; from the pause panel this leaves the run without banking its currency.
    void ReturnBackToTitle();
};

}  // namespace game
