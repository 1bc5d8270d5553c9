#pragma once
// A small scene drawn only with our own sprite art: a meadow of tiles, trees and rocks, heroes and
// monsters of distinct silhouettes, a glowing gem and a lightning chain, with a screen-space panel of
// widgets that drive it. It shows what the engine does (sprites, bloom, animators, tweens, the UI with
// English and Chinese text) in one frame; the window tests photograph it and click it.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/world.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/slider.hpp"

namespace content {

inline constexpr const char* kShowcaseScene = "Showcase";

// The showcase panel's behaviour: the button makes the hopper jump and counts the clicks, the slider
// sets the bloom intensity, the dropdown the time of day (a tint over the meadow and the sky colour).
// With AURAFALL_LOG_UI=1 every click and bloom change is logged (the window test reads that).
class ShowcaseController : public engine::ComponentT<ShowcaseController> {
public:
    engine::Ref<engine::GameObject> hopper;
    engine::Ref<engine::GameObject> hopperShadow;
    engine::Ref<engine::Label> clickLabel;
    engine::Ref<engine::Label> bloomLabel;
    engine::Ref<engine::Slider> bloomSlider;
    engine::Ref<engine::Dropdown> timeOfDay;
    float hopHeight = 0.9f;
    float hopSeconds = 0.5f;  // up and down
    // The meadow's own sprites (not the glows), tinted by the time of day.
    std::vector<engine::Ref<engine::SpriteRenderer>> tinted;

    static void DeclareOperations(engine::Operations<ShowcaseController>& ops);

    void Hop();
    void SetBloom(float intensity);
    void SetTimeOfDay(int index);  // 0 day, 1 dusk, 2 night
    int clicks() const { return clicks_; }

    void Awake() override;

private:
    int clicks_ = 0;
    float groundY_ = 0.f, shadowY_ = 0.f, shadowScale_ = 1.f;
    bool log_ = false;
    engine::Subscription<float> sliderHook_;
    engine::Subscription<int> dropdownHook_;
};

// night starts the panel's time of day at "Night".
void BuildShowcaseScene(engine::World& world, bool night);

}  // namespace content
