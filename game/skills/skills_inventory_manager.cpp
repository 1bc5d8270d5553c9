/*
 * Shows the equipped skills as a grid of cards, the detail of the selected one, the element counts
 * with their resonance labels, and the run's bonus stats. AddSkill creates a card and has the grid
 * laid out again; equippedSkillCards is the list that layout, selection and level updates work on.
 * RefreshElementResonanceUI recounts from the run's owned skills instead, so it does not depend on
 * the cards. The bonuses are only read here, so the run must write them before it asks for the
 * refresh.
 */
#include "game/skills/skills_inventory_manager.hpp"

#include "engine/core/world.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/combat/run_bonuses.hpp"
#include "game/localization/localization_manager.hpp"
#include "game/localization/number_text.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/services.hpp"
#include "game/skills/equipped_skill_card.hpp"
#include "game/skills/i_skill.hpp"
#include "game/skills/i_skill_run.hpp"

namespace game {
namespace {
constexpr float kColumnStart = 70, kColumnGap = 115, kRowStart = -80, kRowGap = 160;
constexpr int kColumns = 3;

// "<base><unit> + <color=#FFF6DD><bonus><unit></color>"
std::string StatText(float base, float bonus, const char* unit) {
    return NumberText(base) + unit + " + <color=#FFF6DD>" + NumberText(bonus) + unit + "</color>";
}
}  // namespace

// One row of member pointers per element, so the same loops can serve separately authored fields.
// An element in kSkillElements needs a row here: a row left unset holds null member pointers,
// which the loops would dereference.
const PerElement<SkillsInventoryManager::ElementFields> SkillsInventoryManager::kElementFields = [] {
    using S = SkillsInventoryManager;
    PerElement<ElementFields> t{};
    auto set = [&](ElementType e, ElementFields f) { t[ElementIndex(e)] = f; };
    set(ElementType::Undril, {&S::undrilCountText, &S::undrilActiveIcon_1, &S::twoXUndrilText, &S::fourXUndrilText,
                              &S::undrilTextColor});
    set(ElementType::Fyrel, {&S::fyrelCountText, &S::fyrelActiveIcon_1, &S::twoXFyrelText, &S::fourXFyrelText,
                             &S::fyrelTextColor});
    set(ElementType::Glacil, {&S::glacilCountText, &S::glacilActiveIcon_1, &S::twoXGlacilText, &S::fourXGlacilText,
                              &S::glacilTextColor});
    set(ElementType::Voltic, {&S::volticCountText, &S::volticActiveIcon_1, &S::twoXVolticText, &S::fourXVolticText,
                              &S::volticTextColor});
    set(ElementType::Terral, {&S::terralCountText, &S::terralActiveIcon_1, &S::twoXTerralText, &S::fourXTerralText,
                              &S::terralTextColor});
    set(ElementType::Zephal, {&S::zephalCountText, &S::zephalActiveIcon_1, &S::twoXZephalText, &S::fourXZephalText,
                              &S::zephalTextColor});
    set(ElementType::Sylvar, {&S::sylvarCountText, &S::sylvarActiveIcon_1, &S::twoXSylvarText, &S::fourXSylvarText,
                              &S::sylvarTextColor});
    return t;
}();

void SkillsInventoryManager::Awake() {
    counts_ = ElementCounts{};
    // The first live panel wins. Instance reads as none once its panel is gone, so a later panel
    // can then claim it. A surplus panel destroys its own object and never subscribes, and
    // isInstance_ keeps Start from subscribing it either.
    if (!Instance || Instance.Get() == this) {
        Instance = this;
        isInstance_ = true;
        SubscribeToLanguage();
    } else {
        engine::world().Destroy(gameObject());
    }
    DisableAllActiveIcons();
}

void SkillsInventoryManager::Start() {
    // The localization manager may have been created after this panel: hook up now.
    if (isInstance_ && !languageHook_.Active()) SubscribeToLanguage();
    // Only without cards: a skill added before Start already shows its detail, which this would
    // overwrite.
    if (equippedSkillCards.empty()) ShowEmptyDetail();
}

// The subscribed lambda captures this, so it must not outlive the panel.
void SkillsInventoryManager::OnDestroy() { languageHook_.Reset(); }

// With no localization manager yet, the hook stays inactive, which is what Start checks before
// trying again.
void SkillsInventoryManager::SubscribeToLanguage() {
    if (auto* loc = LocalizationManager::Instance.Get())
        languageHook_ = {loc->OnLanguageChanged, [this] { UpdateOnLanguageChange(); }};
}

void SkillsInventoryManager::UpdateOnLanguageChange() {
    if (equippedSkillCards.empty()) ShowEmptyDetail();
}

void SkillsInventoryManager::ShowEmptyDetail() {
    if (auto* t = selectedSkillNameText.Get()) t->SetText("");
    if (auto* t = selectedSkillDescriptionText.Get()) t->SetText(Localized("Detail-emptySkill"));
}

void SkillsInventoryManager::ClearAllEquippedSkillsPanel() {
    for (auto& card : equippedSkillCards)
        if (auto* c = card.Get()) engine::Destroy(c->gameObject());
    // With the list emptied, the next AddSkill counts as the first one again and selects its
    // skill.
    equippedSkillCards.clear();
    ShowEmptyDetail();
}

void SkillsInventoryManager::AddSkill(ISkill* skill) {
    if (!skill) return;
    // One card per skill: adding an equipped skill again changes nothing. A new level is shown
    // through UpdateSkillLevelInCards.
    for (auto& card : equippedSkillCards)
        if (card && card->SkillData() == skill) return;
    const engine::GameObject* prefab = equippedSkillCardPrefab.Get();
    engine::GameObject* container = cardsContainer.Get();
    if (!prefab || !container) return;
    engine::GameObject* copy = engine::Instantiate(prefab, container);
    auto* card = copy ? copy->GetComponent<EquippedSkillCard>() : nullptr;
    if (!card) return;
    card->SetupCard(skill, elementBackgrounds);
    // The card must be in the list before the next two calls, since both the layout and the
    // selection mark work by walking it.
    equippedSkillCards.emplace_back(card);
    UpdateCardPosition();
    // Only the first card selects itself; later ones leave the player's selection alone. The
    // layout has just dropped cards that are gone, so the size counts live ones.
    if (equippedSkillCards.size() == 1) GetSelectedSkillDetail(skill);
}

void SkillsInventoryManager::UpdateCardPosition() {
    // Gone cards are dropped first, so the grid closes up without gaps and each reference used
    // below is valid.
    std::erase_if(equippedSkillCards, [](const engine::Ref<EquippedSkillCard>& c) { return !c; });
    for (size_t i = 0; i < equippedSkillCards.size(); ++i) {
        // Fills row by row, three to a row, with y falling downwards. The fifth card has i = 4, so
        // column 1 and row 1: x = 70 + 115 = 185 and y = -80 - 160 = -240.
        const float x = kColumnStart + kColumnGap * static_cast<float>(i % kColumns);
        const float y = kRowStart - kRowGap * static_cast<float>(i / kColumns);
        equippedSkillCards[i]->transform().SetLocalPosition({x, y, 0});
    }
    UpdateScrollViewContentHeight(static_cast<int>(equippedSkillCards.size()));
}

void SkillsInventoryManager::UpdateScrollViewContentHeight(int cardCount) {
    engine::GameObject* container = cardsContainer.Get();
    auto* rect = container ? container->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return;
    // The integer division rounds the row count up: 3 cards give 1 row and a height of 160, 4
    // cards give 2 rows and 320, and none gives 0. It has to happen before the cast to float, or
    // partial rows would count as fractions.
    rect->sizeDelta.y = static_cast<float>((cardCount + kColumns - 1) / kColumns) * kRowGap;
}

void SkillsInventoryManager::GetSelectedSkillDetail(ISkill* skill) {
    if (!skill) return;
    if (auto* t = selectedSkillNameText.Get()) t->SetText("「" + Localized(skill->SkillNameKey()) + "」");
    if (auto* t = selectedSkillDescriptionText.Get())
        t->SetText(Localized(skill->GetSkillEquippedDescriptionForLevel(skill->SkillLevel())));
    // Every card is told whether it is the selected one, so the previous selection is unmarked in
    // the same pass.
    for (auto& card : equippedSkillCards)
        if (auto* c = card.Get()) c->SetSelected(c->SkillData() == skill);
}

void SkillsInventoryManager::UpdateSkillLevelInCards(ISkill* skill) {
    for (auto& card : equippedSkillCards)
        if (auto* c = card.Get(); c && c->SkillData() == skill) {
            c->UpdateSkillLevelDisplay(skill);
            // Stopping at the first match is enough, because AddSkill keeps one card per skill.
            return;
        }
}

void SkillsInventoryManager::RefreshElementResonanceUI() { UpdateElementCounts(); }

void SkillsInventoryManager::UpdateElementCounts() {
    ElementCounts counts{};
    // With no run the counts stay 0, so the icons go off and the resonance labels turn to the
    // inactive colour, while the bonus texts keep what they last showed.
    if (const ISkillRun* run = ISkillRun::Current())
        for (const auto& ref : run->OwnedSkills())
            if (ISkill* s = ref.Get()) {
                const size_t e = ElementIndex(s->ElementType());
                // An element whose index lies outside the table is left out of the count.
                if (e < counts.size()) ++counts[e];
            }
    counts_ = counts;

    // Reads the widgets through the member pointers of the element's row; the references behind
    // them may still be empty, which the helpers accept as null.
    for (ElementType e : kSkillElements) {
        const ElementFields& f = kElementFields[ElementIndex(e)];
        UpdateElementUI((this->*f.countText).Get(), (this->*f.activeIcon).Get(), counts[ElementIndex(e)]);
    }
    for (ElementType e : kSkillElements) {
        const ElementFields& f = kElementFields[ElementIndex(e)];
        UpdateResonanceTextColor((this->*f.twoXText).Get(), (this->*f.fourXText).Get(), counts[ElementIndex(e)],
                                 this->*f.litColor);
    }

    UpdateExtraAttributes();
}

void SkillsInventoryManager::UpdateElementUI(engine::Label* countText, engine::GameObject* activeIcon, int count) {
    if (countText) countText->SetText(std::to_string(count));
    if (activeIcon) activeIcon->SetActive(count > 0);
}

void SkillsInventoryManager::UpdateResonanceTextColor(engine::Label* twoX, engine::Label* fourX, int count,
                                                      engine::Color litColor) {
    // The labels follow the thresholds the run's bonuses use.
    const ISkillRun* run = ISkillRun::Current();
    // Outside a run the default tuning supplies the thresholds.
    const ElementResonanceTuning tuning = run ? run->ResonanceTuning() : ElementResonanceTuning{};
    // Only the highest tier reached is lit. If the thresholds were 2 and 4, counts of 2 and 3
    // would light the first label, and 4 would light the second and turn the first off.
    const bool four = count >= tuning.fourSkillCount;
    const bool two = count >= tuning.twoSkillCount && !four;
    if (twoX) twoX->SetColor(two ? litColor : deactiveColor);
    if (fourX) fourX->SetColor(four ? litColor : deactiveColor);
}

void SkillsInventoryManager::UpdateExtraAttributes() {
    // The run manager has just written the bonuses; the panel only shows them.
    ISkillRun* run = ISkillRun::Current();
    if (!run) return;
    const PlayerBaseStats& stats = StatsOr(run->RunStats());
    const RunBonuses& bonus = run->Bonuses();

    if (auto* t = extraHPText.Get()) t->SetText(StatText(stats.maxHealth, bonus.extraHP, ""));
    if (auto* t = extraAttText.Get()) t->SetText(StatText(stats.baseAttack, bonus.extraAtt, ""));
    // Rates are stored as fractions and shown in percent, so both parts are multiplied by 100: a
    // rate of 0.1 reads as 10 with the unit behind it.
    if (auto* t = extraResistanceText.Get())
        t->SetText(StatText(stats.damageResistanceRate * 100.f, bonus.extraResistance * 100.f, "%"));
    if (auto* t = extraCritRateText.Get()) t->SetText(StatText(stats.critRate * 100.f, bonus.extraCritRate * 100.f, "%"));
    if (auto* t = extraCritDMGText.Get()) t->SetText(StatText(stats.critDamage * 100.f, bonus.extraCritDMG * 100.f, "%"));
    if (auto* t = extraMoveSpeedMultiText.Get())
        t->SetText(StatText(stats.baseMoveSpeedMultiplier, bonus.extraMovementSpeedMultiplier, "x"));
    if (auto* t = extraMagnetAreaMultiText.Get())
        t->SetText(StatText(stats.magnetAreaRadius, bonus.extraMagnetAreaRadiusMultiplier, "x"));
    if (auto* t = extraDashCountText.Get())
        t->SetText(StatText(static_cast<float>(stats.maxDashCount), static_cast<float>(bonus.extraDashCount), ""));
}

void SkillsInventoryManager::DisableAllActiveIcons() {
    // Puts the icons in the state that a count of 0 gives, until the first recount switches on
    // those with skills.
    for (ElementType e : kSkillElements)
        if (auto* go = (this->*kElementFields[ElementIndex(e)].activeIcon).Get()) go->SetActive(false);
}

}  // namespace game
