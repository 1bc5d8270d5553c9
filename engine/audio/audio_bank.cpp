/*
 * Turns JSON lists of sounds and music into named AudioClips and hands them out by name. The
 * public loaders differ only in input (folder, file or text) and kind; they all end in Add, which
 * makes one clip per key and counts those that worked. Sounds and music share one map, so a track
 * replaces a sound of the same name loaded before it.
 */
#include "engine/audio/audio_bank.hpp"

#include <algorithm>
#include <exception>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_synth.hpp"
#include "engine/core/json_file.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"

namespace engine {

AudioBank& AudioBank::Default() {
    // The static's initializer runs once, even if several threads arrive together, so the folder
    // is loaded a single time.
    static AudioBank* bank = [] {
        auto* b = new AudioBank();  // lives for the process: clips may be held by objects torn down late
        b->LoadFolder(platform::AssetsDir() / "audio");
        return b;
    }();
    return *bank;
}

int AudioBank::LoadFolder(const std::filesystem::path& dir) {
    return LoadSoundsFile(dir / "sounds.json") + LoadMusicFile(dir / "music.json");
}

int AudioBank::LoadSoundsFile(const std::filesystem::path& file) { return LoadFile(file, Kind::Sound); }
int AudioBank::LoadMusicFile(const std::filesystem::path& file) { return LoadFile(file, Kind::Music); }
int AudioBank::LoadSounds(std::string_view text, std::string_view source) { return Load(text, source, Kind::Sound); }
int AudioBank::LoadMusic(std::string_view text, std::string_view source) { return Load(text, source, Kind::Music); }

namespace {
// A sound list that is not there leaves the game silent but whole, so its absence is only a warning.
const JsonFileNotes kNotes{"the audio list", "its sounds are missing", LogLevel::Error, LogLevel::Warning};
}  // namespace

int AudioBank::LoadFile(const std::filesystem::path& file, Kind kind) {
    const std::optional<nlohmann::json> doc = LoadJsonObjectFile(file, kNotes);
    // A document that could not be loaded counts as zero clips, so callers can add up the results.
    return doc ? Add(*doc, file.string(), kind) : 0;
}

int AudioBank::Load(std::string_view text, std::string_view source, Kind kind) {
    const std::optional<nlohmann::json> doc = LoadJsonObject(text, source, kNotes);
    return doc ? Add(*doc, source, kind) : 0;
}

int AudioBank::Add(const nlohmann::json& doc, std::string_view source, Kind kind) {
    int added = 0;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        // The try block sits inside the loop so that a bad entry costs only itself.
        try {
            if (kind == Kind::Sound) {
                // The right side is evaluated before the map is touched, so an entry that throws
                // leaves no empty slot and keeps an earlier clip of that name. Whoever holds a
                // replaced clip keeps it alive.
                clips_[it.key()] = std::make_shared<AudioClip>(it.key(), synth::RenderSound(it.value()));
            } else {
                // Read and checked now, mixed when first played on a device (audio_clip.hpp).
                std::shared_ptr<const synth::MusicScore> score = synth::ParseMusic(it.value());
                // The closure shares ownership of the score, so it stays valid on a worker thread
                // after the JSON document is gone.
                clips_[it.key()] = std::make_shared<AudioClip>(it.key(), synth::SampleCount(*score),
                                                               [score] { return synth::RenderScore(*score); });
            }
            ++added;
        } catch (const std::exception& e) {
            log::Error("audio: \"" + it.key() + "\" in " + std::string(source) + " skipped: " + e.what());
        }
    }
    return added;
}

std::shared_ptr<AudioClip> AudioBank::Get(std::string_view name) const {
    std::string key(name);
    auto it = clips_.find(key);
    if (it != clips_.end()) return it->second;
    // insert reports true only for a name not yet in the set, which makes the lookup and the
    // once-only check one step.
    if (warned_.insert(key).second) log::Warning("audio: no sound named \"" + key + "\"");
    return nullptr;
}

std::vector<std::string> AudioBank::Names() const {
    std::vector<std::string> names;
    names.reserve(clips_.size());
    for (const auto& [name, clip] : clips_) names.push_back(name);
    // The map has no order of its own.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
