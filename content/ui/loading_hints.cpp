/*
 * Builds the hint part of the loading screen: a clear, screen-wide button below a centred plate
 * with the hint's labels. The manager sits on the screen object itself, so the click is sent
 * there, and it receives the title and content labels to fill.
 */
#include "content/ui/loading_hints.hpp"

#include "content/ui/localize.hpp"
#include "content/ui/ui_kit.hpp"
#include "game/menus/loading_screen_hint_manager.hpp"

namespace content {
namespace pal = ui::palette;

game::LoadingScreenHintManager* BuildLoadingHints(engine::GameObject* screen) {
    auto* hints = screen->AddComponent<game::LoadingScreenHintManager>();
    // The whole screen takes the click (under the hint's own plate, which lets clicks through).
    engine::GameObject* area = ui::Fill(screen, "HintClickArea");
    area->AddComponent<engine::Image>()->SetColor(engine::Color::Clear());
    // The operation is found by its name, so this string has to change together with the
    // manager's.
    ui::OnClick(area->AddComponent<engine::Button>(), screen, "OnMouseClick");

    engine::Image* plate = ui::Panel(screen, "HintPlate", ui::kCenter, {0, 60}, {1240, 360}, pal::kPanel,
                                     ui::RoundedSprite());
    plate->raycastTarget = false;
    engine::GameObject* p = plate->gameObject();
    // Title and content start empty and belong to the manager; the "next" line below is fixed,
    // localized text.
    hints->hintTextTitle = ui::Text(p, "HintTitle", ui::kTop, {0, -34}, {1140, 76}, "", 52,
                                    engine::TextAlignment::Center, pal::kGold);
    engine::Label* content = ui::Text(p, "HintContent", ui::kTop, {0, -128}, {1120, 200}, "", 36,
                                      engine::TextAlignment::Top);
    hints->hintTextContent = content;
    Localize(ui::Text(p, "HintNext", ui::kBottom, {0, 22}, {1140, 44}, "", 28, engine::TextAlignment::Center,
                      pal::kSubtle),
             "Loading-NextHint");
    return hints;
}

}  // namespace content
