#pragma once
// One row of the music player's authored table: the clip that plays in the scene of that name.
#include <memory>
#include <string>

#include "engine/audio/audio_clip.hpp"

namespace game {

struct SceneMusicClip {
    std::string sceneName;
    std::shared_ptr<engine::AudioClip> clip;
};

}  // namespace game
