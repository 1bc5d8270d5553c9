/*
 * Builds the settings page as a stack of fixed-height rows under one stretched root. Small helpers
 * make a row, its localized caption and its control. BuildSettingsPage then hangs the game
 * components on those objects and stores the sliders and dropdowns in them, so the behaviour lives
 * in the components and only wiring happens here. The returned struct gives the caller the root,
 * the display-mode block and two of the managers.
 */
#include "content/ui/settings_panel.hpp"

#include <string>
#include <vector>

#include "content/ui/localize.hpp"
#include "content/ui/ui_kit.hpp"
#include "engine/audio/audio_bank.hpp"
#include "engine/render/sprite_art.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/slider.hpp"
#include "game/localization/language_drop_down.hpp"
#include "game/localization/localized_dropdown.hpp"
#include "game/menus/screen_size_manager.hpp"
#include "game/menus/slider_sound_effect.hpp"
#include "game/menus/volume_manager.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/services.hpp"

namespace content {
namespace {
using engine::Color;
using engine::GameObject;
using engine::Vec2;
namespace pal = ui::palette;

constexpr float kRowHeight = 92;
constexpr float kCaptionX = 60;
// The caption ends at 60 + 330 = 390, 30 units short of the control at 420. The control ends at
// 900, inside the 960-wide row.
constexpr float kCaptionWidth = 330;
constexpr float kControlX = 420;
constexpr float kControlWidth = 480;

const engine::SpriteRef& HandleSprite() {
    // Painted on the first call and shared by every slider after that. The circles are painted
    // over each other, so the order matters: radius 22 under 19 leaves a dark rim of 3 pixels, and
    // the radius 9 dot comes last.
    static engine::SpriteRef s = [] {
        engine::PixelImage img(48, 48);
        engine::PaintCircle(img, {24, 24}, 22.f, Color::Hex(0x1a1c2c));
        engine::PaintCircle(img, {24, 24}, 19.f, Color::Hex(0xf0f4ff));
        engine::PaintCircle(img, {24, 24}, 9.f, Color::Hex(0x73eff7));
        return engine::MakeSprite("ui/slider_handle", img, 1.f);
    }();
    return s;
}

const engine::SpriteRef& ArrowSprite() {
    static engine::SpriteRef s = [] {
        engine::PixelImage img(14, 8);
        // Row y covers x from y to 13 - y, so the triangle narrows downwards: 14 pixels in row 0,
        // 2 in row 6 and none in row 7.
        for (int y = 0; y < 8; ++y)
            for (int x = y; x < 14 - y; ++x) img.Set(x, y, Color::White());
        return engine::MakeSprite("ui/dropdown_arrow", img, 1.f);
    }();
    return s;
}

engine::RectTransform* RectOf(engine::Component* c) { return c->gameObject()->GetComponent<engine::RectTransform>(); }

void Caption(GameObject* row, const std::string& name, const std::string& key) {
    // The label starts empty; its words come from the localization key, not from this call.
    Localize(ui::Text(row, name, ui::kLeft, {kCaptionX, 0}, {kCaptionWidth, kRowHeight}, "", 34,
                      engine::TextAlignment::Left, pal::kText),
             key);
}

GameObject* Row(GameObject* page, const std::string& name, float y) {
    GameObject* row = ui::Node(page, name, ui::kTop, {0, y}, {960, kRowHeight});
    return row;
}

engine::Slider* VolumeSlider(GameObject* row, const std::string& name) {
    // The clear back panel carries the Slider and is as tall as the handle (48), which gives a
    // larger area to grab than the 18-unit track. Track and handle give up pointer hits so that
    // they don't cover it.
    auto* back = ui::Panel(row, name, ui::kLeft, {kControlX, 0}, {kControlWidth, 48}, Color::Clear());
    auto* track = ui::Panel(back->gameObject(), "Track", ui::kCenter, {0, 0}, {kControlWidth, 18}, pal::kBarBack,
                            ui::BarSprite());
    track->raycastTarget = false;
    engine::Image* fill = ui::Bar(track->gameObject(), "Fill", pal::kExp, ui::BarSprite());
    fill->fillMethod = engine::FillMethod::None;  // the slider sizes the fill's rect
    auto* handle = ui::Panel(back->gameObject(), "Handle", ui::kLeft, {0, 0}, {48, 48}, Color::White(), HandleSprite());
    handle->raycastTarget = false;
    // The handle was placed by its left edge; a centred pivot puts its middle on the point the
    // slider moves it to.
    RectOf(handle)->pivot = {0.5f, 0.5f};
    auto* slider = back->gameObject()->AddComponent<engine::Slider>();
    slider->fillRect = RectOf(fill);
    slider->handleRect = RectOf(handle);
    // Volumes are handled as fractions: 0 is silent and 1 is full.
    slider->SetRange(0.f, 1.f);
    return slider;
}

engine::Dropdown* Dropdown(GameObject* row, const std::string& name) {
    auto* box = ui::Panel(row, name, ui::kLeft, {kControlX, 0}, {kControlWidth, 66}, pal::kButton, ui::RoundedSprite());
    // The caption is 480 - 80 = 400 wide and starts at 24, which leaves 56 units on the right for
    // the arrow.
    engine::Label* shown = ui::Text(box->gameObject(), "Label", ui::kLeft, {24, 0}, {kControlWidth - 80, 66}, "", 30,
                                    engine::TextAlignment::Left);
    ui::Panel(box->gameObject(), "Arrow", ui::kRight, {-26, 0}, {21, 12}, pal::kSubtle, ArrowSprite())->raycastTarget =
        false;
    auto* d = box->gameObject()->AddComponent<engine::Dropdown>();
    d->captionText = shown;
    d->itemHeight = 56;
    d->fontSize = 28;
    d->listColor = Color::Hex(0x0e1019, 0.98f);
    d->itemColor = Color::Hex(0x1c2240);
    d->selectedItemColor = Color::Hex(0x3b5dc9);
    return d;
}
}  // namespace

SettingsPage BuildSettingsPage(GameObject* parent, float top) {
    SettingsPage out;
    out.root = ui::Fill(parent, "SettingsPage");
    GameObject* page = out.root;
    engine::AudioBank& sounds = engine::AudioBank::Default();

    auto* volumes = page->AddComponent<game::VolumeManager>();
    volumes->PBS = &game::SharedStats();
    volumes->valueChangeHintSound = sounds.Get("valueChangeHintSound");
    out.volumes = volumes;
    struct VolumeRow {
        const char* name;
        const char* key;
        // A reference to the manager's own field. The loop copies each VolumeRow, yet assigning to
        // slot still fills the VolumeManager.
        engine::Ref<engine::Slider>& slot;
    };
    // y runs downwards from the top edge. With top = 0 the volume rows sit at 0, -92 and -184, the
    // display mode at -276 and the language at -368. The language row keeps its place even when
    // the display-mode block is hidden.
    float y = -top;
    for (VolumeRow r : {VolumeRow{"MainVolume", "Settings-MainVolume", volumes->mainVolumeSlider},
                        VolumeRow{"MusicVolume", "Settings-MusicVolume", volumes->musicVolumeSlider},
                        VolumeRow{"SfxVolume", "Settings-SFXVolume", volumes->sfxVolumeSlider}}) {
        GameObject* row = Row(page, std::string(r.name) + "Row", y);
        Caption(row, "Caption", r.key);
        engine::Slider* slider = VolumeSlider(row, std::string(r.name) + "Slider");
        slider->gameObject()->AddComponent<game::SliderSoundEffect>()->volumeManager = volumes;
        r.slot = slider;
        y -= kRowHeight;
    }

    // The display mode: only a desktop window has one (the title and the pause panel hide the block).
    GameObject* block = Row(page, "ScreenSizeConfig", y);
    out.screenSizeConfig = block;
    Caption(block, "Caption", "Settings-DisplayMode");
    engine::Dropdown* modes = Dropdown(block, "DisplayModeDropdown");
    std::vector<std::string> modeKeys;
    // Keys are numbered by mode index, so option i of the dropdown, key i and display mode i have
    // to stay in the same order.
    for (int i = 0; i < game::ScreenSizeManager::kModeCount; ++i) modeKeys.push_back("Settings-DisplayMode-" + std::to_string(i));
    modes->SetOptions(modeKeys);  // replaced by the texts on the first frame; there are always eight
    // The option texts first, so the mode is selected among eight options on the same first frame.
    auto* localized = modes->gameObject()->AddComponent<game::LocalizedDropdown>();
    localized->dropdown = modes;
    localized->localizationKeys = modeKeys;
    auto* screen = modes->gameObject()->AddComponent<game::ScreenSizeManager>();
    screen->displayModeDropdown = modes;
    screen->PBS = &game::SharedStats();
    out.screenSize = screen;
    y -= kRowHeight;

    // The language: each language names itself, so these two labels are never translated.
    GameObject* languageRow = Row(page, "LanguageRow", y);
    Caption(languageRow, "Caption", "Settings-Language");
    engine::Dropdown* languages = Dropdown(languageRow, "LanguageDropdown");
    languages->SetOptions({"English", "简体中文"});
    languages->gameObject()->AddComponent<game::LanguageDropDown>()->languageDropdown = languages;
    return out;
}

}  // namespace content
