// The level-up and chest choice panels of the real run tree with a fixture of test skills: dealing,
// re-roll prices, confirming, the card texts, and the pick flow around them.
#include <algorithm>
#include <set>

#include "engine/audio/audio_system.hpp"
#include "engine/core/time.hpp"
#include "game/localization/localization_manager.hpp"
#include "game/pickups/drop_pool_manager.hpp"
#include "game/pickups/orvel_collectable.hpp"
#include "game/skills/skill_card.hpp"
#include "game/skills/skill_selection_panel.hpp"
#include "skill_fixture.hpp"

namespace {
using game::ElementType;
using game::SkillCard;
using game::SkillSelectionPanel;

// Drives the level-up and chest panels through game-manager events and checks the cards, the orvel
// held, the owed choices and the time scale afterwards. Tests that need skills add them before
// Reset and then step two frames, so the pool is in place when the first panel opens. LevelUp or
// the chest event then deals cards, a click on a card sets the one pick that both panels share,
// and ConfirmSkillSelection spends it and closes the panel. Opening one panel hides the other, so
// several tests follow a hidden choice until it is served again or paid out.
class ChoicePanel : public test::SkillStage {
protected:
    SkillSelectionPanel& levelUp() { return *gm().skillSelectionPanel.Get(); }
    SkillSelectionPanel& chest() { return *gm().chestExquisiteSelectionPanel.Get(); }
    // Gathers the skills in a set, so a skill dealt twice counts once. Three cards with a set of
    // size 3 therefore means three different skills.
    std::set<game::ISkill*> Dealt(SkillSelectionPanel& p) {
        std::set<game::ISkill*> out;
        for (SkillCard* c : p.DealtCards()) out.insert(c->skill.Get());
        return out;
    }
    // Grants the whole requirement of the current level rather than what is still lacking, so one
    // call is enough whatever exp is already held.
    void LevelUp() { gm().AddExp(gm().expToNextLevel); }
    // An unset label reads as an empty string, so a missing label shows up as a failed comparison
    // instead of a null access.
    std::string Text(const engine::Ref<engine::Label>& l) { return l ? l->text() : std::string(); }
};

TEST_F(ChoicePanel, DealsThreeDistinctCardsAndAReRollDealsAFreshSet) {
    for (int i = 0; i < 6; ++i) AddSkill("Skill" + std::to_string(i));
    Reset();
    h->Step(2);
    LevelUp();
    ASSERT_TRUE(levelUp().gameObject()->activeSelf());
    // Kept to compare with the second deal by card address: a re-roll has to bring new card
    // objects, even where a skill happens to be offered again.
    std::vector<SkillCard*> first = levelUp().DealtCards();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(Dealt(levelUp()).size(), 3u) << "three different skills";
    EXPECT_EQ(engine::Time::timeScale(), 0.f);

    // The first re-roll costs 50, so 60 leaves 10, and the price then doubles to 100.
    gm().AddOrvel(60);
    levelUp().RefreshSkillSelection();
    std::vector<SkillCard*> second = levelUp().DealtCards();
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(Dealt(levelUp()).size(), 3u);
    for (SkillCard* c : second) EXPECT_EQ(std::count(first.begin(), first.end(), c), 0) << "new cards were dealt";
    EXPECT_EQ(gm().currentHeldOrvel, 10);
    EXPECT_EQ(levelUp().currentRefreshCost, 100);
}

// With two skills for three containers the deal must neither repeat a skill to fill the gap nor
// leave a hole before the last slot.
TEST_F(ChoicePanel, APoolSmallerThanTheSlotsFillsTheFirstSlotsOnly) {
    test::FixtureSkill* a = AddSkill("A");
    test::FixtureSkill* b = AddSkill("B");
    Reset();
    h->Step(2);
    gm().AddOrvel(1000);
    LevelUp();
    // DealtCards does not say which slot a card sits in, so the slot is found by comparing the
    // card's parent with the container's transform.
    auto inSlot = [&](int slot) {
        for (SkillCard* c : levelUp().DealtCards())
            if (c->transform().parent() == &levelUp().skillCardContainers[slot]->transform()) return true;
        return false;
    };
    EXPECT_EQ(Dealt(levelUp()), (std::set<game::ISkill*>{a, b}));
    EXPECT_TRUE(inSlot(0));
    EXPECT_TRUE(inSlot(1));
    EXPECT_FALSE(inSlot(2));

    // The pool is swapped while the panel is open, which works because each re-roll deals from the
    // current pool. The three re-rolls cost 50 + 100 + 200 = 350, well within the 1000 held.
    gm().availableSkills = {a};  // a pool of one deals that skill again at every re-roll
    for (int i = 0; i < 3; ++i) {
        levelUp().RefreshSkillSelection();
        EXPECT_EQ(Dealt(levelUp()), (std::set<game::ISkill*>{a}));
    }
}

TEST_F(ChoicePanel, ReRollPricesDoubleAndGoBackToFiftyAtTheConfirm) {
    for (int i = 0; i < 4; ++i) AddSkill("Skill" + std::to_string(i));
    Reset();
    h->Step(2);
    gm().AddOrvel(1000);
    LevelUp();
    // Starting from 1000, the held amount goes to 950, 850 and 650. The label is read before each
    // re-roll, so it must already show the price about to be charged, and 400 stands there after
    // the third.
    const int prices[] = {50, 100, 200};
    int held = 1000;
    for (int price : prices) {
        EXPECT_EQ(Text(levelUp().refreshCostText), std::to_string(price));
        levelUp().RefreshSkillSelection();
        held -= price;
        EXPECT_EQ(gm().currentHeldOrvel, held);
    }
    EXPECT_EQ(Text(levelUp().refreshCostText), "400");
    // A confirm needs a standing pick, so a card is clicked first. The confirm then closes the
    // panel, sets the price back to 50 and lets the clock run again.
    levelUp().DealtCards()[0]->OnCardClicked();
    levelUp().ConfirmSkillSelection();
    EXPECT_FALSE(levelUp().gameObject()->activeSelf());
    EXPECT_EQ(Text(levelUp().refreshCostText), "50");
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

TEST_F(ChoicePanel, APriceOutOfReachIsRedUntilACollectedCoinPaysForIt) {
    for (int i = 0; i < 4; ++i) AddSkill("Skill" + std::to_string(i));
    Reset();
    h->Step(2);
    // One short of the first price, so a single coin worth 1 decides between refused and allowed.
    gm().AddOrvel(49);
    LevelUp();
    // Both panels are of the same type and a collected coin redraws just the one held in Instance.
    // Pointing it at the level-up panel makes the coin below reach the label under test.
    SkillSelectionPanel::Instance = &levelUp();
    EXPECT_FALSE(levelUp().refreshButton->interactable());
    // Red and white both have full red, so the green channel tells them apart: 0 for red, 1 for
    // white.
    EXPECT_EQ(levelUp().refreshCostText->color().g, 0.f) << "red";
    levelUp().RefreshSkillSelection();  // cannot pay: nothing changes
    EXPECT_EQ(gm().currentHeldOrvel, 49);

    engine::GameObject* coin = game::DropPoolManager::instance->GetFromPoolOrCreate("OrvelCollectable", {50, 50, 0});
    // Brings the total to exactly 50. Holding just the price must be enough to pay it.
    coin->GetComponent<game::OrvelCollectable>()->orvelToAdd = 1;
    coin->GetComponent<game::OrvelCollectable>()->CollectOrvel();
    EXPECT_EQ(gm().currentHeldOrvel, 50);
    EXPECT_TRUE(levelUp().refreshButton->interactable());
    EXPECT_EQ(levelUp().refreshCostText->color().g, 1.f) << "white";
}

TEST_F(ChoicePanel, EveryDealRedrawsThePriceOfItsOwnPanel) {
    AddSkill("Skill");
    Reset();
    h->Step(2);
    gm().AddOrvel(80);  // the coin refreshes only the panel made last; the chest panel deals next
    gm().HandleExquisiteChestOpenEvent();
    // 80 covers the first price of 50, so the chest's own deal has to enable its button and turn
    // its price white, without help from the coin update.
    EXPECT_TRUE(chest().refreshButton->interactable());
    EXPECT_EQ(chest().refreshCostText->color().g, 1.f);
}

TEST_F(ChoicePanel, AFreePanelShowsTheFreeTextAndNeverCharges) {
    for (int i = 0; i < 3; ++i) AddSkill("Skill" + std::to_string(i));
    Reset();
    h->Step(2);
    chest().isRefreshFree = true;
    // Called after the flag is set, because this is where the panel takes up the free price. In
    // the other order it would still hold the paid one.
    chest().ResetRefreshCost();
    gm().HandleExquisiteChestOpenEvent();
    EXPECT_EQ(Text(chest().refreshCostText), "Free");
    chest().RefreshSkillSelection();
    chest().RefreshSkillSelection();
    // Nothing was held to begin with, so a charge would have blocked the re-rolls or changed this
    // total. The cost also stays at 0 instead of doubling.
    EXPECT_EQ(gm().currentHeldOrvel, 0);
    EXPECT_EQ(chest().currentRefreshCost, 0);
}

TEST_F(ChoicePanel, ACardShowsTheLevelThePickWouldGive) {
    struct Case {
        int level;
        std::string levelText, descriptionKey;
    };
    // The card looks one level ahead: level 3 shows Lv.4 and asks for text 4. Level 9 leads to 10,
    // the cap, so it already reads Lv.MAX. At level 10 the next would be 11, which has no text, so
    // the key falls back to the shared invalid one while the label stays at MAX.
    const Case cases[] = {{0, "Lv.1", "Probe_description_1"},
                          {3, "Lv.4", "Probe_description_4"},
                          {9, "Lv.MAX", "Probe_description_10"},
                          {10, "Lv.MAX", "invalid_skill_level"}};
    test::FixtureSkill* probe = AddSkill("Probe");
    Reset();
    h->Step(2);
    LevelUp();
    SkillCard* card = levelUp().DealtCards().at(0);
    for (const Case& c : cases) {
        probe->level = c.level;
        // The card draws its texts when it is given a skill, so changing the level alone would
        // leave the old texts standing.
        card->SetSkillInfo(probe);
        EXPECT_EQ(card->nextSkillLevelText->text(), c.levelText) << "level " << c.level;
        // The fixture has no texts: the lookup shows the not-found text for every key but the shared one.
        if (c.descriptionKey == "invalid_skill_level") {
            EXPECT_EQ(card->skillDescriptionText->text(), "This level does not exist.");
        }
        EXPECT_EQ(probe->GetDescriptionForLevel(probe->SkillLevel() + 1), c.descriptionKey);
    }
    EXPECT_EQ(card->skillTypeText->text(), "SUMMON");
}

TEST_F(ChoicePanel, ACardNamesTheSkillsKindInTheGamesLanguage) {
    struct Case {
        game::SkillType type;
        const char* english;
        const char* chinese;
    };
    const Case cases[] = {{game::SkillType::ATTACK, "ATTACK", "攻击"},
                          {game::SkillType::SUMMON, "SUMMON", "召唤"},
                          {game::SkillType::DASH, "DASH", "冲刺"},
                          {game::SkillType::AUTOCAST, "AUTOCAST", "自动施放"}};
    test::FixtureSkill* probe = AddSkill("Probe");
    Reset();
    h->Step(2);
    LevelUp();
    SkillCard* card = levelUp().DealtCards().at(0);
    auto* loc = game::LocalizationManager::Instance.Get();
    ASSERT_NE(loc, nullptr);
    // English comes last so that the tests that follow find the game in English again.
    for (const char* language : {"简体中文", "English"}) {
        loc->SetLanguage(language, false);
        for (const Case& c : cases) {
            probe->type = c.type;
            card->SetSkillInfo(probe);
            EXPECT_EQ(card->skillTypeText->text(), std::string(language) == "English" ? c.english : c.chinese)
                << language << " " << c.english;
        }
    }
}

TEST_F(ChoicePanel, ElementBackgroundsFollowTheElementAndNullKeepsTheDefault) {
    test::FixtureSkill* probe = AddSkill("Probe");
    Reset();
    h->Step(2);
    LevelUp();
    SkillCard* card = levelUp().DealtCards().at(0);
    const engine::SpriteRef authored = card->elementalBackgrounds.at(0);
    probe->element = ElementType::Glacil;
    card->SetSkillInfo(probe);
    // Glacil's background is entry 3 of the card's list.
    EXPECT_EQ(card->background->sprite, card->elementalBackgrounds.at(3));
    // Puts another sprite back by hand first. Otherwise Glacil's would still be showing, and the
    // check after the Null element could not tell a kept sprite from a leftover one.
    card->background->sprite = authored;
    probe->element = ElementType::Null;
    card->SetSkillInfo(probe);  // past the end of the eight backgrounds
    EXPECT_EQ(card->background->sprite, authored);
}

TEST_F(ChoicePanel, PickingASecondCardMovesTheFrame) {
    for (int i = 0; i < 3; ++i) AddSkill("Skill" + std::to_string(i));
    Reset();
    h->Step(2);
    LevelUp();
    auto cards = levelUp().DealtCards();
    EXPECT_FALSE(levelUp().confirmButton->interactable());
    // Enlarges the first card by hand. Picking the second card must bring it back to scale 1 as
    // well as hide its frame.
    cards[0]->transform().SetLocalScale({1.1f, 1.1f, 1});
    cards[0]->OnCardClicked();
    EXPECT_TRUE(levelUp().confirmButton->interactable());
    cards[1]->OnCardClicked();
    EXPECT_FALSE(cards[0]->selectedFrame->activeSelf());
    EXPECT_EQ(cards[0]->transform().localScale().x, 1.f);
    EXPECT_TRUE(cards[1]->selectedFrame->activeSelf());
    // The pick is static, one for all cards, so the second click replaces the first instead of
    // adding to it.
    EXPECT_EQ(SkillCard::GetPreSelectedSkill(), cards[1]->skill.Get());
}

// The pick is shared by both panels, so a confirm has to check that the picked card belongs to its
// own panel before taking it.
TEST_F(ChoicePanel, AConfirmTakesOnlyItsOwnPanelsPickAndOnlyOnce) {
    for (int i = 0; i < 3; ++i) AddSkill("Skill" + std::to_string(i));
    Reset();
    h->Step(2);
    gm().HandleExquisiteChestOpenEvent();
    SkillCard* chestCard = chest().DealtCards().at(0);
    chestCard->OnCardClicked();
    LevelUp();  // hides the chest panel with its pick still standing
    const size_t owned = gm().playerSkills.size();
    // The chest's skill is still the standing pick here. The confirm must leave the level-up panel
    // open and add nothing to the owned skills.
    levelUp().ConfirmSkillSelection();
    EXPECT_TRUE(levelUp().gameObject()->activeSelf()) << "the chest's pick is not the level-up panel's";
    EXPECT_EQ(gm().playerSkills.size(), owned);

    SkillCard* card = levelUp().DealtCards().at(0);
    game::ISkill* picked = card->skill.Get();
    card->OnCardClicked();
    levelUp().ConfirmSkillSelection();
    EXPECT_EQ(gm().playerSkills.size(), owned + 1);
    EXPECT_TRUE(game::SkillObject(picked)->activeSelf()) << "the picked skill's object is switched on";
    EXPECT_EQ(SkillCard::GetPreSelectedSkill(), nullptr) << "the pick is cleared";
}

TEST_F(ChoicePanel, AChestPickLeavesAHiddenLevelUpOwed) {
    for (int i = 0; i < 3; ++i) AddSkill("Skill" + std::to_string(i));
    Reset();
    h->Step(2);
    LevelUp();
    ASSERT_EQ(gm().pendingSkillSelections, 1);
    gm().HandleExquisiteChestOpenEvent();  // hides the level-up panel
    chest().DealtCards().at(0)->OnCardClicked();
    chest().ConfirmSkillSelection();
    // The chest's confirm must not count down the level-up choices. If it did, the hidden level-up
    // would be lost.
    EXPECT_EQ(gm().pendingSkillSelections, 1);
    // An owed choice returns after 0.1 s of game time, and the confirm has set the clock running
    // again, so 0.15 s is enough.
    h->StepSeconds(0.15f, 0.02f);
    EXPECT_TRUE(levelUp().gameObject()->activeSelf()) << "the level-up choice comes back";
}

TEST_F(ChoicePanel, AChestChoiceHiddenByALevelUpComesBackAfterTheLevelUpsPick) {
    for (int i = 0; i < 4; ++i) AddSkill("Skill" + std::to_string(i));
    Reset();
    h->Step(2);
    gm().HandleExquisiteChestOpenEvent();
    ASSERT_TRUE(chest().gameObject()->activeSelf());
    LevelUp();  // hides the chest panel
    ASSERT_FALSE(chest().gameObject()->activeSelf());
    const size_t owned = gm().playerSkills.size();
    levelUp().DealtCards().at(0)->OnCardClicked();
    levelUp().ConfirmSkillSelection();
    h->StepSeconds(0.15f, 0.02f);
    ASSERT_TRUE(chest().gameObject()->activeSelf()) << "the chest's choice comes back";
    EXPECT_FALSE(levelUp().gameObject()->activeSelf());
    EXPECT_FALSE(chest().DealtCards().empty());
    EXPECT_EQ(engine::Time::timeScale(), 0.f);

    SkillCard* card = chest().DealtCards().at(0);
    // The chest may offer the very skill the level-up pick has just taught. Picking it then raises
    // its level and adds no entry. With 1 skill owned at first, the level-up makes 2, and the
    // chest makes 3 for a new skill or leaves 2 for a known one.
    const bool learns = std::none_of(gm().playerSkills.begin(), gm().playerSkills.end(),
                                     [&](const auto& s) { return s.Get() == card->skill.Get(); });
    card->OnCardClicked();
    chest().ConfirmSkillSelection();
    EXPECT_EQ(gm().playerSkills.size(), owned + 1 + (learns ? 1 : 0));
    // Three times the usual delay, so a choice wrongly queued a second time would have shown up by
    // now.
    h->StepSeconds(0.3f, 0.02f);
    EXPECT_FALSE(chest().gameObject()->activeSelf()) << "served once";
    EXPECT_FALSE(levelUp().gameObject()->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

TEST_F(ChoicePanel, AHiddenChestChoicePaysLikeTheChestWhenNothingIsLeftToOffer) {
    for (int i = 0; i < 3; ++i) AddSkill("Skill" + std::to_string(i));
    Reset();
    h->Step(2);
    gm().HandleExquisiteChestOpenEvent();
    LevelUp();
    levelUp().DealtCards().at(0)->OnCardClicked();
    levelUp().ConfirmSkillSelection();
    // Emptied after the confirm but before the delay has run out, so the chest's choice comes due
    // with nothing to deal and pays 250 instead.
    gm().availableSkills.clear();
    // Read after the confirm, so the difference below is the payout alone.
    const int held = gm().currentHeldOrvel;
    h->StepSeconds(0.15f, 0.02f);
    EXPECT_EQ(gm().currentHeldOrvel, held + 250);
    EXPECT_FALSE(chest().gameObject()->activeSelf());
    h->StepSeconds(0.3f, 0.02f);
    EXPECT_EQ(gm().currentHeldOrvel, held + 250) << "paid once";
}

TEST_F(ChoicePanel, APickInTheFrameOfDeathLeavesTheClockStopped) {
    for (int i = 0; i < 3; ++i) AddSkill("Skill" + std::to_string(i));
    Reset();
    h->Step(2);
    LevelUp();
    levelUp().DealtCards().at(0)->OnCardClicked();
    // No frame is stepped between the pick, the death and the confirm. A confirm normally sets the
    // time scale back to 1, but with the player dead it must leave it at 0.
    gm().DamagePlayer(10000);
    ASSERT_TRUE(gm().isPlayerDead);
    levelUp().ConfirmSkillSelection();
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_FALSE(gm().canDoPause);
}

TEST_F(ChoicePanel, PendingChoicesFromOneGemAreServedOneAfterAnother) {
    for (int i = 0; i < 3; ++i) AddSkill("Skill" + std::to_string(i));
    Reset();
    h->Step(2);
    // Each level needs 1.1 times the exp of the one before: 15, then 16.5, then 18.15. The extra
    // 0.01 keeps float rounding from leaving the third level just short. Level 1 thus becomes 4,
    // with three choices owed.
    gm().AddExp(15 + 16.5f + 18.15f + 0.01f);  // three levels at once
    EXPECT_EQ(gm().currentLevel, 4);
    EXPECT_EQ(gm().pendingSkillSelections, 3);
    for (int left = 2; left >= 0; --left) {
        ASSERT_TRUE(levelUp().gameObject()->activeSelf());
        levelUp().DealtCards().at(0)->OnCardClicked();
        levelUp().ConfirmSkillSelection();
        EXPECT_EQ(gm().pendingSkillSelections, left);
        // Four frames make 0.08 s, still short of the delay. The two frames after them make 0.12 s
        // and bring the next panel, except in the last round, where nothing is owed and the panel
        // stays closed.
        h->StepSeconds(0.08f, 0.02f);
        EXPECT_EQ(levelUp().gameObject()->activeSelf(), false) << "0.1 s of game time first";
        h->StepSeconds(0.04f, 0.02f);
    }
    EXPECT_FALSE(levelUp().gameObject()->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

TEST_F(ChoicePanel, NothingOnOfferPaysTwoHundredFiftyPerLevelWithOneCoinSound) {
    Reset();
    // Cleared after Reset, so that whatever the reset put into the pool is gone too.
    gm().availableSkills.clear();
    h->Step(2);
    auto* audio = engine::AudioSystem::Get();
    const uint64_t before = audio->playCount();
    gm().AddExp(15 + 16.5f + 18.15f + 0.01f);
    h->Step();
    // Three levels at 250 each. The panel never opens, so the payout does not wait for a confirm.
    EXPECT_EQ(gm().currentHeldOrvel, 750);
    EXPECT_FALSE(levelUp().gameObject()->activeSelf());
    EXPECT_EQ(audio->playCount() - before, 1u) << "the coin sound once: its repeats within 0.1 s are dropped";
    EXPECT_EQ(audio->RecentPlays().back().clip, "coinPickUpSound");
}

}  // namespace

// What a player sees of a card: its hover and picked frames and the tint of its face.
struct CardLook {
    bool highlighted, selected;
    engine::Color tint;
};
// Returns copies of the values, so a look is a snapshot of the card at the time of the call.
CardLook LookOf(const SkillCard& card) {
    return {card.highlightFrame->activeSelf(), card.selectedFrame->activeSelf(), card.background->tint()};
}

TEST_F(ChoicePanel, ACardClickedInOneDealLeavesNoMarkOnTheNext) {
    for (int i = 0; i < 6; ++i) AddSkill("Skill" + std::to_string(i));
    Reset();
    h->Step(2);
    gm().AddOrvel(1000);
    // Pointer events are given in pixels, so the middle is taken from the element's pixel
    // rectangle.
    auto centre = [](const engine::GameObject* go) {
        engine::UIRect r = go->GetComponent<engine::RectTransform>()->PixelRect();
        return r.min() + r.size() * 0.5f;
    };
    // A mouse that moves onto what it clicks, or a finger that taps it.
    auto tap = [&](int pointer, engine::Vec2 at) {
        // The comma keeps the move and its frame together under the condition. The mouse gets a
        // frame of hovering before it presses, while a finger goes down without one.
        if (pointer == engine::kMousePointer) h->Pointer({pointer, engine::PointerPhase::Move, at}), h->Step();
        // Press and release fall in separate frames, so the button passes through its pressed
        // state as it would under a real click.
        h->Pointer({pointer, engine::PointerPhase::Down, at});
        h->Step();
        h->Pointer({pointer, engine::PointerPhase::Up, at});
        h->Step();
    };
    for (const int pointer : {engine::kMousePointer, 0}) {
        // A pick confirmed, then the next level's deal; and a pick re-rolled away.
        for (const bool confirm : {true, false}) {
            SCOPED_TRACE(std::string(pointer == engine::kMousePointer ? "mouse" : "finger") +
                         (confirm ? ", after a confirm" : ", after a re-roll"));
            LevelUp();
            h->Step(30);  // the cards flip in
            ASSERT_TRUE(levelUp().gameObject()->activeSelf());
            tap(pointer, centre(levelUp().DealtCards().at(0)->gameObject()));
            ASSERT_TRUE(LookOf(*levelUp().DealtCards().at(0)).selected) << "the tap picked the card";
            tap(pointer, centre((confirm ? levelUp().confirmButton : levelUp().refreshButton)->gameObject()));
            if (confirm) {
                ASSERT_FALSE(levelUp().gameObject()->activeSelf()) << "the confirm closed the panel";
                // Levels up at once instead of waiting, so the next deal follows directly on the
                // confirmed one.
                LevelUp();
            }
            h->Step(30);
            ASSERT_TRUE(levelUp().gameObject()->activeSelf());
            for (SkillCard* card : levelUp().DealtCards()) {
                const CardLook look = LookOf(*card);
                EXPECT_FALSE(look.highlighted) << card->transform().parent()->gameObject()->name();
                EXPECT_FALSE(look.selected);
                // A hover or press tint carried over from the tapped card would differ from the
                // button's normal colour.
                EXPECT_EQ(look.tint, card->selectButton->normalColor);
            }
            // Ends the round with a confirm, which closes the panel, clears the pick and sets the
            // re-roll price back to 50 for the next pointer.
            levelUp().DealtCards()[1]->OnCardClicked();
            levelUp().ConfirmSkillSelection();
        }
    }
}
