#pragma once
// The lobby's permanent upgrade shop, on the panel the bench opens. It shows the eight permanent stats
// with their values and levels and the banked currency, lets the player pick a stat and buys its next
// level at the price of that stat's cost table. A purchase spends savedOrvel, raises the stat, and resets
// the run state so the lobby character takes the new values at once.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "game/progress/stat_detail.hpp"
#include "game/progress/stat_type.hpp"

namespace game {

class PlayerBaseStats;

class PowerUpManager : public engine::ComponentT<PowerUpManager> {
public:
    PlayerBaseStats* PBS = nullptr;  // SharedStats() when the content leaves it unset

    engine::Ref<engine::Label> currentMaxHPText, currentBaseAttText, currentDmgResRateText, currentCritRateText,
        currentCritDmgText, currentBaseMoveSpeedText, currentMagnetAreaRadiusText, currentMaxDashCountText;
    engine::Ref<engine::Label> currentSavedOrvelText;

    engine::Color normalTextColor{0, 0, 0, 1};
    engine::Color redTextColor{1, 0, 0, 1};

    engine::Ref<engine::Image> selectedStatIcon;
    engine::Ref<engine::Label> selectedStatNameText, selectedStatDescriptionText;
    engine::Ref<engine::Label> selectedStatCostText;
    engine::Ref<engine::Button> confirmButton;

    engine::Ref<engine::Label> lvMaxHealthText, lvBaseAttackText, lvDamageResistanceText, lvCritRateText,
        lvCritDamageText, lvBaseMoveSpeedText, lvMagnetAreaRadiusText, lvDashCountText;

    std::vector<engine::Ref<engine::GameObject>> allSelectionFrames;  // indexed by StatType, at least 8
    StatType selectedStat = StatType::MaxHealth;

    std::shared_ptr<engine::AudioClip> selectSFX;
    std::shared_ptr<engine::AudioClip> powerUpSFX;

    static void DeclareOperations(engine::Operations<PowerUpManager>& ops);

    // Engine steps.
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The stat cards' buttons.
    void SelectStat(StatType stat);
    void SelectMaxHealth() { SelectStat(StatType::MaxHealth); }
    void SelectBaseAttack() { SelectStat(StatType::BaseAttack); }
    void SelectDamageResistanceRate() { SelectStat(StatType::DamageResistanceRate); }
    void SelectCritRate() { SelectStat(StatType::CritRate); }
    void SelectCritDamage() { SelectStat(StatType::CritDamage); }
    void SelectMovementSpeed() { SelectStat(StatType::MovementSpeed); }
    void SelectMagnetAreaRadius() { SelectStat(StatType::MagnetAreaRadius); }
    void SelectMaxDashCount() { SelectStat(StatType::MaxDashCount); }

    // The confirm button: buys the next level of the picked stat when it is affordable and not at its cap.
    void PowerUpSelectedStat();

    // Refreshes.
    void UpdateSelectedStatUIInfo();
    void UpdateSelectedStatUI();
    void UpdateStatShowcase();
    void UpdateLevelTexts();

    // Queries. A value outside the eight stats costs 0, is never at its cap and has an empty detail.
    StatDetail GetStatDetail(StatType stat) const;
    int GetUpgradeCost(StatType stat) const;
    bool IsMaxLevel(StatType stat) const;

private:
    PlayerBaseStats& Stats() const;
    void PlaySound(const std::shared_ptr<engine::AudioClip>& clip);

    engine::Subscription<> saveOnStatChanged_, showcaseOnStatChanged_;
    engine::Subscription<> languageChanged_;
};

}  // namespace game
