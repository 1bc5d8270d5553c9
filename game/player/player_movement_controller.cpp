/*
 * Walks, animates and dashes the player character. Each frame Update reads the stick into moveH
 * and moveV, which drive the body's velocity, the moving parameter and the sprite's facing. A dash
 * runs beside it as the Dash routine: while isDashing is set, Update leaves stick and velocity
 * alone, and the routine pushes the body along a direction fixed at the start. Death overrides
 * both, and Update then holds the body still on the invincible layer. Start has to come first,
 * since it fetches the body, the layers and the animator indices used later.
 */
#include "game/player/player_movement_controller.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/log_channels.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/names.hpp"
#include "game/combat/run_bonuses.hpp"
#include "game/player/i_player_run.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/audio/sfx_player.hpp"
#include "game/player/after_image_pool.hpp"
#include "game/player/input/virtual_movement_joystick.hpp"
#include "game/services.hpp"

namespace game {
namespace {

constexpr engine::Color kAfterImageColor{0.4f, 1.f, 0.96f, 0.8f};
constexpr float kAfterImageFade = 0.2f;
constexpr float kAfterImageInterval = 0.05f;
// The character stays untouchable this long after the dash movement ends.
constexpr float kInvincibleTail = 0.05f;

}  // namespace

void PlayerMovementController::DeclareOperations(engine::Operations<PlayerMovementController>& ops) {
    ops.Add<&PlayerMovementController::StartDash>("StartDash");
}

void PlayerMovementController::Awake() {
    logPosition_ = engine::log::Enabled(engine::log::Channel::Player);
}

PlayerBaseStats& PlayerMovementController::Stats() const { return StatsOr(PBS); }

float PlayerMovementController::SpeedMultiplier() const {
    const RunBonuses* run = RunBonuses::Current();
    // The run bonus is added to the base, not multiplied with it: a base of 1.2 and a bonus of 0.3
    // give 1.5. Without a current run the bonus is 0.
    return Stats().UsableMoveSpeedMultiplier() + (run ? run->extraMovementSpeedMultiplier : 0.f);
}

bool PlayerMovementController::PlayerDead() const {
    const IPlayerRun* run = IPlayerRun::Current();
    return run && run->IsPlayerDead();
}

void PlayerMovementController::Start() {
    rb = gameObject()->GetComponent<engine::Rigidbody2D>();
    engine::World& w = engine::world();
    playerLayer_ = w.NameToLayer(names::kPlayerLayer);
    invinciblePlayerLayer_ = w.NameToLayer(names::kInvinciblePlayerLayer);
    // Without an animator or its controller these indices stay at -1, so later uses test for >= 0
    // before touching the animator.
    if (engine::Animator* a = anim.Get()) {
        isMovingParam_ = a->ParameterIndex("isMoving");
        speedParam_ = a->ParameterIndex("animMoveSpeedMultiplier");
        if (const auto& c = a->controller()) {
            deadState_ = c->FindState("Player_Dead");
            dashState_ = c->FindState("Player_Dash");
        }
        // Set once: a later run bonus changes the walking speed but not the animation rate.
        if (speedParam_ >= 0) a->SetParameter(speedParam_, SpeedMultiplier());
    }
    FindSceneControls();
    if (auto* canvas = virtualJoystickCanvas.Get()) canvas->SetActive(true);
    if (auto* button = dashButton.Get()) {
        dashHook_ = {button->onClick, [this] { OnDashButtonClicked(); }};
    }
    LogPosition("spawned");
}

void PlayerMovementController::FindSceneControls() {
    // References already set are kept. The search is a chain from stick to root canvas to button,
    // so without a stick the other two are not looked for.
    if (!virtualMovementJoystick)
        virtualMovementJoystick = engine::world().FindObjectOfType<VirtualMovementJoystick>(true);
    VirtualMovementJoystick* stick = virtualMovementJoystick.Get();
    if (!stick) return;
    if (!virtualJoystickCanvas) {
        auto* rt = stick->gameObject()->GetComponent<engine::RectTransform>();
        if (engine::Canvas* c = rt ? rt->rootCanvas() : nullptr) virtualJoystickCanvas = c->gameObject();
    }
    if (!dashButton) {
        if (auto* canvas = virtualJoystickCanvas.Get())
            if (engine::GameObject* b = canvas->FindChild("DashButton")) dashButton = b->GetComponent<engine::Button>();
    }
}

void PlayerMovementController::OnDestroy() {
    LogPosition("removed");
}

void PlayerMovementController::OnDashButtonClicked() {
    const IPlayerRun* run = IPlayerRun::Current();
    // The charge is only checked here; Dash is what spends it, so a click without a current run
    // does nothing.
    if (run && run->CanDash()) StartDash();
}

void PlayerMovementController::Update() {
    bool dead = PlayerDead();
    if (canMove && !dead) {
        // During a dash moveH and moveV keep their last values, so the facing and the moving
        // parameter hold until the stick is read again.
        if (!isDashing) {
            engine::Vec2 input{};
            if (VirtualMovementJoystick* stick = virtualMovementJoystick.Get()) {
                input = stick->inputVector;
            } else if (!warnedNoStick_) {
                engine::log::Warning("The character has no movement stick; it stands still.");
                warnedNoStick_ = true;
            }
            moveH = input.x;
            moveV = input.y;
            if (engine::Rigidbody2D* body = rb.Get())
                body->SetVelocity(GetCurrentDirection() * (initialMoveSpeed * SpeedMultiplier()));
        }
        CheckMovement();
        spriteFlip();
    } else if (dead) {
        if (engine::Rigidbody2D* body = rb.Get()) body->SetVelocity({});
        SetLayers(invinciblePlayerLayer_);
        if (engine::Animator* a = anim.Get()) {
            if (isMovingParam_ >= 0) a->SetParameter(isMovingParam_, 0.f);
            // Played only while another state is current; otherwise the death animation would
            // restart on each dead frame.
            if (deadState_ >= 0 && a->currentState() != deadState_) a->Play("Player_Dead");
        }
    }
}

engine::Vec2 PlayerMovementController::GetCurrentDirection() const { return engine::Vec2{moveH, moveV}.Normalized(); }

void PlayerMovementController::CheckMovement() {
    engine::Animator* a = anim.Get();
    if (a && isMovingParam_ >= 0) a->SetParameter(isMovingParam_, (moveH != 0.f || moveV != 0.f) ? 1.f : 0.f);
}

void PlayerMovementController::spriteFlip() {
    engine::SpriteRenderer* sr = playerSpriteRenderer.Get();
    if (!sr) return;
    // Zero leaves the facing as it was. StartDash relies on this when the stick is at rest.
    if (moveH > 0.f) sr->flipX = false;
    else if (moveH < 0.f) sr->flipX = true;
}

void PlayerMovementController::UpdateMoveSpeedMultiplier(float multiplier) {
    // Starts from initialMoveSpeed each time, so repeated calls do not compound: 5 with a
    // SpeedMultiplier of 1.2 and a multiplier of 1.5 gives 1.8 and a currentMoveSpeed of 9. The
    // dash uses that speed, while walking computes its own in Update.
    currentMoveSpeedMultiplier = SpeedMultiplier() * multiplier;
    currentMoveSpeed = initialMoveSpeed * currentMoveSpeedMultiplier;
    if (engine::Animator* a = anim.Get(); a && speedParam_ >= 0) a->SetParameter(speedParam_, currentMoveSpeedMultiplier);
}

void PlayerMovementController::SetLayers(int layer) {
    gameObject()->SetLayer(layer);
    if (engine::GameObject* sprite = playerSpriteObject.Get()) sprite->SetLayer(layer);
}

void PlayerMovementController::StartDash() {
    if (isDashing || !gameObject()->activeInHierarchy()) return;
    dashDirection = GetCurrentDirection();
    // The direction has length 1 or 0 here, so the tiny threshold just picks out a stick at rest.
    // The dash then goes the way the sprite faces, or right when there is no sprite.
    if (dashDirection.SqrLength() < 1e-10f) {
        const engine::SpriteRenderer* sr = playerSpriteRenderer.Get();
        dashDirection = (sr && sr->flipX) ? engine::Vec2{-1, 0} : engine::Vec2{1, 0};
    }
    StartRoutine(Dash());
}

engine::Routine PlayerMovementController::Dash() {
    isDashing = true;
    const double start = engine::Time::time();
    if (IPlayerRun* run = IPlayerRun::Current()) run->UseDash();
    if (SFXPlayer* sfx = SFXPlayer::instance.Get()) sfx->PlaySound(dashSound);
    SetLayers(invinciblePlayerLayer_);
    if (engine::Animator* a = anim.Get(); a && dashState_ >= 0) a->Play("Player_Dash");
    warnedNoPool_ = false;
    LogPosition("dash from");
    // The time is tested only at the top and each pass takes a wait plus a frame, so the movement
    // can end up to about one pass after dashDuration. The wait comes first, so the body keeps its
    // earlier velocity for the first 0.05 s.
    while (engine::Time::time() < start + dashDuration) {
        co_await engine::WaitSeconds(kAfterImageInterval);
        // A death mid-dash stops the body at once; the frame step holds it still from then on.
        if (PlayerDead()) break;
        GenerateAfterImage();
        if (engine::Rigidbody2D* body = rb.Get()) body->SetVelocity(dashDirection * (dashSpeedMultiplier * currentMoveSpeed));
        co_await engine::NextFrame();
    }
    // Hands the velocity back to Update at once, while the layer stays invincible through the
    // tail.
    isDashing = false;
    co_await engine::WaitSeconds(kInvincibleTail);
    // The dead stay on "InvinciblePlayer".
    if (!PlayerDead()) SetLayers(playerLayer_);
    LogPosition("dash to");
}

void PlayerMovementController::GenerateAfterImage() {
    AfterImagePool* pool = AfterImagePool::Instance.Get();
    if (!pool) {
        if (!warnedNoPool_) {
            engine::log::Warning("No AfterImagePool in the scene; the dash goes on without after-images.");
            warnedNoPool_ = true;
        }
        return;
    }
    engine::GameObject* image = pool->GetFromPool();
    auto* sr = image ? image->GetComponent<engine::SpriteRenderer>() : nullptr;
    // An image without a sprite renderer goes straight back, so the pool does not lose it.
    if (!sr) {
        if (image) pool->ReturnToPool(image);
        return;
    }
    image->transform().SetPosition(transform().position());
    const engine::SpriteRenderer* source = playerSpriteRenderer.Get();
    if (engine::GameObject* spriteObject = playerSpriteObject.Get())
        image->transform().SetLocalScale(spriteObject->transform().localScale());
    if (source) {
        sr->sprite = source->sprite;
        sr->flipX = source->flipX;
    }
    // Set again for each image, because the previous fade left a reused renderer at alpha 0.
    sr->color = kAfterImageColor;
    // One handle in the callback keeps it inside the tween's inline storage (no allocation per image).
    engine::Ref<engine::GameObject> imageRef = image;
    engine::Tweens::Fade(*sr, 0.f, kAfterImageFade).OnComplete([imageRef] {
        // The pool is looked up again when the fade ends, as it may have gone in the meantime.
        if (AfterImagePool* p = AfterImagePool::Instance.Get()) p->ReturnToPool(imageRef.Get());
    });
}

void PlayerMovementController::LogPosition(const char* what) const {
    if (!logPosition_) return;
    engine::Vec3 p = transform().position();
    char text[160];
    std::snprintf(text, sizeof text, "Player %s (%.3f, %.3f)", what, static_cast<double>(p.x), static_cast<double>(p.y));
    engine::log::Info(text);
}

}  // namespace game
