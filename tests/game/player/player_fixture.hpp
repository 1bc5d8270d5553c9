/*
 * Starts the installed game afresh for each test, with scene 0 loaded and stepped until the
 * controls are on. The accessors look their objects up at each call, through the game manager or
 * by name in the scene, so they follow the running game and hold no pointers of their own. The
 * pointer helpers all end in one send-and-step call, so the game has run a frame on the event
 * before the test reads any state.
 */
#pragma once
// The lobby with its character and touch controls, driven through real pointer events at window pixels.
#include <gtest/gtest.h>

#include <memory>

#include "content/setup.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/run/game_manager.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/player/player_movement_controller.hpp"
#include "game/player/input/virtual_movement_joystick.hpp"
#include "game/player/input/virtual_normal_attack_joystick.hpp"
#include "game/services.hpp"
#include "harness/harness.hpp"

namespace player_test {

using engine::PointerPhase;
using engine::Vec2;

class PlayerLobby : public ::testing::Test {
protected:
    PlayerLobby() {
        h = std::make_unique<test::Harness>(test::HarnessOptions{.setup = content::InstallGame});
        h->LoadScene(0);
        h->Step(2);  // creation, then the character's first frame switches the controls on
    }
    ~PlayerLobby() override {
        h.reset();
    }

    game::GameManager& gm() { return *game::GameManager::instance.Get(); }
    game::PlayerMovementController& player() { return *gm().playerMovementController.Get(); }
    engine::Rigidbody2D& body() { return *player().rb.Get(); }
    game::VirtualMovementJoystick& moveStick() {
        return *h->Find("MovementJoystick")->GetComponent<game::VirtualMovementJoystick>();
    }
    game::VirtualNormalAttackJoystick& aimStick() {
        return *h->Find("AttackJoystick")->GetComponent<game::VirtualNormalAttackJoystick>();
    }
    engine::Button& dashButton() { return *h->Find("DashButton")->GetComponent<engine::Button>(); }
    // Both multipliers are added before they scale the speed: an initial speed of 5 with 1 and 0.2
    // gives 6. They are read at the call, so call again after changing a stat.
    float walkSpeed() {
        return player().initialMoveSpeed *
               (game::SharedStats().baseMoveSpeedMultiplier + gm().extraMovementSpeedMultiplier);
    }

    // The stick's centre and radius in window pixels.
    static Vec2 Centre(const game::VirtualJoystick& s) { return s.backgroundRect->PixelRect().min() + s.backgroundRect->PixelRect().size() * 0.5f; }
    // Taken from the width alone, so it holds in every direction only while the background is
    // square.
    static float RadiusPixels(const game::VirtualJoystick& s) { return s.backgroundRect->PixelRect().width * 0.5f; }

    void Press(int id, Vec2 at) { Send(id, PointerPhase::Down, at); }
    void Move(int id, Vec2 at) { Send(id, PointerPhase::Move, at); }
    void Release(int id, Vec2 at) { Send(id, PointerPhase::Up, at); }
    // Each event costs one frame, so a press, a move and a release take three.
    void Send(int id, PointerPhase phase, Vec2 at) {
        h->Pointer({id, phase, at});
        h->Step();
    }

    std::unique_ptr<test::Harness> h;
};

}  // namespace player_test
