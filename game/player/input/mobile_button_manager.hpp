#pragma once
// The touch path to the interaction keys: the on-screen F and Q buttons raise OnInteractF (the bench
// opens its shop, the shrine heals) and OnInteractQ (the shrine switches the resonance). The first
// instance created survives every scene load; a later one (the lobby built again) destroys its own
// object, so subscribers of the first keep receiving the events.
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"

namespace game {

class MobileButtonManager : public engine::ComponentT<MobileButtonManager> {
public:
    static inline engine::Ref<MobileButtonManager> instance;

    engine::Event<> OnInteractF;
    engine::Event<> OnInteractQ;

    static void DeclareOperations(engine::Operations<MobileButtonManager>& ops);
    void Awake() override;

    // Raise the event when someone listens; otherwise nothing happens.
    void TriggerInteractF();
    void TriggerInteractQ();
};

}  // namespace game
