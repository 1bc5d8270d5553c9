/*
 * Runs the upgrade shop around two pieces of shared state: the stats object that Stats() returns
 * and selectedStat, the card now picked. A card's click goes through SelectStat, which moves the
 * pick and redraws everything that depends on it. The confirm button goes through
 * PowerUpSelectedStat, which pays, raises the stat, redraws and resets the run state. Awake has to
 * come first: it loads the save and subscribes the handlers that write and redraw when
 * onStatChanged fires.
 */
#include "game/menus/power_up_manager.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/sprite_art.hpp"
#include "game/audio/sfx_player.hpp"
#include "game/localization/localization_manager.hpp"
#include "game/localization/number_text.hpp"
#include "game/progress/currency.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/run/game_manager.hpp"
#include "game/services.hpp"

namespace game {
namespace {

// A StatType can hold a number that names no stat, so the queries test it here before they pass it
// to PlayerBaseStats::Track.
bool InRange(StatType stat) {
    int i = static_cast<int>(stat);
    return i >= 0 && i < kStatTypeCount;
}

void SetText(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (auto* l = label.Get()) l->SetText(text);
}

}  // namespace

void PowerUpManager::DeclareOperations(engine::Operations<PowerUpManager>& ops) {
    ops.Add<&PowerUpManager::SelectMaxHealth>("SelectMaxHealth");
    ops.Add<&PowerUpManager::SelectBaseAttack>("SelectBaseAttack");
    ops.Add<&PowerUpManager::SelectDamageResistanceRate>("SelectDamageResistanceRate");
    ops.Add<&PowerUpManager::SelectCritRate>("SelectCritRate");
    ops.Add<&PowerUpManager::SelectCritDamage>("SelectCritDamage");
    ops.Add<&PowerUpManager::SelectMovementSpeed>("SelectMovementSpeed");
    ops.Add<&PowerUpManager::SelectMagnetAreaRadius>("SelectMagnetAreaRadius");
    ops.Add<&PowerUpManager::SelectMaxDashCount>("SelectMaxDashCount");
    ops.Add<&PowerUpManager::PowerUpSelectedStat>("PowerUpSelectedStat");
}

PlayerBaseStats& PowerUpManager::Stats() const { return StatsOr(PBS); }

void PowerUpManager::PlaySound(const std::shared_ptr<engine::AudioClip>& clip) {
    if (SFXPlayer* sfx = SFXPlayer::instance.Get()) sfx->PlaySound(clip);
}

// ---------------------------------------------------------------- engine steps

void PowerUpManager::Awake() {
    PlayerBaseStats& stats = Stats();
    // Saved first: a volume moved in the settings and not yet written would otherwise be read back over.
    stats.SaveStats();
    stats.LoadStats();
    stats.SaveStats();
    // From here on every stat change and every save load is written and redrawn.
    saveOnStatChanged_ = {stats.onStatChanged, [this] { Stats().SaveStats(); }};
    showcaseOnStatChanged_ = {stats.onStatChanged, [this] { UpdateStatShowcase(); }};
}

void PowerUpManager::Start() {
    selectedStat = StatType::MaxHealth;
    UpdateSelectedStatUIInfo();
    UpdateSelectedStatUI();
    UpdateStatShowcase();
    UpdateLevelTexts();
}

void PowerUpManager::OnEnable() {
    // Only the name and description are localized, so a language change redraws just those two.
    // The subscription lasts while the panel is enabled.
    if (LocalizationManager* loc = LocalizationManager::Instance.Get())
        languageChanged_ = {loc->OnLanguageChanged, [this] { UpdateSelectedStatUIInfo(); }};
}

void PowerUpManager::OnDisable() { languageChanged_.Reset(); }

void PowerUpManager::OnDestroy() {
    // Unlike the language handler, these two live from Awake through every disable, so a stat
    // change made while the panel is hidden is still saved. Their handlers capture this and must
    // end with the component.
    saveOnStatChanged_.Reset();
    showcaseOnStatChanged_.Reset();
    languageChanged_.Reset();
}

// ---------------------------------------------------------------- queries

StatDetail PowerUpManager::GetStatDetail(StatType stat) const {
    if (!InRange(stat)) return {};
    // Track holds pointers to members, so the same expression reads any stat's detail from
    // whichever stats object is in use.
    return Stats().*PlayerBaseStats::Track(stat).detail;
}

int PowerUpManager::GetUpgradeCost(StatType stat) const {
    if (!InRange(stat)) return 0;
    const PlayerBaseStats& s = Stats();
    const PlayerBaseStats::StatTrack& t = PlayerBaseStats::Track(stat);
    const int level = s.*t.level;
    const std::vector<int>& costs = s.*t.costs;
    // Levels count from 1 and costs[0] is the price of leaving level 1. With costs {100, 250},
    // level 1 pays 100, level 2 pays 250, and level 3 has no entry and gives 0.
    if (level < 1 || level > static_cast<int>(costs.size())) return 0;
    return costs[static_cast<size_t>(level - 1)];
}

bool PowerUpManager::IsMaxLevel(StatType stat) const {
    if (!InRange(stat)) return false;
    const PlayerBaseStats& s = Stats();
    const PlayerBaseStats::StatTrack& t = PlayerBaseStats::Track(stat);
    // A level above the cap, as a loaded save might hold, also counts as the maximum.
    return s.*t.level >= s.*t.cap;
}

// ---------------------------------------------------------------- refreshes

void PowerUpManager::UpdateSelectedStatUIInfo() {
    std::string name(StatTypeName(selectedStat));
    // Both keys end in the name StatTypeName gives, so renaming a stat there means renaming its
    // two localization entries too.
    SetText(selectedStatNameText, Localized("PU-name-" + name));
    SetText(selectedStatDescriptionText, Localized("PU-description-" + name));
}

void PowerUpManager::UpdateSelectedStatUI() {
    if (auto* icon = selectedStatIcon.Get()) icon->sprite = engine::FindSprite(GetStatDetail(selectedStat).icon);
    // All frames go dark before one is lit, so the former pick needs no remembering.
    for (auto& frame : allSelectionFrames)
        if (auto* f = frame.Get()) f->SetActive(false);
    // Frames are found by the stat's number, so their order must follow StatType. With a list that
    // is too short, no frame is lit.
    int index = static_cast<int>(selectedStat);
    if (index >= 0 && index < static_cast<int>(allSelectionFrames.size()))
        if (auto* f = allSelectionFrames[static_cast<size_t>(index)].Get()) f->SetActive(true);
}

void PowerUpManager::UpdateStatShowcase() {
    PlayerBaseStats& s = Stats();
    SetText(currentMaxHPText, NumberText(s.maxHealth));
    SetText(currentBaseAttText, NumberText(s.baseAttack));
    // Rates are stored as fractions: 0.25 becomes 25 before the percent sign is added. The two
    // multipliers below are shown unscaled with an x.
    SetText(currentDmgResRateText, NumberText(s.damageResistanceRate * 100.f) + "%");
    SetText(currentCritRateText, NumberText(s.critRate * 100.f) + "%");
    SetText(currentCritDmgText, NumberText(s.critDamage * 100.f) + "%");
    SetText(currentBaseMoveSpeedText, NumberText(s.baseMoveSpeedMultiplier) + "x");
    SetText(currentMagnetAreaRadiusText, NumberText(s.magnetAreaRadius) + "x");
    SetText(currentMaxDashCountText, std::to_string(s.maxDashCount));
    SetText(currentSavedOrvelText, std::to_string(s.savedOrvel));

    engine::Label* cost = selectedStatCostText.Get();
    engine::Button* confirm = confirmButton.Get();
    // The cap is tested before the price, because past the end of the cost table GetUpgradeCost
    // gives 0 and the button would look affordable.
    if (IsMaxLevel(selectedStat)) {
        if (cost) {
            cost->SetText("--");
            cost->SetColor(normalTextColor);
        }
        if (confirm) confirm->SetInteractable(false);
        return;
    }
    int price = GetUpgradeCost(selectedStat);
    // An exact balance is enough: 300 saved buys a level priced at 300, and 299 turns the price
    // red and disables the button.
    bool affordable = s.savedOrvel >= price;
    if (cost) {
        cost->SetText(std::to_string(price));
        cost->SetColor(affordable ? normalTextColor : redTextColor);
    }
    if (confirm) confirm->SetInteractable(affordable);
}

void PowerUpManager::UpdateLevelTexts() {
    // The labels must stand in StatType order, since the loop uses one index for both the label
    // and the stat's track.
    const engine::Ref<engine::Label>* labels[kStatTypeCount] = {
        &lvMaxHealthText, &lvBaseAttackText, &lvDamageResistanceText, &lvCritRateText,
        &lvCritDamageText, &lvBaseMoveSpeedText, &lvMagnetAreaRadiusText, &lvDashCountText};
    const PlayerBaseStats& s = Stats();
    for (int i = 0; i < kStatTypeCount; ++i) {
        const PlayerBaseStats::StatTrack& t = PlayerBaseStats::Track(static_cast<StatType>(i));
        const int level = s.*t.level;
        // With a cap of 5, level 4 reads "Lv. 4" and level 5 reads "Lv. MAX".
        SetText(*labels[i], level < s.*t.cap ? "Lv. " + std::to_string(level) : std::string("Lv. MAX"));
    }
}

// ---------------------------------------------------------------- picking and buying

void PowerUpManager::SelectStat(StatType stat) {
    // Set before the refreshes, which all but UpdateLevelTexts read the pick from this field.
    selectedStat = stat;
    UpdateSelectedStatUIInfo();
    UpdateSelectedStatUI();
    UpdateStatShowcase();
    UpdateLevelTexts();
    PlaySound(selectSFX);
}

void PowerUpManager::PowerUpSelectedStat() {
    PlayerBaseStats& stats = Stats();
    // Read before PowerUp raises the level, after which the same call would give the following
    // level's price.
    int price = GetUpgradeCost(selectedStat);
    // Checked again here rather than relying on the button being disabled. A refused purchase
    // changes nothing and plays no sound.
    if (!InRange(selectedStat) || stats.savedOrvel < price || IsMaxLevel(selectedStat)) return;
    // Paid before the stat is raised, so a save triggered by onStatChanged during PowerUp already
    // holds the reduced balance.
    stats.savedOrvel = AddCurrency(stats.savedOrvel, -static_cast<long long>(price));
    stats.PowerUp(selectedStat);
    // The onStatChanged handlers do not touch the level labels, so they are redrawn here.
    UpdateLevelTexts();
    UpdateStatShowcase();
    if (GameManager* gm = GameManager::instance.Get()) {
        gm->ResetGameState();
        // The reset restarts time for the run; the shop is still open, so the lobby stays stopped.
        if (gameObject()->activeInHierarchy()) engine::Time::SetTimeScale(0);
    }
    PlaySound(powerUpSFX);
}

}  // namespace game
