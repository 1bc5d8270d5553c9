#pragma once
// The run's state machine and the hub every subsystem reaches through GameManager::instance. One
// instance survives scene loads. On every scene load it tells the lobby from the stage, spawns the
// chosen character, points the follow camera at it and resets the run; every frame of a run it
// advances the timer, raises the threshold event, ends the run when the time is up and toggles the
// pause panel on Escape. It also keeps the player's vitals and progression, the level-up flow and the
// scene loading behind the loading screen.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/runtime_only.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "game/combat/run_bonuses.hpp"
#include "game/player/i_player_run.hpp"
#include "game/skills/element_resonance.hpp"
#include "game/skills/i_skill_run.hpp"

namespace game {

class PlayerBaseStats;
class PlayerMovementController;
class PlayerTakeDamage;
class SkillSelectionPanel;
class AutoTargetingSystem;
class ISkill;

using SoundClip = std::shared_ptr<engine::AudioClip>;

class GameManager : public engine::ComponentT<GameManager>, public RunBonuses, public IPlayerRun, public ISkillRun {
public:
    static inline engine::Ref<GameManager> instance;
    // Puts the window into the saved display mode at launch (the settings' ScreenSizeManager::ApplySavedMode,
    // which game/menus, above this folder, owns; the wiring hands it over). None: the window stays as it is.
    static inline void (*applySavedDisplayMode)(PlayerBaseStats& stats) = nullptr;
    engine::Event<int> OnTimeThresholdReached;

    PlayerBaseStats* PBS = nullptr;
    ElementResonanceTuning resonance;  // the numbers of the resonance bonuses
    bool isStartScene = false;
    std::vector<engine::Ref<engine::GameObject>> playerPrefabs;  // templates, in roster order
    engine::Ref<PlayerMovementController> playerMovementController;
    engine::Ref<PlayerTakeDamage> playerTakeDamage;

    float currentHP = 0;
    bool isPlayerDead = false;
    // The run bonuses (RunBonuses): written only by the element resonance count, zeroed by every reset.

    float baseRequiredExp = 15;
    float currentExp = 0, expToNextLevel = 0;
    int currentLevel = 0;
    engine::Ref<engine::Image> expFillImage;
    engine::Ref<engine::Label> levelText;
    int currentHeldOrvel = 0;

    engine::Ref<engine::GameObject> HUDGameObject;
    engine::Ref<engine::Image> hpFill, bufferHpFill;
    engine::Ref<engine::Label> orvelCount, currentHPCount, maxHPCount;
    engine::RoutineHandle bufferHpFillCoroutine;
    engine::Ref<engine::Label> timeText;

    float passedTime = 0;
    float gameDuration = 900;
    bool hasGameEnd = false;
    std::vector<float> timeThresholds{300, 600, 900};
    int nextThresholdIndex = 0;

    int maxDashCount = 0, currentDashCount = 0;
    std::vector<engine::Ref<engine::Image>> dashCountImages;
    engine::Color dashReadyColor = engine::Color::White();
    engine::Color dashUnavailableColor{0.35f, 0.35f, 0.4f, 0.6f};
    float dashRecoveryTime = 3;

    std::vector<engine::Ref<ISkill>> playerSkills;
    std::vector<engine::Ref<ISkill>> availableSkills;
    engine::Ref<SkillSelectionPanel> skillSelectionPanel;
    int pendingSkillSelections = 0;
    engine::Ref<SkillSelectionPanel> chestExquisiteSelectionPanel;
    // Chest choices a level-up panel hid: each comes back once the level-up choices are served.
    engine::RuntimeOnly<int> pendingChestSelections;

    engine::Ref<engine::GameObject> pausePanel;
    bool canDoPause = false;
    bool isPaused = false;
    engine::Ref<engine::GameObject> settlePanel;
    engine::Ref<engine::GameObject> settleT;
    engine::Ref<engine::Label> settlementTimeCountText, settlementOrvelCountText;
    engine::Ref<engine::GameObject> healPopUpPrefab;
    SoundClip coinPickUpSound, skillPanelPopUpSound, playerGetHit;
    engine::Ref<engine::GameObject> loadingScreen;
    engine::Ref<engine::Image> loadingFill;
    engine::Ref<engine::Image> autoAttackMark;
    engine::Ref<engine::Animator> autoAttackAnim;
    engine::Color autoAttackOffColor{0.5f, 0.5f, 0.5f, 1};
    engine::Ref<AutoTargetingSystem> autoTargetingSystem;

    static void DeclareOperations(engine::Operations<GameManager>& ops);

    // Engine steps.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);

    // The run.
    void ResetGameState();
    void InitializePlayerCharacterForStartScene();
    void TriggerPausePanel();
    void PauseGame();
    void ContinueGame();
    void SettleCurrentGame();
    void ShowSettlementScreen();
    bool CanPlayerNormalAttack() const override;
    void ToggleAutoAttack();
    void SetAutoAttack(bool enable);
    float GetPassedTime() const { return passedTime; }

    // Vitals and progression.
    void DamagePlayer(float damage) override;
    void HealPlayer(float healAmount) override;
    void RefreshHpHUD();
    // Counts the owned skills per element and writes the resonance bonuses; after every pick and reset.
    void ApplyElementResonance();
    void UpdateHpHUD(float current, float max);
    bool CanDash() const override { return currentDashCount > 0; }
    void UseDash() override;
    void AddExp(float amount) override;
    void AddOrvel(int amount) override;
    // The character selected by the stats, with an out-of-roster index read as 0.
    int SelectedCharacterSlot() const;

    // The run as the folders below see it (IPlayerRun, ISkillRun): views of the members above.
    PlayerMovementController* Character() const override { return playerMovementController.Get(); }
    bool IsPlayerDead() const override { return isPlayerDead; }
    float CurrentHP() const override { return currentHP; }
    int CurrentLevel() const override { return currentLevel; }
    int HeldOrvel() const override { return currentHeldOrvel; }
    std::vector<engine::Ref<ISkill>>& AvailableSkills() override { return availableSkills; }
    const std::vector<engine::Ref<ISkill>>& OwnedSkills() const override { return playerSkills; }
    const ElementResonanceTuning& ResonanceTuning() const override { return resonance; }
    PlayerBaseStats* RunStats() const override { return PBS; }
    RunBonuses& Bonuses() override { return *this; }

    // Level-up and skill pick flow.
    void HandleExquisiteChestOpenEvent();
    // The confirmed pick. Only a pick from the level-up panel (or from no panel) pays off a pending
    // level-up choice; a chest pick leaves them owed, so a level-up hidden behind the chest comes back.
    void OnSkillSelected(ISkill* selectedSkill, SkillSelectionPanel* fromPanel = nullptr) override;
    void UpgradeSkill(ISkill* skillToUpgrade);
    void HandleLevelUpEvent();

    // Scene loading behind the loading screen.
    void LoadSceneAsync(int sceneIndex);
    void StartLoadingRoutine(int sceneIndex);

    // Exposed for the display and tests.
    float CalculateExpForNextLevel(int level) const;
    void UpdateExpUI();
    void UpdateOrvelUI();
    bool IsLoadingScene() const { return loadingRoutine_.Running(); }

private:
    void EndGame();
    void UpdateTimeText();
    void InitializePlayerCharacterForGamePlay();
    void DestroyExistingPlayerInstance();
    void UpdateCameraFollowTarget(engine::Transform* target);
    void InitializeAutoTargetingSystem();
    void UpdateAutoAttackUI(bool enabled);
    void InitializeDashUI();
    void UpdateDashUI();
    void InitializeSkills();
    void LevelUp();
    void ShowSkillSelectionPanel(SkillSelectionPanel* panel);
    void TakeCharacter(engine::GameObject* copy);
    void PlaySound(const SoundClip& clip);
    PlayerBaseStats& Stats() const;
    void ZeroRunBonuses();
    // baseRequiredExp, or 15 with a warning when it is not above 0 (it would never let a level end).
    float RequiredExpAtLevelOne();
    engine::Routine UpdateBufferedHpFill(float target);
    engine::Routine DashRecoveryRoutine();
    engine::Routine LoadSceneCoroutine(int sceneIndex);

    engine::Subscription<engine::Scene&, engine::LoadSceneMode> sceneLoadedHook_;
    engine::RoutineHandle loadingRoutine_;
    bool settledThisRun_ = false;
    // A scene-loaded reset has built the skill lists, so the first frame must not activate the
    // starting skills a second time.
    engine::RuntimeOnly<bool> skillsInitializedByReset_;
    // The run channel's last whole second logged (AURAFALL_LOG_RUN), so each second is logged once.
    void LogRunClock();
    engine::RuntimeOnly<int> runSecondLogged_ = -1;
};

}  // namespace game
