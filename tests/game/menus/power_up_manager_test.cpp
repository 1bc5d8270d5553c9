// The upgrade shop on the lobby's panel: prices, colours and caps with what a purchase does, the save
// and the time scale after a purchase, and the first opening that must not drop unsaved settings.
#include <climits>

#include "../interactables/lobby_fixture.hpp"
#include "game/interactables/craft_bench.hpp"
#include "game/menus/power_up_manager.hpp"

namespace lobby_test {
namespace {
using game::StatType;

// Builds on Lobby for the loaded scene, the shared stats, the sound counts and the save file.
// Tests write the stats directly and then let the open shop read them, so a value set behind the
// shop's back shows only after a selection, a purchase or UpdateStatShowcase.
class Shop : public Lobby {
protected:
    // Opens the shop the way the bench does and runs its first frame.
    game::PowerUpManager& OpenShop() {
        // The lobby has to be loaded before this, through Open or LoadScene: the objects found are
        // used without a null check.
        h->Find("CraftBench")->GetComponent<game::CraftBench>()->Interact();
        h->Step();
        return *h->Find("PowerUpPanel")->GetComponent<game::PowerUpManager>();
    }
    engine::Label& Cost() { return *h->Find("SelectedCost")->GetComponent<engine::Label>(); }
    bool ConfirmUsable() {
        return h->Find("PowerUpPanel")->GetComponent<game::PowerUpManager>()->confirmButton->interactable();
    }
};

TEST_F(Shop, PriceColourCapAndPurchaseFollowTheLevelTheTableAndTheBank) {
    struct Case {
        const char* what;
        int level, cap;
        std::vector<int> table;
        int banked;
        std::string price;
        // Two flags because they can differ: red means the bank is too small, while at the cap the
        // button is off and the text keeps its normal colour.
        bool red, usable;
        int levelAfter, bankedAfter;
    };
    // The next level costs table[level - 1]: 200 at level 1, 700 at level 3. Level 6 under a cap
    // of 8 would need index 5 of five entries and level 0 would need index -1; both come out as a
    // price of 0 instead of a read outside the table.
    const std::vector<int> table{200, 400, 700, 1100, 1600};
    const Case cases[] = {
        {"affordable", 1, 6, table, 500, "200", false, true, 2, 300},
        {"exactly the price", 3, 6, table, 700, "700", false, true, 4, 0},
        {"one short", 1, 6, table, 199, "200", true, false, 1, 199},
        {"at the cap", 6, 6, table, 5000, "--", false, false, 6, 5000},
        {"past the table is free", 6, 8, table, 0, "0", false, true, 7, 0},
        {"level 0 is outside the table", 0, 6, {200}, 0, "0", false, true, 1, 0},
        // A hand-edited bank at the top with a negative price: the bank stops at the largest amount.
        {"a refund on a full bank", 1, 6, {-10}, INT_MAX, "-10", false, true, 2, INT_MAX},
    };
    Open();
    game::PowerUpManager& shop = OpenShop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stats().lvMaxHealth = c.level;
        stats().maxLvMaxHealth = c.cap;
        stats().costMaxHealthLevels = c.table;
        stats().savedOrvel = c.banked;
        h->Step(10);  // past the sound cooldown
        // Picking the stat again makes the shop, open since before the loop, take up the numbers
        // just written.
        shop.SelectMaxHealth();
        EXPECT_EQ(Cost().text(), c.price);
        EXPECT_EQ(Cost().color(), c.red ? shop.redTextColor : shop.normalTextColor);
        EXPECT_EQ(ConfirmUsable(), c.usable);
        // The count runs on over all cases, so the difference is what this purchase adds. A sound
        // still cooling down from the case before would be missing here, hence the frames stepped
        // above.
        int sounds = Plays("powerUpSFX");
        shop.PowerUpSelectedStat();
        EXPECT_EQ(stats().lvMaxHealth, c.levelAfter);
        // An ordinary purchase subtracts the price, 500 - 200 = 300. For the refund the same sum
        // is INT_MAX + 10, which an int cannot hold.
        EXPECT_EQ(stats().savedOrvel, c.bankedAfter);
        EXPECT_EQ(Plays("powerUpSFX") - sounds, c.levelAfter != c.level ? 1 : 0) << "a refused purchase is silent";
    }
}

TEST_F(Shop, FivePurchasesReachTheCapAndTheLabelsShowIt) {
    Open();
    stats().savedOrvel = 100000;
    game::PowerUpManager& shop = OpenShop();
    EXPECT_EQ(shop.lvMaxHealthText->text(), "Lv. 1");
    EXPECT_EQ(shop.lvDashCountText->text(), "Lv. 1");
    // No stat is picked first: the shop opens on max health, so five purchases take it from level
    // 1 to 6.
    for (int i = 0; i < 5; ++i) shop.PowerUpSelectedStat();
    EXPECT_EQ(stats().lvMaxHealth, 6);
    EXPECT_EQ(shop.lvMaxHealthText->text(), "Lv. MAX");
    EXPECT_EQ(Cost().text(), "--");
    EXPECT_EQ(Cost().color(), shop.normalTextColor);
    EXPECT_FALSE(ConfirmUsable());
    // The dash charges have two prices and a cap of three.
    shop.SelectMaxDashCount();
    shop.PowerUpSelectedStat();
    shop.PowerUpSelectedStat();
    // The third purchase is refused, as two have already led from level 1 to the cap of 3. The sum
    // below therefore holds two dash prices.
    shop.PowerUpSelectedStat();
    EXPECT_EQ(stats().lvMaxDashCount, 3);
    EXPECT_EQ(shop.lvDashCountText->text(), "Lv. MAX");
    // Health costs 3000 in all and the dash charges 4500, which leaves 92500.
    EXPECT_EQ(stats().savedOrvel, 100000 - (200 + 300 + 500 + 800 + 1200) - (1500 + 3000));
}

TEST_F(Shop, ValuesShowInTheirUnitsAndOutOfRangeStatsAreHarmless) {
    Open();
    game::PowerUpManager& shop = OpenShop();
    EXPECT_EQ(shop.currentMaxHPText->text(), "100");
    EXPECT_EQ(shop.currentDmgResRateText->text(), "0%");
    EXPECT_EQ(shop.currentCritRateText->text(), "5%");
    EXPECT_EQ(shop.currentCritDmgText->text(), "150%");
    EXPECT_EQ(shop.currentBaseMoveSpeedText->text(), "1x");
    EXPECT_EQ(shop.currentMaxDashCountText->text(), "1");
    // Big and fractional values read as plain digits, like every other stat text.
    stats().maxHealth = 10000000.f;
    stats().critRate = 0.026f;
    shop.UpdateStatShowcase();
    EXPECT_EQ(shop.currentMaxHPText->text(), "10000000");
    EXPECT_EQ(shop.currentCritRateText->text(), "2.6%");
    const auto outside = static_cast<StatType>(8);
    // A value outside the stats gets neutral answers: price 0, not at the cap, an empty detail.
    // Used as an index it would reach past the per-stat lists.
    EXPECT_EQ(shop.GetUpgradeCost(outside), 0);
    EXPECT_FALSE(shop.IsMaxLevel(outside));
    EXPECT_EQ(shop.GetStatDetail(outside), game::StatDetail{});
    stats().savedOrvel = 1000;
    shop.SelectStat(outside);
    shop.PowerUpSelectedStat();
    EXPECT_EQ(stats().savedOrvel, 1000);
}

TEST_F(Shop, PickingMovesTheFrameAndSoundsButTheFirstFrameIsSilent) {
    Open();
    game::PowerUpManager& shop = OpenShop();
    // The opening selection marks its frame like a pick does, but the sound is kept for picks made
    // afterwards.
    EXPECT_EQ(Plays("selectSFX"), 0);
    EXPECT_EQ(shop.selectedStat, StatType::MaxHealth);
    EXPECT_TRUE(shop.allSelectionFrames[0]->activeSelf());
    shop.SelectCritRate();
    EXPECT_EQ(Plays("selectSFX"), 1);
    // Goes over all frames, so an old frame left on fails as well as a new one left off. Index 3
    // is the critical rate.
    for (int i = 0; i < game::kStatTypeCount; ++i)
        EXPECT_EQ(shop.allSelectionFrames[static_cast<size_t>(i)]->activeSelf(), i == 3) << i;
    EXPECT_EQ(shop.selectedStatNameText->text(), "Critical Rate");
    EXPECT_NE(shop.selectedStatIcon->sprite, nullptr);
}

TEST_F(Shop, APurchaseIsSavedKeepsTimeStoppedAndSurvivesARestart) {
    Open();
    stats().savedOrvel = 500;
    // Memory and file start out with the same bank, so the 300 found in the file later can only
    // come from the purchase.
    stats().SaveStats();
    game::PowerUpManager& shop = OpenShop();
    ASSERT_EQ(engine::Time::timeScale(), 0.f);
    // Goes through the button, unlike the direct calls in the tests above, so its binding to the
    // purchase is covered too.
    ClickOn("ConfirmButton");
    EXPECT_EQ(stats().lvMaxHealth, 2);
    EXPECT_EQ(engine::Time::timeScale(), 0.f) << "the run reset restarted time behind the open shop";
    // More frames, to catch anything that would restart time later than the click itself.
    h->Step(5);
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_EQ(gm().currentHP, stats().maxHealth) << "the lobby character takes the new value at once";
    auto save = SaveFile();
    EXPECT_EQ(save["lvMaxHealth"], 2);
    EXPECT_EQ(save["savedOrvel"], 300);
    EXPECT_EQ(shop.currentSavedOrvelText->text(), "300");
    ClickOn("CloseButton");
    EXPECT_FALSE(h->Find("PowerUpPanel", true)->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.f);

    // A new process: fresh stats from the authored data, then the save.
    Relaunch();
    h->LoadScene(0);
    h->Step(2);
    game::PowerUpManager& again = OpenShop();
    EXPECT_EQ(again.lvMaxHealthText->text(), "Lv. 2");
    EXPECT_EQ(again.currentSavedOrvelText->text(), "300");
}

TEST_F(Shop, OpeningTheShopKeepsAVolumeChangeNotYetSaved) {
    Open();
    stats().mainVolume = 0.25f;  // moved in the settings, not written yet
    OpenShop();
    EXPECT_FLOAT_EQ(stats().mainVolume, 0.25f);
    // Memory and file are both checked. Reading an older save over the stats would undo the change
    // in memory, and the file shows that opening the shop has written it out.
    EXPECT_FLOAT_EQ(SaveFile()["mainVolume"].get<float>(), 0.25f);
}

}  // namespace
}  // namespace lobby_test
