// The lightning chain's line and hit flash as pooled objects: the flicker through the materials on game
// time, the line's return to its pool on time, and two lines out at once keeping to themselves.
#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/render/line_renderer.hpp"
#include "game/elements/voltic_charged_chain_vfx.hpp"
#include "game/pooling/pool_manager.hpp"
#include "harness/harness.hpp"

namespace {

using engine::Color;
using engine::GameObject;
using engine::LineMaterial;
using engine::Vec3;
using game::VolticChargedChainVFX;

// Takes lines out of a pool with Take, gives them their two end points through Setup, then steps
// the harness in frames of 0.01 s and reads back the material, the active flag and the pool's idle
// count. A material's 0.04 s is four of these frames, so a four-material line lives 0.16 s. The
// fixture builds one template with four materials and one with none, and a pool for each. The time
// scale is static state shared with other tests, which is why TearDown puts it back to 1.
constexpr float kDt = 0.01f;

class LightningChain : public ::testing::Test {
protected:
    void SetUp() override {
        // Four materials told apart by colour, like the four bolts of the real template.
        GameObject* chain = h.world().CreateTemplate("VCChainVFX");
        chain->SetTag("VCChainVFX");
        chain->AddComponent<engine::LineRenderer>();
        auto* vfx = chain->AddComponent<VolticChargedChainVFX>();
        // The materials differ in red alone, so MaterialRed is enough to tell which one is
        // showing.
        for (float r : {0.1f, 0.2f, 0.3f, 0.4f}) vfx->lightningMaterials.push_back({nullptr, Color{r, 1, 1, 1}, true});

        // This template has the same two components, but its material list stays empty for the
        // last test.
        GameObject* bare = h.world().CreateTemplate("BareChain");
        bare->SetTag("BareChain");
        bare->AddComponent<engine::LineRenderer>();
        bare->AddComponent<VolticChargedChainVFX>();

        GameObject* poolObject = h.world().CreateObject("Pools");
        // The object stays inactive until the pool list is assigned, so the manager comes alive
        // with its list complete.
        poolObject->SetActive(false);
        pool = poolObject->AddComponent<game::PoolManager>();
        // The sizes matter to the tests: a third chain line taken out at once exceeds the two made
        // here.
        pool->pools = {{"VCChainVFX", chain, 2}, {"BareChain", bare, 1}};
        poolObject->SetActive(true);
    }
    void TearDown() override { engine::Time::SetTimeScale(1.f); }

    // Null means that the pool gave nothing or that the object lacks the component.
    VolticChargedChainVFX* Take(const char* tag = "VCChainVFX") {
        GameObject* go = pool->SpawnFromPool(tag, {});
        return go ? go->GetComponent<VolticChargedChainVFX>() : nullptr;
    }
    static float MaterialRed(VolticChargedChainVFX* vfx) { return vfx->lineRenderer->material.color.r; }

    test::Harness h;
    game::PoolManager* pool = nullptr;
};

TEST_F(LightningChain, FlickersThroughEachMaterialFor004SecondsAndIsBackInItsPoolAfter016) {
    VolticChargedChainVFX* vfx = Take();
    ASSERT_NE(vfx, nullptr);
    vfx->Setup({1, 2, 0}, {3, -1, 0});
    const engine::LineRenderer& line = *vfx->lineRenderer.Get();
    EXPECT_EQ(vfx->transform().position(), (Vec3{1, 2, 0}));
    EXPECT_EQ(line.GetPosition(0), (Vec3{1, 2, 0}));
    EXPECT_EQ(line.GetPosition(1), (Vec3{3, -1, 0}));
    EXPECT_FLOAT_EQ(line.widthMultiplier, 1.f);

    // Each sample sits in the middle of a 0.04 s window (0.06 s lies between 0.04 and 0.08), so
    // rounding of the summed frame times cannot move it into a neighbour.
    const struct {
        float at;
        float red;
    } frames[] = {{0.02f, 0.1f}, {0.06f, 0.2f}, {0.10f, 0.3f}, {0.14f, 0.4f}};
    float elapsed = 0;
    for (const auto& f : frames) {
        // StepSeconds takes a duration, not a moment: from 0.02 s to 0.06 s it steps 0.04 s, four
        // frames.
        h.StepSeconds(f.at - elapsed, kDt);
        elapsed = f.at;
        EXPECT_FLOAT_EQ(MaterialRed(vfx), f.red) << "at " << f.at << " s";
        EXPECT_TRUE(vfx->gameObject()->activeSelf());
    }
    h.StepSeconds(0.03f, kDt);  // 0.17 s
    EXPECT_FALSE(vfx->gameObject()->activeSelf());
    EXPECT_EQ(pool->IdleCount("VCChainVFX"), 2u);
    EXPECT_FLOAT_EQ(MaterialRed(vfx), 0.4f) << "an idle line keeps its last material";
}

TEST_F(LightningChain, TheFlickerHoldsWhileTheGameIsPaused) {
    VolticChargedChainVFX* vfx = Take();
    vfx->Setup({}, {1, 0, 0});
    engine::Time::SetTimeScale(0.f);
    // One second is over six times the line's 0.16 s, so a flicker counting real time would have
    // ended here.
    h.StepSeconds(1.f, kDt);
    EXPECT_TRUE(vfx->gameObject()->activeSelf());
    engine::Time::SetTimeScale(1.f);
    h.StepSeconds(0.2f, kDt);
    EXPECT_FALSE(vfx->gameObject()->activeSelf());
}

TEST_F(LightningChain, TwoChargesInOneFrameTakeTwoLinesThatEndOnTheirOwn) {
    VolticChargedChainVFX* first = Take();
    first->Setup({0, 0, 0}, {1, 0, 0});
    // The first line is halfway through its life and still out, which leaves one idle line for the
    // two charges below.
    h.StepSeconds(0.08f, kDt);
    VolticChargedChainVFX* second = Take();
    VolticChargedChainVFX* third = Take();  // the pool has grown by one
    ASSERT_NE(second, nullptr);
    ASSERT_NE(third, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);
    second->Setup({0, 1, 0}, {1, 1, 0});
    third->Setup({0, 2, 0}, {1, 2, 0});
    EXPECT_EQ(second->lineRenderer->GetPosition(1), (Vec3{1, 1, 0}));
    EXPECT_EQ(third->lineRenderer->GetPosition(1), (Vec3{1, 2, 0}));

    h.StepSeconds(0.10f, kDt);  // 0.18 s after the first, 0.10 s after the other two
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_TRUE(second->gameObject()->activeSelf());
    EXPECT_TRUE(third->gameObject()->activeSelf());
    // The other two are now 0.18 s old, past their own 0.16 s.
    h.StepSeconds(0.08f, kDt);
    EXPECT_FALSE(second->gameObject()->activeSelf());
    EXPECT_FALSE(third->gameObject()->activeSelf());
    // The line added on demand stays with the pool after its return, so the idle count ends above
    // the starting size of two.
    EXPECT_EQ(pool->IdleCount("VCChainVFX"), 3u);
}

TEST_F(LightningChain, ALineWithoutMaterialsGoesBackDuringSetup) {
    VolticChargedChainVFX* vfx = Take("BareChain");
    ASSERT_NE(vfx, nullptr);
    vfx->Setup({}, {1, 0, 0});
    // No frame is stepped after Setup, so the return has to happen inside that call.
    EXPECT_FALSE(vfx->gameObject()->activeSelf());
    EXPECT_EQ(pool->IdleCount("BareChain"), 1u);
}

}  // namespace
