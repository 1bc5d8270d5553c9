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
    token_ = manager_->OnLanguageChanged.Subscribe([this] { UpdateTitleImage(); });
    UpdateTitleImage();
}

void TitleLocalizationManager::OnDestroy() {
    if (auto* m = manager_.Get()) m->OnLanguageChanged.Unsubscribe(token_);
    token_ = 0;
}

void TitleLocalizationManager::UpdateTitleImage() {
    engine::Image* image = titleImage.Get();
    LocalizationManager* m = manager_.Get();
    if (!image || !m) return;
    image->sprite = m->currentLanguage == LocalizationManager::kSimplifiedChinese ? simplifiedChineseTitleSprite
                                                                                  : englishTitleSprite;
}

}  // namespace game
