#pragma once
// The one persistent text service: chooses the language (from the save, else from the device), loads
// that language's column of "localization.json" into a key-to-text table, answers lookups and tells
// its subscribers through OnLanguageChanged whenever a table has been loaded.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace game {

class PlayerBaseStats;

class LocalizationManager : public engine::ComponentT<LocalizationManager> {
public:
    static inline engine::Ref<LocalizationManager> Instance;

    std::unordered_map<std::string, std::string> localizedText;
    std::string currentLanguage = "English";
    engine::Event<> OnLanguageChanged;
    // The shared stats object; SharedStats() when the content leaves it unset.
    PlayerBaseStats* PBS = nullptr;

    static constexpr const char* kEnglish = "English";
    static constexpr const char* kSimplifiedChinese = "简体中文";
    static const std::string kNotFound;  // "Localized text not found"

    void Awake() override;

    const std::string& GetLocalizedValue(const std::string& key) const;
    // Makes language current and loads its table; with saveToDisk the choice goes into the save file.
    void SetLanguage(const std::string& language, bool saveToDisk);

    // "简体中文" for a Simplified Chinese locale (zh-Hans, zh-Hans-*, zh_CN, zh_SG), "English" for any other.
    static std::string LanguageForLocale(std::string_view locale);

    bool LoadLanguageSettingFromSave();
    void DetectAndSetSystemLanguage();
    void LoadLocalizedText(const std::string& language);
    void ProcessLocalizationData(const std::string& jsonData, const std::string& language);
    void SaveLanguageSetting(const std::string& language);

private:
    // Phones read the table asynchronously; the text arrives in a later frame.
    engine::Routine LoadLocalizationData(std::string path, std::string language, uint64_t load);
    PlayerBaseStats& Stats();
    // Each load gets a number; a late asynchronous result of an older load is dropped.
    uint64_t loadCount_ = 0;
};

}  // namespace game
