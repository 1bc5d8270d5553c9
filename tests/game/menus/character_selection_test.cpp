// The character panel and the unlocker: what a pick shows and whether confirm is usable, buying and
// then choosing a character, the saved index that has no card, language changes, and the unlocker that
// saves only when a threshold changed something.
#include <filesystem>

#include "../interactables/lobby_fixture.hpp"
#include "engine/core/log.hpp"
#include "game/localization/localization_manager.hpp"
#include "game/menus/character_card.hpp"
#include "game/menus/character_selection_manager.hpp"
#include "game/menus/character_unlocker.hpp"

namespace lobby_test {
namespace {
using game::CharacterSelectionManager;
using game::CharacterState;

// Exercises the character panel in the lobby and the unlocker in a stage, both working on the
// unlock list in the player stats. A pick sets the panel's current name and redraws price, rule
// and confirm button from that character's state and the banked Orvel. Confirming then either buys
// or chooses, saves, and leads to a respawn in the lobby. In a run, a time threshold event makes
// the unlocker mark characters as accessible, which is what later allows a purchase. States are
// written as pairs, accessible first and owned second.
class CharacterPanel : public Lobby {
protected:
    // Shows the panel and runs its first frame.
    CharacterSelectionManager& OpenPanel() {
        h->Find("CharacterPanel", true)->SetActive(true);
        h->Step();
        // Read after the panel has been switched on and has run a frame, so that it has had the
        // chance to register itself.
        return *CharacterSelectionManager::Instance.Get();
    }
    game::CharacterCard& Card(const std::string& name) {
        return *h->Find("Card_" + name)->GetComponent<game::CharacterCard>();
    }
    // Changes the live stats without saving or redrawing, so call it before the panel opens or
    // follow it with a new pick. A name that isn't in the list changes nothing.
    void SetState(const std::string& name, CharacterState state) {
        for (auto& e : stats().characterUnlockList)
            if (e.characterName == name) e.characterState = state;
    }
    // An unknown name gives the same answer as a locked character, with both flags false.
    CharacterState StateOf(const std::string& name) {
        for (auto& e : stats().characterUnlockList)
            if (e.characterName == name) return e.characterState;
        return {};
    }
    std::string LobbyCharacter() { return player().name(); }
};

TEST_F(CharacterPanel, APickShowsPriceRuleAndWhetherConfirmIsUsable) {
    struct Case {
        const char* what;
        CharacterState state;
        int banked;
        std::string price;
        // Red means not owned and short of the price, whether or not the character is accessible.
        // The rule shows whenever the character isn't accessible, even if owned. Confirm needs
        // access plus either ownership or enough in the bank: 800 buys a card costing 800, 799
        // doesn't.
        bool red, ruleShown, usable;
    };
    // Dorran's card costs 800.
    const Case cases[] = {
        {"locked, even when affordable", {false, false}, 5000, "800", false, true, false},
        {"locked and short", {false, false}, 0, "800", true, true, false},
        {"accessible and affordable", {true, false}, 800, "800", false, false, true},
        {"accessible, one short", {true, false}, 799, "800", true, false, false},
        {"owned, whatever the bank holds", {true, true}, 0, "--", false, false, true},
        {"owned without being accessible", {false, true}, 0, "--", false, true, false},
    };
    Open();
    CharacterSelectionManager& m = OpenPanel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetState("Dorran", c.state);
        stats().savedOrvel = c.banked;
        // The price is handed in with the name, as a card would do. Each call redraws the panel
        // from the current stats, so one open panel serves all the cases.
        m.UpdateSelectedCharacter("Dorran", 800);
        EXPECT_EQ(m.characterOrvelCostDisplay->text(), c.price);
        EXPECT_EQ(m.characterOrvelCostDisplay->color(), c.red ? (engine::Color{1, 0, 0, 1}) : engine::Color::White());
        EXPECT_EQ(m.characterUnlockRuleText->gameObject()->activeSelf(), c.ruleShown);
        if (c.ruleShown) { EXPECT_EQ(m.characterUnlockRuleText->text(), "Survive 5 minutes in a run to make Dorran available."); }
        EXPECT_EQ(m.confirmButton->interactable(), c.usable);
        EXPECT_EQ(m.characterNameText->text(), "Dorran");
        EXPECT_TRUE(Card("Dorran").selectedFrame->activeSelf());
        EXPECT_FALSE(Card("Isvel").selectedFrame->activeSelf());
    }
}

TEST_F(CharacterPanel, ConfirmBuysThenASecondConfirmChoosesAndRespawns) {
    Open();
    SetState("Dorran", {true, false});
    // Exactly the price, so the purchase must leave 0.
    stats().savedOrvel = 800;
    CharacterSelectionManager& m = OpenPanel();
    EXPECT_EQ(LobbyCharacter(), "Isvel(Clone)");
    EXPECT_EQ(Card("Isvel").cardBody->tint(), engine::Color::White()) << "no confirmed look before a confirm";
    // Drops sounds played while the panel was opening, so the counts below start from nothing.
    engine::AudioSystem::Get()->ClearPlayLog();
    ClickOn("Card_Dorran");
    EXPECT_EQ(Plays("selectSound"), 1);
    // The first confirm finds Dorran accessible but not owned. It takes the 800, sets the owned
    // flag and saves, but leaves the selected index at 0.
    ClickOn("ConfirmButton");
    EXPECT_EQ(stats().savedOrvel, 0);
    EXPECT_EQ(StateOf("Dorran"), (CharacterState{true, true}));
    EXPECT_EQ(stats().selectedCharacterIndex, 0) << "buying does not choose";
    EXPECT_EQ(m.characterOrvelCostDisplay->text(), "--");
    EXPECT_EQ(SaveFile()["savedOrvel"], 0);
    // The card takes the confirmed look on purchase already, before the character has been chosen.
    EXPECT_EQ(Card("Dorran").cardBody->tint(), m.confirmedSelectionMaterial);
    h->Step();
    EXPECT_EQ(LobbyCharacter(), "Isvel(Clone)") << "the previous choice respawns";

    h->Step(10);
    // Dorran is now owned, so the same button chooses: index 2 is stored and saved, and the next
    // frame brings the new character into the lobby.
    ClickOn("ConfirmButton");
    EXPECT_EQ(stats().selectedCharacterIndex, 2);
    EXPECT_EQ(SaveFile()["selectedCharacterIndex"], 2);
    EXPECT_EQ(Plays("confirmButtonSound"), 2);
    h->Step();
    EXPECT_EQ(LobbyCharacter(), "Dorran(Clone)");
}

TEST_F(CharacterPanel, ALockedOrUnknownPickOnlyPlaysTheSound) {
    Open();
    stats().savedOrvel = 5000;
    CharacterSelectionManager& m = OpenPanel();
    // Snapshot of the whole save, so a stray write of a different value to another field would
    // show up too.
    auto before = SaveFile();
    for (const char* name : {"Mirel", "Nobody"}) {
        h->Step(10);
        // The name is set directly and ConfirmSelection called by hand, because the button isn't
        // usable for a locked pick and "Nobody" has no card to click.
        m.currentlySelectedCharacter = name;
        int sounds = Plays("confirmButtonSound");
        m.ConfirmSelection();
        EXPECT_EQ(Plays("confirmButtonSound"), sounds + 1) << name;
    }
    EXPECT_EQ(stats().savedOrvel, 5000);
    EXPECT_EQ(SaveFile(), before);
    EXPECT_EQ(m.GetCharacterState("Nobody"), (CharacterState{false, false}));
    // Lookups that fail fall back to the first character: an unknown name gives index 0, and index
    // 7 gives "Isvel". Index 4 is a valid one and gives its own name.
    EXPECT_EQ(m.GetCharacterIndexByName("Nobody"), 0);
    EXPECT_EQ(m.GetCharacterNameByIndex(7), "Isvel");
    EXPECT_EQ(m.GetCharacterNameByIndex(4), "Tavia");
}

TEST_F(CharacterPanel, ASavedIndexWithoutACardShowsTheFirstCard) {
    Open();
    stats().selectedCharacterIndex = 9;
    // The capture has to begin before the panel opens, since the bad index is reported while it
    // sets itself up.
    engine::log::Capture logs;
    CharacterSelectionManager& m = OpenPanel();
    EXPECT_TRUE(logs.Has(engine::LogLevel::Error, "selectedCharacterIndex 9"));
    EXPECT_EQ(m.currentlySelectedCharacter, "Isvel");
    EXPECT_EQ(m.characterOrvelCostDisplay->text(), "--");
}

TEST_F(CharacterPanel, LanguageChangesRewriteThePickAndIgnoreAPickWithoutACard) {
    Open();
    // Mirel is locked so that the unlock rule is on show and has to be rewritten along with the
    // name.
    SetState("Mirel", {false, false});
    CharacterSelectionManager& m = OpenPanel();
    m.UpdateSelectedCharacter("Mirel", 1500);
    game::LocalizationManager::Instance->SetLanguage("简体中文", false);
    h->Step(2);
    EXPECT_EQ(m.characterNameText->text(), "米蕾尔");
    EXPECT_EQ(m.characterUnlockRuleText->text(), "在一局中坚持10分钟即可解锁米蕾尔。");

    // With no matching card there is no text to fetch, so the labels keep the Chinese from before
    // even though the language is now English. The pick itself isn't replaced by a default.
    m.currentlySelectedCharacter = "Nobody";
    game::LocalizationManager::Instance->SetLanguage("English", false);
    h->Step(2);
    EXPECT_EQ(m.characterNameText->text(), "米蕾尔") << "no card of that name: nothing to redraw";
    EXPECT_EQ(m.currentlySelectedCharacter, "Nobody");
}

TEST_F(CharacterPanel, TheUnlockerSavesOnlyWhenAThresholdChangedSomething) {
    struct Case {
        const char* what;
        // Each record pairs a threshold index with names. The last case has two records for index
        // 2, one of them with an unknown name, which must be passed over without stopping Tavia
        // beside it.
        std::vector<game::CharacterUnlockData> records;
        int index;
        bool saved;
        std::vector<std::string> accessibleAfter;
    };
    const Case cases[] = {
        {"a listed character", {{0, {"Dorran"}}}, 0, true, {"Dorran"}},
        {"no record for the index", {{0, {"Dorran"}}}, 1, false, {}},
        {"already accessible", {{0, {"Kasrin"}}}, 0, false, {}},
        {"not in the roster", {{0, {"Nobody"}}}, 0, false, {}},
        {"two records of one index both apply", {{2, {"Mirel"}}, {2, {"Tavia", "Nobody"}}}, 2, true, {"Mirel", "Tavia"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Relaunch();  // fresh stats, the save kept
        h->LoadScene(0);
        h->Step();
        h->LoadScene(1);
        h->Step(2);
        auto* unlocker = h->world().FindObjectOfType<game::CharacterUnlocker>();
        ASSERT_NE(unlocker, nullptr);
        // Replaces the authored records with those of the case, before the threshold is raised.
        unlocker->unlockDatas = c.records;
        // With the old save removed, a file that exists after the event can only come from the
        // unlocker's save. No frame is stepped in between, so the save must happen within the
        // event itself.
        std::filesystem::remove(h->dataDir() / "PlayerBaseStats.json");
        engine::log::Capture logs;
        gm().OnTimeThresholdReached.Raise(c.index);
        EXPECT_EQ(h->ReadDataFile("PlayerBaseStats.json").has_value(), c.saved);
        for (const std::string& name : c.accessibleAfter) {
            EXPECT_TRUE(StateOf(name).accessible) << name;
            EXPECT_FALSE(StateOf(name).owned) << name;
            EXPECT_TRUE(logs.Has(engine::LogLevel::Info, "Unlocked character: " + name));
        }
        // The total catches messages for names that should have been skipped, which the checks by
        // name above wouldn't notice.
        EXPECT_EQ(logs.Count(engine::LogLevel::Info, "Unlocked character"), static_cast<int>(c.accessibleAfter.size()));
    }
}

TEST_F(CharacterPanel, TheAuthoredThresholdsUnlockDorranMirelAndTaviaInARun) {
    Open();
    h->LoadScene(1);
    h->Step(2);
    // Raises the three thresholds against the records authored in the scene. It checks that
    // together they reach the three characters, not which index unlocks which.
    for (int i = 0; i < 3; ++i) gm().OnTimeThresholdReached.Raise(i);
    for (const char* name : {"Dorran", "Mirel", "Tavia"}) EXPECT_TRUE(StateOf(name).accessible) << name;
    // Reads the flag back from the saved file, since the checks above look at the live stats.
    EXPECT_TRUE(SaveFile()["characterUnlockList"][4]["characterState"]["accessible"].get<bool>());
}

}  // namespace
}  // namespace lobby_test
