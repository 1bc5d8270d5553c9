// The authored fight: every character carries its own normal attack (two travellers first, then the
// heavy weapon that scales with hit points, the Voltic caster and the spear), slash clips shorter than
// any interval a strengthen level may set, a collision matrix that keeps hitboxes off the player and the
// magnet for pickups alone, and attack numbers that fall back when the file is broken.
#include <gtest/gtest.h>

#include "attack_fixture.hpp"
#include "content/templates/attack_tuning.hpp"
#include "content/templates/game_templates.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/platform/platform.hpp"
#include "game/player/attack/player_melee_att.hpp"
#include "game/player/attack/player_normal_ranged_projectile.hpp"
#include "game/player/attack/player_ranged_att.hpp"
#include "game/player/attack/slash_activation.hpp"
#include "game/player/player_magnet_area.hpp"
#include "game/progress/player_base_stats.hpp"

namespace attack_test {
namespace {

using game::DamageMultiplierType;
using game::ElementType;

// An alias of Stage that gives these tests their own suite name; the world `h` and `player()` come
// from the fixture.
class AttackContent : public Stage {};

// Reads the length from the controller's first state, so the clip to be measured has to be listed
// first. An object with no animator or no controller gives 0.
float ClipLength(engine::GameObject* go) {
    auto* anim = go->GetComponent<engine::Animator>();
    return anim && anim->controller() ? anim->controller()->states().front().clip->length() : 0.f;
}

TEST_F(AttackContent, EachCharacterCarriesItsOwnNormalAttack) {
    // One row per character. The row's index is also the template's index, so the order of the
    // table is part of what is checked.
    struct Expect {
        const char* name;
        bool ranged, traveller;
        DamageMultiplierType stat;
        ElementType element;
    };
    // Dorran is the only row that scales with HP and Mirel the only one whose element is not
    // Physical. Isvel and Kasrin are the two travellers, one melee and one ranged.
    const Expect roster[] = {{"Isvel", false, true, DamageMultiplierType::Attack, ElementType::Physical},
                             {"Kasrin", true, true, DamageMultiplierType::Attack, ElementType::Physical},
                             {"Dorran", false, false, DamageMultiplierType::HP, ElementType::Physical},
                             {"Mirel", true, false, DamageMultiplierType::Attack, ElementType::Voltic},
                             {"Tavia", false, false, DamageMultiplierType::Attack, ElementType::Physical}};
    const auto& templates = content::Templates(h->world()).characters;
    // Fatal, because the loop and `intervals` index exactly five entries.
    ASSERT_EQ(templates.size(), 5u);
    float intervals[5];
    for (size_t i = 0; i < 5; ++i) {
        const Expect& x = roster[i];
        engine::GameObject* c = templates[i].Get();
        ASSERT_EQ(c->name(), x.name);
        SCOPED_TRACE(x.name);
        auto* targeting = c->GetComponent<game::AutoTargetingSystem>();
        ASSERT_NE(targeting, nullptr);
        EXPECT_FALSE(targeting->isAutoAttackEnabled);
        EXPECT_GT(targeting->searchRadius, 0.f);
        ASSERT_NE(c->GetComponentInChildren<game::PlayerMagnetArea>(true), nullptr);
        auto* melee = c->GetComponentInChildren<game::PlayerMeleeAtt>(true);
        auto* ranged = c->GetComponentInChildren<game::PlayerRangedAtt>(true);
        // Together these two assertions demand exactly one kind of attack per character: a ranged
        // row must have no melee component and a melee row no ranged one. The pointer chosen below
        // is therefore never null.
        ASSERT_EQ(ranged != nullptr, x.ranged);
        ASSERT_EQ(melee != nullptr, !x.ranged);
        // The cast gives both branches of the conditional a common type; the two derived pointers
        // would not convert to each other.
        game::PlayerBaseAtt* base = melee ? static_cast<game::PlayerBaseAtt*>(melee) : ranged;
        EXPECT_EQ(base->autoTargetingSystem.Get(), targeting);
        // Kept for the comparison of paces after the loop, when all five are known.
        intervals[i] = base->normalAttackInterval;
        if (melee) {
            game::SlashActivation* slash = melee->mainSlashActivation.Get();
            ASSERT_NE(slash, nullptr);
            EXPECT_EQ(slash->isTravellerAtt, x.traveller);
            EXPECT_EQ(slash->damageMultiplierType, x.stat);
            // The link has to run both ways: the attack points at its slash and the slash back at
            // the same attack, not at another character's.
            EXPECT_EQ(slash->playerMeleeAtt.Get(), melee);
            ASSERT_EQ(slash->extraAttacks.size(), 3u);
            EXPECT_TRUE(melee->attacksGroup);
            // The slash must end before any attack can start the next one, or attacks are swallowed.
            EXPECT_LT(ClipLength(slash->gameObject()), content::kLongestSlashSeconds);
            // The slash is held to two limits, the one shared by all characters and this
            // character's own starting interval.
            EXPECT_LT(ClipLength(slash->gameObject()), base->normalAttackInterval);
            // The extra attacks are objects of their own with their own hit component and clip, so
            // the traveller flag and the length limit are checked again on each.
            for (auto& extra : slash->extraAttacks) {
                auto* hit = extra->GetComponent<game::GeneralAttackFromPlayer>();
                ASSERT_NE(hit, nullptr);
                EXPECT_EQ(hit->isTravellerNormalAtt, x.traveller);
                EXPECT_LT(ClipLength(extra.Get()), content::kLongestSlashSeconds);
            }
        } else {
            ASSERT_EQ(ranged->projectilePrefabs.size(), 2u);
            EXPECT_EQ(ranged->extraProjectileSpawnPositions.size(), 4u);
            EXPECT_GT(ranged->damageMultiplier, 0.f);
            // A limit below 1 would leave a projectile no enemy to hit.
            EXPECT_GE(ranged->enemyPassLimit, 1);
            for (auto& t : ranged->projectilePrefabs) {
                auto* p = t->GetComponent<game::PlayerNormalRangedProjectile>();
                ASSERT_NE(p, nullptr);
                EXPECT_EQ(p->isTravellerNormalAtt, x.traveller);
                EXPECT_EQ(p->attackElement, x.element);
                // The layer decides what a projectile can touch: the matrix tested below pairs
                // AttFromPlayer with Enemy but not with Player.
                EXPECT_EQ(t->layer(), h->world().NameToLayer("AttFromPlayer"));
            }
        }
    }
    // Each plays at its own pace: the spear fastest, the heavy weapon slowest.
    EXPECT_LT(intervals[4], intervals[0]);
    // Isvel at index 0 is the reference for both comparisons, with Tavia at 4 below it and Dorran
    // at 2 above. The two ranged intervals are not compared.
    EXPECT_GT(intervals[2], intervals[0]);
}

TEST_F(AttackContent, TheLayersKeepHitboxesOffThePlayerAndPickupsForTheMagnet) {
    auto& physics = *engine::PhysicsWorld::Find();
    // Layers are looked up by name, so the table stays valid if their numbers change.
    auto L = [&](const char* n) { return h->world().NameToLayer(n); };
    // Each row names two layers and whether they may collide. InvinciblePlayer differs from Player
    // in its Enemy row: that is how a protected character stops being touched.
    const struct {
        const char *a, *b;
        bool meet;
    } pairs[] = {{"AttFromPlayer", "Player", false}, {"AttFromPlayer", "InvinciblePlayer", false},
                 {"AttFromPlayer", "Enemy", true},   {"AttFromPlayer", "AttFromPlayer", true},
                 {"InvinciblePlayer", "Enemy", false}, {"Player", "Enemy", true},
                 {"Magnet", "Pickup", true},          {"Magnet", "Enemy", false},
                 {"Pickup", "Player", false},         {"Pickup", "Enemy", false},
                 {"Pickup", "AttFromPlayer", false},  {"Enemy", "Enemy", true}};
    for (auto p : pairs) {
        // A name without a layer must stop the test here, before a negative index reaches the
        // collision matrix.
        ASSERT_GE(L(p.a), 0) << p.a;
        ASSERT_GE(L(p.b), 0) << p.b;
        EXPECT_EQ(physics.GetLayerCollision(L(p.a), L(p.b)), p.meet) << p.a << " / " << p.b;
    }
    // The matrix rows for Magnet only matter if the player's magnet object really sits on that
    // layer.
    EXPECT_EQ(player().gameObject()->transform().Find("MagnetArea")->gameObject()->layer(), L("Magnet"));
}

TEST(AttackTuning, TheShippedFileMatchesTheBuiltInNumbersAndABrokenOneFallsBack) {
    // Starts before the parse so that every message the parser writes is recorded.
    engine::log::Capture log;
    const auto text = engine::platform::ReadFile(std::filesystem::path(AURAFALL_SOURCE_DIR) / "assets" / "attacks.json");
    ASSERT_TRUE(text.has_value());
    const content::AttackTuning shipped = content::ParseAttackTuning(*text, "attacks.json");
    EXPECT_FALSE(log.Has(engine::LogLevel::Error));
    EXPECT_FALSE(log.Has(engine::LogLevel::Warning));
    const content::AttackTuning builtIn = content::DefaultAttackTuning();
    // Fatal, since the loop reads both lists with one index.
    ASSERT_EQ(shipped.characters.size(), builtIn.characters.size());
    for (size_t i = 0; i < builtIn.characters.size(); ++i) {
        EXPECT_FLOAT_EQ(shipped.characters[i].interval, builtIn.characters[i].interval) << builtIn.characters[i].name;
        EXPECT_FLOAT_EQ(shipped.characters[i].damageMultiplier, builtIn.characters[i].damageMultiplier);
        // The whole-struct comparison catches a difference in any member it covers; the two checks
        // above it only give a clearer message for the commonest numbers.
        EXPECT_TRUE(shipped.characters[i] == builtIn.characters[i]) << "another number of " << builtIn.characters[i].name;
    }
    // Goes beyond the loop to the values shared by all characters, such as the magnet radius.
    EXPECT_TRUE(shipped == builtIn) << "the built-in numbers are the shipped file's, read at test time";

    log.Clear();
    content::AttackTuning broken = content::ParseAttackTuning("{ not json", "attacks.json");
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "attacks.json"));
    EXPECT_FLOAT_EQ(broken.For("Isvel").interval, builtIn.For("Isvel").interval);
    EXPECT_TRUE(broken == shipped) << "a broken file plays the shipped numbers";

    log.Clear();
    // Valid JSON with unusable members: a negative interval, text for a number, a null, an unknown
    // stat and a zero radius. Each must fall back alone and not take the rest of the file with it.
    content::AttackTuning bad = content::ParseAttackTuning(
        R"({"characters": {"Isvel": {"interval": -1, "slashSeconds": 0.5, "damageMultiplier": "x", "reach": null},
                           "Tavia": {"interval": 0.4, "stat": "Luck"}},
            "magnetRadius": 0})",
        "attacks.json");
    EXPECT_FLOAT_EQ(bad.For("Isvel").interval, builtIn.For("Isvel").interval);
    EXPECT_FLOAT_EQ(bad.For("Isvel").slashSeconds, builtIn.For("Isvel").slashSeconds);
    EXPECT_FLOAT_EQ(bad.For("Isvel").damageMultiplier, builtIn.For("Isvel").damageMultiplier);
    // Tavia's interval of 0.4 is accepted although the stat beside it is refused, which shows that
    // the fallback works per member and not per character.
    EXPECT_FLOAT_EQ(bad.For("Tavia").interval, 0.4f);
    EXPECT_EQ(bad.For("Tavia").stat, DamageMultiplierType::Attack);
    EXPECT_FLOAT_EQ(bad.magnetRadius, builtIn.magnetRadius);
    // Five is a lower bound, so further messages about the same text do not fail the test.
    EXPECT_GE(log.Count(engine::LogLevel::Error), 5);
}

// Numbers that size the slash art, a projectile or a circle query: the art grows with the square of the
// reach, so an unbounded one ends the program before the lobby opens. Each keeps the built-in value with
// one error naming the file and the member.
TEST(AttackTuning, ASizeFarBeyondTheStageKeepsTheBuiltInValueWithOneError) {
    const content::AttackTuning builtIn = content::DefaultAttackTuning();
    // Each case sets exactly one of the two member pointers: `shared` for a value of the whole
    // tuning, `own` together with `character` for a value of one character. The other stays null.
    const struct {
        const char* text;
        const char* member;
        float content::AttackTuning::*shared;
        float content::NormalAttackTuning::*own;
        const char* character;
    } cases[] = {
        {R"({"characters": {"Isvel": {"reach": 100000}}})", "\"Isvel\".\"reach\"", nullptr,
         &content::NormalAttackTuning::reach, "Isvel"},
        {R"({"characters": {"Tavia": {"width": 1e6}}})", "\"Tavia\".\"width\"", nullptr,
         &content::NormalAttackTuning::width, "Tavia"},
        {R"({"characters": {"Mirel": {"attackSize": 5000}}})", "\"Mirel\".\"attackSize\"", nullptr,
         &content::NormalAttackTuning::attackSize, "Mirel"},
        {R"({"magnetRadius": 1e19})", "\"magnetRadius\"", &content::AttackTuning::magnetRadius, nullptr, nullptr},
        {R"({"targeting": {"searchRadius": 1e12}})", "\"searchRadius\"", &content::AttackTuning::searchRadius, nullptr,
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A new capture for each case, so the count of one error below belongs to this text alone.
        engine::log::Capture log;
        const content::AttackTuning t = content::ParseAttackTuning(c.text, "attacks.json");
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.Has(engine::LogLevel::Error, "attacks.json"));
        // The expected text includes the quotes, and for a character's value also the name, so an
        // error about the same member of someone else does not match.
        EXPECT_TRUE(log.Has(engine::LogLevel::Error, c.member));
        // Reads the one value the case names through its member pointer and compares it with the
        // built-in one.
        if (c.shared) EXPECT_FLOAT_EQ(t.*c.shared, builtIn.*c.shared);
        else EXPECT_FLOAT_EQ(t.For(c.character).*c.own, builtIn.For(c.character).*c.own);
    }
}

// A character that stands and fights collects what it kills: the drops fall where the enemies died, at
// most the slash's reach away, so the base pickup circle (the shipped magnet radius at the starting
// magnet stat, no upgrade bought) reaches at least as far as the farthest melee attack.
TEST(AttackTuning, TheBasePickupCircleReachesAsFarAsEveryMeleeAttack) {
    const auto assets = std::filesystem::path(AURAFALL_SOURCE_DIR) / "assets";
    const auto text = engine::platform::ReadFile(assets / "attacks.json");
    ASSERT_TRUE(text.has_value());
    const game::PlayerBaseStats stats = game::PlayerBaseStats::FromAuthored(assets / "stats.json");
    // Both sources are checked because either may be in play: the file normally, the built-in
    // numbers when the file is broken.
    for (const content::AttackTuning& t : {content::ParseAttackTuning(*text, "attacks.json"), content::DefaultAttackTuning()}) {
        // The stat is a factor on the tuned radius: a radius of 2 at a stat of 1.5 would give a
        // circle of 3.
        const float circle = t.magnetRadius * stats.magnetAreaRadius;
        int melee = 0;
        for (const content::NormalAttackTuning& c : t.characters) {
            // Ranged characters are left out, as the rule is about the reach of a slash.
            if (c.ranged) continue;
            ++melee;
            EXPECT_GE(circle, c.reach) << c.name << "'s slash reaches past the pickup circle";
        }
        // Makes sure the loop compared something: Isvel, Dorran and Tavia. Without it, a list with
        // every entry marked ranged would pass.
        EXPECT_EQ(melee, 3);
    }
}

}  // namespace
}  // namespace attack_test
