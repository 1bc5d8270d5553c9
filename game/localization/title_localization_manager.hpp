#pragma once
// Shows the title picture of the current language: the Simplified Chinese one for "简体中文", the
// English one for "English" and for any other value.
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime_only.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/image.hpp"

namespace game {

class LocalizationManager;

class TitleLocalizationManager : public engine::ComponentT<TitleLocalizationManager> {
public:
    engine::SpriteRef englishTitleSprite;
    engine::SpriteRef simplifiedChineseTitleSprite;
    engine::Ref<engine::Image> titleImage;

    void Start() override;

    void UpdateTitleImage();

private:
    engine::RuntimeOnly<engine::Ref<LocalizationManager>> manager_;
    engine::Subscription<> languageHook_;
};

}  // namespace game
