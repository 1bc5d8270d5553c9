// The title screen over the lobby: its layouts, panels, quit, and the group links.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "content/setup.hpp"
#include "engine/anim/animator.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/platform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/interactables/craft_bench.hpp"
#include "game/player/player_movement_controller.hpp"
#include "game/run/game_manager.hpp"
#include "game/interactables/the_gate.hpp"
#include "game/menus/menu_links.hpp"
#include "game/menus/start_scene_ui_behaviour.hpp"
#include "harness/harness.hpp"

namespace platform = engine::platform;
using engine::GameObject;
using game::MenuLinks;
using game::StartSceneUIBehaviour;

namespace {

// Runs the installed game content from its first scene and works the title through its buttons or
// its own methods. Load returns null when the scene has no title, so tests assert on it before
// use. Load can be called again within a test to get a freshly loaded lobby.
class TitleScreen : public ::testing::Test {
protected:
    // These settings live outside the harness and would carry over into the next test. The URL
    // opener matters most: the one a test installs refers to a local vector that is gone once the
    // test ends.
    void TearDown() override {
        platform::OverridePlatformKind(std::nullopt);
        platform::SetUrlOpener(nullptr);
        platform::ClearQuitRequest();
        engine::Time::SetTimeScale(1.f);
    }
    StartSceneUIBehaviour* Load() {
        h.LoadScene(0);
        h.Step(2);
        GameObject* title = h.Find("TitleScreen");
        return title ? title->GetComponent<StartSceneUIBehaviour>() : nullptr;
    }
    void Press(const std::string& name) {
        GameObject* go = h.Find(name);
        // A failed assertion in a helper returns from the helper alone. The test is marked as
        // failed but runs on after Press.
        ASSERT_NE(go, nullptr) << name;
        go->GetComponent<engine::Button>()->Click();
    }
    test::Harness h{{.setup = content::InstallGame}};
};

TEST_F(TitleScreen, DesktopShowsTheDesktopLayoutAndTheDisplayModeBlockPhonesTheirOwn) {
    struct Case {
        platform::PlatformKind kind;
        bool desktop;
    };
    for (Case c : {Case{platform::PlatformKind::Desktop, true}, Case{platform::PlatformKind::Android, false},
                   Case{platform::PlatformKind::IOS, false}}) {
        // Comes before Load, because the layout is chosen while the title starts. The scene is
        // loaded anew for each platform.
        platform::OverridePlatformKind(c.kind);
        StartSceneUIBehaviour* title = Load();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->windowsUI->activeSelf(), c.desktop);
        EXPECT_EQ(title->mobileUI->activeSelf(), !c.desktop);
        EXPECT_EQ(title->screenSizeConfig->activeSelf(), c.desktop);
    }
}

TEST_F(TitleScreen, APanelStopsGameTimeAndClosingAnyPanelStartsItAgain) {
    StartSceneUIBehaviour* title = Load();
    ASSERT_NE(title, nullptr);
    Press("SettingButton");
    EXPECT_TRUE(title->settingPanel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    h.Step();
    // Opening a second panel and closing it restarts time: the scale is set, not counted. The second
    // panel takes the first one's place: one lobby panel shows at a time.
    title->OpenCreditPanel();
    EXPECT_FALSE(title->settingPanel->activeSelf());
    EXPECT_TRUE(title->creditsPanel->activeSelf());
    title->CloseCreditPanel();
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    // This panel was already hidden when the credits opened. Closing it again does no harm and
    // leaves the scale at 1.
    title->CloseSettingPanel();
    EXPECT_FALSE(title->settingPanel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

TEST_F(TitleScreen, EnterOpensTheGateThenPlaysItsEntranceOnceAndTheStageLoads) {
    StartSceneUIBehaviour* title = Load();
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(title->gate);
    engine::Animator* anim = title->gate->GetGateAnim();
    ASSERT_NE(anim, nullptr);
    // Starts before the clicks, so a warning raised directly by the second one is recorded as
    // well.
    engine::log::Capture logs;
    Press("EnterButton");
    // No frame lies between the two clicks, so the guard against a second entrance must take
    // effect within the first call.
    Press("EnterButton");  // a double click
    h.Step();
    EXPECT_EQ(anim->GetCurrentStateName(), "OpenGate");
    h.StepSeconds(0.3f);
    title->EnterGameMode();  // and once more while the gate opens
    // Long enough for the gate to open, the entrance to play and the stage to load.
    h.StepSeconds(12.f);
    EXPECT_EQ(h.world().activeScene().name(), "Stage01");
    // A repeated entrance could still end in Stage01. The missing warning shows that no second
    // load was asked for.
    EXPECT_FALSE(logs.Has(engine::LogLevel::Warning, "already loading"));
}

TEST_F(TitleScreen, EnterWithoutAGateOrItsAnimatorStaysInTheLobby) {
    StartSceneUIBehaviour* title = Load();
    ASSERT_NE(title, nullptr);
    engine::GameObject* gateObject = title->gate->gameObject();
    // The order matters: the first pass removes the animator and leaves the gate standing, the
    // second removes the gate itself. The other way round there would be no gate left to take an
    // animator from.
    for (bool removeGate : {false, true}) {
        // A new capture for each pass, so the first pass's warning cannot satisfy the check of the
        // second.
        engine::log::Capture logs;
        if (removeGate) {
            h.world().Destroy(gateObject);
            h.Step();
        } else {
            h.world().Destroy(title->gate->GetGateAnim());
            h.Step();
        }
        title->EnterGameMode();
        // Time for a delayed load to show itself, if one had been started despite the warning.
        h.StepSeconds(6.f);
        EXPECT_EQ(h.world().activeScene().name(), "00_Start");
        EXPECT_TRUE(logs.Has(engine::LogLevel::Warning, removeGate ? "no gate" : "no animator"));
    }
}

TEST_F(TitleScreen, QuitAsksForACleanExitAndLeavesTheSaveAsItWas) {
    Load();
    std::optional<std::string> before = h.ReadDataFile("PlayerBaseStats.json");
    // Without a file at the start, two empty results would compare equal below and the test would
    // prove nothing.
    ASSERT_TRUE(before);
    Press("QuitButton");
    h.Step();
    EXPECT_TRUE(platform::QuitRequested());
    EXPECT_EQ(h.ReadDataFile("PlayerBaseStats.json"), before);
}

TEST_F(TitleScreen, WithoutLinkSettingsTheLinkButtonsAreOff) {
    StartSceneUIBehaviour* title = Load();
    ASSERT_NE(title, nullptr);
    Press("ContactButton");
    h.Step();
    EXPECT_FALSE(title->chatGroupButton->gameObject()->activeSelf());
    EXPECT_FALSE(title->voiceChatButton->gameObject()->activeSelf());
    EXPECT_NE(h.Find("NoLinks"), nullptr);

    // Called anyway (an old binding), an unset link opens nothing.
    std::vector<std::string> opened;
    // Records the address instead of handing it to a browser. Returning true reports the address
    // as opened.
    platform::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    engine::log::Capture logs;
    title->LinkToJoinChatGroup();
    title->LinkToVoiceChat();
    EXPECT_TRUE(opened.empty());
}

// Takes JSON text straight to the finished addresses without a scene. As it is not a TitleScreen
// test, it has to remove its URL opener itself.
TEST(GroupLinks, AreHttpsWithEveryValueEncodedAndOffWhenUnset) {
    std::vector<std::string> opened;
    platform::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    struct Case {
        const char* json;
        // An empty value means that the link is off.
        std::optional<std::string> chat, voice;
    };
    // In a query value the space, & and = are encoded, so "a b&c=d" stays one value:
    // a%20b%26c%3Dd. A path keeps its slashes as separators and has its parts encoded, while an
    // invite code is a single part whose slash becomes %2F. A host with a slash or a space is not
    // repaired but turns the link off; a port is accepted. Other scripts are encoded by their
    // UTF-8 bytes, three for each character here.
    const Case cases[] = {
        {R"({})", std::nullopt, std::nullopt},
        {R"({"chatGroup": {"host": "", "path": "join", "query": {"group": "1"}}, "voiceChat": {"host": "v.example.org"}})",
         std::nullopt, std::nullopt},
        {R"({"chatGroup": {"host": "chat.example.org", "path": "group/join", "query": {"group": "12345", "key": "a b&c=d"}},
             "voiceChat": {"host": "voice.example.org", "inviteCode": "Xy/7?z"}})",
         "https://chat.example.org/group/join?group=12345&key=a%20b%26c%3Dd", "https://voice.example.org/Xy%2F7%3Fz"},
        // Values that try to become another address stay inside their parameter.
        {R"({"chatGroup": {"host": "chat.example.org", "path": "../../x y", "query": {"k": "https://evil.example/\"'"}}})",
         "https://chat.example.org/%2E%2E/%2E%2E/x%20y?k=https%3A%2F%2Fevil.example%2F%22%27", std::nullopt},
        {R"({"chatGroup": {"host": "evil.example/x?", "path": ""}, "voiceChat": {"host": "a b", "inviteCode": "c"}})",
         std::nullopt, std::nullopt},
        {R"({"chatGroup": {"host": "chat.example.org:8443", "path": "", "query": {"名": "值"}}})",
         "https://chat.example.org:8443/?%E5%90%8D=%E5%80%BC", std::nullopt},
        {R"(not json)", std::nullopt, std::nullopt},
    };
    engine::log::Capture logs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        MenuLinks links = MenuLinks::FromJson(c.json, "menus.json");
        EXPECT_EQ(links.ChatGroupUrl(), c.chat);
        EXPECT_EQ(links.VoiceChatUrl(), c.voice);
        // What is built is what the platform accepts and opens.
        if (c.chat) { EXPECT_TRUE(platform::OpenUrl(*c.chat)); }
        if (c.voice) { EXPECT_TRUE(platform::OpenUrl(*c.voice)); }
    }
    // Three chat addresses and one voice address are expected in the table, so a new case with a
    // link changes this number.
    EXPECT_EQ(opened.size(), 4u);
    // Must happen before the function returns, since the lambda holds a reference to opened.
    platform::SetUrlOpener(nullptr);
}

// Reads the shipped file itself, so adding a link there fails this test. The test of the
// switched-off buttons relies on the same state.
TEST(GroupLinks, TheShippedSettingsHaveNoLinks) {
    MenuLinks links = MenuLinks::Load(std::filesystem::path(AURAFALL_SOURCE_DIR) / "assets" / "menus.json");
    EXPECT_FALSE(links.ChatGroupUrl());
    EXPECT_FALSE(links.VoiceChatUrl());
}

TEST_F(TitleScreen, DuringTheEntranceTheTitleButtonsTakeNoClicks) {
    StartSceneUIBehaviour* title = Load();
    ASSERT_NE(title, nullptr);
    Press("EnterButton");
    // Far enough in for the entrance to be running, and well before the stage replaces the lobby
    // and its buttons.
    h.StepSeconds(0.4f);
    for (const char* name : {"PowerUpButton", "CharacterButton", "SettingButton", "QuitButton"}) {
        GameObject* go = h.Find(name);
        ASSERT_NE(go, nullptr) << name;
        // The flag and the effect are checked separately: the flag here, then a pointer click that
        // takes the same way as a player's.
        EXPECT_FALSE(go->GetComponent<engine::Button>()->interactable()) << name;
        // A real click where the button stands.
        const engine::UIRect r = go->GetComponent<engine::RectTransform>()->PixelRect();
        // The middle of the rectangle: with min (100, 40) and size (200, 60) the click lands on
        // (200, 70).
        h.Click(r.min() + r.size() * 0.5f);
    }
    EXPECT_FALSE(title->powerUpPanel->activeSelf());
    EXPECT_FALSE(title->characterPanel->activeSelf());
    EXPECT_FALSE(title->settingPanel->activeSelf());
    EXPECT_FALSE(platform::QuitRequested());
    h.StepSeconds(12.f);
    EXPECT_EQ(h.world().activeScene().name(), "Stage01") << "the entrance still ends in the stage";
}

TEST_F(TitleScreen, TheBenchOpensNoShopOverAnotherLobbyPanel) {
    StartSceneUIBehaviour* title = Load();
    ASSERT_NE(title, nullptr);
    auto* bench = h.world().FindObjectOfType<game::CraftBench>();
    ASSERT_NE(bench, nullptr);
    // The character at the bench.
    auto* player = game::GameManager::instance->playerMovementController->gameObject();
    // Placed directly instead of walked there. The short wait that follows lets the bench notice
    // the character.
    player->transform().SetPosition(bench->transform().position());
    h.StepSeconds(0.2f);
    // Asserted before the panel opens, so that the refusal below is due to the panel and not to
    // the distance.
    ASSERT_TRUE(bench->canOpenPowerUpPanel);
    Press("CharacterButton");
    ASSERT_TRUE(title->characterPanel->activeSelf());
    h.TapKey(engine::Key::F);
    EXPECT_FALSE(title->powerUpPanel->activeSelf()) << "the shop does not open over the characters";
    EXPECT_TRUE(title->characterPanel->activeSelf());
    title->CloseCharacterPanel();
    // The same key at the same spot, now with no panel open. It shows that the first press was
    // refused because of the character panel.
    h.TapKey(engine::Key::F);
    EXPECT_TRUE(title->powerUpPanel->activeSelf()) << "with no panel open the bench opens the shop";
}

}  // namespace
