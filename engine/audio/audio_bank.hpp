#pragma once
// The game's sounds and music by name. Loading synthesizes every entry of assets/audio/sounds.json and
// reads and checks every track of assets/audio/music.json, whose clips are deferred: a track is mixed
// when first played on a device (audio_clip.hpp). A file that is missing or not JSON, or an entry that
// cannot be rendered, is logged and skipped, and the rest still load. Asking for a name that is not there returns null and
// logs one warning per name, so a typo in content shows up once instead of on every play.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/audio_clip.hpp"

namespace engine {

class AudioBank {
public:
    // The bank of the shipped files, loaded from platform::AssetsDir() on first use.
    static AudioBank& Default();

    // Loads <dir>/sounds.json and <dir>/music.json; returns the number of clips added.
    int LoadFolder(const std::filesystem::path& dir);
    int LoadSoundsFile(const std::filesystem::path& file);
    int LoadMusicFile(const std::filesystem::path& file);
    // The same from text; `source` names it in log messages.
    int LoadSounds(std::string_view jsonText, std::string_view source);
    int LoadMusic(std::string_view jsonText, std::string_view source);

    std::shared_ptr<AudioClip> Get(std::string_view name) const;
    bool Has(std::string_view name) const { return clips_.find(std::string(name)) != clips_.end(); }
    size_t size() const { return clips_.size(); }
    std::vector<std::string> Names() const;  // sorted

private:
    enum class Kind { Sound, Music };
    int Load(std::string_view jsonText, std::string_view source, Kind kind);
    int LoadFile(const std::filesystem::path& file, Kind kind);
    int Add(const nlohmann::json& doc, std::string_view source, Kind kind);
    std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips_;
    mutable std::unordered_set<std::string> warned_;
};

}  // namespace engine
