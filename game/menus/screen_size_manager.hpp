#pragma once
// Applies and saves one of the eight display modes of the settings page's dropdown:
//   0 full-screen window, 1 maximized window, 2 bordered window (all three at the screen's size),
//   3 1920 x 1080, 4 1600 x 900, 5 1440 x 810, 6 1280 x 720, 7 1024 x 576 (ordinary windows).
// A screen-sized mode is the display's width by 9/16 of it, capped at 2560 x 1440. Any other index is
// stored and saved but changes nothing. The program applies the saved mode at launch (ApplySavedMode,
// before the first frame) and each block again on its first frame; after that only a player's pick in
// the dropdown applies and saves a mode. The caption always names the window as it is: a mode that
// did not fit the display shows the size the window was given.
#include <optional>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime_only.hpp"
#include "engine/platform/platform.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/label.hpp"

namespace game {

class PlayerBaseStats;

class ScreenSizeManager : public engine::ComponentT<ScreenSizeManager> {
public:
    engine::Ref<engine::Dropdown> displayModeDropdown;
    static constexpr int MaxWidth = 2560;
    static constexpr int kModeCount = 8;
    static constexpr int kFirstStartMode = 4;  // a save that has never chosen a mode starts at 1600 x 900
    PlayerBaseStats* PBS = nullptr;            // SharedStats() when left unset
    // What the dropdown's caption reads while the stored index names no mode (an edited save).
    std::string unknownModeKey = "Settings-DisplayMode-Other";
    // The word after "width × height" when the caption names a size that no option stands for.
    std::string windowSizeKey = "Settings-DisplayMode-Window";

    void OnEnable() override;
    void Start() override;

    // At launch, before the first frame: applies the stored mode (a save that never chose one gets
    // kFirstStartMode, saved). Desktop only.
    static void ApplySavedMode(PlayerBaseStats& stats);
    // Applies one row of the table; an index outside 0 to 7 only logs a warning.
    static void ApplyMode(int mode);

    // Stores and saves the mode, applies it and shows it: the dropdown's handler and the first frame's step.
    void OnDisplayModeChanged(int mode);

    void SetFullScreenMode();
    void SetMaximizedWindowedMode(bool withBorder);  // false: mode 1, true: mode 2
    void Set1920WindowedMode();
    void Set1600WindowedMode();
    void Set1440WindowedMode();
    void Set1280WindowedMode();
    void Set1024WindowedMode();

    // The size and window mode of a display mode on a display of the given width; nullopt for an index
    // outside 0 to 7.
    static std::optional<engine::platform::Resolution> ResolutionFor(int mode, int displayWidth);
    // The size of a screen-sized mode on a display of the given width.
    static engine::platform::PixelSize ScreenSized(int displayWidth);

private:
    PlayerBaseStats& Stats() const;
    void ShowMode(int mode);
    // Whether the window is in the mode's size and window mode now.
    static bool InEffect(int mode);
    engine::Subscription<int> modeChanged_;
    engine::Subscription<> languageChanged_;
};

}  // namespace game
