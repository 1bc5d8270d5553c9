// Music is read and checked at load but synthesized only when first played on a device, on a worker
// thread: never without a device, and heard from the frame it is ready.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_bank.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_synth.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "harness/scoped_env.hpp"

namespace {

using namespace engine;

// Two bars of four beats at 120 bpm: a 4 s loop.
constexpr const char* kTrack = R"({"tempo": 120, "beatsPerBar": 4, "chords": [[48, 60, 64], [43, 59, 62]],
    "pad": {"wave": "triangle", "gain": 0.4, "attack": 0.1},
    "melody": {"wave": "square", "gain": 0.3, "release": 0.4, "notes": [[72, 0, 1], [74, 3, 2], [76, 7.5, 0.5]]},
    "drums": {"kick": [0, 2], "hat": [1, 3]}})";

std::shared_ptr<AudioClip> LoadTrack(AudioBank& bank) {
    EXPECT_EQ(bank.LoadMusic(std::string(R"({"Track": )") + kTrack + "}", "test music"), 1);
    return bank.Get("Track");
}

AudioSource* Music(World& world, std::shared_ptr<AudioClip> clip) {
    auto* source = world.CreateObject("MusicPlayer")->AddComponent<AudioSource>();
    source->clip = std::move(clip);
    source->loop = true;
    source->Play();
    return source;
}

TEST(DeferredMusic, LoadingChecksTheTrackButSynthesizesNothingAndWithoutADeviceNothingEver) {
    log::Capture capture;
    AudioBank bank;
    EXPECT_EQ(bank.LoadMusic(std::string(R"({"Broken": {"chords": [[]]}, "Track": )") + kTrack + "}", "test music"), 1);
    EXPECT_FALSE(bank.Has("Broken"));
    EXPECT_TRUE(capture.Has(LogLevel::Error, "\"Broken\" in test music"));
    std::shared_ptr<AudioClip> clip = bank.Get("Track");
    ASSERT_TRUE(clip);
    EXPECT_FALSE(clip->ready());
    EXPECT_FLOAT_EQ(clip->length(), 4.f);  // known without the samples

    for (AudioBackend backend : {AudioBackend::Auto, AudioBackend::Silent}) {
        test::ScopedEnv dummy("SDL_AUDIODRIVER", "dummy");
        World world;
        AudioSystem* audio = world.AddModule(std::make_unique<AudioSystem>(AudioSettings{backend}));
        ASSERT_FALSE(audio->hasDevice());
        AudioSource* music = Music(world, clip);
        audio->PlayOneShot(*clip);
        for (int i = 0; i < 20; ++i) {
            world.Frame(0.016f);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));  // time a stray worker would have had
        }
        EXPECT_TRUE(music->isPlaying());  // the game's fades see the music playing all the same
        EXPECT_FALSE(clip->ready());
    }
}

class DeferredMusicOnADevice : public ::testing::Test {
protected:
    // The loudest sample of the next 0.3 s of the mix.
    static float Peak(AudioSystem& audio) {
        std::vector<float> buf(13230);
        audio.RenderSamples(buf.data(), static_cast<int>(buf.size()));
        float p = 0;
        for (float s : buf) p = std::max(p, std::abs(s));
        return p;
    }
    static std::vector<int16_t> Expected() { return synth::RenderMusic(nlohmann::json::parse(kTrack)); }
    AudioBank bank;
};

TEST_F(DeferredMusicOnADevice, ItIsSynthesizedOnAWorkerAndHeardOnceReady) {
    std::shared_ptr<AudioClip> clip = LoadTrack(bank);
    World world;
    AudioSystem* audio = world.AddModule(std::make_unique<AudioSystem>(AudioSettings{AudioBackend::Loopback}));
    ASSERT_TRUE(audio->hasDevice());
    AudioSource* music = Music(world, clip);
    EXPECT_TRUE(music->isPlaying());
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!clip->ready() && std::chrono::steady_clock::now() < giveUp) {
        world.Frame(0.016f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(clip->ready()) << "the music was never synthesized";
    world.Frame(0.016f);  // the frame it is ready, the source starts
    EXPECT_TRUE(music->isPlaying());
    EXPECT_GT(Peak(*audio), 0.1f);
    EXPECT_EQ(clip->samples(), Expected());

    // Stopped while playing, and again: plain source behaviour from here on.
    music->Stop();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_LT(Peak(*audio), 0.001f);
}

TEST_F(DeferredMusicOnADevice, ASystemThatGoesWaitsForItsWorkerAndLeavesTheClipWhole) {
    std::shared_ptr<AudioClip> clip = LoadTrack(bank);
    {
        World world;
        world.AddModule(std::make_unique<AudioSystem>(AudioSettings{AudioBackend::Loopback}));
        Music(world, clip);
    }  // the world and its audio go at once, whether or not the synthesis is done
    EXPECT_TRUE(clip->ready());
    EXPECT_EQ(clip->samples(), Expected());

    // A later system plays the clip straight away.
    World world;
    AudioSystem* audio = world.AddModule(std::make_unique<AudioSystem>(AudioSettings{AudioBackend::Loopback}));
    Music(world, clip);
    EXPECT_GT(Peak(*audio), 0.1f);
}

TEST(DeferredMusic, ReadingTheSamplesMakesThemOnTheSpot) {
    AudioBank bank;
    std::shared_ptr<AudioClip> clip = LoadTrack(bank);
    EXPECT_EQ(clip->samples(), synth::RenderMusic(nlohmann::json::parse(kTrack)));
    EXPECT_TRUE(clip->ready());
    EXPECT_NEAR(clip->PeakDb(), -6.f, 0.1f);
}

}  // namespace
