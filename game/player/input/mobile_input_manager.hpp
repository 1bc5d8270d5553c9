#pragma once
// Connects the scene's on-screen F and Q buttons to the persistent MobileButtonManager. The buttons
// belong to the scene and the manager outlives it, so the click handlers are added on the first frame
// and go with this component.
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/button.hpp"

namespace game {

class MobileInputManager : public engine::ComponentT<MobileInputManager> {
public:
    engine::Ref<engine::Button> interactButtonF;  // either may be absent
    engine::Ref<engine::Button> interactButtonQ;

    static void DeclareOperations(engine::Operations<MobileInputManager>& ops);
    void Start() override;

    void OnInteractButtonFClicked();
    void OnInteractButtonQCliked();

private:
    engine::Subscription<> fHook_, qHook_;
};

}  // namespace game
