// Finding modules: one cached lookup per module type that never outlives its world or misses a module
// added later.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/audio/audio_system.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/render/render_system.hpp"
#include "engine/tween/tween_system.hpp"

namespace {
using namespace engine;

TEST(Modules, EachWorldFindsItsOwnModulesAndOnesAddedLater) {
    EXPECT_EQ(Input::Get(), nullptr) << "no world, no module";
    Input* first = nullptr;
    {
        World w;
        EXPECT_EQ(Input::Get(), nullptr);
        EXPECT_FALSE(Input::GetKey(Key::Escape));
        first = w.AddModule(std::make_unique<Input>());
        EXPECT_EQ(Input::Get(), first) << "added after a lookup found none";
        EXPECT_EQ(RenderSystem::Get(), nullptr);
        RenderSystem* rs = w.AddModule(RenderSystem::CreateHeadless(32, 32));
        EXPECT_EQ(RenderSystem::Get(), rs);
        EXPECT_EQ(Input::Get(), first);
        TweenSystem* tweens = TweenSystem::Get();
        ASSERT_NE(tweens, nullptr) << "added on first use";
        EXPECT_EQ(w.Module<TweenSystem>(), tweens);
        EXPECT_EQ(TweenSystem::Get(), tweens);
    }
    EXPECT_EQ(Input::Get(), nullptr);
    // A later world, perhaps at the same address, never sees the old one's modules.
    std::optional<World> again;
    again.emplace();
    EXPECT_EQ(Input::Get(), nullptr);
    EXPECT_EQ(RenderSystem::Get(), nullptr);
    EXPECT_EQ(AudioSystem::Get(), nullptr);
    Input* second = again->AddModule(std::make_unique<Input>());
    EXPECT_EQ(Input::Get(), second);
}

}  // namespace
