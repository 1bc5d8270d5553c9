#pragma once
// The root component of every player character: walking from the movement stick (full speed for any
// deflection; the stick only steers), the sprite's facing, the "isMoving" parameter, the death pose,
// and the dash with its charges, its invincibility layer and its trail of after-images.
//
// The character is a template copied into each scene, so the scene's stick, stick canvas and dash
// button are found on the first frame when the template does not name them.
#include <memory>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/runtime_only.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/button.hpp"

namespace game {

class PlayerBaseStats;
class VirtualMovementJoystick;

class PlayerMovementController : public engine::ComponentT<PlayerMovementController> {
public:
    PlayerBaseStats* PBS = nullptr;  // SharedStats() when left unset
    engine::Ref<engine::Rigidbody2D> rb;  // taken from its own object on the first frame
    engine::Ref<engine::GameObject> playerSpriteObject;
    engine::Ref<engine::SpriteRenderer> playerSpriteRenderer;
    engine::Ref<engine::Animator> anim;
    engine::RuntimeOnly<float> moveH = 0.f, moveV = 0.f;  // last raw stick input
    bool canMove = true;
    float currentMoveSpeed = 0;  // base of the dash speed
    float initialMoveSpeed = 5;  // walking speed before multipliers, world units per second
    engine::RuntimeOnly<float> currentMoveSpeedMultiplier = 0.f;
    float dashDuration = 0.4f;
    float dashSpeedMultiplier = 3;
    engine::RuntimeOnly<bool> isDashing = false;
    engine::RuntimeOnly<engine::Vec2> dashDirection;
    std::shared_ptr<engine::AudioClip> dashSound;
    engine::Ref<VirtualMovementJoystick> virtualMovementJoystick;
    engine::Ref<engine::GameObject> virtualJoystickCanvas;
    engine::Ref<engine::Button> dashButton;  // may be absent

    static void DeclareOperations(engine::Operations<PlayerMovementController>& ops);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Begins a dash unless one is under way (the dash button checks the charges first).
    void StartDash();
    engine::Routine Dash();
    // (moveH, moveV) normalised, or (0, 0) for a stick at rest.
    engine::Vec2 GetCurrentDirection() const;
    void CheckMovement();
    void spriteFlip();
    void GenerateAfterImage();
    void UpdateMoveSpeedMultiplier(float multiplier);

    // The dash button's click: dashes when a charge is left.
    void OnDashButtonClicked();
    bool hasDashButtonHandler() const { return dashHook_.Active(); }

private:
    PlayerBaseStats& Stats() const;
    // baseMoveSpeedMultiplier plus the run bonus, read now.
    float SpeedMultiplier() const;
    bool PlayerDead() const;
    void FindSceneControls();
    void SetLayers(int layer);
    void LogPosition(const char* what) const;

    // The button belongs to the scene and may outlive this character (a character swapped in the
    // lobby): the hook goes with the controller, and a copy starts without it.
    engine::Subscription<> dashHook_;
    engine::RuntimeOnly<int> playerLayer_ = 0, invinciblePlayerLayer_ = 0;
    engine::RuntimeOnly<int> isMovingParam_ = -1, speedParam_ = -1, deadState_ = -1, dashState_ = -1;
    engine::RuntimeOnly<bool> warnedNoStick_ = false;
    engine::RuntimeOnly<bool> warnedNoPool_ = false;
    engine::RuntimeOnly<bool> logPosition_ = false;  // AURAFALL_LOG_PLAYER=1
};

}  // namespace game
