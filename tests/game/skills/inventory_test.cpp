// The equipped-skill panel of the real run tree: the card grid, the detail view, the resonance recount
// with its bonuses, labels and stat texts, and the language hook of a panel made before the texts.
#include "content/art/element_art.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/localization/localization_manager.hpp"
#include "game/services.hpp"
#include "game/skills/equipped_skill_card.hpp"
#include "game/skills/skills_inventory_manager.hpp"
#include "game/skills/skills_resonance_info_switch.hpp"
#include "skill_fixture.hpp"

namespace {
using game::ElementType;
using game::SkillsInventoryManager;

// Picks fixture skills through the game manager and reads back what the equipped-skill panel makes
// of them: cards, counts per element, labels, bonuses and stat texts. A pick through
// OnSkillSelected reaches the panel, which gives a new skill its card and recounts the elements;
// the counts then decide the manager's bonuses and the label colours. Reset brings bonuses and
// counts back to zero, so a test can run several cases on the same panel. Tests that click cards
// or resonance buttons first open the pause panel and its skills tab.
class Inventory : public test::SkillStage {
protected:
    SkillsInventoryManager& inv() { return *SkillsInventoryManager::Instance.Get(); }
    // Owned skills of one element, picked one after another.
    void Own(ElementType e, int count) {
        for (int i = 0; i < count; ++i) {
            test::FixtureSkill* s = AddSkill("Owned" + std::to_string(serial_++), e);
            gm().OnSkillSelected(s);
        }
    }
    // Runs on across calls and resets within a test, so no two owned skills get the same name.
    int serial_ = 0;
};

TEST_F(Inventory, ResonanceCountsGrantTheirBonusesAndLightTheirLabels) {
    struct Case {
        int count;
        float extraAtt;
        // A label counts as lit when it wears the element's colour. At most one of the two is lit:
        // reaching four darkens the label for two.
        bool twoLit, fourLit;
    };
    const game::PlayerBaseStats& stats = game::SharedStats();
    // One skill grants nothing, two grant 0.2 of the base attack and four grant 0.4. Five give the
    // same as four, so there is no step beyond the second.
    const Case cases[] = {{1, 0.f, false, false},
                          {2, 0.2f * stats.baseAttack, true, false},
                          {4, 0.4f * stats.baseAttack, false, true},
                          {5, 0.4f * stats.baseAttack, false, true}};
    for (const Case& c : cases) {
        // Without a reset the skills would add up over the cases, and the second case would
        // already hold three.
        Reset();
        Own(ElementType::Fyrel, c.count);
        EXPECT_FLOAT_EQ(gm().extraAtt, c.extraAtt) << c.count << " Fyrel skills";
        EXPECT_EQ(inv().twoXFyrelText->color() == inv().fyrelTextColor, c.twoLit) << c.count;
        EXPECT_EQ(inv().fourXFyrelText->color() == inv().fyrelTextColor, c.fourLit) << c.count;
        EXPECT_EQ(inv().fyrelCountText->text(), std::to_string(c.count));
        EXPECT_TRUE(inv().fyrelActiveIcon_1->activeSelf());
    }
}

TEST_F(Inventory, EachElementGrantsItsOwnBonusTwiceOverAtFour) {
    const game::PlayerBaseStats& stats = game::SharedStats();
    Reset();
    h->Step();
    auto* magnet = character()->FindChild("MagnetArea")->GetComponent<engine::CircleCollider2D>();
    // The radius before any bonus. The later value must be this times 1.25, the base plus the 0.25
    // bonus.
    const float radius = magnet->radius();
    Own(ElementType::Glacil, 4);
    Own(ElementType::Undril, 2);
    Own(ElementType::Voltic, 2);
    EXPECT_FLOAT_EQ(magnet->radius(), radius * 1.25f) << "the magnet area takes the new bonus";
    Own(ElementType::Terral, 4);
    Own(ElementType::Physical, 3);
    EXPECT_FLOAT_EQ(gm().extraCritRate, 0.2f);
    EXPECT_FLOAT_EQ(gm().extraCritDMG, 0.4f);
    EXPECT_FLOAT_EQ(gm().extraHP, 0.2f * stats.maxHealth);
    EXPECT_FLOAT_EQ(gm().extraMagnetAreaRadiusMultiplier, 0.25f);
    EXPECT_EQ(gm().extraAtt, 0.f) << "Terral and Physical grant nothing";
    EXPECT_EQ(inv().LastCounts()[static_cast<size_t>(ElementType::Physical)], 3) << "counted, shown nowhere";
    // 1 + the 0.2 bonus gives the factor 1.2, and the product is cut to a whole number, not
    // rounded.
    EXPECT_EQ(gm().maxHPCount->text(), std::to_string(static_cast<int>(stats.maxHealth * 1.2f)))
        << "the hit-point display takes the new maximum";
    // The bonus part of a stat text is drawn in its own colour.
    EXPECT_EQ(inv().extraCritRateText->text(),
              std::to_string(static_cast<int>(stats.critRate * 100)) + "% + <color=#FFF6DD>20%</color>");
    // Compares from the plus sign on, so the base part is left out. A text without a plus would
    // make substr throw and fail the test.
    EXPECT_EQ(inv().extraCritDMGText->text().substr(inv().extraCritDMGText->text().find('+')),
              "+ <color=#FFF6DD>40%</color>");
    // A reset zeroes the bonuses and the recount finds nothing.
    Reset();
    EXPECT_EQ(gm().extraCritRate, 0.f);
    EXPECT_EQ(inv().glacilCountText->text(), "0");
    EXPECT_FALSE(inv().glacilActiveIcon_1->activeSelf());
}

TEST_F(Inventory, TheLabelsLightAtTheThresholdsTheRunAuthored) {
    Reset();
    // Set before the picks, because the recount at each pick compares against these values. Two
    // skills now reach neither step, and four pass the first at 3 but not the second at 5.
    gm().resonance.twoSkillCount = 3;
    gm().resonance.fourSkillCount = 5;
    Own(ElementType::Fyrel, 2);
    EXPECT_EQ(gm().extraAtt, 0.f);
    EXPECT_NE(inv().twoXFyrelText->color(), inv().fyrelTextColor);
    Own(ElementType::Fyrel, 2);
    EXPECT_GT(gm().extraAtt, 0.f);
    EXPECT_EQ(inv().twoXFyrelText->color(), inv().fyrelTextColor) << "four is below the authored second step";
    EXPECT_NE(inv().fourXFyrelText->color(), inv().fyrelTextColor);
}

TEST_F(Inventory, TheResonanceBlockWearsTheWorldsElementColours) {
    for (ElementType e : game::kSkillElements) {
        // The table holds pointers to members, so one loop can reach every element's fields on the
        // live panel.
        const auto& f = SkillsInventoryManager::kElementFields[game::ElementIndex(e)];
        EXPECT_EQ(inv().*f.litColor, content::element_art::ElementColor(e)) << game::ElementName(e);
        ASSERT_TRUE(inv().*f.countText) << game::ElementName(e);
        // The parentheses are needed because the arrow binds tighter than the member-pointer
        // access.
        EXPECT_EQ((inv().*f.countText)->gameObject()->name(), std::string(game::ElementName(e)) + "Count");
    }
}

TEST_F(Inventory, CardsFillThreeColumnsAndTheContentGrowsByRows) {
    Reset();
    // A fresh run may already hold cards for its starting skills, so only as many are added as
    // bring the total to seven.
    const size_t starting = inv().equippedSkillCards.size();
    for (int i = 0; i < 7 - static_cast<int>(starting); ++i) gm().OnSkillSelected(AddSkill("Card" + std::to_string(i)));
    ASSERT_EQ(inv().equippedSkillCards.size(), 7u);
    // Columns are 115 apart and rows 160 apart. The seventh card, index 6, opens the third row at
    // x 70 and y -80 - 2 * 160 = -400.
    const engine::Vec3 expected[] = {{70, -80, 0}, {185, -80, 0}, {300, -80, 0}, {70, -240, 0},
                                     {185, -240, 0}, {300, -240, 0}, {70, -400, 0}};
    for (size_t i = 0; i < 7; ++i) {
        engine::Vec3 p = inv().equippedSkillCards[i]->transform().localPosition();
        EXPECT_EQ(p.x, expected[i].x) << i;
        EXPECT_EQ(p.y, expected[i].y) << i;
    }
    auto* content = inv().cardsContainer->GetComponent<engine::RectTransform>();
    // Seven cards need three rows of 160 each, which makes 480.
    EXPECT_EQ(content->sizeDelta.y, 480.f);
    inv().ClearAllEquippedSkillsPanel();
    EXPECT_EQ(content->sizeDelta.y, 480.f) << "clearing leaves the height until the next card";
    EXPECT_EQ(inv().selectedSkillDescriptionText->text(),
              game::LocalizationManager::Instance->GetLocalizedValue("Detail-emptySkill"));
}

TEST_F(Inventory, ACardShowsItsLevelAndAClickShowsItsSkill) {
    Reset();
    test::FixtureSkill* a = AddSkill("MeleeAttackStrengthen");
    // The cap is 2, so the two picks below take this skill to its maximum, while the other stays
    // at level 1.
    test::FixtureSkill* b = AddSkill("RangedAttackStrengthen", ElementType::Physical, false, 2);
    gm().OnSkillSelected(a);
    gm().OnSkillSelected(b);
    gm().OnSkillSelected(b);  // at its cap
    game::EquippedSkillCard* cardA = nullptr;
    game::EquippedSkillCard* cardB = nullptr;
    // Cards are found by their skill and not by position, since starting skills may hold the first
    // places.
    for (auto& c : inv().equippedSkillCards) {
        if (c->SkillData() == a) cardA = c.Get();
        if (c->SkillData() == b) cardB = c.Get();
    }
    ASSERT_TRUE(cardA && cardB);
    EXPECT_EQ(cardA->levelText->text(), "Lv. 1");
    EXPECT_EQ(cardB->levelText->text(), "Lv. MAX");
    gm().TriggerPausePanel();
    h->Step();
    // The page wakes its cards when its tab is first shown.
    h->Find("SkillsTab")->GetComponent<engine::Button>()->Click();
    h->Step();
    // The button is set when the card wakes, so it has to be checked before the click.
    ASSERT_TRUE(cardA->button);
    cardA->button->Click();
    EXPECT_EQ(inv().selectedSkillNameText->text(), "「Blade Mastery」");
    EXPECT_TRUE(cardA->selectedFrame->activeSelf());
    EXPECT_FALSE(cardB->selectedFrame->activeSelf());
    inv().AddSkill(a);  // already has a card
    int cardsOfA = 0;
    // Each comparison adds 0 or 1, so the sum is the number of cards showing this skill.
    for (auto& c : inv().equippedSkillCards) cardsOfA += c->SkillData() == a;
    EXPECT_EQ(cardsOfA, 1);
}

TEST_F(Inventory, APanelMadeBeforeTheTextsStillFollowsTheLanguage) {
    // The run manager's tree (and this panel) is built before the localization manager in the lobby.
    Reset();
    // Clearing puts the empty-list text into the detail view. No card is touched afterwards, so a
    // change of text can come only from the language switch.
    inv().ClearAllEquippedSkillsPanel();
    game::LocalizationManager::Instance->SetLanguage("简体中文", false);
    EXPECT_EQ(inv().selectedSkillDescriptionText->text(), "尚未习得技能。升级即可选择第一个技能。");
    // Goes back to English, which the texts expected in other tests rely on.
    game::LocalizationManager::Instance->SetLanguage("English", false);
}

TEST_F(Inventory, AnElementButtonShowsOnlyItsOwnResonancePage) {
    Reset();
    gm().TriggerPausePanel();
    h->Step();
    h->Find("SkillsTab")->GetComponent<engine::Button>()->Click();
    h->Step();
    auto* info = h->Find("EquippedSkillsPage")->GetComponent<game::SkillsResonanceInfoSwitch>();
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->infoObjects.size(), 7u);
    for (auto& page : info->infoObjects) EXPECT_FALSE(page->activeSelf()) << "no page before the first click";
    // The Fyrel page is opened first so that the Voltic click has a page to hide. Only index 3,
    // Voltic's page, may remain.
    info->fyrelButton->Click();
    info->volticButton->Click();
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(info->infoObjects[i]->activeSelf(), i == 3) << i;
}

}  // namespace
