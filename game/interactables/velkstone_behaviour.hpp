#pragma once
// A shrine on the stage. It holds a pool of heal points; while the player stands in its area, F (the
// key or the on-screen button) heals what the player is missing, up to what is left in the pool, and
// Q makes the two travellers' normal attacks carry the shrine's element, or switches them back to
// Physical. The resonance is one state of the stats object, shared by every shrine.
#include <memory>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/image.hpp"
#include "game/combat/element_type.hpp"

namespace game {

class PlayerBaseStats;
class PlayerMovementController;

class VelkstoneBehaviour : public engine::ComponentT<VelkstoneBehaviour> {
public:
    float maxHealPoint = 100;
    float currentHealPointLeft = 0;  // the pool, full from the first frame
    engine::Ref<engine::GameObject> interactHint;
    engine::Ref<engine::GameObject> resonateHint;
    engine::Ref<engine::Image> energyFill;
    engine::Ref<engine::Animator> pillarAnim;  // may be absent
    engine::Ref<engine::SpriteRenderer> bottomStandImage;
    engine::SpriteRef offStandImage;
    std::shared_ptr<engine::AudioClip> activeSound;
    ElementType hestrelElement = ElementType::Physical;
    engine::Color undrilColor = engine::Color::White(), fyrelColor = engine::Color::White(),
                  glacilColor = engine::Color::White(), volticColor = engine::Color::White(),
                  terralColor = engine::Color::White(), zephalColor = engine::Color::White(),
                  sylvarColor = engine::Color::White();
    PlayerBaseStats* PBS = nullptr;  // SharedStats() when the content leaves it unset
    engine::Ref<PlayerMovementController> player;  // found on the first frame
    bool isPlayerInRange = false;
    engine::Ref<engine::GameObject> windowsInteractF, windowsInteractQ;
    engine::Ref<engine::GameObject> mobileInteractF, mobileInteractQ;

    // Engine steps.
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;
    void OnDestroy() override;

    // The on-screen buttons.
    void OnInteractF();
    void OnInteractQ();

    void PerformHealing();
    void ResonateToChangeTravellerElement(ElementType element);
    void UpdateEnergyFill();
    void UpdateHint();
    void ReplaceSpriteToOFF();
    engine::Color GetElementColor(ElementType element) const;

private:
    PlayerBaseStats& Stats() const;
    bool CanResonate() const;  // the two travellers, characters 0 and 1
    bool CanHeal() const;      // points left and hit points missing
    bool PlayerAlive() const;
    engine::Subscription<> interactF_, interactQ_;
};

}  // namespace game
