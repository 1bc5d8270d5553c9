#include "game/menus/loading_screen_hint_manager.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "game/localization/localization_manager.hpp"

namespace game {

void LoadingScreenHintManager::DeclareOperations(engine::Operations<LoadingScreenHintManager>& ops) {
    ops.Add<&LoadingScreenHintManager::UpdateHintText>("UpdateHintText");
    ops.Add<&LoadingScreenHintManager::OnMouseClick>("OnMouseClick");
    ops.Add<&LoadingScreenHintManager::DeactivateLoadingScreen>("DeactivateLoadingScreen");
}

std::string LoadingScreenHintManager::TitleKey(int n) { return "hint_" + std::to_string(n) + "_title"; }
std::string LoadingScreenHintManager::ContentKey(int n) { return "hint_" + std::to_string(n) + "_content"; }

void LoadingScreenHintManager::Start() {
    UpdateHintText();
    // The loading screen outlives scene loads: its hint follows a language switch made meanwhile (or
    // while it shows), rather than staying in the language it was first read in.
    if (LocalizationManager* loc = LocalizationManager::Instance.Get())
        languageChanged_ = {loc->OnLanguageChanged, [this] { UpdateHintText(); }};
}

void LoadingScreenHintManager::UpdateHintText() {
    LocalizationManager* loc = LocalizationManager::Instance.Get();
    if (!loc) return;
    // The index counts from 0 but the keys count from 1: index 0 reads hint_1_title and
    // hint_1_content.
    int n = currentHintIndex + 1;
    if (engine::Label* title = hintTextTitle.Get()) title->SetText(loc->GetLocalizedValue(TitleKey(n)));
    if (engine::Label* content = hintTextContent.Get()) content->SetText(loc->GetLocalizedValue(ContentKey(n)));
}

void LoadingScreenHintManager::OnMouseClick() {
    // An authored count of zero or less would divide by zero: there is always at least one hint.
    int count = std::max(1, hintsCount);
    // With 4 hints, index 3 wraps to 0. Adding count before the second % also brings a negative
    // index into range: -3 gives -2, then 2.
    currentHintIndex = ((currentHintIndex + 1) % count + count) % count;
    UpdateHintText();
}

void LoadingScreenHintManager::DeactivateLoadingScreen() { gameObject()->SetActive(false); }

}  // namespace game
