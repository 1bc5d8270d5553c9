// The authored showcase scene draws headless into a busy, colourful frame (not a blank or a debug box).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "content/scenes/showcase_scene.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/ui_system.hpp"

namespace {

TEST(Showcase, DrawsAuthoredArtWithoutWarnings) {
    engine::log::Capture logs;
    engine::World world;
    world.AddModule(std::make_unique<engine::UISystem>());  // the scene's panel
    auto* rs = world.AddModule(engine::RenderSystem::CreateHeadless(320, 180));
    world.SetBuildList({{"00_Start", [](engine::World& w) { content::BuildShowcaseScene(w, false); }}});
    world.LoadScene(0);
    world.Frame(1.f / 60.f);
    EXPECT_GT(rs->spriteCount(), 100u);
    EXPECT_FALSE(logs.Has(engine::LogLevel::Warning)) << "a palette typo or a bad layer name";
    // Many distinct colours across the frame: tiles, characters, glows.
    std::vector<uint32_t> seen;
    for (int y = 0; y < 180; y += 6)
        for (int x = 0; x < 320; x += 6) {
            engine::Color c = rs->ReadPixel(x, y);
            uint32_t key = (uint32_t(c.r * 15) << 8) | (uint32_t(c.g * 15) << 4) | uint32_t(c.b * 15);
            if (std::find(seen.begin(), seen.end(), key) == seen.end()) seen.push_back(key);
        }
    EXPECT_GT(seen.size(), 20u);
}

}  // namespace
