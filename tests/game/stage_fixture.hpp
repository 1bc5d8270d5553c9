#pragma once
// The real game on its stage as a run enters it: the lobby for a frame, then the stage, with the world's
// own fresh stats and the chosen character playing.
#include <gtest/gtest.h>

#include <memory>

#include "content/setup.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/run/game_manager.hpp"
#include "game/services.hpp"
#include "harness/harness.hpp"

namespace test {

class GameStage : public ::testing::Test {
protected:
    explicit GameStage(int character = 0, int stageFrames = 1) {
        h = std::make_unique<Harness>(HarnessOptions{.setup = content::InstallGame});
        game::SharedStats().selectedCharacterIndex = character;
        h->LoadScene(0);
        h->Step();
        h->LoadScene(1);
        h->Step(stageFrames);
    }
    ~GameStage() override {
        h.reset();
    }
    game::GameManager& gm() { return *game::GameManager::instance.Get(); }

    std::unique_ptr<Harness> h;
};

}  // namespace test
