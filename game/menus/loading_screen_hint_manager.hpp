#pragma once
// Shows one numbered hint on the loading screen, a title and a text from the localization table
// ("hint_{n}_title", "hint_{n}_content"); a click on the screen shows the next one, round to the first.
// The hint is read on the first frame, on clicks and on every language change, so a later loading
// screen shows the hint that was shown last, in the current language.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/label.hpp"

namespace game {

class LoadingScreenHintManager : public engine::ComponentT<LoadingScreenHintManager> {
public:
    engine::Ref<engine::Label> hintTextTitle;
    engine::Ref<engine::Label> hintTextContent;
    int currentHintIndex = 0;  // 0-based number of the hint shown
    int hintsCount = 4;        // a count below one is read as one

    static void DeclareOperations(engine::Operations<LoadingScreenHintManager>& ops);
    void Start() override;

    // Shows hint currentHintIndex + 1.
    void UpdateHintText();
    // The next hint; bound to a click on the loading screen.
    void OnMouseClick();
    // The end of the loading screen's fade-out: the only step that hides it.
    void DeactivateLoadingScreen();

    static std::string TitleKey(int hintNumber);
    static std::string ContentKey(int hintNumber);

private:
    engine::Subscription<> languageChanged_;
};

}  // namespace game
