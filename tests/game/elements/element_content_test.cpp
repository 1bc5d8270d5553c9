// The elements' authored data: the shipped table loads cleanly and a damaged one falls back with a
// logged error (the reaction table entry by entry); the stage's five effect pools are made up front from templates tagged with their pool
// tag (so they come back to the right pool); every enemy template carries its aura icons.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "content/setup.hpp"
#include "content/templates/element_effects.hpp"
#include "content/templates/enemies.hpp"
#include "content/templates/pop_up_templates.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "game/enemies/basic_enemy.hpp"
#include "game/pooling/pool_manager.hpp"
#include "game/popups/element_interaction_pop_up.hpp"
#include "harness/harness.hpp"

namespace {

namespace fs = std::filesystem;
using content::ElementEffectsTable;

// Both directions of loading are checked against the same kind of log capture: the shipped file
// must give zero errors, and a damaged one must give an error whose text contains the expected
// fragment while the values compared keep their defaults.
TEST(ElementContent, TheShippedTableLoadsWithoutComplaintAndABrokenOneFallsBack) {
    {
        // Declared before Load, in its own scope, so the count covers this load and none of the
        // failing ones further down.
        engine::log::Capture log;
        const ElementEffectsTable t = ElementEffectsTable::Load(fs::path(AURAFALL_SOURCE_DIR) / "assets" / "elements.json");
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
        EXPECT_FLOAT_EQ(t.overload.fixedBaseDMG, 30);
        EXPECT_FLOAT_EQ(t.superconduct.fixedBaseDMG, 10);
        EXPECT_FLOAT_EQ(t.swirl.fixedBaseDMG, 10);
        // Superconduct's factor divides physical damage: with 0.75 a hit of 30 takes 30 / 0.75 =
        // 40.
        EXPECT_FLOAT_EQ(t.physicalResistanceReduction, 0.75f);
    }
    // The tests in this file that write elements.json use differently named folders, so they do
    // not overwrite one another's file when they run side by side.
    const fs::path dir = fs::temp_directory_path() / "aurafall-elements-table";
    fs::create_directories(dir);
    // Here text is the whole content of the file and complaint a fragment that the logged error
    // must contain. The cases go from text that does not parse, through a wrong type and an
    // unknown element name, to pool sizes below and above the accepted range.
    const struct {
        const char* text;
        const char* complaint;
    } broken[] = {
        {"{ not json", "not a JSON object"},
        {R"({"effects": {"overload": {"fixedBaseDMG": "lots"}}})", "fixedBaseDMG"},
        {R"({"effects": {"superconduct": {"element": "Lava"}}})", "must name an element"},
        {R"({"pools": {"SwirlAtt": -3}})", "SwirlAtt"},
        {R"({"pools": {"DamageText": 1e9}})", "DamageText"},
        {R"({"crowdPastField": {"perEnemy": {"EInteractionText": -2}}})", "EInteractionText"},
    };
    // A table that was never loaded holds the built-in values, which makes it the reference for
    // the fallback. Comparing with it rather than with literals keeps the test valid when a
    // default changes.
    const ElementEffectsTable defaults;
    for (const auto& b : broken) {
        SCOPED_TRACE(b.text);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before Load opens the file. A named stream could still hold the text in its buffer.
        // Opening also truncates, so nothing of the previous case remains.
        std::ofstream(dir / "elements.json") << b.text;
        engine::log::Capture log;
        const ElementEffectsTable t = ElementEffectsTable::Load(dir / "elements.json");
        EXPECT_TRUE(log.Has(engine::LogLevel::Error, b.complaint));
        // The same five values are compared whatever the case damaged, so a fault in one entry
        // must not disturb the others either.
        EXPECT_FLOAT_EQ(t.overload.fixedBaseDMG, defaults.overload.fixedBaseDMG);
        EXPECT_EQ(t.superconduct.element, defaults.superconduct.element);
        EXPECT_EQ(t.swirlPool, defaults.swirlPool);
        EXPECT_EQ(t.damageTextPool, defaults.damageTextPool);
        EXPECT_EQ(t.PerEnemyPastField("EInteractionText"), defaults.PerEnemyPastField("EInteractionText"));
    }
    engine::log::Capture log;
    // The folder exists but this name was never written in it, which separates an unreadable file
    // from one with bad content. The returned table is dropped because the log is what counts
    // here.
    ElementEffectsTable::Load(dir / "missing.json");
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Cannot read"));
    fs::remove_all(dir);
}

// First the shipped numbers are pinned, then small files show that a good section replaces the
// defaults and that a bad number is reported while the built-in one stays.
TEST(ElementContent, ResonanceNumbersComeFromTheFileAndABadOneIsNamedWithTheValueKept) {
    const game::ElementResonanceTuning defaults;
    const ElementEffectsTable shipped = ElementEffectsTable::Load(fs::path(AURAFALL_SOURCE_DIR) / "assets" / "elements.json");
    EXPECT_EQ(shipped.resonance.twoSkillCount, 2);
    EXPECT_EQ(shipped.resonance.fourSkillCount, 4);
    EXPECT_FLOAT_EQ(shipped.resonance.fyrelAttackShare, 0.2f);
    EXPECT_FLOAT_EQ(shipped.resonance.volticMagnetRadius, 0.25f);

    const fs::path dir = fs::temp_directory_path() / "aurafall-element-bonuses";
    fs::create_directories(dir);
    // A null complaint marks the file that must be accepted. Two counts that are each plausible
    // can still clash: twoSkillCount 5 with no fourSkillCount in the file is refused by the check
    // between the two. The glacilCritRate case also wants the message to state the value used
    // instead, 0.1.
    const struct {
        const char* text;
        const char* complaint;
    } cases[] = {
        {R"({"resonance": {"twoSkillCount": 3, "fourSkillCount": 4, "fyrelAttackShare": 0.5, "glacilCritRate": 0.1,
                           "glacilCritDamage": 0.2, "undrilHealthShare": 0.2, "volticMagnetRadius": 0.25}})",
         nullptr},
        {R"({"effects": {}})", "\"resonance\""},
        {R"({"resonance": {"twoSkillCount": 0}})", R"("resonance"."twoSkillCount")"},
        {R"({"resonance": {"twoSkillCount": 5}})", "must not be below"},
        {R"({"resonance": {"glacilCritRate": "high"}})", "using 0.1"},
        {R"({"resonance": {"undrilHealthShare": 400}})", R"("resonance"."undrilHealthShare")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::ofstream(dir / "elements.json") << c.text;
        engine::log::Capture log;
        // The section is copied out of the table that Load returns, so it stays valid after that
        // statement ends.
        const game::ElementResonanceTuning t = ElementEffectsTable::Load(dir / "elements.json").resonance;
        if (!c.complaint) {
            // This file has no section besides resonance, so the check rules out errors that name
            // this section and not errors in general.
            EXPECT_FALSE(log.Has(engine::LogLevel::Error, R"("resonance")"));
            // 3 and 0.5 differ from the shipped 2 and 0.2, so finding them shows that the file was
            // read and not that defaults were kept.
            EXPECT_EQ(t.twoSkillCount, 3);
            EXPECT_FLOAT_EQ(t.fyrelAttackShare, 0.5f);
            continue;
        }
        EXPECT_TRUE(log.Has(engine::LogLevel::Error, c.complaint));
        EXPECT_TRUE(log.Has(engine::LogLevel::Error, "elements.json"));
        // Both counts are compared in all the failing cases, because a clash between them must
        // leave the pair at its defaults and not a mix of file and default.
        EXPECT_EQ(t.twoSkillCount, defaults.twoSkillCount);
        EXPECT_EQ(t.fourSkillCount, defaults.fourSkillCount);
        EXPECT_FLOAT_EQ(t.glacilCritRate, defaults.glacilCritRate);
        EXPECT_FLOAT_EQ(t.undrilHealthShare, defaults.undrilHealthShare);
    }
    fs::remove_all(dir);
}

// The stage is started as in the game, then its pools are compared by tag with the sizes in the
// shipped table, and the enemy templates are checked in the same world.
TEST(ElementContent, TheStageMakesEachEffectPoolUpFrontFromATemplateTaggedWithItsTag) {
    test::Harness h({.setup = content::InstallGame});
    h.LoadScene(1);
    h.Step(2);
    // Read after the scene is loaded and stepped, since it is the stage that provides the manager.
    // The asserts on pointers stop the test before a null one is used.
    game::PoolManager* pools = game::PoolManager::Instance.Get();
    ASSERT_NE(pools, nullptr);
    // The expected sizes come from the shipped table, so changing a size in the data needs no
    // change here as long as it stays at 16 or more.
    const ElementEffectsTable& sizes = ElementEffectsTable::Shipped();
    const struct {
        const char* tag;
        int size;
    } expected[] = {{"SwirlAtt", sizes.swirlPool},     {"OverloadedEffect", sizes.overloadPool},
                    {"SuperconductEffect", sizes.superconductPool}, {"VCChainVFX", sizes.chainPool},
                    {"VCHitEffect", sizes.hitFlashPool}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.tag);
        const game::PoolManager::Pool* pool = nullptr;
        // The pool's key and the tag on its prefab are separate values. The pool is found by the
        // key here, and the prefab's own tag is compared with it below.
        for (const auto& p : pools->pools)
            if (p.tag == e.tag) pool = &p;
        ASSERT_NE(pool, nullptr);
        ASSERT_TRUE(pool->prefab);
        EXPECT_EQ(pool->prefab->tag(), e.tag);
        EXPECT_GE(e.size, 16);
        // Idle objects equal to the full size show that the pool was filled in advance and that
        // nothing has been taken out during the two steps.
        EXPECT_EQ(pools->IdleCount(e.tag), size_t(e.size));
    }

    for (const auto& t : content::EnemyTemplates(h.world())) {
        SCOPED_TRACE(t->name());
        auto* enemy = t->GetComponent<game::BasicEnemy>();
        ASSERT_NE(enemy, nullptr);
        // Eight is the number of element values that come before Null, and Null has no icon.
        EXPECT_EQ(enemy->elementIcons.size(), 8u);
        EXPECT_TRUE(enemy->singleCurrentBaseElementIcon);
        EXPECT_TRUE(enemy->doubleElementIcon1);
        EXPECT_TRUE(enemy->doubleElementIcon2);
    }
}

// Each case edits one thing in a copy of the shipped file and compares the whole loaded table with
// the built-in one, so a change that leaks into another entry is caught as well.
TEST(ElementContent, TheReactionTableComesFromTheFileAndABrokenEntryKeepsTheBuiltInValueWithOneError) {
    using game::ElementReaction;
    using game::ElementType;
    using game::ReactionTable;
    using Json = nlohmann::json;
    const ReactionTable& builtIn = ReactionTable::BuiltIn();
    const fs::path shippedFile = fs::path(AURAFALL_SOURCE_DIR) / "assets" / "elements.json";
    // Parsed once as the base for the edits. The cases therefore depend on the layout of the
    // shipped file, including the order of its pairs.
    const Json shipped = Json::parse(std::ifstream(shippedFile));

    // The whole table but the cells and kinds a case changes on purpose.
    auto expectBuiltInBut = [&](const ReactionTable& t, ElementReaction changedKind, ElementType changedAura, ElementType changedHit) {
        // A cell is skipped when aura and hit both match. With Glacil and Fyrel passed, the cell
        // for Fyrel landing on a Glacil aura is left out, while the swapped cell is still
        // compared.
        for (size_t a = 0; a < game::kElementCount; ++a)
            for (size_t h = 0; h < game::kElementCount; ++h)
                if (a != game::ElementIndex(changedAura) || h != game::ElementIndex(changedHit)) {
                    EXPECT_EQ(t.pairs[a][h], builtIn.pairs[a][h]) << "aura " << a << ", hit " << h;
                }
        for (size_t i = 0; i < game::kReactionCount; ++i) {
            if (i == game::ReactionIndex(changedKind)) continue;
            EXPECT_FLOAT_EQ(t.kinds[i].cooldown, builtIn.kinds[i].cooldown) << game::kReactionNames[i];
            EXPECT_EQ(t.kinds[i].labelKey, builtIn.kinds[i].labelKey) << game::kReactionNames[i];
            EXPECT_EQ(t.kinds[i].labelColor, builtIn.kinds[i].labelColor) << game::kReactionNames[i];
        }
    };
    {
        engine::log::Capture log;
        const ElementEffectsTable t = ElementEffectsTable::Load(shippedFile);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
        // None and Null on Null stand for no intended change: apart from those two placeholders,
        // the full table is compared.
        expectBuiltInBut(t.reactions, ElementReaction::None, ElementType::Null, ElementType::Null);
    }

    const fs::path dir = fs::temp_directory_path() / "aurafall-element-reactions";
    fs::create_directories(dir);
    const struct {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing. They receive the
        // reactions object and change it in place.
        void (*edit)(Json& reactions);
        const char* complaint;  // null: the edit is good and taken
    } cases[] = {
        {"a good file", [](Json& r) {
             // Index 1 has to be the pair of a Glacil aura and a Fyrel hit, because that is the
             // cell read back below. Reordering Melt's pairs in the shipped file would break this
             // case.
             r["Melt"]["pairs"][1]["damageFactor"] = 3;
             r["Swirl"]["cooldown"] = 0.5;
             r["Swirl"]["labelKey"] = "EI-Whirl";
             r["Swirl"]["labelColor"] = {1, 1, 1, 0.5};
         }, nullptr},
        {"a negative cooldown", [](Json& r) { r["Swirl"]["cooldown"] = -1; }, R"("reactions"."Swirl"."cooldown")"},
        {"a colour out of range", [](Json& r) { r["Melt"]["labelColor"] = {2, 0, 0, 1}; }, R"("reactions"."Melt"."labelColor")"},
        {"a label key that is no text", [](Json& r) { r["Frozen"]["labelKey"] = 4; }, R"("reactions"."Frozen"."labelKey")"},
        {"a factor out of range", [](Json& r) { r["Vaporize"]["pairs"][0]["damageFactor"] = -2; }, "damageFactor"},
        {"an unknown element", [](Json& r) { r["Overloaded"]["pairs"][0]["hit"] = "Lava"; }, "must name an element"},
        {"a Physical pair", [](Json& r) { r["Overloaded"]["pairs"][0]["aura"] = "Physical"; }, "other than Physical"},
        {"a pair two reactions claim", [](Json& r) { r["Melt"]["pairs"].push_back({{"aura", "Glacil"}, {"hit", "Undril"}}); }, "has already"},
        {"a cooldown on a reaction without one", [](Json& r) { r["Melt"]["cooldown"] = 1; }, R"("reactions"."Melt"."cooldown")"},
        {"a reaction the game does not know", [](Json& r) { r["Burn"] = Json::object(); }, "is no reaction"},
        {"a missing reaction", [](Json& r) { r.erase("Superconduct"); }, R"("reactions"."Superconduct")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy per case keeps the edits from piling up. Without it the later files would
        // hold several faults and the count of one error would fail.
        Json file = shipped;
        c.edit(file["reactions"]);
        std::ofstream(dir / "elements.json") << file.dump();
        engine::log::Capture log;
        const ReactionTable t = ElementEffectsTable::Load(dir / "elements.json").reactions;
        if (!c.complaint) {
            EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
            EXPECT_EQ(t.At(ElementType::Glacil, ElementType::Fyrel), (game::ReactionOutcome{ElementReaction::Melt, 3}));
            const game::ReactionKind& swirl = t.Kind(ElementReaction::Swirl);
            EXPECT_FLOAT_EQ(swirl.cooldown, 0.5f);
            EXPECT_EQ(swirl.labelKey, "EI-Whirl");
            EXPECT_EQ(swirl.labelColor, (engine::Color{1, 1, 1, 0.5f}));
            // Melt's cooldown and label are still compared here, although one of its pairs
            // changed, because Swirl is the kind left out.
            expectBuiltInBut(t, ElementReaction::Swirl, ElementType::Glacil, ElementType::Fyrel);
            continue;
        }
        // Exactly one error is possible to demand because the rest of the file is the complete
        // shipped one. It also means that a fault must not set off follow-up errors: erasing
        // Superconduct is one complaint, not one more for each of its pairs.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.Has(engine::LogLevel::Error, c.complaint));
        EXPECT_TRUE(log.Has(engine::LogLevel::Error, "elements.json"));
        // A refused entry leaves the built-in one in force: the Glacil and Undril pair pushed onto
        // Melt stays with Frozen, and the erased Superconduct keeps its pairs.
        expectBuiltInBut(t, ElementReaction::None, ElementType::Null, ElementType::Null);
    }
    fs::remove_all(dir);
}

// The loaded table has to reach its users: enemy templates by pointer and by copied cooldowns, the
// label template by copied keys and colours.
TEST(ElementContent, EnemiesAndReactionLabelsUseTheLoadedReactionTable) {
    test::Harness h({.setup = content::InstallGame});
    h.LoadScene(1);
    h.Step(2);
    const game::ReactionTable& table = ElementEffectsTable::Shipped().reactions;
    for (const auto& t : content::EnemyTemplates(h.world())) {
        SCOPED_TRACE(t->name());
        auto* enemy = t->GetComponent<game::BasicEnemy>();
        ASSERT_NE(enemy, nullptr);
        // Addresses are compared, not contents: the enemies share the one shipped table, so that
        // object must outlive them.
        EXPECT_EQ(enemy->reactionTable, &table);
        // The cooldowns are fields of the enemy, so changing one there affects that enemy and not
        // the shared table.
        EXPECT_FLOAT_EQ(enemy->swirlCooldown, table.Kind(game::ElementReaction::Swirl).cooldown);
        EXPECT_FLOAT_EQ(enemy->volticChargedCooldown, table.Kind(game::ElementReaction::VolticCharged).cooldown);
    }
    engine::GameObject* label = content::BuildElementInteractionPopUpTemplate(h.world());
    auto* pop = label->GetComponent<game::ElementInteractionPopUp>();
    ASSERT_NE(pop, nullptr);
    // Index 0 is skipped. The cast relies on the enum values being the same indices that labelKeys
    // and kReactionNames use.
    for (size_t i = 1; i < game::kReactionCount; ++i) {
        const auto r = static_cast<game::ElementReaction>(i);
        SCOPED_TRACE(game::kReactionNames[i]);
        EXPECT_EQ(pop->labelKeys[i], table.Kind(r).labelKey);
        EXPECT_EQ(*pop->ReactionColor(r), table.Kind(r).labelColor);
    }
}

}  // namespace
