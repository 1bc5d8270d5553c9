/*
 * Turns a display mode index into a window size and window mode, and keeps that index in the saved
 * stats. On the first frame the stored index is read back and sent through OnDisplayModeChanged,
 * the same path a later choice in the dropdown takes, so both store, save, show and apply in that
 * order. The mode setters end in ApplyRow, which gets the row from ResolutionFor and hands it to
 * the platform.
 */
#include "game/menus/screen_size_manager.hpp"

#include "engine/core/log.hpp"
#include "game/localization/localization_manager.hpp"
#include "game/progress/player_base_stats.hpp"

namespace game {
namespace platform = engine::platform;
using platform::WindowMode;

PlayerBaseStats& ScreenSizeManager::Stats() const { return PBS ? *PBS : PlayerBaseStats::Shared(); }

// A width of 2560 or more gives 2560 x 1440. Below that, 1920 gives 1920 * 0.0625 * 9 = 1080, and
// 1366 gives 768.375, which is cut to 768.
platform::PixelSize ScreenSizeManager::ScreenSized(int w) {
    if (w >= MaxWidth) return {MaxWidth, 1440};
    // 16:9 as the settings have always computed it: in single precision, truncated.
    float h = static_cast<float>(w) * 0.0625f * 9.f;
    return {w, static_cast<int>(h)};
}

// Only modes 0 to 2 use displayWidth, so a caller may pass 0 for the fixed rows.
std::optional<platform::Resolution> ScreenSizeManager::ResolutionFor(int mode, int displayWidth) {
    platform::PixelSize screen = ScreenSized(displayWidth);
    switch (mode) {
        case 0: return platform::Resolution{screen.width, screen.height, WindowMode::FullScreenWindow};
        case 1: return platform::Resolution{screen.width, screen.height, WindowMode::MaximizedWindow};
        case 2: return platform::Resolution{screen.width, screen.height, WindowMode::Windowed};
        case 3: return platform::Resolution{1920, 1080, WindowMode::Windowed};
        case 4: return platform::Resolution{1600, 900, WindowMode::Windowed};
        case 5: return platform::Resolution{1440, 810, WindowMode::Windowed};
        case 6: return platform::Resolution{1280, 720, WindowMode::Windowed};
        case 7: return platform::Resolution{1024, 576, WindowMode::Windowed};
        default: return std::nullopt;
    }
}

void ScreenSizeManager::Start() {
    PlayerBaseStats& s = Stats();
    // The reload below would drop whatever has not been written yet (a volume just moved): write first.
    s.SaveStats();
    s.LoadStats();
    // -1 marks a save without a chosen mode. Any other stored value, even one outside 0 to 7, is
    // passed on unchanged.
    if (s.displayModeIndex == -1) {
        s.displayModeIndex = kFirstStartMode;
        OnDisplayModeChanged(kFirstStartMode);
        s.SaveStats();
    } else {
        OnDisplayModeChanged(s.displayModeIndex);
    }
    // Listening only now keeps the initial selection from counting as a choice.
    if (engine::Dropdown* d = displayModeDropdown.Get())
        modeChanged_ = {d->onValueChanged, [this](int index) { OnDisplayModeChanged(index); }};
    // The option labels are rebuilt in the new language; a mode without an option keeps its own caption.
    if (LocalizationManager* loc = LocalizationManager::Instance.Get())
        languageChanged_ = {loc->OnLanguageChanged, [this] { ShowMode(Stats().displayModeIndex); }};
}

// The index is not range-checked here: 9 would be stored and saved, ShowMode would give it the
// unknown-mode caption, and Apply would log it and leave the window alone.
void ScreenSizeManager::OnDisplayModeChanged(int mode) {
    PlayerBaseStats& s = Stats();
    s.displayModeIndex = mode;
    s.SaveStats();
    ShowMode(mode);
    Apply(mode);
}

void ScreenSizeManager::ShowMode(int mode) {
    engine::Dropdown* d = displayModeDropdown.Get();
    if (!d) return;
    if (mode >= 0 && mode < kModeCount) {
        // A notifying set would run OnDisplayModeChanged again, and a mere language change would
        // then save and reapply the mode.
        d->SetValueWithoutNotify(mode);
        d->RefreshShownValue();
        return;
    }
    // The dropdown would clamp the index and show a mode that is not in effect.
    engine::Label* caption = d->captionText.Get();
    LocalizationManager* loc = LocalizationManager::Instance.Get();
    if (caption) caption->SetText(loc ? loc->GetLocalizedValue(unknownModeKey) : std::string("-"));
}

void ScreenSizeManager::Apply(int mode) {
    switch (mode) {
        case 0: SetFullScreenMode(); break;
        case 1: SetMaximizedWindowedMode(false); break;
        case 2: SetMaximizedWindowedMode(true); break;
        case 3: Set1920WindowedMode(); break;
        case 4: Set1600WindowedMode(); break;
        case 5: Set1440WindowedMode(); break;
        case 6: Set1280WindowedMode(); break;
        case 7: Set1024WindowedMode(); break;
        default: engine::log::Warning("Display mode " + std::to_string(mode) + " is not one of 0 to 7; nothing applied.");
    }
}

namespace {
// Only the desktop's width counts: on a 1920 x 1200 display the screen-sized modes ask for 1920 x
// 1080. The fixed rows skip the query, so they still work when the display's size is unknown.
void ApplyRow(int mode) {
    int width = 0;
    if (mode <= 2) {
        std::optional<platform::PixelSize> desk = platform::DesktopSize();
        if (!desk) {
            engine::log::Warning("The display's size is unknown; the screen-sized mode is not applied.");
            return;
        }
        width = desk->width;
    }
    std::optional<platform::Resolution> r = ScreenSizeManager::ResolutionFor(mode, width);
    if (r) platform::SetResolution(r->width, r->height, r->mode);
}
}  // namespace

void ScreenSizeManager::SetFullScreenMode() { ApplyRow(0); }
void ScreenSizeManager::SetMaximizedWindowedMode(bool withBorder) { ApplyRow(withBorder ? 2 : 1); }
void ScreenSizeManager::Set1920WindowedMode() { ApplyRow(3); }
void ScreenSizeManager::Set1600WindowedMode() { ApplyRow(4); }
void ScreenSizeManager::Set1440WindowedMode() { ApplyRow(5); }
void ScreenSizeManager::Set1280WindowedMode() { ApplyRow(6); }
void ScreenSizeManager::Set1024WindowedMode() { ApplyRow(7); }

}  // namespace game
