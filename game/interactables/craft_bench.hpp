#pragma once
// The lobby's upgrade bench. While the player stands next to it, it shows its outline and hint, and
// the F key (on release) or the on-screen F button opens the upgrade shop and stops game time. Closing
// the shop belongs to the lobby screen, which hides the panel and restarts time.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime_only.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace game {

class CraftBench : public engine::ComponentT<CraftBench> {
public:
    engine::Ref<engine::GameObject> powerUpPanel;
    // The lobby's other panels: while one is shown the bench opens nothing (one lobby panel at a time).
    std::vector<engine::Ref<engine::GameObject>> otherLobbyPanels;
    engine::Ref<engine::GameObject> interactHint;
    engine::SpriteRef outlinedSprite;
    engine::SpriteRef normalSprite;
    engine::Ref<engine::SpriteRenderer> sr;  // fetched on the first frame
    bool canOpenPowerUpPanel = false;
    std::shared_ptr<engine::AudioClip> openPanelSound;
    engine::Ref<engine::GameObject> windowsHint;
    engine::Ref<engine::GameObject> mobileHint;

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;
    void OnDestroy() override;

    // The on-screen F button: opens the shop when the player is near and it is not shown yet.
    void OnInteract();
    // Plays the open sound, stops game time and shows the shop.
    void Interact();

private:
    engine::Subscription<> interactF_;
    engine::RuntimeOnly<bool> warnedNoPanel_ = false;
};

}  // namespace game
