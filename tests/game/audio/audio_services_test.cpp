// Sound effects (cooldown on unscaled time, random pitch, saved volume), scene music with its fades on
// game time, and the master volume following the stats; all on the silent audio backend, whose record
// of plays shows what reached the audio layer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "content/templates/audio_services.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "game/audio/main_volume_listener.hpp"
#include "game/audio/music_player.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/audio/sfx_player.hpp"
#include "harness/harness.hpp"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;
using game::MusicPlayer;
using game::PlayerBaseStats;
using game::SFXPlayer;

constexpr float kDt = 0.0625f;  // exact in binary (fade times add up without rounding), below the frame clamp
// Twelve steps of kDt make 12 * 0.0625 = 0.75 s, the middle of one 1.5 s fade. A scene change
// fades out and then in, so it takes four of these, 48 frames or 3 s.
constexpr int kHalfFade = 12;  // 0.75 s

// Each call makes a new clip object of constant non-zero samples, so two clips with the same name
// still differ as pointers, and the tests compare them as pointers. The default 0.5 s gives half
// of kSampleRate samples.
std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds = 0.5f) {
    return std::make_shared<AudioClip>(name, std::vector<int16_t>(static_cast<size_t>(seconds * AudioClip::kSampleRate), 1000));
}

// The services hold a plain pointer to the fixture's stats, so a test changes a saved volume by
// writing to stats and then reads the effect from the audio system. The world of the harness owns
// that system; audio only borrows it.
class AudioServices : public ::testing::Test {
protected:
    void SetUp() override {
        audio = h.world().AddModule(
            std::make_unique<engine::AudioSystem>(engine::AudioSettings{engine::AudioBackend::Silent}));
    }
    // The time scale is global, so a test that stops it would freeze game time for the tests after
    // it. TearDown also runs after a failed ASSERT, which leaves the test body early.
    void TearDown() override { engine::Time::SetTimeScale(1.f); }

    // Fields are set while the object is off, so creation sees them.
    SFXPlayer* MakeSfx() {
        GameObject* go = h.world().CreateObject("SFXPlayer");
        go->SetActive(false);
        go->AddComponent<AudioSource>();
        auto* sfx = go->AddComponent<SFXPlayer>();
        sfx->PBS = &stats;
        go->SetActive(true);
        return sfx;
    }
    std::vector<engine::PlayRecord> OneShots() const {
        std::vector<engine::PlayRecord> out;
        for (auto& p : audio->RecentPlays())
            if (p.kind == engine::PlayKind::OneShot) out.push_back(p);
        return out;
    }

    test::Harness h;
    engine::AudioSystem* audio = nullptr;
    PlayerBaseStats stats;
};

// Counted from the last heard play, gaps of 0.02 and 0.05 s, and again 0.05 s (0.12 to 0.17), are
// refused, while 0.12 and 0.15 s (0.12 to 0.27) are heard. Measured that way, the cooldown has to
// end somewhere between 0.05 and 0.12 s.
TEST_F(AudioServices, SameClipWithinTheCooldownPlaysOnceEvenWithGameTimeStopped) {
    SFXPlayer* sfx = MakeSfx();
    h.Step();
    // From here on only unscaled time advances. A cooldown kept on game time would never run out,
    // and the request at 0.12 s would stay silent.
    engine::Time::SetTimeScale(0.f);
    auto coin = Clip("Coin");
    // Unscaled seconds after the first request -> whether that request is heard.
    const std::pair<float, bool> requests[] = {{0.f, true}, {0.02f, false}, {0.05f, false}, {0.12f, true},
                                               {0.17f, false}, {0.27f, true}};
    float now = 0;
    size_t heard = 0;
    for (auto [at, plays] : requests) {
        SCOPED_TRACE(at);
        h.StepSeconds(at - now, 0.01f);
        now = at;
        sfx->PlaySound(coin);
        if (plays) ++heard;
        EXPECT_EQ(OneShots().size(), heard);
    }
}

TEST_F(AudioServices, DifferentClipsNeverBlockEachOtherAndANullClipIsSilent) {
    SFXPlayer* sfx = MakeSfx();
    h.Step();
    sfx->PlaySound(Clip("Hit"));
    sfx->PlaySound(Clip("Coin"));
    sfx->PlaySound(nullptr);
    EXPECT_EQ(OneShots().size(), 2u);
}

TEST_F(AudioServices, EveryEffectGetsARandomPitchAndTheSavedVolume) {
    stats.sfxVolume = 0.3f;
    SFXPlayer* sfx = MakeSfx();
    h.Step();  // the first frame takes the saved volume, before any slider is touched
    // Forty different clips keep the cooldown of a single clip out of the way. If a play were
    // refused, LastPlay would still return the one before it and the checks would pass on an old
    // record.
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (int i = 0; i < 40; ++i) clips.push_back(Clip("Fx" + std::to_string(i), 0.05f));
    float lo = 2, hi = 0;
    for (int i = 0; i < 40; ++i) {
        sfx->PlaySound(clips[i]);
        const engine::PlayRecord* p = audio->LastPlay();
        ASSERT_NE(p, nullptr);
        EXPECT_FLOAT_EQ(p->volume, 0.3f);
        EXPECT_GE(p->pitch, SFXPlayer::kMinPitch);
        EXPECT_LE(p->pitch, SFXPlayer::kMaxPitch);
        lo = std::min(lo, p->pitch);
        hi = std::max(hi, p->pitch);
        if (i % 8 == 7) h.Step();  // keep within the voice pool
    }
    EXPECT_GT(hi - lo, 0.1f) << "the pitch does not vary";
    EXPECT_FLOAT_EQ(sfx->GetSfxVolume(), 0.3f);

    stats.sfxVolume = 0.7f;
    sfx->UpdateVolume();
    sfx->PlaySound(Clip("After"));
    EXPECT_FLOAT_EQ(audio->LastPlay()->volume, 0.7f);
}

TEST_F(AudioServices, VolumesOutOfRangeReachTheSoundClampedAndStayStoredAsSaved) {
    // Each pair is the saved value and the one that must be heard. NaN needs its own row because
    // it compares false with both limits, so a plain clamp could let it through.
    const std::pair<float, float> cases[] = {{1.8f, 1.f}, {-0.5f, 0.f}, {std::numeric_limits<float>::quiet_NaN(), 0.f}};
    SFXPlayer* sfx = MakeSfx();
    auto* listener = h.world().CreateObject("Listener")->AddComponent<game::MainVolumeListener>();
    listener->PBS = &stats;
    h.Step();
    for (auto [saved, heard] : cases) {
        SCOPED_TRACE(saved);
        stats.sfxVolume = saved;
        stats.mainVolume = saved;
        sfx->UpdateVolume();
        sfx->PlaySound(Clip("Fx"));
        // The effect volume came through UpdateVolume, but the listener picks up mainVolume during
        // a frame, so this step has to come before listenerVolume is read.
        h.Step();
        EXPECT_FLOAT_EQ(audio->LastPlay()->volume, heard);
        EXPECT_FLOAT_EQ(audio->listenerVolume(), heard);
        // NaN is not equal to itself, so EXPECT_EQ would fail even when the stored value is
        // untouched.
        if (std::isnan(saved)) EXPECT_TRUE(std::isnan(stats.sfxVolume));
        else EXPECT_EQ(stats.sfxVolume, saved);
    }
}

TEST_F(AudioServices, ListenerVolumeFollowsTheMasterVolumeInTheNextFrame) {
    auto* listener = h.world().CreateObject("Listener")->AddComponent<game::MainVolumeListener>();
    listener->PBS = &stats;
    for (float v : {0.25f, 0.6f, 0.f, 1.f}) {
        stats.mainVolume = v;
        h.Step();
        EXPECT_FLOAT_EQ(audio->listenerVolume(), v);
    }
}

TEST_F(AudioServices, LaterCopiesOfTheServicesDestroyThemselvesAndTheFirstSurviveSceneLoads) {
    SFXPlayer* first = MakeSfx();
    engine::Ref<SFXPlayer> second = MakeSfx();  // a handle: the copy's memory is gone after the frame
    h.Step();
    EXPECT_EQ(SFXPlayer::instance.Get(), first);
    EXPECT_FALSE(second);
    EXPECT_EQ(first->gameObject()->scene(), &h.world().persistentScene());
}

// The music player in a world with three scenes: two with music and one without.
class Music : public AudioServices {
protected:
    void SetUp() override {
        AudioServices::SetUp();
        stats.musicVolume = 0.8f;
        // LoadScene takes the position in this list: 0 is the lobby, 1 the stage, 2 the scene
        // without music. Scene 0 builds a new music player each time it is loaded, which the
        // reload test depends on.
        h.world().SetBuildList({
            {"00_Start", [this](engine::World& w) { BuildMusicPlayer(w); }},
            {"Stage01", [](engine::World&) {}},
            {"Quiet", [](engine::World&) {}},
        });
    }
    void BuildMusicPlayer(engine::World& w) {
        GameObject* go = w.CreateObject("MusicPlayer");
        auto* source = go->AddComponent<AudioSource>();
        source->loop = true;
        auto* m = go->AddComponent<MusicPlayer>();
        m->PBS = &stats;
        // A later row for the same scene replaces the earlier one.
        m->sceneMusicClips = {{"00_Start", Clip("Old")}, {"00_Start", lobby}, {"Stage01", stage}};
    }
    // Goes through the shared instance, so scene 0 must have been loaded first; before that there
    // is no player to read from.
    AudioSource* Source() const { return MusicPlayer::instance->audioSource.Get(); }
    void Frames(int n) { h.Step(n, kDt); }

    std::shared_ptr<AudioClip> lobby = Clip("LobbyTheme"), stage = Clip("StageTheme");
};

TEST_F(Music, FadesInOnLaunchThenOutAndInOnTheNextSceneOverGameTime) {
    h.LoadScene(0);
    AudioSource* s = Source();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->clip, lobby);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->volume, 0.f);
    Frames(kHalfFade);
    EXPECT_FLOAT_EQ(s->volume, 0.4f);
    Frames(kHalfFade);  // nothing was playing: full volume after 1.5 s
    EXPECT_FLOAT_EQ(s->volume, 0.8f);

    h.LoadScene(1);
    EXPECT_FLOAT_EQ(s->volume, 0.8f);
    Frames(kHalfFade);
    EXPECT_FLOAT_EQ(s->volume, 0.4f);
    EXPECT_EQ(s->clip, lobby) << "switched before the middle of the fade";
    Frames(kHalfFade);  // the middle: the new clip starts silent
    EXPECT_EQ(s->clip, stage);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->volume, 0.f);

    engine::Time::SetTimeScale(0.f);  // the fade stands still with game time
    // Eight frames are 0.5 s of unscaled time; a fade that ignored the time scale would already be
    // at a third of 0.8.
    Frames(8);
    EXPECT_FLOAT_EQ(s->volume, 0.f);
    engine::Time::SetTimeScale(1.f);

    Frames(kHalfFade);
    EXPECT_FLOAT_EQ(s->volume, 0.4f);
    stats.musicVolume = 0.5f;  // read anew at every step
    Frames(kHalfFade / 2);
    // Now 18 of the 24 fade-in frames are done, so the factor is 0.75 and the result 0.375. With
    // the volume remembered from the start of the fade it would be 0.6.
    EXPECT_FLOAT_EQ(s->volume, 0.5f * 0.75f);
    Frames(kHalfFade / 2);  // 3 s of game time after the load
    EXPECT_FLOAT_EQ(s->volume, 0.5f);
}

TEST_F(Music, ASceneWithoutAnEntryKeepsTheMusicAsItIs) {
    h.LoadScene(0);
    Frames(2 * kHalfFade);
    h.LoadScene(2);
    // 30 frames are 1.875 s, longer than a fade out, so a fade started by mistake would be past
    // its middle and show in the volume.
    Frames(30);
    AudioSource* s = Source();
    EXPECT_EQ(s->clip, lobby);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->volume, 0.8f);
}

TEST_F(Music, UpdateVolumeSetsTheSavedMusicVolumeAndALobbyReloadKeepsOnePlayer) {
    h.LoadScene(0);
    Frames(2 * kHalfFade);
    MusicPlayer* first = MusicPlayer::instance.Get();
    stats.musicVolume = 0.3f;
    first->UpdateVolume();
    EXPECT_FLOAT_EQ(Source()->volume, 0.3f);

    // Taken while one player is hooked up. A copy that hooked itself before going away would raise
    // the count and could leave a handler for a destroyed object.
    const size_t hooks = h.world().sceneLoaded.HandlerCount();
    h.LoadScene(0);  // the lobby's new copy destroys itself before it hooks the scene load
    h.Step();
    EXPECT_EQ(MusicPlayer::instance.Get(), first);
    EXPECT_EQ(h.world().sceneLoaded.HandlerCount(), hooks);
    EXPECT_EQ(h.world().FindObjectsOfType<MusicPlayer>().size(), 1u);
}

TEST_F(Music, MusicVolumesOutOfRangeReachTheSourceClampedAndStayStoredAsSaved) {
    stats.musicVolume = 1.8f;
    h.LoadScene(0);
    Frames(2 * kHalfFade);  // the fade in ends at the saved volume, as the source can take it
    EXPECT_FLOAT_EQ(Source()->volume, 1.f);
    const std::pair<float, float> cases[] = {{2.5f, 1.f}, {-0.5f, 0.f}, {std::numeric_limits<float>::quiet_NaN(), 0.f}};
    for (auto [saved, heard] : cases) {
        SCOPED_TRACE(saved);
        stats.musicVolume = saved;
        MusicPlayer::instance->UpdateVolume();
        EXPECT_FLOAT_EQ(Source()->volume, heard);
        if (std::isnan(saved)) {
            EXPECT_TRUE(std::isnan(stats.musicVolume));
        } else {
            EXPECT_EQ(stats.musicVolume, saved);
        }
    }
}

TEST_F(AudioServices, TheBuiltServicesHaveTheirSourcesAndTheMusicTable) {
    content::AudioServices built = content::BuildAudioServices(h.world());
    h.Step();
    ASSERT_NE(SFXPlayer::instance.Get(), nullptr);
    EXPECT_EQ(SFXPlayer::instance->gameObject(), built.sfxPlayer);
    EXPECT_TRUE(SFXPlayer::instance->audioSource);
    MusicPlayer* m = MusicPlayer::instance.Get();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->audioSource->loop);
    for (const char* scene : {"00_Start", "Stage01"}) {
        SCOPED_TRACE(scene);
        // Must stop the test when the entry is missing, since at() on the next line would throw.
        ASSERT_EQ(m->musicClips.count(scene), 1u);
        EXPECT_NE(m->musicClips.at(scene), nullptr);
    }
    EXPECT_NE(m->musicClips.at("00_Start"), m->musicClips.at("Stage01"));
    EXPECT_NE(game::MainVolumeListener::Instance.Get(), nullptr);
}

}  // namespace
