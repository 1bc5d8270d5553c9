#include "game/localization/localization_manager.hpp"

#include <algorithm>
#include <cctype>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/core/json_file.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/progress/player_stats_data.hpp"
#include "game/services.hpp"

namespace game {

const std::string LocalizationManager::kNotFound = "Localized text not found";

PlayerBaseStats& LocalizationManager::Stats() { return StatsOr(PBS); }

void LocalizationManager::Awake() {
    if (!engine::ClaimKeepFirst(Instance, this, true)) return;
    if (LoadLanguageSettingFromSave()) return;
    DetectAndSetSystemLanguage();
    LoadLocalizedText(currentLanguage);
}

const std::string& LocalizationManager::GetLocalizedValue(const std::string& key) const {
    auto it = localizedText.find(key);
    return it == localizedText.end() ? kNotFound : it->second;
}

void LocalizationManager::SetLanguage(const std::string& language, bool saveToDisk) {
    currentLanguage = language;
    LoadLocalizedText(language);
    if (saveToDisk) SaveLanguageSetting(language);
}

std::string LocalizationManager::LanguageForLocale(std::string_view locale) {
    // Compare without case and with '-' and '_' alike: platforms write "zh-Hans", "zh_CN", "zh-CN".
    std::string norm(locale.substr(0, locale.find_first_of(".@")));
    for (char& c : norm) c = c == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool simplified = norm == "zh_hans" || norm.starts_with("zh_hans_") || norm == "zh_cn" || norm == "zh_sg";
    return simplified ? kSimplifiedChinese : kEnglish;
}

bool LocalizationManager::LoadLanguageSettingFromSave() {
    PlayerStatsData save = Stats().MissingMemberDefaults();
    // A damaged save has been logged and moved aside by the reader; the device language decides then.
    if (PlayerStatsData::ReadSaveFile(save) != PlayerStatsData::ReadResult::Loaded) return false;
    if (save.currentLanguage.empty()) {
        // The device's language goes into this save next, written from the stats object. The scene may
        // create this manager before the run manager has loaded the save, so the stats take the file's
        // content first: saving the language must not put default progress over the player's.
        Stats().ApplySaveData(save);
        return false;
    }
    currentLanguage = save.currentLanguage;
    LoadLocalizedText(currentLanguage);
    return true;
}

void LocalizationManager::DetectAndSetSystemLanguage() {
    currentLanguage = LanguageForLocale(engine::platform::DeviceLocale());
    SaveLanguageSetting(currentLanguage);
}

void LocalizationManager::SaveLanguageSetting(const std::string& language) {
    PlayerBaseStats& stats = Stats();
    stats.currentLanguage = language;
    stats.SaveStats();
}

void LocalizationManager::LoadLocalizedText(const std::string& language) {
    localizedText = {};
    const uint64_t load = ++loadCount_;
    const auto path = engine::platform::AssetsDir() / "localization.json";
    if (engine::platform::Kind() != engine::platform::PlatformKind::Desktop) {
        StartRoutine(LoadLocalizationData(path.string(), language, load));
        return;
    }
    std::optional<std::string> text = engine::platform::ReadFile(path);
    if (!text) {
        engine::log::Error("Cannot find file! " + path.string());
        return;
    }
    ProcessLocalizationData(*text, language);
}

engine::Routine LocalizationManager::LoadLocalizationData(std::string path, std::string language, uint64_t load) {
    co_await engine::NextFrame();
    std::optional<std::string> text = engine::platform::ReadFile(path);
    if (!text) {
        engine::log::Error("Error while loading localization data: cannot read " + path);
        co_return;
    }
    if (load != loadCount_) co_return;  // a later load has replaced this table
    ProcessLocalizationData(*text, language);
}

void LocalizationManager::ProcessLocalizationData(const std::string& jsonData, const std::string& language) {
    using Json = nlohmann::json;
    const std::optional<Json> root =
        engine::LoadJsonObject(jsonData, "localization.json", {"the localization table", "the table stays empty"});
    if (!root) return;
    auto texts = root->find("texts");
    if (texts == root->end() || !texts->is_array()) {
        engine::log::Error("Error while loading localization data: localization.json has no \"texts\" array");
        return;
    }
    std::unordered_set<std::string> seen;
    for (const Json& row : *texts) {
        auto key = row.is_object() ? row.find("key") : row.end();
        if (!row.is_object() || key == row.end() || !key->is_string()) {
            engine::log::Warning("A localization row without a text key was skipped");
            continue;
        }
        // The first row of a repeated key wins: stopping at the repeat would leave every later text
        // untranslated, and the first row is the one the authors see when they look the key up.
        if (!seen.insert(key->get<std::string>()).second) {
            engine::log::Error("Duplicate localization key \"" + key->get<std::string>() + "\"; keeping its first text");
            continue;
        }
        // Only the two language names are columns; any other language value reads every row as empty.
        if (language != kEnglish && language != kSimplifiedChinese) continue;
        auto text = row.find(language);
        if (text == row.end() || !text->is_string() || text->get_ref<const std::string&>().empty()) continue;
        localizedText.emplace(key->get<std::string>(), text->get<std::string>());
    }
    engine::log::Info("Data loaded, dictionary contains: " + std::to_string(localizedText.size()) + " entries");
    OnLanguageChanged.Raise();
}

}  // namespace game
