/*
 * Renders sounds and music from JSON descriptions to 16-bit samples. Both paths reduce their input
 * to Voices, which AddVoice sums into a mix of doubles and Finish scales to the wanted peak. A
 * sound is rendered as its layers are read; music is first parsed into a MusicScore, which checks
 * the input and fixes the length, and is mixed later by RenderScore. Bad input throws through
 * Fail, for the caller to catch. Random seeds are fixed or given, so the same description gives
 * the same noise.
 */
#include "engine/audio/audio_synth.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.hpp"

namespace engine::synth {
namespace {

constexpr double kRate = AudioClip::kSampleRate;
constexpr double kTwoPi = 6.283185307179586;
using json = nlohmann::json;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// Times are in seconds, frequencies and cutoffs in Hz, and a cutoff of 0 turns that filter off.
// The drums in ParseMusic fill this struct by position, so a field that is moved or inserted
// changes them.
struct Voice {
    Wave wave = Wave::Sine;
    double freq = 440, freqEnd = 440;
    double delay = 0, duration = 0.1;
    double attack = 0.005, decay = 0.05, sustain = 0.7, release = 0.05;
    double gain = 1;
    double lowpass = 0, lowpassEnd = 0, highpass = 0;
    uint32_t seed = 1;
};

[[noreturn]] void Fail(std::string_view what) { throw std::runtime_error(std::string(what)); }

// Rejects keys outside the list, so a misspelt setting is reported instead of silently leaving its
// default in force.
void CheckKeys(const json& j, std::string_view where, std::initializer_list<std::string_view> allowed) {
    if (!j.is_object()) Fail(std::string(where) + " is not an object");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
            Fail("unknown key \"" + it.key() + "\" in " + std::string(where));
}

double Number(const json& j, const char* key, double fallback, double lo, double hi) {
    auto it = j.find(key);
    // The fallback is returned without a range check, so callers must pass one that is valid.
    if (it == j.end()) return fallback;
    if (!it->is_number()) Fail(std::string("\"") + key + "\" is not a number");
    double v = it->get<double>();
    if (!std::isfinite(v) || v < lo || v > hi)
        Fail(std::string("\"") + key + "\" = " + std::to_string(v) + " is outside " + std::to_string(lo) + ".." +
             std::to_string(hi));
    return v;
}

Wave ParseWave(const json& j) {
    auto it = j.find("wave");
    if (it == j.end()) return Wave::Sine;
    if (!it->is_string()) Fail("\"wave\" is not a string");
    const std::string w = it->get<std::string>();
    if (w == "sine") return Wave::Sine;
    if (w == "square") return Wave::Square;
    if (w == "triangle") return Wave::Triangle;
    if (w == "saw") return Wave::Saw;
    if (w == "noise") return Wave::Noise;
    Fail("unknown wave \"" + w + "\"");
}

// The envelope's level while the gate is held; the release then fades from the level reached at the
// end of the gate, so a gate shorter than attack + decay still ends without a jump.
double GateLevel(const Voice& v, double t) {
    if (t < v.attack) return t / v.attack;
    t -= v.attack;
    // With attack 0.005, decay 0.05 and sustain 0.7, the level at 0.03 s is 1 - 0.3 * 0.5 = 0.85.
    if (t < v.decay) return 1.0 - (1.0 - v.sustain) * (t / v.decay);
    return v.sustain;
}

// Band-limited step correction for the square and saw edges: keeps high notes from sounding gritty.
double PolyBlep(double t, double dt) {
    // t is the phase in 0..1 and dt the phase step per sample. Only the samples within one step of
    // the edge are changed: at t = 0 the correction is -1, which puts a square's jump from -1 to 1
    // at 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Adds one voice into the mix starting at sample `start`; with wrap, samples past the end continue at
// the start (music loops), else the mix grows to hold the voice.
void AddVoice(std::vector<double>& mix, const Voice& v, int64_t start, bool wrap) {
    // The gate and the release together; the sweeps of pitch and cutoff run over this whole time,
    // not just the gate.
    const double total = v.duration + v.release;
    const int64_t count = static_cast<int64_t>(std::ceil(total * kRate));
    if (!wrap && static_cast<int64_t>(mix.size()) < start + count) mix.resize(static_cast<size_t>(start + count), 0.0);
    const int64_t n = static_cast<int64_t>(mix.size());
    // The kick in ParseMusic has a gate of 0.09 s, attack 0.002, decay 0.12 and sustain 0, so it
    // is still decaying here and releases from 1 - 0.088 / 0.12, about 0.27.
    const double releaseFrom = GateLevel(v, v.duration);
    // A constant factor per sample makes the glide even in pitch rather than in Hz. Both
    // frequencies must be above 0, which the ranges in RenderSound ensure.
    const double freqStep = std::pow(v.freqEnd / v.freq, 1.0 / std::max(1.0, total * kRate));
    // Both cutoffs must be set for a sweep, since the ratio below means nothing with a 0 in it. A
    // lowpassEnd of 0 leaves the cutoff fixed.
    const bool sweepCutoff = v.lowpass > 0 && v.lowpassEnd > 0 && v.lowpassEnd != v.lowpass;
    const double cutoffStep = sweepCutoff ? std::pow(v.lowpassEnd / v.lowpass, 1.0 / std::max(1.0, total * kRate)) : 1.0;
    const double hpCoef = v.highpass > 0 ? 1.0 - std::exp(-kTwoPi * v.highpass / kRate) : 0.0;
    double lpCoef = v.lowpass > 0 ? 1.0 - std::exp(-kTwoPi * v.lowpass / kRate) : 1.0;
    double freq = v.freq, cutoff = v.lowpass, phase = 0.0, lp = 0.0, hp = 0.0;
    // The xorshift generator below would stay at 0 forever if it started there, so seed 0 is
    // replaced.
    uint32_t rng = v.seed ? v.seed : 0x9e3779b9u;
    for (int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double dt = freq / kRate;
        double x = 0.0;
        switch (v.wave) {
            case Wave::Sine: x = std::sin(kTwoPi * phase); break;
            case Wave::Square:
                // A square has two edges per cycle: one at phase 0 and one at 0.5, which the
                // shifted phase moves to 0 for the second correction.
                x = (phase < 0.5 ? 1.0 : -1.0) + PolyBlep(phase, dt) - PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
                break;
            case Wave::Triangle: x = 4.0 * std::abs(phase - 0.5) - 1.0; break;
            case Wave::Saw: x = 2.0 * phase - 1.0 - PolyBlep(phase, dt); break;
            case Wave::Noise:
                rng ^= rng << 13;
                rng ^= rng >> 17;
                rng ^= rng << 5;
                // Maps the 32-bit range to -1..1.
                x = static_cast<double>(rng) / 2147483647.5 - 1.0;
                break;
        }
        phase += dt;
        // Keeps the phase in 0..1, which the wave shapes and PolyBlep rely on.
        phase -= std::floor(phase);
        freq *= freqStep;
        if (v.highpass > 0) {
            // hp follows the slow part of the signal; taking it away leaves the high part.
            hp += hpCoef * (x - hp);
            x -= hp;
        }
        if (v.lowpass > 0) {
            if (sweepCutoff) {
                // The coefficient is recomputed for each sample as the cutoff moves, with the
                // cutoff capped at 19845 Hz, just under half the sample rate.
                lpCoef = 1.0 - std::exp(-kTwoPi * std::min(cutoff, kRate * 0.45) / kRate);
                cutoff *= cutoffStep;
            }
            lp += lpCoef * (x - lp);
            x = lp;
        }
        double env;
        if (t < v.duration) {
            env = GateLevel(v, t);
        } else {
            // r falls from 1 to 0 over the release and is squared for a softer tail: halfway
            // through, a quarter of the starting level is left. The release must not be 0, which
            // ReadShape's minimum guarantees.
            const double r = 1.0 - (t - v.duration) / v.release;
            env = r > 0 ? releaseFrom * r * r : 0.0;
        }
        int64_t at = start + i;
        // In a loop, a tail that runs past the end sounds over the beginning, so the repeat has no
        // gap or cut.
        if (wrap) at %= n;
        mix[static_cast<size_t>(at)] += x * env * v.gain;
    }
}

// Scales the mix so its peak is at peakDb and converts it to 16-bit samples.
std::vector<int16_t> Finish(const std::vector<double>& mix, double peakDb) {
    double peak = 0.0;
    for (double s : mix) peak = std::max(peak, std::abs(s));
    // For -6 dB the peak becomes about 0.501 of full scale, or 16422. Because of this scaling,
    // gains set only the balance between voices, not the final loudness. A silent mix gets scale 0
    // instead of a division by zero.
    const double scale = peak > 0 ? std::pow(10.0, peakDb / 20.0) / peak : 0.0;
    std::vector<int16_t> out(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) {
        double s = std::clamp(mix[i] * scale, -1.0, 1.0);
        out[i] = static_cast<int16_t>(std::lround(s * 32767.0));
    }
    return out;
}

// Fields common to a sound layer and a music instrument.
void ReadShape(const json& j, Voice& v) {
    v.wave = ParseWave(j);
    // The shortest attack and release are a few milliseconds: anything faster clicks.
    v.attack = Number(j, "attack", v.attack, 0.0, 10.0);
    v.attack = std::max(v.attack, 0.001);
    v.decay = std::max(Number(j, "decay", v.decay, 0.0, 10.0), 0.001);
    v.sustain = Number(j, "sustain", v.sustain, 0.0, 1.0);
    v.release = std::max(Number(j, "release", v.release, 0.0, 10.0), 0.005);
    v.gain = Number(j, "gain", v.gain, 0.0, 1.0);
    v.lowpass = Number(j, "lowpass", 0.0, 0.0, 20000.0);
    // Falls back to the lowpass just read, so a cutoff given alone does not sweep.
    v.lowpassEnd = Number(j, "lowpassEnd", v.lowpass, 0.0, 20000.0);
    v.highpass = Number(j, "highpass", 0.0, 0.0, 20000.0);
}

// Note 69 is 440 Hz and 12 steps double the frequency, so 57 gives 220 Hz. Fractions of a step
// work too.
double MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

struct Instrument {
    Voice shape;
    double detuneCents = 0;
};

Instrument ReadInstrument(const json& j, std::string_view where, std::initializer_list<std::string_view> extraKeys) {
    // The layer keys for pitch, delay, duration and seed are absent: AddNote takes pitch and
    // timing from each note. The list is joined at run time because the extra keys vary by
    // instrument, so CheckKeys cannot be used.
    std::vector<std::string_view> keys = {"wave", "gain", "attack", "decay", "sustain", "release",
                                          "lowpass", "lowpassEnd", "highpass", "detune"};
    keys.insert(keys.end(), extraKeys.begin(), extraKeys.end());
    if (!j.is_object()) Fail(std::string(where) + " is not an object");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find(keys.begin(), keys.end(), it.key()) == keys.end())
            Fail("unknown key \"" + it.key() + "\" in " + std::string(where));
    Instrument ins;
    ReadShape(j, ins.shape);
    ins.detuneCents = Number(j, "detune", 0.0, 0.0, 50.0);
    return ins;
}

}  // namespace

// A track with every voice placed, in the order they are mixed (the sum is the same bit for bit as
// mixing them while reading).
struct MusicScore {
    struct Placed {
        Voice voice;
        int64_t start;
    };
    size_t samples = 0;
    double peakDb = -6.0;
    std::vector<Placed> voices;
    void Add(const Voice& v, int64_t start) { voices.push_back({v, start}); }
};

namespace {

// One note of an instrument; a detuned instrument plays two slightly apart voices for warmth.
void AddNote(MusicScore& score, const Instrument& ins, double midi, double startSeconds, double seconds) {
    Voice v = ins.shape;
    v.freq = v.freqEnd = MidiToHz(midi);
    // A note written with no length still gets a short gate.
    v.duration = std::max(seconds, 0.01);
    const int64_t start = static_cast<int64_t>(std::llround(startSeconds * kRate));
    if (ins.detuneCents > 0) {
        // Two voices at half gain keep the level near that of one. With a detune of 10 cents, 440
        // Hz becomes about 442.5 and 437.5.
        v.gain *= 0.5;
        const double ratio = std::pow(2.0, ins.detuneCents / 1200.0);
        Voice up = v;
        // Must come before v itself is lowered on the next line, or both shifts would cancel out.
        up.freq = up.freqEnd = v.freq * ratio;
        v.freq = v.freqEnd = v.freq / ratio;
        score.Add(up, start);
    }
    score.Add(v, start);
}

const json& Array(const json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array()) Fail(std::string("\"") + key + "\" is missing or not an array");
    return *it;
}

// Reads one number of a row and checks the row's type, its length and the number, so patterns need
// no separate check before use.
double Element(const json& row, size_t i, const char* what) {
    if (!row.is_array() || row.size() <= i || !row[i].is_number() || !std::isfinite(row[i].get<double>()))
        Fail(std::string("bad entry in \"") + what + "\"");
    return row[i].get<double>();
}

}  // namespace

// Each layer is added to the same mix, which grows to the end of the longest one.
std::vector<int16_t> RenderSound(const json& d) {
    CheckKeys(d, "sound", {"peakDb", "layers"});
    const double peakDb = Number(d, "peakDb", -6.0, -40.0, -1.0);
    const json& layers = Array(d, "layers");
    if (layers.empty()) Fail("\"layers\" is empty");
    std::vector<double> mix;
    uint32_t index = 0;
    for (const json& l : layers) {
        CheckKeys(l, "layer", {"wave", "freq", "freqEnd", "delay", "duration", "attack", "decay", "sustain", "release",
                               "gain", "lowpass", "lowpassEnd", "highpass", "seed"});
        Voice v;
        ReadShape(l, v);
        v.freq = Number(l, "freq", 440.0, 1.0, 20000.0);
        // Without freqEnd the pitch stays at freq.
        v.freqEnd = Number(l, "freqEnd", v.freq, 1.0, 20000.0);
        v.delay = Number(l, "delay", 0.0, 0.0, 5.0);
        v.duration = Number(l, "duration", 0.1, 0.001, 5.0);
        // Layers without a seed get different ones (12345, then 20264), so two noise layers do not
        // simply double each other. A double holds every 32-bit value exactly.
        v.seed = static_cast<uint32_t>(Number(l, "seed", 12345.0 + 7919.0 * index, 0.0, 4294967295.0));
        AddVoice(mix, v, static_cast<int64_t>(std::llround(v.delay * kRate)), false);
        ++index;
    }
    // The ranges above allow a single layer of up to 20 s (delay 5, duration 5, release 10), so
    // the total needs its own limit.
    if (mix.size() > static_cast<size_t>(10 * kRate)) Fail("sound is longer than 10 s");
    return Finish(mix, peakDb);
}

// Each chord lasts one bar, so the number of chords sets the loop length. Its first number is the
// root played by the bass, and the others are the notes held by the pad.
std::shared_ptr<const MusicScore> ParseMusic(const json& d) {
    auto score = std::make_shared<MusicScore>();
    CheckKeys(d, "music", {"tempo", "beatsPerBar", "peakDb", "chords", "pad", "bass", "arp", "melody", "drums"});
    const double tempo = Number(d, "tempo", 100.0, 30.0, 240.0);
    const double beatsPerBar = Number(d, "beatsPerBar", 4.0, 1.0, 12.0);
    const double peakDb = Number(d, "peakDb", -6.0, -40.0, -1.0);
    const double beat = 60.0 / tempo;
    const json& chords = Array(d, "chords");
    if (chords.empty()) Fail("\"chords\" is empty");
    const double barSeconds = beatsPerBar * beat;
    const double loopSeconds = barSeconds * static_cast<double>(chords.size());
    if (loopSeconds > 60.0) Fail("loop is longer than 60 s");
    for (const json& c : chords)
        if (!c.is_array() || c.empty()) Fail("a chord is empty or not an array");
    // At tempo 120 with 4 beats per bar, a bar is 2 s, so 8 chords make 16 s or 705600 samples.
    // The lowest tempo and bar limits still leave a loop above zero length, which the wrap in
    // AddVoice needs.
    score->samples = static_cast<size_t>(std::llround(loopSeconds * kRate));
    score->peakDb = peakDb;

    if (auto it = d.find("pad"); it != d.end()) {
        const Instrument pad = ReadInstrument(*it, "pad", {});
        for (size_t bar = 0; bar < chords.size(); ++bar)
            for (size_t n = 1; n < chords[bar].size(); ++n)
                AddNote(*score, pad, Element(chords[bar], n, "chords"), bar * barSeconds, barSeconds);
    }
    if (auto it = d.find("bass"); it != d.end()) {
        const Instrument bass = ReadInstrument(*it, "bass", {"pattern", "octave"});
        const double octave = Number(*it, "octave", -1.0, -3.0, 2.0);
        const json& pattern = Array(*it, "pattern");
        for (size_t bar = 0; bar < chords.size(); ++bar) {
            const double root = Element(chords[bar], 0, "chords") + 12.0 * octave;
            // A pattern row is start beat, length in beats, and semitones above the root. With
            // root 60 and octave -1, a row offset of 7 plays note 55.
            for (const json& p : pattern)
                AddNote(*score, bass, root + Element(p, 2, "pattern"), bar * barSeconds + Element(p, 0, "pattern") * beat,
                        Element(p, 1, "pattern") * beat);
        }
    }
    if (auto it = d.find("arp"); it != d.end()) {
        const Instrument arp = ReadInstrument(*it, "arp", {"pattern"});
        const json& pattern = Array(*it, "pattern");
        for (size_t bar = 0; bar < chords.size(); ++bar)
            for (const json& p : pattern) {
                // A row is start beat, length, chord note and octave shift. The note index wraps,
                // so index 4 on a chord of three plays its note 1, and one pattern fits chords of
                // different sizes.
                const size_t index = static_cast<size_t>(Element(p, 2, "pattern")) % chords[bar].size();
                const double midi = Element(chords[bar], index, "chords") + 12.0 * Element(p, 3, "pattern");
                AddNote(*score, arp, midi, bar * barSeconds + Element(p, 0, "pattern") * beat, Element(p, 1, "pattern") * beat);
            }
    }
    if (auto it = d.find("melody"); it != d.end()) {
        const Instrument melody = ReadInstrument(*it, "melody", {"notes"});
        // Rows are note number, start beat and length. Beats count from the start of the loop, and
        // the melody is not repeated per bar as the patterns are.
        for (const json& n : Array(*it, "notes"))
            AddNote(*score, melody, Element(n, 0, "notes"), Element(n, 1, "notes") * beat, Element(n, 2, "notes") * beat);
    }
    if (auto it = d.find("drums"); it != d.end()) {
        CheckKeys(*it, "drums", {"gain", "kick", "snare", "hat"});
        const double g = Number(*it, "gain", 0.5, 0.0, 1.0);
        // Repeats the listed beats in every bar and passes each hit's sample position to addHit. A
        // missing drum is simply not played.
        auto hits = [&](const char* key, auto&& addHit) {
            auto h = it->find(key);
            if (h == it->end()) return;
            if (!h->is_array()) Fail(std::string("\"") + key + "\" is not an array");
            for (size_t bar = 0; bar < chords.size(); ++bar)
                for (const json& b : *h) {
                    if (!b.is_number()) Fail(std::string("bad entry in \"") + key + "\"");
                    addHit(static_cast<int64_t>(std::llround((bar * barSeconds + b.get<double>() * beat) * kRate)));
                }
        };
        hits("kick", [&](int64_t at) {
            Voice k{Wave::Sine, 120, 42, 0, 0.09, 0.002, 0.12, 0.0, 0.08, g, 0, 0, 0, 1};
            score->Add(k, at);
        });
        // Shared by snare and hat and raised at each hit, so repeated hits do not sound identical.
        // The order of the calls below decides which seed a hit gets.
        uint32_t seed = 77;
        hits("snare", [&](int64_t at) {
            // The snare is a burst of filtered noise over a short falling tone.
            Voice n{Wave::Noise, 1, 1, 0, 0.05, 0.002, 0.09, 0.0, 0.07, 0.55 * g, 5000, 2500, 600, seed++};
            Voice body{Wave::Triangle, 190, 150, 0, 0.04, 0.002, 0.06, 0.0, 0.04, 0.35 * g, 0, 0, 0, 1};
            score->Add(n, at);
            score->Add(body, at);
        });
        hits("hat", [&](int64_t at) {
            Voice h{Wave::Noise, 1, 1, 0, 0.015, 0.001, 0.03, 0.0, 0.025, 0.22 * g, 0, 0, 7000, seed++};
            score->Add(h, at);
        });
    }
    return score;
}

// The length a deferred clip announces before mixing. RenderScore gives exactly this many samples,
// as a wrapped mix never grows.
size_t SampleCount(const MusicScore& score) { return score.samples; }

std::vector<int16_t> RenderScore(const MusicScore& score) {
    // The mix has its full length from the start, because AddVoice wraps positions by its size.
    // The score is only read, so this can run on a worker thread.
    std::vector<double> mix(score.samples, 0.0);
    for (const MusicScore::Placed& p : score.voices) AddVoice(mix, p.voice, p.start, true);
    return Finish(mix, score.peakDb);
}

// The temporary score lives until the end of the full expression, so it outlasts the rendering.
std::vector<int16_t> RenderMusic(const json& d) { return RenderScore(*ParseMusic(d)); }

}  // namespace engine::synth
