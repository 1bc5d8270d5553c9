#pragma once
// The run-end entrance that appears when the run's time is up: entering it plays its effect sequence,
// whose last event settles the run as cleared.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/feedback/feedback_player.hpp"

namespace game {

class OstrelEnter : public engine::ComponentT<OstrelEnter> {
public:
    engine::Ref<engine::FeedbackPlayer> ostrelEntranceFeedback;

    static void DeclareOperations(engine::Operations<OstrelEnter>& ops);
    void PlayOstrelFeedback();
    void SettleGame();
};

}  // namespace game
