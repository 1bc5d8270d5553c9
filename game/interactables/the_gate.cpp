/*
 * Turns trigger contacts into the gate's two stages, opening and then entering, with isGateOpen
 * choosing between them. While it is false, only a player attack has an effect, and
 * DoorGetHitRoutine sets it once the flash is over. While it is true, only the player has an
 * effect, starting the feedback whose events lead through the zoom and the stop of time to
 * LoadScene01.
 */
#include "game/interactables/the_gate.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/render/render_system.hpp"
#include "game/names.hpp"
#include "game/run/game_manager.hpp"

namespace game {
namespace {
constexpr float kEntranceCameraSize = 2.f;
const engine::Vec3 kEntranceCameraPosition{0, 1.81f, -10};
constexpr float kEntranceBloom = 8.f;
constexpr int kStageBuildIndex = 1;
}  // namespace

void TheGate::DeclareOperations(engine::Operations<TheGate>& ops) {
    ops.Add<&TheGate::StartEnterDoorFeedback>("StartEnterDoorFeedback");
    ops.Add<&TheGate::OnFeedbackComplete>("OnFeedbackComplete");
    ops.Add<&TheGate::PauseGame>("PauseGame");
    ops.Add<&TheGate::LoadScene01>("LoadScene01");
}

void TheGate::Start() { anim = gameObject()->GetComponent<engine::Animator>(); }

void TheGate::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other) return;
    engine::GameObject* go = other->gameObject();
    if (isGateOpen) {
        // Every entry replays the entrance; the load request guards itself against a second one.
        if (go->CompareTag(names::kPlayerTag)) StartEnterDoorFeedback();
    } else if (go->CompareTag("AttackFromPlayer")) {
        StartRoutine(DoorGetHitRoutine());
    }
}

engine::Routine TheGate::DoorGetHitRoutine() {
    SetDoorMaterial(getHitMaterial);
    co_await engine::WaitSeconds(0.1f);
    if (auto* a = anim.Get()) a->Play("OpenGate");
    // The flag turns true only after the flash, so a player who walks in during that 0.1 s does
    // not start the entrance.
    isGateOpen = true;
    SetDoorMaterial(defaultMaterial);
}

void TheGate::SetDoorMaterial(const engine::SpriteMaterial& material) {
    for (auto* ref : {&leftDoorSR, &rightDoorSR})
        if (engine::SpriteRenderer* door = ref->Get()) door->material = material;
}

void TheGate::StartEnterDoorFeedback() {
    if (auto* fb = openGateFeedback.Get()) fb->PlayFeedbacks();
    if (auto* a = anim.Get()) a->Play("AfterGateOpen");
}

void TheGate::OnFeedbackComplete() {
    engine::RenderSystem* rs = engine::RenderSystem::Get();
    // targetCamera only decides whether to zoom; the values go to the render system's camera. Zoom
    // and bloom are switched independently of each other.
    if (targetCamera && rs) {
        rs->camera().orthographicSize = kEntranceCameraSize;
        rs->camera().position = kEntranceCameraPosition;
    }
    if (volume && rs) rs->bloomIntensity = kEntranceBloom;
}

void TheGate::PauseGame() {
    if (engine::Time::timeScale() != 0) engine::Time::SetTimeScale(0);
}

void TheGate::LoadScene01() {
    // Undoes the stop made by PauseGame before the stage is requested, and does so even without a
    // GameManager.
    engine::Time::SetTimeScale(1);
    if (GameManager* gm = GameManager::instance.Get()) gm->LoadSceneAsync(kStageBuildIndex);
}

}  // namespace game
