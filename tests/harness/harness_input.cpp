// Input injection lives apart from the rest of the harness so that tests which never inject input do
// not pull the input module in at link time.
#include "harness/harness.hpp"

namespace test {

engine::Input& Harness::input() {
    // The game's setup installs Input first, so pointer dispatch sees this frame's events; a bare world
    // gets one on first use.
    if (auto* in = world_->Module<engine::Input>()) return *in;
    return *world_->AddModule(std::make_unique<engine::Input>());
}

void Harness::KeyDown(engine::Key key) { input().InjectKey(key, true); }
void Harness::KeyUp(engine::Key key) { input().InjectKey(key, false); }

void Harness::TapKey(engine::Key key) {
    KeyDown(key);
    Step();
    KeyUp(key);
    Step();
}

void Harness::Pointer(engine::PointerEvent event) { input().InjectPointer(event); }

void Harness::Click(engine::Vec2 pixel) {
    Pointer({engine::kMousePointer, engine::PointerPhase::Down, pixel});
    Step();
    Pointer({engine::kMousePointer, engine::PointerPhase::Up, pixel});
    Step();
}

void Harness::FocusLost() { input().InjectFocusLost(); }

}  // namespace test
