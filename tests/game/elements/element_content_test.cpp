// The elements' authored data: the shipped table loads cleanly and a damaged one falls back with a
// logged error; the stage's five effect pools are made up front from templates tagged with their pool
// tag (so they come back to the right pool); every enemy template carries its aura icons.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/setup.hpp"
#include "content/templates/element_effects.hpp"
#include "content/templates/enemies.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "game/enemies/basic_enemy.hpp"
#include "game/pooling/pool_manager.hpp"
#include "harness/harness.hpp"

namespace {

namespace fs = std::filesystem;
using content::ElementEffectsTable;

TEST(ElementContent, TheShippedTableLoadsWithoutComplaintAndABrokenOneFallsBack) {
    {
        engine::log::Capture log;
        const ElementEffectsTable t = ElementEffectsTable::Load(fs::path(AURAFALL_SOURCE_DIR) / "assets" / "elements.json");
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
        EXPECT_FLOAT_EQ(t.overload.fixedBaseDMG, 30);
        EXPECT_FLOAT_EQ(t.superconduct.fixedBaseDMG, 10);
        EXPECT_FLOAT_EQ(t.swirl.fixedBaseDMG, 10);
        EXPECT_FLOAT_EQ(t.physicalResistanceReduction, 0.75f);
    }
    const fs::path dir = fs::temp_directory_path() / "aurafall-elements-table";
    fs::create_directories(dir);
    const struct {
        const char* text;
        const char* complaint;
    } broken[] = {
        {"{ not json", "not a JSON object"},
        {R"({"effects": {"overload": {"fixedBaseDMG": "lots"}}})", "fixedBaseDMG"},
        {R"({"effects": {"superconduct": {"element": "Lava"}}})", "must name an element"},
        {R"({"pools": {"SwirlAtt": -3}})", "SwirlAtt"},
    };
    const ElementEffectsTable defaults;
    for (const auto& b : broken) {
        SCOPED_TRACE(b.text);
        std::ofstream(dir / "elements.json") << b.text;
        engine::log::Capture log;
        const ElementEffectsTable t = ElementEffectsTable::Load(dir / "elements.json");
        EXPECT_TRUE(log.Has(engine::LogLevel::Error, b.complaint));
        EXPECT_FLOAT_EQ(t.overload.fixedBaseDMG, defaults.overload.fixedBaseDMG);
        EXPECT_EQ(t.superconduct.element, defaults.superconduct.element);
        EXPECT_EQ(t.swirlPool, defaults.swirlPool);
    }
    engine::log::Capture log;
    ElementEffectsTable::Load(dir / "missing.json");
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Cannot read"));
    fs::remove_all(dir);
}

TEST(ElementContent, ResonanceNumbersComeFromTheFileAndABadOneIsNamedWithTheValueKept) {
    const game::ElementResonanceTuning defaults;
    const ElementEffectsTable shipped = ElementEffectsTable::Load(fs::path(AURAFALL_SOURCE_DIR) / "assets" / "elements.json");
    EXPECT_EQ(shipped.resonance.twoSkillCount, 2);
    EXPECT_EQ(shipped.resonance.fourSkillCount, 4);
    EXPECT_FLOAT_EQ(shipped.resonance.fyrelAttackShare, 0.2f);
    EXPECT_FLOAT_EQ(shipped.resonance.volticMagnetRadius, 0.25f);

    const fs::path dir = fs::temp_directory_path() / "aurafall-element-bonuses";
    fs::create_directories(dir);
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
        const game::ElementResonanceTuning t = ElementEffectsTable::Load(dir / "elements.json").resonance;
        if (!c.complaint) {
            EXPECT_FALSE(log.Has(engine::LogLevel::Error, R"("resonance")"));
            EXPECT_EQ(t.twoSkillCount, 3);
            EXPECT_FLOAT_EQ(t.fyrelAttackShare, 0.5f);
            continue;
        }
        EXPECT_TRUE(log.Has(engine::LogLevel::Error, c.complaint));
        EXPECT_TRUE(log.Has(engine::LogLevel::Error, "elements.json"));
        EXPECT_EQ(t.twoSkillCount, defaults.twoSkillCount);
        EXPECT_EQ(t.fourSkillCount, defaults.fourSkillCount);
        EXPECT_FLOAT_EQ(t.glacilCritRate, defaults.glacilCritRate);
        EXPECT_FLOAT_EQ(t.undrilHealthShare, defaults.undrilHealthShare);
    }
    fs::remove_all(dir);
}

TEST(ElementContent, TheStageMakesEachEffectPoolUpFrontFromATemplateTaggedWithItsTag) {
    test::Harness h({.setup = content::InstallGame});
    h.LoadScene(1);
    h.Step(2);
    game::PoolManager* pools = game::PoolManager::Instance.Get();
    ASSERT_NE(pools, nullptr);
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
        for (const auto& p : pools->pools)
            if (p.tag == e.tag) pool = &p;
        ASSERT_NE(pool, nullptr);
        ASSERT_TRUE(pool->prefab);
        EXPECT_EQ(pool->prefab->tag(), e.tag);
        EXPECT_GE(e.size, 16);
        EXPECT_EQ(pools->IdleCount(e.tag), size_t(e.size));
    }

    for (const auto& t : content::EnemyTemplates(h.world())) {
        SCOPED_TRACE(t->name());
        auto* enemy = t->GetComponent<game::BasicEnemy>();
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(enemy->elementIcons.size(), 8u);
        EXPECT_TRUE(enemy->singleCurrentBaseElementIcon);
        EXPECT_TRUE(enemy->doubleElementIcon1);
        EXPECT_TRUE(enemy->doubleElementIcon2);
    }
}

}  // namespace
