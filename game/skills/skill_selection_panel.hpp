#pragma once
// A skill choice panel (the level-up panel and the chest panel are two of these). The run manager stops
// game time, switches the panel on and asks it to deal; the panel deals randomly drawn, distinct skills
// of the offer pool onto its card slots, lets the player pick a card and confirm it, and sells re-rolls
// whose price doubles with each paid one (50, 100, 200, ... back to 50 at the confirm). It never touches
// the time scale itself.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime_only.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/audio/sfx_player.hpp"
#include "game/pickups/i_orvel_price_view.hpp"

namespace game {

class ISkill;
class SkillCard;

class SkillSelectionPanel : public engine::ComponentT<SkillSelectionPanel>, public IOrvelPriceView {
public:
    // The panel created last (the currency pickup redraws its re-roll price through it).
    static inline engine::Ref<SkillSelectionPanel> Instance;

    engine::Ref<engine::GameObject> skillCardPrefab;                  // carries a SkillCard
    std::vector<engine::Ref<engine::GameObject>> skillCardContainers;  // the slots: the most cards dealt at once
    engine::Ref<engine::Button> confirmButton;
    engine::Ref<engine::Button> refreshButton;
    engine::Ref<engine::Label> refreshCostText;
    int currentRefreshCost = 50;
    SoundClip buttonClickSound;
    bool isRefreshFree = false;

    static void DeclareOperations(engine::Operations<SkillSelectionPanel>& ops);

    void Awake() override;
    void Start() override;

    // Clears the slots and deals a new set of cards; every deal ends by redrawing the re-roll price.
    void ShowRandomSkills();
    // The confirm button's click: the pick goes to the run manager, the skill's object is switched on,
    // the price goes back to 50 and the panel closes. Only a card this panel dealt in its current deal counts.
    void ConfirmSkillSelection();
    // The re-roll button's click: pays the price (unless free), doubles it and deals again.
    void RefreshSkillSelection();
    void ResetRefreshCost();
    // The price label (or the free text) in white when affordable, red when not, and the button's state.
    void UpdateRefreshUI() override;
    // One uniformly drawn skill of the offer pool, or null when it is empty.
    ISkill* GetRandomSkill() const;
    void ClearExistingCards();
    void SetConfirmButtonInteractable(bool interactable);

    // The cards of the current deal, in slot order (for tests and the end-to-end check).
    std::vector<SkillCard*> DealtCards() const;

    // AURAFALL_LOG_LEVELUP=1: collected pickups, level-ups, deals, re-rolls and picks are logged (the
    // end-to-end check reads them).
    static bool LogLevelUp();

private:
    engine::Subscription<> confirmHook_, refreshHook_, languageHook_;
};

}  // namespace game
