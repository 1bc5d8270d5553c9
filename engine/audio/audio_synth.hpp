#pragma once
// The game's sounds and music are made here from authored parameters (assets/audio/sounds.json and
// music.json), never loaded from recordings. Rendering is pure: the same description gives the same
// samples on every run.
//
// A sound is a mix of layers, each one voice:
//   { "peakDb": -6, "layers": [ { "wave": "sine"|"square"|"triangle"|"saw"|"noise",
//       "freq": Hz, "freqEnd": Hz (exponential sweep over the layer), "delay": s, "duration": s (gate),
//       "attack": s, "decay": s, "sustain": 0..1, "release": s, "gain": 0..1,
//       "lowpass": Hz, "lowpassEnd": Hz, "highpass": Hz, "seed": int (noise) } ] }
// A music track is a loop of bars, one chord a bar:
//   { "tempo": bpm, "beatsPerBar": 4, "peakDb": -6, "chords": [[midi...], ...] (first note = bass root),
//     "pad": instrument,  "bass": instrument + "pattern": [[beat, beats, semitones], ...] + "octave",
//     "arp": instrument + "pattern": [[beat, beats, chordIndex, octave], ...],
//     "melody": instrument + "notes": [[midi, beat, beats], ...] (beats counted from the loop start),
//     "drums": { "gain": 0..1, "kick": [beat...], "snare": [beat...], "hat": [beat...] } }
//   instrument = { "wave", "gain", "attack", "decay", "sustain", "release", "lowpass", "detune" (cents) }
// Notes that ring past the end of the loop wrap to its start, so the loop joins without a seam.
// Every mix is scaled so that its peak sits at peakDb (default -6 dBFS).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::synth {

// Both throw std::runtime_error naming the bad field for a description that cannot be rendered
// (unknown key or wave, a value out of range, a sound longer than 10 s or a loop longer than 60 s).
std::vector<int16_t> RenderSound(const nlohmann::json& description);
std::vector<int16_t> RenderMusic(const nlohmann::json& description);

// A music track read and checked (it throws as RenderMusic does) but not yet mixed: reading is quick,
// mixing a loop takes a tenth of a second or more, so the two can happen at different times and on
// different threads. RenderMusic(d) is RenderScore(*ParseMusic(d)). A score is never changed after
// it is made, so any thread may render it.
struct MusicScore;
std::shared_ptr<const MusicScore> ParseMusic(const nlohmann::json& description);
size_t SampleCount(const MusicScore& score);  // the length of the loop in samples
std::vector<int16_t> RenderScore(const MusicScore& score);

}  // namespace engine::synth
