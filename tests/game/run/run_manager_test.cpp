// The run manager in the real scenes: launch and save, the timer and its thresholds, death and time-up,
// pause, the lobby spawn, the reset, the loading screen, and the vitals and progression.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>

#include <nlohmann/json.hpp>

#include "content/setup.hpp"
#include "content/templates/game_templates.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "engine/render/render_system.hpp"
#include "game/run/game_manager.hpp"
#include "game/popups/heal_pop_up.hpp"
#include "game/player/attack/auto_targeting_system.hpp"
#include "game/camera/in_game_camera_follow_locator.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/player/player_movement_controller.hpp"
#include "game/services.hpp"
#include "game/skills/i_skill.hpp"
#include "game/skills/skill_selection_panel.hpp"
#include "harness/harness.hpp"
#include "../progress/save_member_order.hpp"

namespace {
using game::GameManager;

// Drives the game's run manager headlong through whole scenes: the harness installs the game
// content, a test loads the lobby or the stage, steps frames of a chosen length, then reads the
// manager's state, the widgets, the log or the save file. Tests often set a field such as the run
// clock just short of a limit and let the next frame carry it over, instead of playing for
// minutes. The manager, the shared stats and the engine's time scale are global state, so the
// order of loads, steps and direct calls within a test matters. GoogleTest builds a new fixture,
// and with it a new harness, for each test. A second fixture further down adds two counting skills
// and two choice panels to the stage.
class RunManager : public ::testing::Test {
protected:
    RunManager() {
        // Installs the game but loads no scene, so a test can still put a save file in the data
        // directory or change the character templates before the first load reads them.
        h = std::make_unique<test::Harness>(test::HarnessOptions{.setup = content::InstallGame});
    }
    ~RunManager() override {
        h.reset();
    }
    // Looks the manager up on each call instead of keeping a reference, so it follows the current
    // instance across scene loads. It dereferences without a check: load a scene first.
    GameManager& gm() { return *GameManager::instance.Get(); }
    // Needs no loaded scene, unlike gm(): the roster test changes and saves the stats before its
    // first load.
    game::PlayerBaseStats& stats() { return game::SharedStats(); }
    // The lobby, then the stage, each with its first frame run.
    void EnterStage() {
        h->LoadScene(0);
        // This frame between the two loads lets the manager run its first frame in the lobby,
        // before the stage's reset. The test that loads both scenes without it covers the other
        // order.
        h->Step();
        h->LoadScene(1);
        h->Step();
    }
    // Takes the character's own kit away, for tests that count the skills on offer themselves.
    void ClearSkillKit() {
        auto& gmr = *GameManager::instance;
        if (engine::GameObject* skills = gmr.playerMovementController->gameObject()->FindChild("Skills"))
            for (engine::GameObject* skill : skills->transform().children()) h->world().Destroy(skill);
        // Has to follow the removal, because the reset is what gathers the character's skills
        // again. With the kit gone nothing is left on offer, and level-ups then pay currency
        // instead of opening a panel.
        gmr.ResetGameState();
    }
    // Reads the save back from disk, so it shows what was really written and not what the shared
    // stats hold in memory. The ordered JSON type keeps the members in file order, which the
    // launch test compares. A missing file is recorded as a failure and read as an empty object,
    // so the parse does not throw on top of it.
    nlohmann::ordered_json SaveFile() {
        auto text = h->ReadDataFile("PlayerBaseStats.json");
        EXPECT_TRUE(text.has_value());
        return nlohmann::ordered_json::parse(text.value_or("{}"));
    }
    std::unique_ptr<test::Harness> h;
};

TEST_F(RunManager, LaunchWritesTheSaveWithEveryMemberInOrder) {
    h->LoadScene(0);
    h->Step();
    ASSERT_TRUE(GameManager::instance);
    const auto& expected = test::kSaveMemberOrder;
    auto save = SaveFile();
    // Stops the test on a size mismatch, since the loop below indexes the expected names by the
    // position in the save and would run past their end.
    ASSERT_EQ(save.size(), std::size(expected));
    size_t i = 0;
    for (auto it = save.begin(); it != save.end(); ++it, ++i) EXPECT_EQ(it.key(), expected[i]);
}

TEST_F(RunManager, DamagedSaveIsKeptAsideAndTheGameStillStartsAndSaves) {
    std::filesystem::create_directories(h->dataDir());
    {
        // The inner block closes the stream, so the broken text is on disk before the scene load
        // looks for it.
        std::ofstream bad(h->dataDir() / "PlayerBaseStats.json");
        bad << "{ \"savedOrvel\": 12, oops";
    }
    engine::log::Capture logs;
    h->LoadScene(0);
    h->Step(3);
    EXPECT_TRUE(logs.Has(engine::LogLevel::Error));
    EXPECT_TRUE(std::filesystem::exists(h->dataDir() / "PlayerBaseStats.json.damaged"));
    auto save = SaveFile();  // the reset wrote a whole, valid file
    // Zero, not the 12 that stands readable before the broken part: nothing is salvaged from a
    // damaged save.
    EXPECT_EQ(save["savedOrvel"], 0);
    EXPECT_TRUE(GameManager::instance);
}

// A save holding only a few members starts the run with the starting stats, not zero hit points.
TEST_F(RunManager, PartialSaveStartsTheRunWithFullStartingHitPoints) {
    std::filesystem::create_directories(h->dataDir());
    // The temporary stream is flushed and closed at the end of this statement, before the stage is
    // entered. Only two members are given; the checks below show them kept (250 banked, the second
    // character spawned) while the others take their starting values.
    std::ofstream(h->dataDir() / "PlayerBaseStats.json") << R"({"savedOrvel": 250, "selectedCharacterIndex": 1})";
    EnterStage();
    ASSERT_TRUE(gm().playerMovementController);
    EXPECT_EQ(gm().playerMovementController->gameObject()->name(), "Kasrin(Clone)");
    EXPECT_EQ(gm().currentHP, 100.f);
    ASSERT_TRUE(gm().currentHPCount && gm().maxHPCount);
    EXPECT_EQ(gm().currentHPCount->text(), "100");
    EXPECT_EQ(gm().maxHPCount->text(), "100");
    auto save = SaveFile();  // written back whole by the reset
    EXPECT_EQ(save["maxHealth"], 100);
    EXPECT_EQ(save["lvMaxHealth"], 1);
    EXPECT_EQ(save["mainVolume"], 1);
    EXPECT_EQ(save["savedOrvel"], 250);
    EXPECT_EQ(save["characterUnlockList"][1]["characterState"]["owned"], true);
}

TEST_F(RunManager, LobbySpawnsTheChosenCharacterAtItsStartingPoint) {
    h->LoadScene(0);
    h->Step();
    auto* pmc = gm().playerMovementController.Get();
    ASSERT_NE(pmc, nullptr);
    EXPECT_EQ(pmc->transform().position(), (engine::Vec3{-5, -1, 0}));
    EXPECT_TRUE(gm().isStartScene);
    EXPECT_FALSE(gm().HUDGameObject->activeSelf());
}

TEST_F(RunManager, OutOfRosterCharacterIndexPlaysTheFirstAndKeepsTheStoredValue) {
    stats().selectedCharacterIndex = 9;
    // Saved as well as set, so the load meets the bad index in the file too.
    stats().SaveStats();
    engine::log::Capture logs;
    h->LoadScene(0);
    h->Step();
    EXPECT_TRUE(logs.Has(engine::LogLevel::Error, "selectedCharacterIndex"));
    ASSERT_TRUE(gm().playerMovementController);
    EXPECT_EQ(gm().playerMovementController->gameObject()->name(), "Isvel(Clone)");
    // The fallback to the first character applies to the spawn only; the 9 is neither clamped nor
    // overwritten in the stats.
    EXPECT_EQ(stats().selectedCharacterIndex, 9);
}

TEST_F(RunManager, ThresholdIsRaisedOnceWhenTheTimerPassesIt) {
    EnterStage();
    std::vector<int> raised;
    gm().OnTimeThresholdReached.Subscribe([&](int i) { raised.push_back(i); });
    // 299.98 + 0.04 = 300.02, so a single frame crosses the five-minute mark. The ten frames after
    // it end near 300.42, which still reads 05:00 and must not raise the threshold again.
    gm().passedTime = 299.98f;
    h->Step(1, 0.04f);
    EXPECT_EQ(raised, std::vector<int>{0});
    h->Step(10, 0.04f);
    EXPECT_EQ(raised, std::vector<int>{0});
    EXPECT_EQ(gm().nextThresholdIndex, 1);
    EXPECT_EQ(gm().timeText->text(), "05:00");
}

TEST_F(RunManager, TimeUpShowsTheEntranceAndTheRunCanNoLongerBeLost) {
    EnterStage();
    std::vector<int> raised;
    gm().OnTimeThresholdReached.Subscribe([&](int i) { raised.push_back(i); });
    // Jumping the clock does not move the threshold index along. Set to 2, it leaves the last
    // threshold as the one to raise, so the list below holds 2 alone and not the earlier ones.
    gm().nextThresholdIndex = 2;
    // 899.99 + 0.02 goes past 900, yet the entrance is still hidden after that frame: reaching the
    // time and ending the run happen in two successive frames.
    gm().passedTime = 899.99f;
    h->Step(1, 0.02f);  // reaches 900: threshold 2, the timer stops
    EXPECT_EQ(raised, std::vector<int>{2});
    EXPECT_FALSE(gm().settleT->activeSelf());
    h->Step();  // the end of the time from the next frame on
    EXPECT_TRUE(gm().hasGameEnd);
    EXPECT_TRUE(gm().settleT->activeSelf());
    EXPECT_EQ(gm().timeText->text(), "15:00");
    // Far more than the hit points left. After the time is up they may drop to zero or below, but
    // the player is not marked dead and no settlement opens, so the run can still be cleared.
    gm().DamagePlayer(100000);
    h->Step();
    EXPECT_FALSE(gm().isPlayerDead);
    EXPECT_LE(gm().currentHP, 0);
    EXPECT_FALSE(gm().settlePanel->activeSelf());
    gm().currentHeldOrvel = 40;
    int banked = stats().savedOrvel;
    gm().SettleCurrentGame();
    gm().SettleCurrentGame();  // entering the entrance again banks nothing more
    EXPECT_EQ(stats().savedOrvel, banked + 40);
    EXPECT_TRUE(gm().settlePanel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    h->Step();
    EXPECT_EQ(h->Find("SettlePanel")->FindChild("Box")->FindChild("Title")->GetComponent<engine::Label>()->text(),
              "Stage Clear");
}

TEST_F(RunManager, WalkingIntoTheRunEndEntranceSettlesTheRunAsCleared) {
    EnterStage();
    // One past the last threshold, so the jump to 900 raises none and the test sees only the end
    // of the time.
    gm().nextThresholdIndex = 3;
    gm().passedTime = 900.f;
    h->Step(2);
    ASSERT_TRUE(gm().settleT->activeSelf());
    gm().AddOrvel(25);
    int banked = stats().savedOrvel;
    auto* player = gm().playerMovementController->gameObject();
    // The entrance's trigger circle lies 1.5 units above its position, so the character is placed
    // there. The settlement then has to come from the contact during the steps below, as nothing
    // here calls it directly.
    player->transform().SetPosition(gm().settleT->transform().position() + engine::Vec3{0, 1.5f, 0});
    h->StepSeconds(1.5f);
    EXPECT_TRUE(gm().settlePanel->activeSelf());
    EXPECT_EQ(stats().savedOrvel, banked + 25);
    EXPECT_EQ(h->Find("SettlePanel")->FindChild("Box")->FindChild("Title")->GetComponent<engine::Label>()->text(),
              "Stage Clear");
}

TEST_F(RunManager, TheHitPointTextNeverShowsAValueBelowZero) {
    EnterStage();
    // Without resistance the next hit lands in full: 100 points less 101 leaves -1, which is
    // stored as it is and drawn as 0.
    stats().damageResistanceRate = 0;
    gm().DamagePlayer(gm().currentHP + 1);  // the killing blow
    ASSERT_LT(gm().currentHP, 0.f);
    EXPECT_EQ(gm().currentHPCount->text(), "0");
    EXPECT_EQ(gm().maxHPCount->text(), "100");

    // Brings the dead character back with full points, so the second half starts from a living
    // player.
    gm().ResetGameState();
    gm().passedTime = gm().gameDuration;  // after the time is up the points may sink without a death
    // The frame in which the manager notices that the time is up. A hit before it would still
    // count as a death.
    h->Step();
    gm().DamagePlayer(250);
    ASSERT_LT(gm().currentHP, 0.f);
    EXPECT_EQ(gm().currentHPCount->text(), "0");
}

TEST_F(RunManager, DeathSettlesOnceShowsTheTimeAndStopsTheClock) {
    EnterStage();
    gm().passedTime = 412.7f;
    // A frame of zero length refreshes the manager without moving the clock, so the settlement
    // sees exactly 412.7 s. That is 6 minutes and 52.7 seconds, shown as 06:52 because the
    // fraction is cut, not rounded.
    h->Step(1, 0.f);
    gm().AddOrvel(37);
    int banked = stats().savedOrvel;
    gm().DamagePlayer(100000);
    gm().DamagePlayer(100000);  // a second lethal hit in the same step is ignored
    EXPECT_TRUE(gm().isPlayerDead);
    // 37 once, not 74, although two lethal hits arrived.
    EXPECT_EQ(stats().savedOrvel, banked + 37);
    EXPECT_EQ(gm().settlementTimeCountText->text(), "06:52");
    EXPECT_EQ(gm().settlementOrvelCountText->text(), "37");
    h->Step();
    EXPECT_EQ(h->Find("SettlePanel")->FindChild("Box")->FindChild("Title")->GetComponent<engine::Label>()->text(),
              "Defeated");
    auto save = SaveFile();
    EXPECT_EQ(save["savedOrvel"], banked + 37);
    float clock = gm().passedTime;
    h->Step(30);
    EXPECT_EQ(gm().passedTime, clock);
    EXPECT_FALSE(gm().canDoPause);
}

TEST_F(RunManager, EscapePausesOnlyOnTheStageAndNotBehindTheSettlement) {
    h->LoadScene(0);
    h->Step();
    h->TapKey(engine::Key::Escape);
    EXPECT_FALSE(gm().pausePanel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.f);

    // The same key now works because the stage is loaded; in the lobby above it changed neither
    // the panel nor the clock.
    h->LoadScene(1);
    h->Step();
    h->TapKey(engine::Key::Escape);
    EXPECT_TRUE(gm().pausePanel->activeSelf());
    EXPECT_TRUE(gm().isPaused);
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    h->TapKey(engine::Key::Escape);  // closes through its closing animation
    h->StepSeconds(0.5f);
    EXPECT_FALSE(gm().pausePanel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.f);

    // Settled without a death, to show that the settlement alone is enough to keep the pause panel
    // closed.
    gm().SettleCurrentGame();
    h->TapKey(engine::Key::Escape);
    EXPECT_FALSE(gm().pausePanel->activeSelf());
}

TEST_F(RunManager, ResetPutsTheProtagonistBackToPhysicalAndWhite) {
    EnterStage();
    // All three fields are moved off their starting values first, or the checks after the reset
    // would pass without the reset doing anything.
    stats().travellerCurrentElement = game::ElementType::Fyrel;
    stats().travellerCurrentAttElementColor = engine::Color{1, 0.3f, 0.1f, 1};
    stats().hasResonated = true;
    gm().ResetGameState();
    EXPECT_EQ(stats().travellerCurrentElement, game::ElementType::Physical);
    EXPECT_EQ(stats().travellerCurrentAttElementColor, engine::Color::White());
    EXPECT_FALSE(stats().hasResonated);
}

TEST_F(RunManager, LoadingScreenHoldsOnTheWallClockEvenAtTimeScaleZero) {
    h->LoadScene(0);
    h->Step();
    // Stands in for leaving a paused run. A hold counted in game time would never end at scale 0,
    // so the progress below proves that it counts real time.
    engine::Time::SetTimeScale(0);
    gm().LoadSceneAsync(1);
    EXPECT_TRUE(gm().loadingScreen->activeSelf());
    {
        engine::log::Capture logs;
        gm().LoadSceneAsync(0);  // a second request while loading is ignored
        EXPECT_TRUE(logs.Has(engine::LogLevel::Warning));
    }
    std::vector<float> bars;
    for (int i = 0; i < 4; ++i) {
        // Four frames of a millisecond each bring the bar to its holding point while hardly using
        // up the 2 s hold. The time sums below start from about 0.004 s.
        h->Step(1, 0.001f);
        bars.push_back(gm().loadingFill->fillAmount());
    }
    EXPECT_LT(bars.front(), 0.94f);
    EXPECT_FLOAT_EQ(bars.back(), 0.94f);  // held
    // About 1.9 s in all, just short of the 2 s hold, so the bar must not have moved. The next 0.2
    // s passes 2 s and fills it, with the lobby still loaded; the 1.1 s after that passes 3 s and
    // brings the stage.
    h->StepSeconds(1.9f, 0.1f);
    EXPECT_FLOAT_EQ(gm().loadingFill->fillAmount(), 0.94f);
    h->StepSeconds(0.2f, 0.1f);
    EXPECT_FLOAT_EQ(gm().loadingFill->fillAmount(), 1.f);
    EXPECT_TRUE(gm().isStartScene);
    h->StepSeconds(1.1f, 0.1f);
    EXPECT_FALSE(gm().isStartScene);  // the stage took over after 2 s + 1 s of wall clock
    // The load also puts the clock back to normal speed, so the stage does not start frozen.
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    h->StepSeconds(1.f);
    EXPECT_FALSE(gm().loadingScreen->activeSelf());  // faded out
}

TEST_F(RunManager, SecondLoadRequestThroughEitherEntryIsIgnoredAndTheFirstLoadGoesOn) {
    // Pointers to member functions let the same checks run over both entries.
    struct Case { const char* entry; void (GameManager::*request)(int); } cases[] = {
        {"LoadSceneAsync", &GameManager::LoadSceneAsync},
        {"StartLoadingRoutine", &GameManager::StartLoadingRoutine},  // the lobby gate's way in
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Returns to the lobby for each case, as the case before ended on the stage.
        h->LoadScene(0);
        h->Step();
        gm().LoadSceneAsync(1);
        ASSERT_TRUE(gm().IsLoadingScene());
        engine::log::Capture logs;
        (gm().*c.request)(0);
        EXPECT_TRUE(logs.Has(engine::LogLevel::Warning, "already loading"));
        EXPECT_TRUE(gm().IsLoadingScene()) << "the first load is still the one under way";
        // Longer than the 3 s that a load takes, so the switch has happened. Had the second
        // request won, the lobby flag would be set.
        h->StepSeconds(3.5f, 0.1f);
        EXPECT_FALSE(gm().isStartScene);  // the stage, not the lobby of the ignored request
    }
}

TEST_F(RunManager, DamageGoesThroughResistanceAndRoundsHalvesToEven) {
    EnterStage();
    stats().damageResistanceRate = 0.25f;
    // A quarter is taken off, then halves go to the even number: 10 becomes 7.5 and removes 8, 6
    // becomes 4.5 and removes 4, 2 becomes 1.5 and removes 2. Rounding halves up would remove 5
    // for the 6, and cutting the fraction would remove 7 for the 10. The hits add up to 14, so the
    // character survives the whole table.
    struct Case { float hit; float removed; } cases[] = {{10, 8}, {6, 4}, {2, 2}, {0, 0}};
    for (auto c : cases) {
        float before = gm().currentHP;
        gm().DamagePlayer(c.hit);
        EXPECT_EQ(before - gm().currentHP, c.removed) << "hit " << c.hit;
    }
}

TEST_F(RunManager, HealThatOverfillsStopsAtTheMaximumAndShowsTheRequestedAmount) {
    EnterStage();
    float max = gm().currentHP;
    // Only 10 points are missing, so a heal of 50 stops at the maximum, yet the popup shows the 50
    // that was asked for and not the 10 gained.
    gm().currentHP = max - 10;
    gm().HealPlayer(50);
    EXPECT_EQ(gm().currentHP, max);
    auto* popup = h->world().FindObjectOfType<game::HealPopUp>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->healAmountText->text(), "+50");
    // Over the character (the text steps a little to one side as it rises).
    EXPECT_NEAR(popup->transform().position().x, gm().playerMovementController->transform().position().x, 1.f);
}

TEST_F(RunManager, HitPointBarJumpsAndTheTrailingBarFollowsInHalfASecond) {
    EnterStage();
    float max = gm().currentHP;
    gm().DamagePlayer(max / 2);
    EXPECT_NEAR(gm().hpFill->fillAmount(), 0.5f, 0.01f);
    EXPECT_GT(gm().bufferHpFill->fillAmount(), 0.9f);
    engine::Time::SetTimeScale(0);
    h->StepSeconds(1.f);
    EXPECT_GT(gm().bufferHpFill->fillAmount(), 0.9f);  // waits while time stands
    engine::Time::SetTimeScale(1);
    // Slightly more than the half second the trailing bar needs, counted from here since it did
    // not move while time stood.
    h->StepSeconds(0.6f);
    EXPECT_NEAR(gm().bufferHpFill->fillAmount(), 0.5f, 0.01f);
    EXPECT_EQ(gm().maxHPCount->text(), std::to_string(static_cast<int>(max)));
}

TEST_F(RunManager, ZeroMaximumHitPointsNeverDrawsNaN) {
    EnterStage();
    // Dividing 0 by 0 gives NaN in floating point. The steps that follow let the trailing bar run
    // its course too, because it reaches its target later than the main bar.
    gm().UpdateHpHUD(0, 0);
    h->StepSeconds(0.6f);
    EXPECT_FALSE(std::isnan(gm().hpFill->fillAmount()));
    EXPECT_FALSE(std::isnan(gm().bufferHpFill->fillAmount()));
}

// Each charge returns 3 s after its own use and does not queue behind the one before. With dashes
// at 0 s and 1 s, none is back at 2.95 s, one at 3.05 s and both at 4.1 s of game time; a queue
// would bring the second at 6 s.
TEST_F(RunManager, DashChargesComeBackInOrderOnGameTime) {
    EnterStage();
    gm().maxDashCount = gm().currentDashCount = 2;
    gm().UseDash();
    h->StepSeconds(1.f);
    gm().UseDash();
    EXPECT_FALSE(gm().CanDash());
    h->StepSeconds(1.95f);
    EXPECT_EQ(gm().currentDashCount, 0);
    h->StepSeconds(0.1f);
    EXPECT_EQ(gm().currentDashCount, 1);  // the first at 3 s
    engine::Time::SetTimeScale(0);
    h->StepSeconds(5.f);
    EXPECT_EQ(gm().currentDashCount, 1);  // nothing comes back while time stands
    engine::Time::SetTimeScale(1);
    h->StepSeconds(1.05f);
    EXPECT_EQ(gm().currentDashCount, 2);  // the second at 4 s of game time
}

TEST_F(RunManager, DashIconsBeyondTheArrayAreNotDrawn) {
    EnterStage();
    gm().maxDashCount = gm().currentDashCount = 7;
    gm().UseDash();  // would index icons past the three that exist
    EXPECT_EQ(gm().currentDashCount, 6);
}

// The gains add up to 40: less 15 for level 1 leaves 25, less 16.5 for level 2 leaves 8.5, which
// is below the 18.15 that level 3 asks for. A single gain thus has to be spent in a loop, carrying
// the rest over.
TEST_F(RunManager, LargeExperienceGainRaisesSeveralLevelsAndPaysWhenNothingIsOnOffer) {
    EnterStage();
    ClearSkillKit();
    gm().AddExp(10);
    gm().AddExp(30);
    EXPECT_EQ(gm().currentLevel, 3);
    EXPECT_NEAR(gm().currentExp, 8.5f, 1e-4f);
    EXPECT_NEAR(gm().expToNextLevel, 18.15f, 1e-4f);
    EXPECT_EQ(gm().currentHeldOrvel, 500);  // two level-ups, no skill to learn: 250 each
    EXPECT_EQ(gm().levelText->text(), "Lv.3");
    EXPECT_EQ(gm().pendingSkillSelections, 0);
    gm().isPlayerDead = true;
    // Enough for several levels, but a dead player gains none.
    gm().AddExp(100);
    EXPECT_EQ(gm().currentLevel, 3);
}

TEST_F(RunManager, ExperienceCurveMultipliesLevelByLevel) {
    EnterStage();
    // The need is 15 x 1.1^(level - 1): level 3 gives 15 x 1.21 = 18.15 and level 5 gives 15 x
    // 1.4641 = 21.9615. The tolerance covers the rounded figure for level 10.
    struct Case { int level; float need; } cases[] = {{1, 15.f}, {2, 16.5f}, {3, 18.15f}, {5, 21.9615f}, {10, 35.369f}};
    for (auto c : cases) EXPECT_NEAR(gm().CalculateExpForNextLevel(c.level), c.need, 2e-3f) << c.level;
}

TEST_F(RunManager, NonPositiveRequiredExperienceFallsBackToFifteen) {
    h->LoadScene(0);
    h->Step();
    gm().baseRequiredExp = 0;
    engine::log::Capture logs;
    // The base value is read again during the reset, so the fallback and its warning appear here
    // and not when the field is set.
    gm().ResetGameState();
    EXPECT_TRUE(logs.Has(engine::LogLevel::Warning, "baseRequiredExp"));
    EXPECT_EQ(gm().expToNextLevel, 15.f);
    gm().AddExp(1);  // would loop forever on a need of 0
    EXPECT_EQ(gm().currentLevel, 1);
}

TEST_F(RunManager, NegativeCurrencyIsSubtractedWithoutALowerBound) {
    EnterStage();
    gm().AddOrvel(20);
    gm().AddOrvel(-50);
    EXPECT_EQ(gm().currentHeldOrvel, -30);
    EXPECT_EQ(gm().orvelCount->text(), "-30");
}

// Sums near the top of an int stop there instead of wrapping into a debt: the held currency, the
// pay-outs for choices when nothing is left to learn, and the banking of a run.
TEST_F(RunManager, CurrencyStopsAtTheLargestAmountInsteadOfWrapping) {
    EnterStage();
    // Leaves room for 10 more, so the 37 added next would pass the top by 27.
    gm().AddOrvel(INT_MAX - 10);
    gm().AddOrvel(37);
    EXPECT_EQ(gm().currentHeldOrvel, INT_MAX);
    // 9,000,000 choices at 250 each come to 2,250,000,000, which is above the largest int
    // (2,147,483,647). The product itself must therefore be held within range, not only the sum
    // with the held amount.
    gm().pendingSkillSelections = 9000000;
    gm().availableSkills.clear();
    gm().HandleLevelUpEvent();
    EXPECT_EQ(gm().currentHeldOrvel, INT_MAX);
    // The largest int plus the smallest is -1, which fits. The second call would go below the
    // range and stops at the smallest int.
    gm().AddOrvel(INT_MIN);
    gm().AddOrvel(INT_MIN);
    EXPECT_EQ(gm().currentHeldOrvel, INT_MIN);

    // Empties the held currency and allows a new settlement, so exactly 37 is banked below.
    gm().ResetGameState();
    // Only 7 below the top, so banking 37 has to stop at the largest int, in memory and in the
    // file.
    stats().savedOrvel = 2147483640;
    gm().AddOrvel(37);
    gm().SettleCurrentGame();
    EXPECT_EQ(stats().savedOrvel, INT_MAX);
    EXPECT_EQ(SaveFile()["savedOrvel"], INT_MAX);
    stats().AddOrvelAccount(5);
    EXPECT_EQ(stats().savedOrvel, INT_MAX);
}

TEST_F(RunManager, ResetLetsTheNextRunBankItsCurrencyAgain) {
    EnterStage();
    int banked = stats().savedOrvel;
    gm().AddOrvel(10);
    // The death settles the first run and blocks a second settlement of it. Entering the stage
    // again must lift that block, or the 5 of the next run would be lost.
    gm().DamagePlayer(100000);
    ASSERT_EQ(stats().savedOrvel, banked + 10);
    h->LoadScene(1);  // the next run
    h->Step();
    EXPECT_EQ(gm().currentHeldOrvel, 0);
    gm().AddOrvel(5);
    gm().DamagePlayer(100000);
    // 10 from the first run and 5 from the second: the first run's amount is not banked twice.
    EXPECT_EQ(stats().savedOrvel, banked + 15);
}

TEST_F(RunManager, ReturningFromThePauseBanksNothing) {
    EnterStage();
    gm().AddOrvel(99);
    int banked = stats().savedOrvel;
    gm().TriggerPausePanel();
    gm().LoadSceneAsync(0);
    // Runs past the whole 3 s load. It starts from the pause, and the held 99 is dropped on
    // arrival without reaching the account.
    h->StepSeconds(4.f, 0.1f);
    EXPECT_TRUE(gm().isStartScene);
    EXPECT_EQ(stats().savedOrvel, banked);
    EXPECT_EQ(gm().currentHeldOrvel, 0);
}

// A skill of the character that only counts what the run manager asks of it.
class TestSkill : public engine::ComponentT<TestSkill>, public game::ISkill {
public:
    // With these values one upgrade takes the skill from level 1 to its maximum, so a test can
    // follow it from learned to maxed in two picks.
    int level = 1, maxLevel = 2, activations = 0;
    int SkillLevel() const override { return level; }
    void SetSkillLevel(int l) override { level = l; }
    std::string SkillNameKey() const override { return {}; }
    std::string SkillDescriptionKey() const override { return {}; }
    engine::SpriteRef SkillIcon() const override { return {}; }
    game::SkillType SkillType() const override { return game::SkillType::ATTACK; }
    game::ElementType ElementType() const override { return game::ElementType::Physical; }
    // Counts the calls and leaves the level alone, so learning and upgrading can be told apart:
    // the first raises this counter, the second the level.
    void ActivateSkill() override { ++activations; }
    void UpgradeSkill() override { ++level; }
    bool IsMaxLevel() const override { return level >= maxLevel; }
    bool IsNextLevelMax() const override { return level + 1 >= maxLevel; }
    std::string GetDescriptionForLevel(int) const override { return {}; }
    std::string GetSkillEquippedDescriptionForLevel(int) const override { return {}; }
};

TEST_F(RunManager, AStageEnteredBeforeTheManagersFirstFrameActivatesTheStartingSkillsOnce) {
    // A direct start: the stage is loaded before the lobby has run a frame, so the manager's first
    // frame comes after the stage's reset.
    engine::GameObject* character = content::Templates(h->world()).characters.at(0).Get();
    engine::GameObject* skills = character->FindChild("Skills");
    ASSERT_NE(skills, nullptr);
    // Added to the character's template before a scene is loaded, so the characters spawned from
    // it carry the skill.
    h->world().CreateObject("CountedSkill", skills)->AddComponent<TestSkill>();
    h->LoadScene(0);
    // No frame runs between the two loads, which is the point of the test: the stage's reset and
    // the manager's first frame then both meet the same skill, and it must be activated by just
    // one of them.
    h->LoadScene(1);
    h->Step(3);
    // Taken from the spawned character, as the counter on the template is a separate one.
    auto* counted = gm().playerMovementController->gameObject()->GetComponentInChildren<TestSkill>();
    ASSERT_NE(counted, nullptr);
    EXPECT_EQ(counted->activations, 1);
    EXPECT_EQ(std::count_if(gm().playerSkills.begin(), gm().playerSkills.end(),
                            [&](const auto& s) { return s.Get() == counted; }),
              1);
}

class RunManagerSkills : public RunManager {
protected:
    // On the stage: a starting skill (switched on) and a learnable one (switched off) under the
    // character, both choice panels, and a reset that takes them in.
    void SetUp() override {
        EnterStage();
        ClearSkillKit();
        engine::GameObject* character = gm().playerMovementController->gameObject();
        // Only the test's skills: the character's own kit is taken off.
        for (game::ISkill* own : character->GetComponentsInChildren<game::ISkill>(true))
            h->world().Destroy(dynamic_cast<engine::Component*>(own));
        starting = h->world().CreateObject("StartingSkill", character)->AddComponent<TestSkill>();
        engine::GameObject* learnableObject = h->world().CreateObject("LearnableSkill", character);
        // Being switched off is what marks the skill as one to learn. The reset owns and activates
        // the switched-on one and only puts this one on offer.
        learnableObject->SetActive(false);
        learnable = learnableObject->AddComponent<TestSkill>();
        levelUpPanel = Panel("LevelUpPanel");
        chestPanel = Panel("ChestPanel");
        gm().skillSelectionPanel = levelUpPanel->GetComponent<game::SkillSelectionPanel>();
        gm().chestExquisiteSelectionPanel = chestPanel->GetComponent<game::SkillSelectionPanel>();
        // Comes last, because it collects the skills and activates the starting one. Skills added
        // after it would be in neither list.
        gm().ResetGameState();
    }
    // Starts hidden, so a panel found active later was opened by the manager.
    engine::GameObject* Panel(const char* name) {
        engine::GameObject* go = h->world().CreateObject(name);
        go->AddComponent<game::SkillSelectionPanel>();
        go->SetActive(false);
        return go;
    }
    size_t Offered() const { return GameManager::instance->availableSkills.size(); }
    TestSkill* starting = nullptr;
    TestSkill* learnable = nullptr;
    engine::GameObject* levelUpPanel = nullptr;
    engine::GameObject* chestPanel = nullptr;
};

TEST_F(RunManagerSkills, StartingSkillsAreOwnedActivatedAndStillOnOffer) {
    ASSERT_EQ(gm().playerSkills.size(), 1u);
    EXPECT_EQ(gm().playerSkills[0].Get(), starting);
    EXPECT_EQ(starting->activations, 1);
    EXPECT_EQ(learnable->activations, 0);
    // The starting skill counts as well: it is owned but still below its highest level, so it can
    // be offered as an upgrade.
    EXPECT_EQ(Offered(), 2u);
}

TEST_F(RunManagerSkills, PendingChoicesAreServedOneAfterAnotherAndAMaxedSkillLeavesThePool) {
    // 15 for level 1 and 16.5 for level 2, exactly two levels. Both choices are counted at once,
    // but only one panel opens, and the count drops when a pick is made, not when the panel shows.
    gm().AddExp(15 + 16.5f);  // two level-ups
    EXPECT_EQ(gm().pendingSkillSelections, 2);
    EXPECT_TRUE(levelUpPanel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_FALSE(gm().canDoPause);

    gm().OnSkillSelected(learnable);  // learned
    levelUpPanel->SetActive(false);   // the panel hides itself after the confirmation
    EXPECT_EQ(learnable->activations, 1);
    EXPECT_EQ(gm().playerSkills.size(), 2u);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_EQ(gm().pendingSkillSelections, 1);
    EXPECT_EQ(Offered(), 2u) << "a newly learned skill stays on offer";
    // 0.06 s after the pick is too early for the next panel; the second 0.06 s makes 0.12 s and
    // passes the 0.1 s delay. Time has to run in between, as the delay counts game time.
    h->StepSeconds(0.06f, 0.02f);
    EXPECT_FALSE(levelUpPanel->activeSelf());
    h->StepSeconds(0.06f, 0.02f);  // 0.1 s of game time after the pick
    EXPECT_TRUE(levelUpPanel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0.f);

    // Already owned since the first pick, so this pick upgrades it instead of activating it again.
    gm().OnSkillSelected(learnable);  // upgraded to its highest level
    levelUpPanel->SetActive(false);
    EXPECT_EQ(learnable->level, 2);
    EXPECT_EQ(Offered(), 1u);
    EXPECT_EQ(gm().pendingSkillSelections, 0);
    // Well past the delay: with no choice pending, no panel may come back and stop the clock.
    h->StepSeconds(0.3f, 0.02f);
    EXPECT_FALSE(levelUpPanel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

TEST_F(RunManagerSkills, ChestOpensItsPanelOutsideThePendingCountAndALevelUpReplacesIt) {
    gm().HandleExquisiteChestOpenEvent();
    EXPECT_TRUE(chestPanel->activeSelf());
    EXPECT_EQ(gm().pendingSkillSelections, 0);
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    // One level-up while the chest panel is still open. The level-up panel takes its place, so the
    // two are not shown together.
    gm().AddExp(15);
    EXPECT_FALSE(chestPanel->activeSelf());
    EXPECT_TRUE(levelUpPanel->activeSelf());

    gm().availableSkills.clear();  // nothing left to learn: a chest pays instead
    int held = gm().currentHeldOrvel;
    gm().HandleExquisiteChestOpenEvent();
    EXPECT_EQ(gm().currentHeldOrvel, held + 250);
}

TEST_F(RunManagerSkills, DeadPlayerOpensNoPanelAndKeepsTheChoice) {
    gm().isPlayerDead = true;
    gm().HandleExquisiteChestOpenEvent();
    EXPECT_FALSE(chestPanel->activeSelf());
    // Set by hand, because a dead player gains no experience and could not earn a choice. The
    // event must leave it at 1 and not use it up unseen.
    gm().pendingSkillSelections = 1;
    gm().HandleLevelUpEvent();
    EXPECT_FALSE(levelUpPanel->activeSelf());
    EXPECT_EQ(gm().pendingSkillSelections, 1);
}

}  // namespace

namespace {

TEST_F(RunManager, StageCameraFollowsTheSpawnedCharacterAndKeepsItWithoutANewTarget) {
    EnterStage();
    auto* rs = engine::RenderSystem::Get();
    ASSERT_NE(rs, nullptr);
    ASSERT_TRUE(gm().playerMovementController);
    EXPECT_EQ(rs->camera().followTarget.Get(), gm().playerMovementController->gameObject());
    auto* locator = h->world().FindObjectOfType<game::InGameCameraFollowLocator>();
    ASSERT_NE(locator, nullptr);
    engine::log::Capture logs;
    // A null target is refused with a warning, and the camera keeps the character it already
    // follows.
    locator->UpdateCameraFollowTarget(nullptr);
    EXPECT_TRUE(logs.Has(engine::LogLevel::Warning));
    EXPECT_EQ(rs->camera().followTarget.Get(), gm().playerMovementController->gameObject());
    EXPECT_EQ(rs->transparencySortAxis, (engine::Vec3{0, 1, 0}));
}

}  // namespace

namespace {

TEST_F(RunManager, AutoAttackSwitchRedrawsTheMarkAndStopsItsAnimation) {
    EnterStage();
    ASSERT_TRUE(gm().autoTargetingSystem);
    // A run starts with automatic attack off and the mark drawn as off.
    ASSERT_FALSE(gm().autoTargetingSystem->isAutoAttackEnabled);
    EXPECT_EQ(gm().autoAttackMark->color(), gm().autoAttackOffColor);
    gm().ToggleAutoAttack();
    EXPECT_TRUE(gm().autoTargetingSystem->isAutoAttackEnabled);
    EXPECT_EQ(gm().autoAttackMark->color(), engine::Color::White());
    EXPECT_EQ(gm().autoAttackAnim->speed, 1.f);
    // Switching off by value must end in the same state as the toggle would: flag cleared, off
    // colour drawn and the mark's animation stopped at speed 0.
    gm().SetAutoAttack(false);
    EXPECT_FALSE(gm().autoTargetingSystem->isAutoAttackEnabled);
    EXPECT_EQ(gm().autoAttackMark->color(), gm().autoAttackOffColor);
    EXPECT_EQ(gm().autoAttackAnim->speed, 0.f);
}

TEST_F(RunManager, AutoAttackSwitchDoesNothingWithoutATargetingSystem) {
    h->LoadScene(0);
    h->Step();
    // The lobby has no targeting system, so both calls must return without touching the mark or
    // following the empty reference.
    ASSERT_FALSE(gm().autoTargetingSystem);
    engine::Color before = gm().autoAttackMark->color();
    gm().ToggleAutoAttack();
    gm().SetAutoAttack(false);
    EXPECT_EQ(gm().autoAttackMark->color(), before);
}

TEST_F(RunManager, PauseAndContinueSetTheClockWithoutTouchingThePanel) {
    EnterStage();
    gm().PauseGame();
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_TRUE(gm().isPaused);
    EXPECT_FALSE(gm().pausePanel->activeSelf());
    // Cleared by hand so that the check below can show ContinueGame setting it again; PauseGame on
    // its own says nothing about it here.
    gm().canDoPause = false;
    gm().ContinueGame();
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(gm().isPaused);
    EXPECT_TRUE(gm().canDoPause);
    EXPECT_FALSE(gm().pausePanel->activeSelf());
}

}  // namespace
