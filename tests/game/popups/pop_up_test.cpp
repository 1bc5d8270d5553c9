// Floating combat texts from their authored templates: damage numbers, reaction labels and heal texts,
// their words and colours, their motion and fade on game time, and their way back to the pool.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "content/layers.hpp"
#include "content/templates/pop_up_templates.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform.hpp"
#include "engine/tween/tween_system.hpp"
#include "engine/ui/label.hpp"
#include "game/popups/damage_pop_up.hpp"
#include "game/popups/element_interaction_pop_up.hpp"
#include "game/popups/heal_pop_up.hpp"
#include "game/localization/localization_manager.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/pooling/pool_manager.hpp"
#include "harness/harness.hpp"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;
using game::DamagePopUp;
using game::ElementInteractionPopUp;
using game::ElementType;
using game::HealPopUp;

// A quarter second is exactly four of these steps and a half second eight, so tests that step by
// those amounts gather no rounding error.
constexpr float kDt = 0.0625f;  // exact in binary
// Kept well away from the origin: a text placed around (0, 0) instead of its spawn point would
// fail the sideways distance checks, which allow at most 1 unit from x = 2.
constexpr Vec3 kAt{2, 3, 0};

// Builds a small world with layers, tweens, English texts, two pools and a heal template. Objects
// are created inactive, given their fields and then switched on, so whatever runs on activation
// finds the fields filled. Layers and the tween module go in before the templates are built and
// the texts spawned.
class PopUps : public ::testing::Test {
protected:
    void SetUp() override {
        // The expected words are English ones, such as "Immune", so the locale is pinned here
        // instead of being left to the machine that runs the test. TearDown hands it back with
        // nullopt.
        engine::platform::OverrideDeviceLocale("en_US");
        content::RegisterLayers(h.world());
        h.world().AddModule(std::make_unique<engine::TweenSystem>());
        // The shipped table, in English.
        GameObject* loc = h.world().CreateObject("Localization");
        loc->SetActive(false);
        loc->AddComponent<game::LocalizationManager>()->PBS = &stats;
        loc->SetActive(true);

        GameObject* poolObject = h.world().CreateObject("Pools");
        poolObject->SetActive(false);
        pool = poolObject->AddComponent<game::PoolManager>();
        // Each pool starts with one object. An idle count of 1 therefore means the text came back,
        // 0 means it is out, and repeated spawns reuse the same object, which brings out state
        // left over from an earlier show.
        pool->pools = {{"DamageText", content::BuildDamagePopUpTemplate(h.world()), 1},
                       {"EInteractionText", content::BuildElementInteractionPopUpTemplate(h.world()), 1}};
        poolObject->SetActive(true);
        // Heal texts have no pool: Heal() clones this template for each one, and the clone removes
        // itself at the end of its show.
        healTemplate = content::BuildHealPopUpTemplate(h.world());
    }
    void TearDown() override {
        // The time scale is global. Resetting it here, and not at the end of a test body, also
        // covers a test that stops at a failed ASSERT while time is frozen.
        engine::Time::SetTimeScale(1.f);
        engine::platform::OverrideDeviceLocale(std::nullopt);
    }
    DamagePopUp* SpawnDamage() {
        GameObject* go = pool->SpawnFromPool("DamageText", kAt);
        return go ? go->GetComponent<DamagePopUp>() : nullptr;
    }
    ElementInteractionPopUp* SpawnReaction() {
        GameObject* go = pool->SpawnFromPool("EInteractionText", kAt);
        return go ? go->GetComponent<ElementInteractionPopUp>() : nullptr;
    }
    // Returns a raw pointer that is good only until the text removes itself; a test that steps
    // time past that point has to hold an engine::Ref instead.
    HealPopUp* Heal(float amount) {
        auto* heal = engine::Instantiate(healTemplate, kAt)->GetComponent<HealPopUp>();
        heal->SetHealAmount(amount);
        return heal;
    }
    void Seconds(float s) { h.StepSeconds(s, kDt); }

    test::Harness h;
    game::PlayerBaseStats stats;
    game::PoolManager* pool = nullptr;
    GameObject* healTemplate = nullptr;
};

// The cases run on one pooled object, so their order matters: "57!" at 1.5 times the size is
// followed by "12" at 1, which fails if a critical's size is carried into the next show.
TEST_F(PopUps, DamageNumbersShowTheirElementColourAndCriticalsAreLarger) {
    struct Case {
        float damage;
        ElementType element;
        bool critical;
        const char* text;
        float fontScale;
    };
    // A general format with six digits would turn 1234567 into 1.23457e+06, and 0.2f * 13 is about
    // 2.6000001 as a float yet must read "2.6". The value 42 is no named element and still has to
    // give a number and a colour.
    const Case cases[] = {
        {57, ElementType::Fyrel, false, "57", 1.f},   {57, ElementType::Physical, true, "57!", 1.5f},
        {12, ElementType::Null, false, "12", 1.f},    {1234567, ElementType::Undril, false, "1234567", 1.f},
        {8, ElementType::Sylvar, true, "8!", 1.5f},   {40, static_cast<ElementType>(42), false, "40", 1.f},
        // Plain digits however large, and no float noise.
        {100000, ElementType::Physical, false, "100000", 1.f}, {200000, ElementType::Physical, true, "200000!", 1.5f},
        {1e6f, ElementType::Glacil, false, "1000000", 1.f},    {0.2f * 13, ElementType::Physical, false, "2.6", 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DamagePopUp* pop = SpawnDamage();
        ASSERT_NE(pop, nullptr);
        pop->SetDamage(c.damage, c.element, c.critical);
        engine::Label* label = pop->damageText.Get();
        EXPECT_EQ(label->text(), c.text);
        // The expected colour comes from the component's own mapping, so this proves only that the
        // mapping is applied. The checks after the loop pin down the mapping itself.
        EXPECT_EQ(label->color(), pop->GetColorByElementType(c.element));
        EXPECT_FLOAT_EQ(label->fontSize(), pop->initialFontSize * c.fontScale);
        Seconds(pop->disappearTime + 0.1f);  // back to the pool, so the next case reuses it
        ASSERT_EQ(pool->IdleCount("DamageText"), 1u);
    }
    DamagePopUp* pop = SpawnDamage();
    EXPECT_EQ(pop->GetColorByElementType(ElementType::Physical), Color::White());
    EXPECT_EQ(pop->GetColorByElementType(ElementType::Null), Color::White());
    EXPECT_EQ(pop->GetColorByElementType(ElementType::Fyrel), pop->fyrelColor);
    EXPECT_NE(pop->fyrelColor, pop->glacilColor) << "the template leaves element colours unauthored";
}

TEST_F(PopUps, TheImmuneTextIsLocalizedGreyAndAtTheAuthoredSize) {
    DamagePopUp* pop = SpawnDamage();
    // Starts from a critical Voltic hit so that text, colour and size all differ from the immune
    // look, and SetImmune has to replace each of them.
    pop->SetDamage(99, ElementType::Voltic, true);
    pop->SetImmune();
    engine::Label* label = pop->damageText.Get();
    EXPECT_EQ(label->text(), "Immune");
    // The extra parentheses keep the commas inside the braces from being read as separators
    // between macro arguments.
    EXPECT_EQ(label->color(), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_FLOAT_EQ(label->fontSize(), pop->initialFontSize);
}

// Follows one show on a 0.05 s step: scale 1.5 at 0.1 s, back to 1 at 0.2 s, alpha 1/6 at 0.5 s,
// gone by 0.65 s. The alpha is what a straight fade over 0.6 s gives: 1 - 0.5 / 0.6.
TEST_F(PopUps, ADamageNumberPopsFadesAndGoesBackToItsPool) {
    DamagePopUp* pop = SpawnDamage();
    GameObject* go = pop->gameObject();
    const Vec3 scale = pop->initialScale;
    pop->SetDamage(10, ElementType::Glacil, false);
    EXPECT_EQ(pool->IdleCount("DamageText"), 0u);
    h.Step(2, 0.05f);  // the top of the pop
    EXPECT_NEAR(go->transform().localScale().x, scale.x * 1.5f, 1e-4f);
    h.Step(2, 0.05f);
    EXPECT_NEAR(go->transform().localScale().x, scale.x, 1e-4f);
    h.Step(6, 0.05f);  // 0.5 s: near the end of the fade, still showing
    EXPECT_TRUE(go->activeSelf());
    EXPECT_NEAR(pop->damageText->alpha(), 1.f / 6, 1e-4f);
    h.Step(3, 0.05f);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(pool->IdleCount("DamageText"), 1u);
    EXPECT_EQ(go->tag(), "DamageText");
}

// A show cut short by an early return must not end the next show of the same object early.
TEST_F(PopUps, ATextReturnedEarlyStartsItsNextShowAfresh) {
    // Neither SetDamage nor a reaction is called here, so spawning alone has to start the show and
    // its clock, for both kinds of text.
    for (const char* tag : {"DamageText", "EInteractionText"}) {
        SCOPED_TRACE(tag);
        GameObject* go = pool->SpawnFromPool(tag, kAt);
        ASSERT_NE(go, nullptr);
        Seconds(0.25f);
        pool->ReturnToPool(go);
        // Getting the same object back is what makes the test meaningful: a timer or tween left
        // from the first show would act on this very object.
        ASSERT_EQ(pool->SpawnFromPool(tag, kAt), go);
        Seconds(0.5f);  // past the end of the first show's fade, before the end of the second's
        EXPECT_TRUE(go->activeSelf());
        EXPECT_EQ(pool->IdleCount(tag), 0u);
        Seconds(0.25f);
        EXPECT_FALSE(go->activeSelf());
        EXPECT_EQ(pool->IdleCount(tag), 1u);
    }
}

TEST_F(PopUps, ReactionLabelsShowTheirLocalizedNameInTheirColour) {
    using Setter = void (ElementInteractionPopUp::*)();
    struct Case {
        Setter set;
        const char* key;
        Color ElementInteractionPopUp::*color;
    };
    // Each row pairs a setter with its text key and the colour field it must use, through member
    // pointers, so a new reaction needs just one more row.
    const Case cases[] = {
        {&ElementInteractionPopUp::FrozenInteraction, "EI-Frozen", &ElementInteractionPopUp::frozenColor},
        {&ElementInteractionPopUp::MeltInteraction, "EI-Melt", &ElementInteractionPopUp::meltColor},
        {&ElementInteractionPopUp::VaporizeInteraction, "EI-Vaporize", &ElementInteractionPopUp::vaporizeColor},
        {&ElementInteractionPopUp::VolticChargedInteraction, "EI-VolticCharged", &ElementInteractionPopUp::volticChargedColor},
        {&ElementInteractionPopUp::OverloadInteraction, "EI-Overload", &ElementInteractionPopUp::overloadColor},
        {&ElementInteractionPopUp::SuperconductInteraction, "EI-Superconduct", &ElementInteractionPopUp::superconductColor},
        {&ElementInteractionPopUp::SwirlInteraction, "EI-Swirl", &ElementInteractionPopUp::swirlColor},
    };
    const game::LocalizationManager& loc = *game::LocalizationManager::Instance;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ElementInteractionPopUp* pop = SpawnReaction();
        (pop->*c.set)();
        // The shipped text, whatever its wording.
        EXPECT_NE(loc.GetLocalizedValue(c.key), game::LocalizationManager::kNotFound);
        // Both sides use the same lookup, so a missing key could match itself as the not-found
        // text; the check above rules that out.
        EXPECT_EQ(pop->interactionText->text(), loc.GetLocalizedValue(c.key));
        EXPECT_EQ(pop->interactionText->color(), pop->*c.color);
        Seconds(pop->disappearTime + 0.1f);
    }
    // Still one idle object after seven shows: the pool did not have to grow, so each label came
    // back before the next spawn.
    EXPECT_EQ(pool->IdleCount("EInteractionText"), 1u);
}

TEST_F(PopUps, ReactionLabelsJumpToASideRiseAndReturnToTheirPool) {
    int left = 0, right = 0;
    // The side is picked at random, so one spawn proves little. With even odds, 24 spawns all
    // landing on one side happens about once in eight million runs.
    for (int i = 0; i < 24; ++i) {
        ElementInteractionPopUp* pop = SpawnReaction();
        GameObject* go = pop->gameObject();
        pop->MeltInteraction();
        const Vec3 start = go->transform().position();
        const float dx = start.x - kAt.x;
        EXPECT_GE(std::abs(dx), 0.4f - 1e-5f) << "rose almost straight above the enemy";
        EXPECT_LE(std::abs(dx), 1.f + 1e-5f);
        EXPECT_LE(std::abs(start.y - kAt.y), 0.5f + 1e-5f);
        (dx < 0 ? left : right)++;
        // Brackets the end of the show: still visible one step before disappearTime, gone one step
        // after it. The position can be read afterwards because a pooled object is switched off,
        // not destroyed.
        Seconds(pop->disappearTime - kDt);
        EXPECT_TRUE(go->activeSelf());
        Seconds(2 * kDt);
        EXPECT_FALSE(go->activeSelf());
        EXPECT_NEAR(go->transform().position().y, start.y + 0.6f, 1e-4f);
        EXPECT_FLOAT_EQ(go->transform().position().x, start.x);
        EXPECT_EQ(pool->IdleCount("EInteractionText"), 1u);
    }
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
}

TEST_F(PopUps, HealTextsShowTheAmountRoundedHalfToEvenAndRemoveThemselves) {
    // The two halves tell the rounding rule apart: 12.5 goes down to 12 and 13.5 up to 14, where
    // rounding halves up would give 13 and 14. A small negative amount must show "+0", without a
    // minus sign.
    const std::pair<float, const char*> cases[] = {
        {12.5f, "+12"}, {13.5f, "+14"}, {0.4f, "+0"}, {-0.4f, "+0"}, {250.f, "+250"}, {99.6f, "+100"}};
    for (auto [amount, text] : cases) {
        SCOPED_TRACE(amount);
        HealPopUp* heal = Heal(amount);
        EXPECT_EQ(heal->healAmountText->text(), text);
    }
    HealPopUp* heal = Heal(5);
    engine::Ref<GameObject> go = heal->gameObject();  // a handle: the text's memory is gone once it removes itself
    const Vec3 start = go->transform().position();
    EXPECT_GE(std::abs(start.x - kAt.x), 0.4f - 1e-5f);
    Seconds(heal->disappearTime - kDt);
    ASSERT_TRUE(go);
    // The looser tolerance is there because one step of the 0.2 rise is still to run; the text has
    // to be read now, as it no longer exists after the end.
    EXPECT_NEAR(go->transform().position().y, start.y + 0.2f, 0.01f);
    Seconds(2 * kDt);
    EXPECT_FALSE(go);
}

TEST_F(PopUps, TextsHangInPlaceWhileGameTimeIsStopped) {
    engine::Time::SetTimeScale(0.f);
    DamagePopUp* damage = SpawnDamage();
    damage->SetDamage(7, ElementType::Terral, false);
    ElementInteractionPopUp* reaction = SpawnReaction();
    reaction->SwirlInteraction();
    engine::Ref<HealPopUp> heal = Heal(3);
    const Vec3 reactionAt = reaction->transform().position(), healAt = heal->transform().position();
    // Two seconds of steps is longer than these shows last, so a text timed on real time instead
    // of game time would have moved, faded or vanished by the checks below.
    Seconds(2.f);
    EXPECT_TRUE(damage->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(damage->damageText->alpha(), 1.f);
    EXPECT_EQ(damage->transform().localScale(), damage->initialScale);
    EXPECT_EQ(reaction->transform().position(), reactionAt);
    EXPECT_FLOAT_EQ(reaction->interactionText->alpha(), 1.f);
    ASSERT_TRUE(heal);
    EXPECT_EQ(heal->transform().position(), healAt);

    engine::Time::SetTimeScale(1.f);
    // Once time runs again the shows carry on and end by themselves; the two pooled texts are
    // switched off, while the heal handle turns empty because its object is destroyed.
    Seconds(1.1f);
    EXPECT_FALSE(damage->gameObject()->activeSelf());
    EXPECT_FALSE(reaction->gameObject()->activeSelf());
    EXPECT_FALSE(heal);
}

}  // namespace
