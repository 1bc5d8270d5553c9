#include "game/menus/screen_size_manager.hpp"

#include "engine/core/log.hpp"
#include "game/localization/localization_manager.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/services.hpp"

namespace game {
namespace platform = engine::platform;
using platform::WindowMode;

PlayerBaseStats& ScreenSizeManager::Stats() const { return StatsOr(PBS); }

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

void ScreenSizeManager::ApplyMode(int mode) {
    if (mode >= 0 && mode < kModeCount) ApplyRow(mode);
    else engine::log::Warning("Display mode " + std::to_string(mode) + " is not one of 0 to 7; nothing applied.");
}

void ScreenSizeManager::ApplySavedMode(PlayerBaseStats& stats) {
    // Only a desktop window has a display mode (phones hide the settings' block).
    if (platform::Kind() != platform::PlatformKind::Desktop) return;
    if (stats.displayModeIndex == -1) {
        stats.displayModeIndex = kFirstStartMode;
        stats.SaveStats();
    }
    ApplyMode(stats.displayModeIndex);
}

void ScreenSizeManager::OnEnable() {
    // A page kept between showings (the pause panel's) shows the mode stored now, which the other page
    // may have changed meanwhile; the first showing is left to Start.
    if (modeChanged_.Active()) ShowMode(Stats().displayModeIndex);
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
    // The option labels are rebuilt in the new language (without a choice being reported); the caption
    // is then set again, as it may name the window's size rather than an option.
    if (LocalizationManager* loc = LocalizationManager::Instance.Get())
        languageChanged_ = {loc->OnLanguageChanged, [this] { ShowMode(Stats().displayModeIndex); }};
}

void ScreenSizeManager::OnDisplayModeChanged(int mode) {
    PlayerBaseStats& s = Stats();
    s.displayModeIndex = mode;
    s.SaveStats();
    ApplyMode(mode);
    ShowMode(mode);  // after applying: the caption names what the window became
}

bool ScreenSizeManager::InEffect(int mode) {
    std::optional<platform::PixelSize> desk = platform::DesktopSize();
    if (mode <= 2 && !desk) return false;  // a screen-sized mode cannot have been applied
    std::optional<platform::Resolution> wanted = ResolutionFor(mode, desk ? desk->width : 0);
    return wanted && *wanted == platform::CurrentResolution();
}

void ScreenSizeManager::ShowMode(int mode) {
    engine::Dropdown* d = displayModeDropdown.Get();
    if (!d) return;
    engine::Label* caption = d->captionText.Get();
    LocalizationManager* loc = LocalizationManager::Instance.Get();
    if (mode >= 0 && mode < kModeCount) {
        d->SetValueWithoutNotify(mode);
        d->RefreshShownValue();
        if (!caption || InEffect(mode)) return;
        // The window is not what the option says (it was shrunk to fit a smaller display, or the display's
        // size is unknown): the caption names the window as it is. The choice stays selected in the list.
        platform::Resolution now = platform::CurrentResolution();
        if (now.mode == WindowMode::FullScreenWindow && !d->options().empty()) {
            caption->SetText(d->options().front());
        } else {
            caption->SetText(std::to_string(now.width) + " × " + std::to_string(now.height) + " " +
                             (loc ? loc->GetLocalizedValue(windowSizeKey) : std::string("window")));
        }
        return;
    }
    // The dropdown would clamp the index and show a mode that is not in effect.
    if (caption) caption->SetText(loc ? loc->GetLocalizedValue(unknownModeKey) : std::string("-"));
}

void ScreenSizeManager::SetFullScreenMode() { ApplyRow(0); }
void ScreenSizeManager::SetMaximizedWindowedMode(bool withBorder) { ApplyRow(withBorder ? 2 : 1); }
void ScreenSizeManager::Set1920WindowedMode() { ApplyRow(3); }
void ScreenSizeManager::Set1600WindowedMode() { ApplyRow(4); }
void ScreenSizeManager::Set1440WindowedMode() { ApplyRow(5); }
void ScreenSizeManager::Set1280WindowedMode() { ApplyRow(6); }
void ScreenSizeManager::Set1024WindowedMode() { ApplyRow(7); }

}  // namespace game
