#pragma once
// The persistent sound services of the lobby: the effect player, the music player with its
// scene-to-music table, and the master volume listener. Each is a keep-first single instance that
// survives scene loads, so building them again on a later lobby load leaves the first ones playing.
#include "engine/core/world.hpp"

namespace content {

struct AudioServices {
    engine::GameObject* sfxPlayer = nullptr;
    engine::GameObject* musicPlayer = nullptr;
    engine::GameObject* mainVolumeListener = nullptr;
};

// Objects "SFXPlayer", "MusicPlayer" (music "LobbyTheme" in "00_Start", "StageTheme" in "Stage01") and
// "MainVolumeListener", created in the scene being built.
AudioServices BuildAudioServices(engine::World& world);

}  // namespace content
