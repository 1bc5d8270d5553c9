#pragma once
// The lobby gate, the way into a run. A player attack that touches the closed gate makes its doors
// flash and open; the player walking into the open gate plays the authored entrance sequence, whose
// events zoom the camera with bloom, stop time and load the stage behind the loading screen. The title
// screen's enter button drives the same gate: it plays "OpenGate" and then starts the entrance.
#include "engine/anim/animator.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/feedback/feedback_player.hpp"
#include "engine/render/follow_camera.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace game {

class TheGate : public engine::ComponentT<TheGate> {
public:
    engine::Ref<engine::SpriteRenderer> leftDoorSR, rightDoorSR;
    engine::SpriteMaterial getHitMaterial{engine::Color::White(), false, engine::SpriteVariant::WhiteSilhouette};
    engine::SpriteMaterial defaultMaterial;
    engine::Ref<engine::FeedbackPlayer> openGateFeedback;
    // The camera rig whose view the end of the entrance zooms in on; none skips the zoom.
    engine::Ref<engine::FollowCamera> targetCamera;
    // Whether the end of the entrance raises the scene's bloom (the post-processing of this engine).
    bool volume = true;
    engine::Ref<engine::Animator> anim;  // fetched on the first frame
    bool isGateOpen = false;

    static void DeclareOperations(engine::Operations<TheGate>& ops);

    // Engine steps.
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    // Plays the entrance sequence and the gate's "AfterGateOpen" state.
    void StartEnterDoorFeedback();
    engine::Animator* GetGateAnim() const { return anim.Get(); }

    // Called by the entrance sequence's events, the load last.
    void OnFeedbackComplete();
    void PauseGame();
    void LoadScene01();

private:
    engine::Routine DoorGetHitRoutine();
    void SetDoorMaterial(const engine::SpriteMaterial& material);
};

}  // namespace game
