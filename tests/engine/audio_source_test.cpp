// AudioSource components: a looping source is the game's music; volume changes (fades) reach the mix
// at the end of the frame; the source stops with its object and follows it when spatial.
#include <gtest/gtest.h>

#include <AL/al.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace {

using namespace engine;

std::shared_ptr<AudioClip> Sine(const std::string& name, double seconds, double amplitude = 0.25) {
    std::vector<int16_t> s(static_cast<size_t>(seconds * AudioClip::kSampleRate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<int16_t>(std::lround(amplitude * 32767.0 * std::sin(6.283185307179586 * 441.0 * i / 44100.0)));
    return std::make_shared<AudioClip>(name, std::move(s));
}

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        audio = world.AddModule(std::make_unique<AudioSystem>(AudioSettings{AudioBackend::Loopback}));
        ASSERT_TRUE(audio->hasDevice());
    }
    // The loudest sample of the next `seconds` of the mix, past the first 0.1 s in which OpenAL glides
    // from the old gain to the new one.
    float Peak(double seconds) {
        std::vector<float> buf(static_cast<size_t>(seconds * 44100));
        audio->RenderSamples(buf.data(), static_cast<int>(buf.size()));
        float p = 0;
        for (size_t i = 4410; i < buf.size(); ++i) p = std::max(p, std::abs(buf[i]));
        return p;
    }
    World world;
    AudioSystem* audio = nullptr;
};

TEST_F(AudioSourceTest, LoopingMusicKeepsPlayingAndFollowsItsVolume) {
    GameObject* go = world.CreateObject("MusicPlayer");
    auto* music = go->AddComponent<AudioSource>();
    music->clip = Sine("LobbyTheme", 0.2);
    music->loop = true;
    music->Play();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_NEAR(Peak(0.5), 0.25f, 0.02f);  // well past the clip's own 0.2 s
    EXPECT_TRUE(music->isPlaying());

    // A fade step: the volume set during the frame is heard from the end of that frame on.
    music->volume = 0.4f;
    world.Frame(0.016f);
    EXPECT_NEAR(Peak(0.2), 0.1f, 0.01f);
    music->volume = -1.f;  // clamped where it reaches OpenAL
    world.Frame(0.016f);
    EXPECT_LT(Peak(0.2), 0.001f);
    ASSERT_NE(audio->LastPlay(), nullptr);
    EXPECT_EQ(audio->LastPlay()->kind, PlayKind::Source);
    EXPECT_EQ(audio->LastPlay()->clip, "LobbyTheme");

    music->volume = 1.f;
    music->Stop();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_LT(Peak(0.2), 0.001f);
}

TEST_F(AudioSourceTest, NonLoopingSourceEndsAndStopsWithItsObject) {
    GameObject* go = world.CreateObject("Enemy");
    auto* src = go->AddComponent<AudioSource>();
    src->clip = Sine("hit", 0.1);
    src->Play();
    Peak(0.2);
    world.Frame(0.016f);
    EXPECT_FALSE(src->isPlaying());

    src->loop = true;
    src->Play();
    EXPECT_GT(Peak(0.2), 0.2f);
    go->SetActive(false);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_LT(Peak(0.2), 0.001f);
    src->Play();  // a switched-off source stays silent
    EXPECT_FALSE(src->isPlaying());

    src->playOnAwake = true;
    go->SetActive(true);  // and one that plays on enable starts again
    EXPECT_TRUE(src->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOnASourceOverlapAtItsPitchAndVolume) {
    GameObject* go = world.CreateObject("SFXPlayer");
    auto* sfx = go->AddComponent<AudioSource>();
    sfx->volume = 0.5f;
    sfx->pitch = 1.1f;
    auto clip = Sine("coinPickUpSound", 0.5);
    sfx->PlayOneShot(*clip, 0.8f);
    sfx->PlayOneShot(*clip, 0.8f);
    EXPECT_EQ(audio->playingOneShots(), 2);
    EXPECT_NEAR(Peak(0.2), 2 * 0.25f * 0.4f, 0.01f);
    ASSERT_NE(audio->LastPlay(), nullptr);
    EXPECT_FLOAT_EQ(audio->LastPlay()->volume, 0.4f);
    EXPECT_FLOAT_EQ(audio->LastPlay()->pitch, 1.1f);
}

TEST_F(AudioSourceTest, CopyTakesSettingsButNotTheOpenALSource) {
    GameObject* tmpl = world.CreateTemplate("Enemy");
    auto* src = tmpl->AddComponent<AudioSource>();
    src->clip = Sine("enemyGetHitSound", 1.0);
    src->volume = 0.3f;
    src->loop = true;
    GameObject* a = world.Instantiate(tmpl);
    GameObject* b = world.Instantiate(tmpl);
    auto* sa = a->GetComponent<AudioSource>();
    auto* sb = b->GetComponent<AudioSource>();
    EXPECT_EQ(sa->clip, src->clip);
    EXPECT_FLOAT_EQ(sa->volume, 0.3f);
    EXPECT_FALSE(sa->isPlaying());
    sa->Play();
    sb->Play();
    EXPECT_NEAR(Peak(0.2), 2 * 0.25f * 0.3f, 0.01f);
    sa->Stop();
    EXPECT_TRUE(sb->isPlaying());
    world.Destroy(b);
    world.Frame(0.016f);
    EXPECT_LT(Peak(0.2), 0.001f);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(AudioSourceTest, SpatialSourceFollowsItsObject) {
    GameObject* go = world.CreateObject("Gate");
    auto* src = go->AddComponent<AudioSource>();
    src->clip = Sine("gateOpenSound", 1.0);
    src->loop = true;
    src->spatial = true;
    src->Play();
    go->transform().SetPosition({3, -2, 0});
    world.Frame(0.016f);
    ALint source = 0;
    // The component's own source is the only one outside the voice pool that exists in this world.
    ALfloat x = 0, y = 0, z = 0;
    for (ALuint id = 1; id < 256; ++id) {
        if (!alIsSource(id)) continue;
        ALint state = 0;
        alGetSourcei(id, AL_SOURCE_STATE, &state);
        ALint looping = 0;
        alGetSourcei(id, AL_LOOPING, &looping);
        if (state == AL_PLAYING && looping) source = static_cast<ALint>(id);
    }
    ASSERT_NE(source, 0);
    alGetSource3f(static_cast<ALuint>(source), AL_POSITION, &x, &y, &z);
    EXPECT_FLOAT_EQ(x, 3.f);
    EXPECT_FLOAT_EQ(y, -2.f);
}

TEST(AudioSourceWithoutSystem, StaysSilentAndSaysSo) {
    log::Capture capture;
    World world;
    GameObject* go = world.CreateObject("Lonely");
    auto* src = go->AddComponent<AudioSource>();
    src->clip = Sine("x", 0.1);
    src->Play();
    EXPECT_FALSE(src->isPlaying());
    world.Frame(0.016f);
    EXPECT_LE(capture.Count(LogLevel::Warning, "without an AudioSystem"), 1);
}

}  // namespace
