/*
 * Creates three objects for effects, music and master volume, and hands their pointers back so the
 * caller can reach them.
 */
#include "content/templates/audio_services.hpp"

#include "engine/audio/audio_bank.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "game/audio/main_volume_listener.hpp"
#include "game/audio/music_player.hpp"
#include "game/audio/sfx_player.hpp"

namespace content {

AudioServices BuildAudioServices(engine::World& w) {
    AudioServices out;
    engine::AudioBank& bank = engine::AudioBank::Default();

    out.sfxPlayer = w.CreateObject("SFXPlayer");
    out.sfxPlayer->AddComponent<engine::AudioSource>();
    out.sfxPlayer->AddComponent<game::SFXPlayer>();

    // Off while its table is filled in: outside scene building creation runs at once.
    out.musicPlayer = w.CreateObject("MusicPlayer");
    out.musicPlayer->SetActive(false);
    auto* music = out.musicPlayer->AddComponent<engine::AudioSource>();
    music->loop = true;
    // The source has no clip of its own here; the table below supplies the music by scene name.
    music->playOnAwake = false;
    auto* player = out.musicPlayer->AddComponent<game::MusicPlayer>();
    // Keys are scene names and must match them exactly. The clips are fetched from the bank now,
    // not when a scene loads.
    player->sceneMusicClips = {
        {"00_Start", bank.Get("LobbyTheme")},
        {"Stage01", bank.Get("StageTheme")},
    };
    // Comes last, so the music player wakes with its source settings and both table entries in
    // place.
    out.musicPlayer->SetActive(true);

    out.mainVolumeListener = w.CreateObject("MainVolumeListener");
    out.mainVolumeListener->AddComponent<game::MainVolumeListener>();
    return out;
}

}  // namespace content
