/*
 * Builds the title screen as a canvas with two alternative button layouts, three panels opened
 * from it, and an animated cursor drawn above everything else here. One table of entries feeds
 * both layouts, and each button calls an operation on the title's StartSceneUIBehaviour by name.
 * That component also receives the panels, so opening and closing go through it and not through
 * the panels themselves. The menu links must be loaded before the contact panel is built, because
 * that panel reads them while it is being made.
 */
#include "content/ui/title_screen.hpp"

#include <string>
#include <vector>

#include "content/ui/localize.hpp"
#include "content/ui/settings_panel.hpp"
#include "content/ui/ui_kit.hpp"
#include "engine/audio/audio_bank.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/sprite_art.hpp"
#include "game/menus/animated_cursor.hpp"
#include "game/menus/button_hover.hpp"
#include "game/menus/start_scene_ui_behaviour.hpp"

namespace content {
namespace {
using engine::Color;
using engine::GameObject;
using engine::Vec2;
namespace pal = ui::palette;

// The desktop layout: the game's name in the upper left (clear of the lobby's hint line and the bench),
// the buttons in one row along the bottom edge, under the two sticks.
constexpr Vec2 kNamePosition{40, -250};
// Size and gap decide how many buttons fit in the row: seven need 7 * 236 + 6 * 20 = 1772 units.
constexpr Vec2 kButtonSize{236, 56};
constexpr float kButtonGap = 20;
constexpr float kRowCentreY = 50;

// Relies on the button having a child named "Label" that carries a label component; the result is
// used without a check.
engine::Label* LabelOf(engine::Button* b) { return b->gameObject()->FindChild("Label")->GetComponent<engine::Label>(); }

// Gives a button its hover sound and lets the hover component reach the caption. It has to run
// after the caption exists.
void AddHover(engine::Button* b) {
    auto* hover = b->gameObject()->AddComponent<game::ButtonHover>();
    hover->buttonText = LabelOf(b);
    hover->hoverSound = engine::AudioBank::Default().Get("hoverSound");
}

// A title button whose rect scales about its centre, bound to an operation of the title screen.
engine::Button* TitleButton(GameObject* parent, GameObject* target, const std::string& name, const std::string& key,
                            Vec2 anchor, Vec2 centre, Vec2 size, const std::string& operation, float fontSize = 30) {
    engine::Button* b = ui::TextButton(parent, name, anchor, centre, size, "", fontSize);
    // The pivot moves to the middle, so the position passed in is read as the button's centre and
    // any scaling leaves it in place.
    b->gameObject()->GetComponent<engine::RectTransform>()->pivot = {0.5f, 0.5f};
    Localize(LabelOf(b), key);
    ui::OnClick(b, target, operation);
    AddHover(b);
    return b;
}

// The canvas is the part to switch on and off, and the box is the parent for the panel's own
// content.
struct Modal {
    GameObject* canvas;
    GameObject* box;
};

// A panel over the lobby: a dim that takes every click, a box with a title and a close button.
Modal ModalPanel(engine::World& w, GameObject* title, const std::string& name, const std::string& titleKey, Vec2 size,
                 const std::string& closeOperation) {
    // Order 40 puts the panel above the title screen's 8, and the cursor's 1000 stays above both.
    GameObject* canvas = ui::Canvas(w, name, 40);
    ui::Fill(canvas, "Dim")->AddComponent<engine::Image>()->SetColor(pal::kDim);
    engine::Image* box = ui::Panel(canvas, "Box", ui::kCenter, {0, 0}, size, pal::kPanel, ui::RoundedSprite());
    Localize(ui::Text(box->gameObject(), "Title", ui::kTop, {0, -34}, {size.x - 80, 80}, "", 56,
                      engine::TextAlignment::Center, pal::kGold),
             titleKey);
    // The close button calls its operation on the title object and not on the panel, because
    // StartSceneUIBehaviour is the one that holds the panels.
    TitleButton(box->gameObject(), title, "Close", "Title-Close", ui::kBottom, {0, 70}, {300, 76}, closeOperation, 34);
    canvas->SetActive(false);
    return {canvas, box->gameObject()};
}

// Fills the shared modal with the settings page and passes the page's screen size control on to
// the title's component, which keeps its own reference to it.
GameObject* SettingsPanel(engine::World& w, GameObject* title, game::StartSceneUIBehaviour* ui_) {
    Modal m = ModalPanel(w, title, "SettingPanel", "Settings-Title", {1040, 760}, "CloseSettingPanel");
    SettingsPage page = BuildSettingsPage(m.box, 140);
    ui_->screenSizeConfig = page.screenSizeConfig;
    return m.canvas;
}

GameObject* CreditsPanel(engine::World& w, GameObject* title) {
    Modal m = ModalPanel(w, title, "CreditsPanel", "Credits-Title", {1040, 640}, "CloseCreditPanel");
    Localize(ui::Text(m.box, "Body", ui::kTop, {0, -150}, {900, 320}, "", 36, engine::TextAlignment::Top), "Credits-Body");
    return m.canvas;
}

// Needs behaviour->links to be loaded already, as the choice between the buttons and the notice is
// prepared here, once, during building.
GameObject* ContactPanel(engine::World& w, GameObject* title, game::StartSceneUIBehaviour* behaviour) {
    Modal m = ModalPanel(w, title, "ContactUsPanel", "Contact-Title", {1040, 640}, "CloseContactUsPanel");
    Localize(ui::Text(m.box, "Body", ui::kTop, {0, -140}, {900, 110}, "", 34, engine::TextAlignment::Top), "Contact-Body");
    behaviour->chatGroupButton = TitleButton(m.box, title, "ChatGroupButton", "Contact-ChatGroup", ui::kCenter,
                                             {-230, -40}, {400, 84}, "LinkToJoinChatGroup", 32);
    behaviour->voiceChatButton = TitleButton(m.box, title, "VoiceChatButton", "Contact-VoiceChat", ui::kCenter,
                                             {230, -40}, {400, 84}, "LinkToVoiceChat", 32);
    // Without any link the panel says so instead of showing two dead buttons.
    bool anyLink = behaviour->links.ChatGroupUrl() || behaviour->links.VoiceChatUrl();
    // The notice takes the same row as the two buttons, 40 below the centre, and is visible when
    // neither link exists. One link is enough to hide it.
    engine::Label* none = ui::Text(m.box, "NoLinks", ui::kCenter, {0, -40}, {900, 84}, "", 32,
                                   engine::TextAlignment::Center, pal::kSubtle);
    Localize(none, "Contact-NoLinks");
    none->gameObject()->SetActive(!anyLink);
    return m.canvas;
}

void Cursor(engine::World& w) {
    GameObject* canvas = ui::Canvas(w, "AnimatedCursor", 1000);
    auto* cursor = canvas->AddComponent<game::AnimatedCursor>();
    engine::PixelImage img(24, 24);
    engine::PaintCircle(img, {12, 12}, 10.f, Color::Hex(0xf0f4ff));
    cursor->cursorImage = ui::Panel(canvas, "CursorImage", ui::kTopLeft, {0, 0}, {24, 24}, Color::White(),
                                    engine::MakeSprite("ui/cursor", img, 1.f));
    // The cursor image lies above all other canvases here, so as a ray target it would take the
    // clicks meant for the button beneath it.
    cursor->cursorImage->raycastTarget = false;
}
}  // namespace

// Returns the component that runs the screen. A null panel in lobbyPanels is allowed: its button
// is left out of both layouts and the remaining ones close up.
game::StartSceneUIBehaviour* BuildTitleScreen(engine::World& w, const TitlePanels& lobbyPanels) {
    GameObject* title = ui::Canvas(w, "TitleScreen", 8);
    auto* behaviour = title->AddComponent<game::StartSceneUIBehaviour>();
    behaviour->buttonClickSound = engine::AudioBank::Default().Get("buttonClickSound");
    behaviour->links = game::MenuLinks::Load(engine::platform::AssetsDir() / "menus.json");
    behaviour->powerUpPanel = lobbyPanels.powerUpPanel;
    behaviour->characterPanel = lobbyPanels.characterPanel;

    // The desktop layout: the game's name and one row of buttons along the bottom.
    GameObject* windows = ui::Fill(title, "WindowsUI");
    behaviour->windowsUI = windows;
    Localize(ui::Text(windows, "GameName", ui::kTopLeft, kNamePosition, {640, 96}, "", 76, engine::TextAlignment::Left,
                      pal::kGold),
             "Title-Name");
    // One row per button: object name, caption key, operation name and whether it appears at all.
    // Both layouts read this table, so a new button is added once.
    struct Entry {
        const char* name;
        const char* key;
        const char* operation;
        bool shown;
    };
    const std::vector<Entry> buttons = {
        {"EnterButton", "Title-Enter", "EnterGameMode", true},
        {"PowerUpButton", "Title-PowerUp", "OpenPowerUpPanel", lobbyPanels.powerUpPanel != nullptr},
        {"CharacterButton", "Title-Characters", "OpenCharacterPanel", lobbyPanels.characterPanel != nullptr},
        {"SettingButton", "Title-Settings", "OpenSettingPanel", true},
        {"CreditButton", "Title-Credits", "OpenCreditPanel", true},
        {"ContactButton", "Title-Contact", "OpenContactUsPanel", true},
        {"QuitButton", "Title-Quit", "ExitGame", true},
    };
    int shown = 0;
    // A bool adds 1 or 0, so this counts the visible buttons. The row can't be centred before that
    // number is known.
    for (const Entry& e : buttons) shown += e.shown;
    // The centre of the first button: half the row's width to the left, then half a button back.
    // With all seven, -1772 / 2 + 118 = -768 and the last centre is at 768; with five, the row is
    // 1260 wide and starts at -512.
    float x = -(shown * kButtonSize.x + (shown - 1) * kButtonGap) / 2 + kButtonSize.x / 2;
    for (const Entry& e : buttons) {
        if (!e.shown) continue;
        engine::Button* b = TitleButton(windows, title, e.name, e.key, ui::kBottom, {x, kRowCentreY}, kButtonSize,
                                        e.operation);
        // The string object makes this compare the text; two const char pointers would be compared
        // by address.
        if (std::string(e.operation) == "EnterGameMode") b->targetGraphic->SetColor(Color::Hex(0xb8862b));
        x += kButtonSize.x + kButtonGap;
    }

    // The phone layout: a compact column in the top right, no quit (phones close apps themselves).
    GameObject* mobile = ui::Fill(title, "MobileUI");
    behaviour->mobileUI = mobile;
    float my = 70;
    for (const Entry& e : buttons) {
        // Skipped entries do not advance my, so the column has no holes.
        if (!e.shown || std::string(e.operation) == "ExitGame") continue;
        TitleButton(mobile, title, std::string("Mobile") + e.name, e.key, ui::kTopRight, {-220, -my}, {360, 64},
                    e.operation, 32);
        // A step of 78 for buttons 64 high leaves 14 between them.
        my += 78;
    }
    // The desktop layout stays on and this one starts hidden. The component holds both roots, so
    // it can swap them.
    mobile->SetActive(false);

    behaviour->settingPanel = SettingsPanel(w, title, behaviour);
    behaviour->creditsPanel = CreditsPanel(w, title);
    behaviour->contactUsPanel = ContactPanel(w, title, behaviour);
    Cursor(w);
    return behaviour;
}

}  // namespace content
