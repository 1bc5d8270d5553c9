/*
 * Picks one of two title sprites from the manager's current language, at start and again each time
 * a language table has been loaded.
 */
#include "game/localization/title_localization_manager.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "game/localization/localization_manager.hpp"

namespace game {

void TitleLocalizationManager::Start() {
    manager_ = LocalizationManager::Instance;
    if (!manager_) {
        engine::log::Warning("TitleLocalizationManager: no LocalizationManager; the title keeps its picture.");
        return;
    }
    languageHook_ = {manager_->OnLanguageChanged, [this] { UpdateTitleImage(); }};
    // The choice reads currentLanguage and not the text table, so the picture is already right
    // while the texts are still loading.
    UpdateTitleImage();
}

void TitleLocalizationManager::UpdateTitleImage() {
    engine::Image* image = titleImage.Get();
    LocalizationManager* m = manager_.Get();
    if (!image || !m) return;
    image->sprite = m->currentLanguage == LocalizationManager::kSimplifiedChinese ? simplifiedChineseTitleSprite
                                                                                  : englishTitleSprite;
}

}  // namespace game
