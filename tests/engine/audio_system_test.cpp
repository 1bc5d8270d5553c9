// The audio module over OpenAL Soft. The loopback device renders the real mix, so these tests hear what
// a player would: pitch, per-play and listener volume, overlapping one-shots and the voice cap.
#include <gtest/gtest.h>

#include <AL/al.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "harness/scoped_env.hpp"
#include "engine/core/world.hpp"

namespace {

using namespace engine;

std::shared_ptr<AudioClip> Sine(const std::string& name, double freq, double seconds, double amplitude = 0.25) {
    std::vector<int16_t> s(static_cast<size_t>(seconds * AudioClip::kSampleRate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<int16_t>(std::lround(amplitude * 32767.0 * std::sin(6.283185307179586 * freq * i / 44100.0)));
    return std::make_shared<AudioClip>(name, std::move(s));
}

struct Heard {
    float peak = 0;
    int crossings = 0;
};

// Renders `seconds` of the mix and measures it, skipping the first 10 ms where OpenAL ramps gains in.
Heard Listen(AudioSystem& audio, double seconds) {
    std::vector<float> buf(static_cast<size_t>(seconds * 44100));
    EXPECT_TRUE(audio.RenderSamples(buf.data(), static_cast<int>(buf.size())));
    Heard h;
    for (size_t i = 441; i < buf.size(); ++i) {
        h.peak = std::max(h.peak, std::abs(buf[i]));
        h.crossings += (buf[i - 1] < 0) != (buf[i] < 0) ? 1 : 0;
    }
    return h;
}

class LoopbackAudio : public ::testing::Test {
protected:
    void SetUp() override {
        audio = world.AddModule(std::make_unique<AudioSystem>(AudioSettings{AudioBackend::Loopback, 4, 8}));
        ASSERT_TRUE(audio->hasDevice());
        ASSERT_TRUE(audio->isLoopback());
    }
    World world;
    AudioSystem* audio = nullptr;
};

TEST_F(LoopbackAudio, PitchVolumeAndListenerGainReachTheMix) {
    auto tone = Sine("tone", 441, 1.0);
    audio->PlayOneShot(*tone, 1.f, 1.f);
    const Heard reference = Listen(*audio, 0.25);
    ASSERT_NEAR(reference.peak, 0.25f, 0.02f);
    audio->StopAllOneShots();

    struct Case { float volume, pitch, listener, peakRatio, pitchRatio; };
    const Case cases[] = {
        {0.5f, 1.f, 1.f, 0.5f, 1.f},
        {1.f, 2.f, 1.f, 1.f, 2.f},
        {1.f, 0.5f, 1.f, 1.f, 0.5f},
        {1.f, 1.f, 0.25f, 0.25f, 1.f},
        {0.5f, 1.f, 0.5f, 0.25f, 1.f},
        {3.f, 1.f, 7.f, 1.f, 1.f},        // volumes are clamped to 1 where they reach OpenAL
        {NAN, 1.f, 1.f, 0.f, 0.f},        // and NaN is silence
        {1.f, 1.f, -2.f, 0.f, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.volume << " " << c.pitch << " " << c.listener);
        audio->SetListenerVolume(c.listener);
        audio->PlayOneShot(*tone, c.volume, c.pitch);
        const Heard h = Listen(*audio, 0.25);
        EXPECT_NEAR(h.peak, reference.peak * c.peakRatio, 0.01f);
        if (c.pitchRatio > 0) {
            const float expected = reference.crossings * c.pitchRatio;
            EXPECT_NEAR(h.crossings, expected, 0.02f * expected + 2);
        }
        audio->StopAllOneShots();
        world.Frame(0.016f);
    }
    audio->SetListenerVolume(1.f);
    ALfloat gain = -1;
    alGetListenerf(AL_GAIN, &gain);
    EXPECT_EQ(gain, 1.f);
    audio->SetListenerVolume(NAN);
    alGetListenerf(AL_GAIN, &gain);
    EXPECT_EQ(gain, 0.f);
    EXPECT_TRUE(std::isnan(audio->listenerVolume()));  // the stored setting is kept as given
}

TEST_F(LoopbackAudio, OneShotsOfOneClipOverlap) {
    auto tone = Sine("tone", 441, 1.0);
    audio->PlayOneShot(*tone, 0.5f);
    const float single = Listen(*audio, 0.1).peak;
    audio->StopAllOneShots();
    audio->PlayOneShot(*tone, 0.5f);
    audio->PlayOneShot(*tone, 0.5f);
    EXPECT_EQ(audio->playingOneShots(), 2);
    EXPECT_NEAR(Listen(*audio, 0.1).peak, 2 * single, 0.01f);
}

TEST_F(LoopbackAudio, VoiceCapCutsTheOldestPlays) {
    auto loud = Sine("loud", 441, 1.0, 0.5);
    auto quiet = Sine("quiet", 441, 1.0, 0.0);
    // Four voices: the two loud plays are the oldest when the fifth and sixth plays arrive.
    audio->PlayOneShot(*loud);
    audio->PlayOneShot(*loud);
    for (int i = 0; i < 4; ++i) audio->PlayOneShot(*quiet);
    EXPECT_EQ(audio->playingOneShots(), 4);
    EXPECT_LT(Listen(*audio, 0.1).peak, 0.001f);

    // Finished voices are recycled on the next frame instead of cutting anything.
    audio->StopAllOneShots();
    auto blip = Sine("blip", 441, 0.05);
    for (int i = 0; i < 4; ++i) audio->PlayOneShot(*blip);
    Listen(*audio, 0.1);
    world.Frame(0.016f);
    EXPECT_EQ(audio->playingOneShots(), 0);
    audio->PlayOneShot(*loud);
    EXPECT_GT(Listen(*audio, 0.1).peak, 0.4f);
}

// Forty enemies hit at once each play the hit sound: one clip holds at most four voices, its oldest copy
// giving way, and every other sound still finds a voice.
TEST(AudioVoicesPerClip, OneClipHoldsAtMostItsShareAndTheOldestCopyGivesWay) {
    World world;
    auto* audio = world.AddModule(std::make_unique<AudioSystem>(AudioSettings{AudioBackend::Loopback, 16, 64, 4}));
    ASSERT_TRUE(audio->hasDevice());
    auto hit = Sine("hit", 441, 1.0, 0.5);
    auto chime = Sine("chime", 882, 1.0, 0.5);
    audio->PlayOneShot(*hit, 1.f);  // the oldest copy, loud; the ones after it are silent
    for (int i = 0; i < 39; ++i) audio->PlayOneShot(*hit, 0.f);
    EXPECT_EQ(audio->playingOneShots(*hit), 4);
    EXPECT_EQ(audio->playingOneShots(), 4) << "the other voices stay free";
    EXPECT_LT(Listen(*audio, 0.1).peak, 0.001f) << "the loud first copy gave way";
    EXPECT_EQ(audio->playCount(), 40u) << "every play is still recorded";

    audio->PlayOneShot(*chime, 1.f);
    EXPECT_EQ(audio->playingOneShots(*chime), 1);
    EXPECT_GT(Listen(*audio, 0.1).peak, 0.4f);
}

TEST_F(LoopbackAudio, PlayLogKeepsTheRecentPlaysAsTheyReachedOpenAL) {
    auto a = Sine("coinPickUpSound", 441, 0.1);
    auto b = Sine("skillPanelPopUpSound", 441, 0.1);
    audio->SetListenerVolume(0.7f);
    audio->PlayOneShot(*a, 0.3f, 1.05f);
    audio->PlayOneShot(*b, 1.5f, 9.f);
    ASSERT_NE(audio->LastPlay(), nullptr);
    EXPECT_EQ(audio->LastPlay()->clip, "skillPanelPopUpSound");
    EXPECT_EQ(audio->LastPlay()->volume, 1.f);
    EXPECT_EQ(audio->LastPlay()->pitch, 4.f);
    auto plays = audio->RecentPlays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].clip, "coinPickUpSound");
    EXPECT_FLOAT_EQ(plays[0].volume, 0.3f);
    EXPECT_FLOAT_EQ(plays[0].pitch, 1.05f);
    EXPECT_FLOAT_EQ(plays[0].listenerGain, 0.7f);
    EXPECT_EQ(plays[0].kind, PlayKind::OneShot);

    // The log holds the last eight plays, oldest first.
    for (int i = 0; i < 10; ++i) audio->PlayOneShot(i % 2 ? *a : *b, i / 10.f);
    plays = audio->RecentPlays();
    ASSERT_EQ(plays.size(), 8u);
    EXPECT_FLOAT_EQ(plays.front().volume, 0.2f);
    EXPECT_FLOAT_EQ(plays.back().volume, 0.9f);
    EXPECT_EQ(audio->playCount(), 12u);
    audio->ClearPlayLog();
    EXPECT_TRUE(audio->RecentPlays().empty());
    EXPECT_EQ(audio->LastPlay(), nullptr);
}

TEST_F(LoopbackAudio, ClipFreedWhilePlayingStopsItsVoices) {
    auto tone = Sine("tone", 441, 1.0);
    audio->PlayOneShot(*tone);
    Listen(*audio, 0.05);
    tone.reset();
    EXPECT_EQ(audio->playingOneShots(), 0);
    EXPECT_LT(Listen(*audio, 0.05).peak, 0.001f);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

using test::ScopedEnv;

TEST(AudioWithoutDevice, RunsSilentWithOneWarning) {
    struct Case { const char* sdl; const char* alsoft; };
    const Case cases[] = {
        {"dummy", nullptr},          // CI
        {nullptr, "null"},  // OpenAL's own null output
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.sdl ? c.sdl : "-") << " " << (c.alsoft ? c.alsoft : "-"));
        ScopedEnv sdl("SDL_AUDIODRIVER", c.sdl);
        ScopedEnv alsoft("ALSOFT_DRIVERS", c.alsoft);
        log::Capture capture;
        World world;
        AudioSystem* audio = world.AddModule(std::make_unique<AudioSystem>());
        EXPECT_FALSE(audio->hasDevice());

        auto tone = Sine("tone", 441, 0.2);
        audio->SetListenerVolume(0.5f);
        audio->PlayOneShot(*tone, 0.8f, 1.1f);
        audio->PlayOneShot(*tone, 0.8f, 1.1f);
        EXPECT_EQ(audio->playingOneShots(), 2);
        ASSERT_NE(audio->LastPlay(), nullptr);
        EXPECT_FLOAT_EQ(audio->LastPlay()->listenerGain, 0.5f);
        // Without a device a voice still lasts as long as its clip would (0.2 s at pitch 1.1).
        for (int i = 0; i < 10; ++i) world.Frame(0.016f);
        EXPECT_EQ(audio->playingOneShots(), 2);
        for (int i = 0; i < 5; ++i) world.Frame(0.016f);
        EXPECT_EQ(audio->playingOneShots(), 0);
        float out[16];
        EXPECT_FALSE(audio->RenderSamples(out, 16));

        EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(capture.Has(LogLevel::Warning, "running silent"));
        EXPECT_FALSE(capture.Has(LogLevel::Error));
    }
}

}  // namespace
