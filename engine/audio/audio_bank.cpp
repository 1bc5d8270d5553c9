#include "engine/audio/audio_bank.hpp"

#include <algorithm>
#include <exception>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_synth.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"

namespace engine {

AudioBank& AudioBank::Default() {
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

int AudioBank::LoadFile(const std::filesystem::path& file, Kind kind) {
    auto text = platform::ReadFile(file);
    if (!text) {
        log::Warning("audio: cannot read " + file.string() + "; its sounds are missing");
        return 0;
    }
    return Load(*text, file.string(), kind);
}

int AudioBank::Load(std::string_view text, std::string_view source, Kind kind) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        log::Error("audio: " + std::string(source) + " is not a JSON object; its sounds are missing");
        return 0;
    }
    int added = 0;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        try {
            auto samples = kind == Kind::Sound ? synth::RenderSound(it.value()) : synth::RenderMusic(it.value());
            clips_[it.key()] = std::make_shared<AudioClip>(it.key(), std::move(samples));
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
    if (warned_.insert(key).second) log::Warning("audio: no sound named \"" + key + "\"");
    return nullptr;
}

std::vector<std::string> AudioBank::Names() const {
    std::vector<std::string> names;
    names.reserve(clips_.size());
    for (const auto& [name, clip] : clips_) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
