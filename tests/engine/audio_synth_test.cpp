// The synthesizer: authored parameters to samples, deterministically, at the authored peak, and a clear
// error for a description that cannot be rendered.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_synth.hpp"

namespace {

using nlohmann::json;
using engine::synth::RenderMusic;
using engine::synth::RenderSound;

// Each sample is widened to int before abs, since 32768, the magnitude of the lowest int16_t, does
// not fit in 16 bits. A peak of 16422 gives about -6 dB; pure silence gives minus infinity.
double PeakDb(const std::vector<int16_t>& s) {
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return 20.0 * std::log10(peak / 32767.0);
}

// Counts sign changes between neighbours within [from, to), with zero taken as positive: 5, 0, -3
// counts once. A plain tone yields two per cycle. The caller must keep to within the sample count.
int ZeroCrossings(const std::vector<int16_t>& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0) ? 1 : 0;
    return n;
}

// One layer held at full sustain, which callers adjust through ["layers"][0]. json::array forces a
// list even for a single element, while the inner pairs that begin with a string become an object.
json Tone(const char* wave, double freq, double seconds) {
    return {{"layers", json::array({{{"wave", wave}, {"freq", freq}, {"duration", seconds}, {"sustain", 1.0}}})}};
}

TEST(AudioSynth, SameParametersGiveTheSameSamples) {
    const json d = json::parse(R"({"layers": [
        {"wave": "noise", "duration": 0.2, "lowpass": 2000, "lowpassEnd": 300, "seed": 9},
        {"wave": "saw", "freq": 300, "freqEnd": 90, "duration": 0.2, "delay": 0.05, "highpass": 200}]})");
    // Two renders of one description must match sample for sample, so no generator state may carry
    // over between calls.
    EXPECT_EQ(RenderSound(d), RenderSound(d));
    json other = d;
    // Only the noise layer's seed changes, so a difference in the result can come from nothing
    // else.
    other["layers"][0]["seed"] = 10;
    EXPECT_NE(RenderSound(d), RenderSound(other));
}

TEST(AudioSynth, EveryWaveHasItsPitchAndTheAuthoredPeakWithoutClicks) {
    // Noise is left out because it has no pitch to count.
    for (const char* wave : {"sine", "square", "triangle", "saw"}) {
        for (double peakDb : {-6.0, -12.0}) {
            SCOPED_TRACE(std::string(wave) + " " + std::to_string(peakDb));
            json d = Tone(wave, 500, 0.5);
            d["peakDb"] = peakDb;
            const auto s = RenderSound(d);
            // For -6 dB the loudest sample should be near 16422, for -12 dB near 8231.
            EXPECT_NEAR(PeakDb(s), peakDb, 0.05);
            // 500 Hz crosses zero 1000 times a second: count over the sustained middle 0.4 s.
            EXPECT_NEAR(ZeroCrossings(s, 2205, 2205 + 17640), 400, 4);
            // Soft start, and the release ends at silence.
            EXPECT_LT(std::abs(s.front()), 200);
            EXPECT_LT(std::abs(s.back()), 100);
        }
    }
}

TEST(AudioSynth, SweepRisesAndLowPassDarkens) {
    json sweep = Tone("sine", 400, 0.5);
    sweep["layers"][0]["freqEnd"] = 1600;
    const auto s = RenderSound(sweep);
    // The two windows below are equally wide, an eighth of the sound each: from 1/8 to 1/4 and
    // from 5/8 to 3/4. Their crossing counts therefore compare directly as average pitch.
    const size_t q = s.size() / 4;
    EXPECT_GT(ZeroCrossings(s, 3 * q - q / 2, 3 * q), 2 * ZeroCrossings(s, q / 2, q));

    // Mean step between neighbouring samples. High frequencies make large steps, so a low-pass
    // filter must bring the figure down. The subtraction is done in int and cannot overflow.
    auto roughness = [](const std::vector<int16_t>& v) {
        double sum = 0;
        for (size_t i = 1; i < v.size(); ++i) sum += std::abs(v[i] - v[i - 1]);
        return sum / v.size();
    };
    json noise = Tone("noise", 1, 0.3);
    json dark = noise;
    dark["layers"][0]["lowpass"] = 400;
    EXPECT_LT(roughness(RenderSound(dark)), 0.2 * roughness(RenderSound(noise)));
}

TEST(AudioSynth, LayersStartAtTheirDelay) {
    const auto s = RenderSound(json::parse(R"({"layers": [
        {"wave": "sine", "freq": 800, "duration": 0.05, "release": 0.01},
        {"wave": "sine", "freq": 800, "delay": 0.3, "duration": 0.05, "release": 0.01}]})"));
    // 0.3 s delay + 0.05 s duration + 0.01 s release = 0.36 s: the release is added after the
    // duration, and the layer that ends last sets the length.
    EXPECT_NEAR(static_cast<double>(s.size()) / engine::AudioClip::kSampleRate, 0.36, 0.002);
    // Loudest sample between two times in seconds. Nothing checks the bounds, so the end time must
    // stay within the 0.36 s rendered.
    auto level = [&](double from, double to) {
        int peak = 0;
        for (size_t i = static_cast<size_t>(from * 44100); i < static_cast<size_t>(to * 44100); ++i)
            peak = std::max(peak, std::abs(static_cast<int>(s[i])));
        return peak;
    };
    EXPECT_GT(level(0.0, 0.05), 10000);
    // The first layer ends at 0.06 s and the second starts at 0.3 s; the gap between them must be
    // exactly zero.
    EXPECT_EQ(level(0.07, 0.29), 0);
    EXPECT_GT(level(0.3, 0.35), 10000);
}

TEST(AudioSynth, BadDescriptionsNameTheirFault) {
    struct Case { const char* json; const char* mentions; };
    // Each description is valid JSON with a fault in its content, paired with text the error must
    // contain. In the length case the second layer alone reaches 5 + 5 = 10 s before any release.
    const Case cases[] = {
        {R"({"layers": [{"wave": "sine", "fraq": 440}]})", "fraq"},
        {R"({"layers": [{"wave": "kazoo"}]})", "kazoo"},
        {R"({"layers": [{"duration": -1}]})", "duration"},
        {R"({"layers": [{"freq": 0}]})", "freq"},
        {R"({"layers": [{"gain": 2}]})", "gain"},
        {R"({"layers": [{"attack": "slow"}]})", "attack"},
        {R"({"layers": []})", "layers"},
        {R"({"peakDb": -6})", "layers"},
        {R"({"layers": [{"duration": 4}, {"delay": 5, "duration": 5}]})", "10 s"},
        {R"([1, 2])", "not an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Only std::runtime_error is caught. The JSON library's own exceptions are not derived
        // from it, so a type error leaking out for "attack": "slow" would fail the test instead of
        // passing as a proper message.
        try {
            RenderSound(json::parse(c.json));
            ADD_FAILURE() << "rendered";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

TEST(AudioSynth, MusicLoopsForItsBarsAndWrapsTails) {
    // Two bars of 4 beats at 120 bpm: 4 s exactly.
    json d = json::parse(R"({"tempo": 120, "beatsPerBar": 4, "chords": [[48, 60, 64], [43, 59, 62]],
        "melody": {"wave": "sine", "release": 0.4, "notes": [[72, 7.5, 0.5]]}})");
    const auto s = RenderMusic(d);
    // Two chords of one bar each, 8 beats at 0.5 s. The melody note starts at beat 7.5 (3.75 s),
    // stops at 4 s and releases for 0.4 s more, yet the loop's length stays exact because that
    // tail is folded back to the start.
    EXPECT_EQ(s.size(), 4u * 44100u);
    // The last note rings on past the loop's end into its start, so the loop joins without a gap.
    int head = 0;
    // The first 0.1 s lies inside the 0.4 s over which the wrapped release fades.
    for (size_t i = 0; i < 4410; ++i) head = std::max(head, std::abs(static_cast<int>(s[i])));
    EXPECT_GT(head, 1000);
    EXPECT_EQ(RenderMusic(d), s);

    for (const char* bad : {R"({"tempo": 30, "chords": [[1],[1],[1],[1],[1],[1],[1],[1],[1],[1],[1],[1],[1],[1],[1],[1]]})",
                            R"({"chords": [[]]})", R"({"chords": [[48]], "bass": {"pattern": [[0, 1]]}})",
                            R"({"chords": [[48]], "drums": {"clap": [0]}})"}) {
        SCOPED_TRACE(bad);
        // These texts all parse, so the exception has to come from RenderMusic; a parse error
        // would be of another type and fail the check.
        EXPECT_THROW(RenderMusic(json::parse(bad)), std::runtime_error);
    }
}

}  // namespace
