/*
 * Deals skill cards onto the slots, sells re-rolls and hands the confirmed pick to the run.
 * ShowRandomSkills draws from the run's pool and links each card to this panel; a click on a card
 * sets the shared SkillCard::preSelectedCard, which ConfirmSkillSelection then takes. Start
 * connects the buttons and the language event to these methods. The re-roll price lives in
 * currentRefreshCost, and the methods that change it redraw the label and button afterwards.
 */
#include "game/skills/skill_selection_panel.hpp"

#include <algorithm>
#include <cstdlib>

#include "engine/core/log.hpp"
#include "engine/core/log_channels.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "game/localization/localization_manager.hpp"
#include "game/progress/currency.hpp"
#include "game/player/i_player_run.hpp"
#include "game/skills/i_skill.hpp"
#include "game/skills/i_skill_run.hpp"
#include "game/skills/skill_card.hpp"

namespace game {
namespace {
constexpr int kFirstRefreshCost = 50;
const engine::Color kAffordable{1, 1, 1, 1};
const engine::Color kUnaffordable{1, 0, 0, 1};

void PlayClick(const SoundClip& clip) {
    if (auto* sfx = SFXPlayer::instance.Get()) sfx->PlaySound(clip);
}

// A collected orvel (game/pickups, below this folder) has the shown panel's re-roll price look again.
[[maybe_unused]] const bool kPriceViewHandedDown = [] {
    // The constant exists only so that this runs during static initialization. The lambda reads
    // Instance at each call, so no panel has to exist yet, and it gives null while there is none.
    IOrvelPriceView::SetLookup([]() -> IOrvelPriceView* { return SkillSelectionPanel::Instance.Get(); });
    return true;
}();
}  // namespace

bool SkillSelectionPanel::LogLevelUp() {
    return engine::log::Enabled(engine::log::Channel::LevelUp);
}

void SkillSelectionPanel::DeclareOperations(engine::Operations<SkillSelectionPanel>& ops) {
    ops.Add<&SkillSelectionPanel::ConfirmSkillSelection>("ConfirmSkillSelection");
    ops.Add<&SkillSelectionPanel::RefreshSkillSelection>("RefreshSkillSelection");
    ops.Add<&SkillSelectionPanel::SetConfirmButtonInteractable>("SetConfirmButtonInteractable");
}

void SkillSelectionPanel::Awake() {
    engine::ClaimLastWins(Instance, this);
    // Stays disabled until a card of this panel is clicked (SkillCard::PreSelectCard).
    SetConfirmButtonInteractable(false);
}

void SkillSelectionPanel::Start() {
    // The lambdas capture this, so the subscriptions are kept as members of the panel.
    if (auto* b = confirmButton.Get()) confirmHook_ = {b->onClick, [this] { ConfirmSkillSelection(); }};
    if (auto* b = refreshButton.Get()) refreshHook_ = {b->onClick, [this] { RefreshSkillSelection(); }};
    // The cards and the free re-roll text follow the language.
    if (auto* loc = LocalizationManager::Instance.Get())
        languageHook_ = {loc->OnLanguageChanged, [this] {
                             // Each card gets the skill it already has, which rewrites its texts
                             // in the new language without a new deal or a lost pick.
                             for (SkillCard* card : DealtCards()) card->SetSkillInfo(card->skill.Get());
                             UpdateRefreshUI();
                         }};
    ResetRefreshCost();
}

void SkillSelectionPanel::SetConfirmButtonInteractable(bool interactable) {
    if (auto* b = confirmButton.Get()) b->SetInteractable(interactable);
}

ISkill* SkillSelectionPanel::GetRandomSkill() const {
    ISkillRun* run = ISkillRun::Current();
    if (!run || run->AvailableSkills().empty()) return nullptr;
    // The result is used as an index, so the upper bound is exclusive: 5 entries give 0 to 4. The
    // chosen entry may refer to a skill that is gone, so callers must expect null even from a pool
    // with entries.
    int r = engine::Random::Range(0, static_cast<int>(run->AvailableSkills().size()));
    return run->AvailableSkills()[static_cast<size_t>(r)].Get();
}

// Destroys everything under the slots, not only cards, so a slot must not hold authored decoration
// as a child.
void SkillSelectionPanel::ClearExistingCards() {
    for (const auto& slot : skillCardContainers) {
        engine::GameObject* s = slot.Get();
        if (!s) continue;
        for (engine::GameObject* child : s->transform().children()) engine::Destroy(child);
    }
}

void SkillSelectionPanel::ShowRandomSkills() {
    ClearExistingCards();
    ISkillRun* run = ISkillRun::Current();
    std::vector<ISkill*> drawn;
    if (run) {
        // Distinct live skills on offer: the loop below could never fill up on repeats or gone entries.
        std::vector<ISkill*> distinct;
        for (const auto& ref : run->AvailableSkills())
            if (ISkill* s = ref.Get(); s && std::find(distinct.begin(), distinct.end(), s) == distinct.end())
                distinct.push_back(s);
        // With 3 slots and 2 distinct skills this is 2, and the third slot stays empty. It also
        // guarantees that the loop below can finish.
        const size_t want = std::min(skillCardContainers.size(), distinct.size());
        // Draws again on a repeat or a null. Each draw is uniform over pool entries, so a skill
        // listed twice is twice as likely to come up on a given draw.
        while (drawn.size() < want) {
            ISkill* s = GetRandomSkill();
            if (s && std::find(drawn.begin(), drawn.end(), s) == drawn.end()) drawn.push_back(s);
        }
    }
    const engine::GameObject* prefab = skillCardPrefab.Get();
    for (size_t i = 0; i < drawn.size() && prefab; ++i) {
        // Slot i belongs to drawn skill i. If the slot is gone, that skill is dropped from the
        // deal rather than moved to the next slot.
        engine::GameObject* slot = skillCardContainers[i].Get();
        if (!slot) continue;
        engine::GameObject* copy = engine::Instantiate(prefab, slot);
        if (auto* card = copy ? copy->GetComponent<SkillCard>() : nullptr) {
            // Without this link the card could be clicked but not confirmed: PreSelectCard enables
            // the confirm button through it, and ConfirmSkillSelection compares it with this
            // panel.
            card->panel = this;
            card->SetSkillInfo(drawn[i]);
        }
    }
    // What a re-roll costs may have changed since the last deal (currency picked up meanwhile).
    UpdateRefreshUI();
    if (LogLevelUp()) {
        std::string names;
        for (ISkill* s : drawn) names += (names.empty() ? "" : ", ") + s->SkillNameKey() + " Lv." + std::to_string(s->SkillLevel());
        const IPlayerRun* held = IPlayerRun::Current();
        engine::log::Info(gameObject()->name() + " deals " + std::to_string(drawn.size()) + " cards (held " +
                          std::to_string(held ? held->HeldOrvel() : 0) + "): " + names);
    }
}

void SkillSelectionPanel::RefreshSkillSelection() {
    IPlayerRun* run = IPlayerRun::Current();
    // Holding exactly the price is enough. With 120 held, the first re-roll takes 50 and leaves
    // 70, and the next one at 100 is refused.
    if (!run || run->HeldOrvel() < currentRefreshCost) return;
    const int paid = isRefreshFree ? 0 : currentRefreshCost;
    if (!isRefreshFree) {
        // The charge must come before the price is doubled on the next line, or the player would
        // pay the new price.
        run->AddOrvel(-currentRefreshCost);
        currentRefreshCost = AddCurrency(currentRefreshCost, currentRefreshCost);
    }
    if (LogLevelUp())
        engine::log::Info("Re-roll paid " + std::to_string(paid) + ", held " + std::to_string(run->HeldOrvel()) +
                          ", next price " + std::to_string(currentRefreshCost));
    PlayClick(buttonClickSound);
    ShowRandomSkills();
    UpdateRefreshUI();
}

void SkillSelectionPanel::ResetRefreshCost() {
    currentRefreshCost = isRefreshFree ? 0 : kFirstRefreshCost;
    UpdateRefreshUI();
}

void SkillSelectionPanel::UpdateRefreshUI() {
    const IPlayerRun* run = IPlayerRun::Current();
    // With no player run the re-roll counts as unaffordable, even at a price of 0.
    const bool affordable = run && run->HeldOrvel() >= currentRefreshCost;
    if (auto* t = refreshCostText.Get()) {
        // The free text depends on the price being 0, not on isRefreshFree, so a change of the
        // flag shows only after ResetRefreshCost.
        if (currentRefreshCost == 0) {
            auto* loc = LocalizationManager::Instance.Get();
            t->SetText(loc ? loc->GetLocalizedValue("IG-freeRefresh") : std::string("IG-freeRefresh"));
        } else {
            t->SetText(std::to_string(currentRefreshCost));
        }
        t->SetColor(affordable ? kAffordable : kUnaffordable);
    }
    if (auto* b = refreshButton.Get()) b->SetInteractable(affordable);
}

void SkillSelectionPanel::ConfirmSkillSelection() {
    // Only a card of this panel's current deal counts: a pick left on the other panel is not ours.
    SkillCard* card = SkillCard::preSelectedCard.Get();
    // Without a valid pick the method returns before any sound or change, and the panel stays
    // open.
    ISkill* skill = card && card->panel.Get() == this ? card->skill.Get() : nullptr;
    if (!skill) return;
    // Cleared before the pick is handed on, so a second confirm finds no card and cannot give the
    // same skill twice.
    SkillCard::preSelectedCard = nullptr;
    PlayClick(buttonClickSound);
    if (auto* run = ISkillRun::Current()) run->OnSkillSelected(skill, this);
    if (LogLevelUp()) engine::log::Info("Picked " + skill->SkillNameKey() + ", now Lv." + std::to_string(skill->SkillLevel()));
    if (engine::GameObject* go = SkillObject(skill)) go->SetActive(true);
    ResetRefreshCost();
    gameObject()->SetActive(false);
}

// Children that are no longer alive are skipped, so cards destroyed by ClearExistingCards do not
// count as part of the deal.
std::vector<SkillCard*> SkillSelectionPanel::DealtCards() const {
    std::vector<SkillCard*> cards;
    for (const auto& slot : skillCardContainers) {
        engine::GameObject* s = slot.Get();
        if (!s) continue;
        for (engine::GameObject* child : s->transform().children())
            if (child->Alive())
                if (auto* card = child->GetComponent<SkillCard>()) cards.push_back(card);
    }
    return cards;
}

}  // namespace game
