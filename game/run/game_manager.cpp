/*
 * Runs one stage attempt from scene load to settlement: clock, health, dash charges, experience,
 * held currency and skill choices, plus pausing and scene loading. A loaded scene enters through
 * OnSceneLoaded, which places the selected character and then resets the run; after that Update
 * advances the clock until time runs out or the player dies. Experience goes from AddExp through
 * LevelUp to a pending choice, and the pick in OnSkillSelected recounts the element bonuses and
 * schedules whatever choice is still pending. The time scale, isPaused and canDoPause are shared
 * by the pause panel, the choice panels and the settlement, so they have to change together.
 * Permanent values come from Stats(), while the extra... fields hold what the run adds to them.
 */
#include "game/run/game_manager.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/log_channels.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/tween/tweens.hpp"
#include "game/popups/heal_pop_up.hpp"
#include "game/camera/in_game_camera_follow_locator.hpp"
#include "game/localization/number_text.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/progress/currency.hpp"
#include "game/audio/sfx_player.hpp"
#include "game/player/attack/auto_targeting_system.hpp"
#include "game/player/player_magnet_area.hpp"
#include "game/player/player_movement_controller.hpp"
#include "game/player/player_take_damage.hpp"
#include "game/services.hpp"
#include "game/skills/i_skill.hpp"
#include "game/skills/skill_selection_panel.hpp"
#include "game/skills/skills_inventory_manager.hpp"

namespace game {
using engine::Time;

namespace {
// A scene with a different name counts as a stage, with the HUD shown and the clock running.
constexpr const char* kLobbySceneName = "00_Start";
constexpr float kFallbackRequiredExp = 15.f;
// Used when there is no previous character whose position the lobby could take over.
const engine::Vec3 kLobbySpawnPoint{-5, -1, 0};

// An empty reference is skipped, so callers can list panels a scene may not have.
void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (auto* g = go.Get()) g->SetActive(shown);
}

// The folders below the run reach it through interfaces of their own (RunBonuses, IPlayerRun, ISkillRun)
// and must not include this one: their lookups, which follow GameManager::instance (however it was set),
// are handed down once when the program starts.
[[maybe_unused]] const bool kRunLookupsHandedDown = [] {
    RunBonuses::SetLookup([]() -> RunBonuses* { return GameManager::instance.Get(); });
    IPlayerRun::SetLookup([]() -> IPlayerRun* { return GameManager::instance.Get(); });
    ISkillRun::SetLookup([]() -> ISkillRun* { return GameManager::instance.Get(); });
    return true;
}();
}  // namespace

// OnSkillSelected passes "HandleLevelUpEvent" to Invoke as text, so renaming that operation means
// changing both strings.
void GameManager::DeclareOperations(engine::Operations<GameManager>& ops) {
    ops.Add<&GameManager::TriggerPausePanel>("TriggerPausePanel");
    ops.Add<&GameManager::PauseGame>("PauseGame");
    ops.Add<&GameManager::ContinueGame>("ContinueGame");
    ops.Add<&GameManager::SettleCurrentGame>("SettleCurrentGame");
    ops.Add<&GameManager::ToggleAutoAttack>("ToggleAutoAttack");
    ops.Add<&GameManager::SetAutoAttack>("SetAutoAttack");
    ops.Add<&GameManager::LoadSceneAsync>("LoadSceneAsync");
    ops.Add<&GameManager::HandleLevelUpEvent>("HandleLevelUpEvent");
}

PlayerBaseStats& GameManager::Stats() const { return StatsOr(PBS); }

// ---------------------------------------------------------------- engine steps

void GameManager::Awake() {
    // The first manager becomes the instance and survives scene loads; a later one destroys its
    // own object and leaves the instance as it is.
    if (!instance || instance.Get() == this) {
        instance = this;
        engine::world().DontDestroyOnLoad(gameObject());
        // Subscribed by the surviving manager alone; a second subscriber would place the character
        // and reset the run twice per scene.
        sceneLoadedHook_ = {engine::world().sceneLoaded,
                            [this](engine::Scene& s, engine::LoadSceneMode m) { OnSceneLoaded(s, m); }};
        Time::SetTargetFrameRate(120);
    } else {
        engine::world().Destroy(gameObject());
    }
    // A duplicate made by a later lobby load reloads the save too, before that scene's handling.
    const bool launching = instance.Get() == this;
    Stats().LoadStats();
    // The window opens in the saved display mode, before the first frame is drawn.
    if (launching && applySavedDisplayMode) applySavedDisplayMode(Stats());
}

void GameManager::Start() {
    engine::Tweens::SetCapacity(1000, 200);
    hasGameEnd = false;
    nextThresholdIndex = 0;
    ZeroRunBonuses();
    currentHP = Stats().maxHealth;
    UpdateHpHUD(currentHP, currentHP);
    maxDashCount = currentDashCount = Stats().maxDashCount;
    InitializeDashUI();
    canDoPause = true;
    isPaused = false;
    currentLevel = 1;
    expToNextLevel = RequiredExpAtLevelOne();
    UpdateExpUI();
    UpdateOrvelUI();
    if (!isStartScene) {
        // Entered before this first frame, the stage's reset has already activated the starting skills;
        // a second activation would start their timers again.
        if (!skillsInitializedByReset_.value) InitializeSkills();
        InitializeAutoTargetingSystem();
    }
}

// The character is placed before the reset because ResetGameState ends in InitializeSkills, which
// collects the skills from that character's children.
void GameManager::OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode) {
    isStartScene = scene.name() == kLobbySceneName;
    if (isStartScene) {
        SetShown(HUDGameObject, false);
        InitializePlayerCharacterForStartScene();
    } else {
        SetShown(HUDGameObject, true);
        InitializePlayerCharacterForGamePlay();
        InitializeAutoTargetingSystem();
    }
    ResetGameState();
}

void GameManager::Update() {
    if (isStartScene) return;
    // While the player is dead before the time limit, neither branch runs and the clock stands
    // still. Once the limit is reached, EndGame is entered again on each frame, so it has to
    // tolerate repetition.
    if (!isPlayerDead && passedTime < gameDuration) {
        passedTime += Time::deltaTime();
        UpdateTimeText();
        if (engine::log::Enabled(engine::log::Channel::Run)) LogRunClock();
    } else if (passedTime >= gameDuration) {
        EndGame();
    }
    // At most one threshold a frame; a second one reached at once is passed on the next frame.
    if (nextThresholdIndex < static_cast<int>(timeThresholds.size()) &&
        passedTime >= timeThresholds[static_cast<size_t>(nextThresholdIndex)]) {
        // The index is raised before it is advanced, so listeners receive the number of the
        // threshold just reached, starting at 0. The list is walked in order: an entry smaller
        // than its predecessor still waits for that predecessor.
        OnTimeThresholdReached.Raise(nextThresholdIndex);
        ++nextThresholdIndex;
    }
    // canDoPause is false during a skill choice and the settlement, so Escape cannot restart time
    // behind those panels.
    if (engine::Input::GetKeyDown(engine::Key::Escape) && canDoPause) TriggerPausePanel();
}

// ---------------------------------------------------------------- the run

void GameManager::LogRunClock() {
    const int second = static_cast<int>(passedTime);
    // Limits the log to one line per whole second: 12.98 gives 12, and 13.01 then gives 13. The
    // reset stores -1 so that second 0 is logged too.
    if (second <= runSecondLogged_.value) return;
    runSecondLogged_ = second;
    engine::log::Info("Run clock " + std::to_string(second) + " s: Lv." + std::to_string(currentLevel) + ", HP " +
                      std::to_string(static_cast<int>(currentHP)) + "/" +
                      std::to_string(static_cast<int>(Stats().maxHealth + extraHP)));
}

void GameManager::ZeroRunBonuses() {
    extraHP = extraAtt = extraResistance = 0;
    extraDashCount = 0;
    extraCritRate = extraCritDMG = extraMovementSpeedMultiplier = extraMagnetAreaRadiusMultiplier = 0;
}

void GameManager::ResetGameState() {
    Time::SetTimeScale(1);
    canDoPause = true;
    isPaused = false;
    hasGameEnd = false;
    passedTime = 0;
    runSecondLogged_ = -1;
    SetShown(settlePanel, false);
    SetShown(pausePanel, false);
    isPlayerDead = false;
    nextThresholdIndex = 0;
    ZeroRunBonuses();
    // The dash recoveries, the trailing bar and a loading routine whose work is done.
    StopAllRoutines();
    // Drops a HandleLevelUpEvent still waiting from the previous run, which would otherwise act on
    // the new one.
    CancelInvoke();
    // Emptied after the routines are stopped and before UpdateHpHUD below, which stops the routine
    // in this handle and stores a new one.
    bufferHpFillCoroutine = {};
    loadingRoutine_ = {};
    // The run bonuses were zeroed above, so the permanent maximum is the whole maximum and both
    // HUD values are the same number.
    currentHP = Stats().maxHealth;
    UpdateHpHUD(currentHP, currentHP);
    maxDashCount = currentDashCount = Stats().maxDashCount;
    InitializeDashUI();
    SetShown(settleT, false);
    currentExp = 0;
    currentLevel = 1;
    // Must be set before UpdateExpUI, which divides by it.
    expToNextLevel = RequiredExpAtLevelOne();
    currentHeldOrvel = 0;
    UpdateExpUI();
    UpdateOrvelUI();
    pendingSkillSelections = 0;
    pendingChestSelections = 0;
    if (auto* p = chestExquisiteSelectionPanel.Get()) p->gameObject()->SetActive(false);
    if (auto* p = skillSelectionPanel.Get()) p->gameObject()->SetActive(false);
    PlayerBaseStats& stats = Stats();
    stats.travellerCurrentElement = ElementType::Physical;
    stats.travellerCurrentAttElementColor = engine::Color::White();
    stats.hasResonated = false;
    // Lets the next settlement bank its currency again.
    settledThisRun_ = false;
    // Saving comes first so that the load reads back the current values, including currency banked
    // by the settlement, instead of replacing them with an older file.
    stats.SaveStats();
    stats.LoadStats();
    InitializeSkills();
    skillsInitializedByReset_ = true;
}

// Returns a slot the callers can index directly. A negative index, one past the end or an empty
// slot falls back to 0: with three prefabs, a saved 3 logs the error and yields 0. The saved index
// is left unchanged. Callers check for an empty roster first, because then even slot 0 does not
// exist.
int GameManager::SelectedCharacterSlot() const {
    int index = Stats().selectedCharacterIndex;
    if (index < 0 || index >= static_cast<int>(playerPrefabs.size()) || !playerPrefabs[static_cast<size_t>(index)]) {
        engine::log::Error("selectedCharacterIndex " + std::to_string(index) +
                           " is outside the roster; the first character is used.");
        return 0;
    }
    return index;
}

// A null copy clears both references, so a failed instantiation leaves no link to the previous
// character.
void GameManager::TakeCharacter(engine::GameObject* copy) {
    playerMovementController = copy ? copy->GetComponent<PlayerMovementController>() : nullptr;
    playerTakeDamage = copy ? copy->GetComponentInChildren<PlayerTakeDamage>(true) : nullptr;
}

void GameManager::DestroyExistingPlayerInstance() {
    if (auto* pmc = playerMovementController.Get()) engine::world().Destroy(pmc->gameObject());
    // Cleared at once, so the code that follows cannot pick up a character already handed over for
    // destruction.
    playerMovementController = nullptr;
    playerTakeDamage = nullptr;
}

void GameManager::InitializePlayerCharacterForStartScene() {
    engine::Vec3 spawn = kLobbySpawnPoint;
    // The position has to be read before DestroyExistingPlayerInstance clears the reference; the
    // new character then stands where the old one stood.
    if (auto* pmc = playerMovementController.Get()) spawn = pmc->transform().position();
    DestroyExistingPlayerInstance();
    if (playerPrefabs.empty()) return;
    const engine::GameObject* prefab = playerPrefabs[static_cast<size_t>(SelectedCharacterSlot())].Get();
    TakeCharacter(engine::world().Instantiate(prefab, spawn, engine::Rotation{}));
}

void GameManager::InitializePlayerCharacterForGamePlay() {
    DestroyExistingPlayerInstance();
    if (playerPrefabs.empty()) return;
    const engine::GameObject* prefab = playerPrefabs[static_cast<size_t>(SelectedCharacterSlot())].Get();
    engine::GameObject* copy = engine::world().Instantiate(prefab);
    TakeCharacter(copy);
    UpdateCameraFollowTarget(copy ? &copy->transform() : nullptr);
}

void GameManager::UpdateCameraFollowTarget(engine::Transform* target) {
    auto* locator = engine::world().FindObjectOfType<InGameCameraFollowLocator>();
    if (!locator) {
        engine::log::Error("InGameCameraFollowLocator not found in the scene.");
        return;
    }
    locator->UpdateCameraFollowTarget(target);
}

// The targeting system belongs to the scene while the manager outlives it, so the reference is
// looked up again for each stage. If none is found the reference is empty, and the auto-attack
// switches then do nothing.
void GameManager::InitializeAutoTargetingSystem() {
    autoTargetingSystem = engine::world().FindObjectOfType<AutoTargetingSystem>();
    if (!autoTargetingSystem) {
        engine::log::Error("AutoTargetingSystem not found in scene!");
        return;
    }
    // The mark follows the setting found in the scene's system, not the other way round.
    UpdateAutoAttackUI(autoTargetingSystem->isAutoAttackEnabled);
}

void GameManager::UpdateTimeText() {
    // Both parts are cut, not rounded: 754.9 seconds gives 12 minutes and 34 seconds, shown as
    // "12:34".
    int minutes = static_cast<int>(passedTime / 60.f);
    int seconds = static_cast<int>(std::fmod(passedTime, 60.f));
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, seconds);
    if (auto* t = timeText.Get()) t->SetText(buf);
}

// The clock decides which ending applies. Below gameDuration the run is lost and settled at once;
// from gameDuration on it counts as survived, which also takes back the isPlayerDead that
// DamagePlayer set for a late killing blow.
void GameManager::EndGame() {
    if (passedTime < gameDuration) {
        isPlayerDead = true;
        hasGameEnd = false;
        SettleCurrentGame();
    } else {
        // Time is up: the run can no longer be lost; the run-end entrance settles it.
        isPlayerDead = false;
        hasGameEnd = true;
        if (settleT && !settleT->activeSelf()) settleT->SetActive(true);
    }
}

void GameManager::SettleCurrentGame() {
    PlayerBaseStats& stats = Stats();
    // The held currency is banked once a run, however often the entrance is entered.
    if (!settledThisRun_) {
        settledThisRun_ = true;
        stats.savedOrvel = AddCurrency(stats.savedOrvel, currentHeldOrvel);
        stats.SaveStats();
    }
    if (auto* t = settlementTimeCountText.Get()) t->SetText(timeText ? timeText->text() : std::string("00:00"));
    // The held amount is not zeroed after banking, so entering the settlement again shows the same
    // figure. ResetGameState clears it for the next run.
    if (auto* t = settlementOrvelCountText.Get()) t->SetText(std::to_string(currentHeldOrvel));
    ShowSettlementScreen();
    Time::SetTimeScale(0);
    isPaused = true;
}

void GameManager::ShowSettlementScreen() {
    SetShown(settlePanel, true);
    // Stops Escape from opening the pause panel, whose closing would set the time scale back to 1
    // behind the settlement.
    canDoPause = false;
}

// The panel's own active state decides the direction, so the Escape key and a button can share
// this one entrance.
void GameManager::TriggerPausePanel() {
    engine::GameObject* panel = pausePanel.Get();
    if (!panel) return;
    if (panel->activeSelf()) {
        // The closing animation hides the panel at its end.
        if (auto* anim = panel->GetComponent<engine::Animator>()) anim->Play("ClosePauseMenu");
        else panel->SetActive(false);
        // Time resumes as the closing animation starts, without waiting for its end.
        Time::SetTimeScale(1);
        canDoPause = true;
        isPaused = false;
    } else {
        panel->SetActive(true);
        Time::SetTimeScale(0);
        // canDoPause keeps its value here, so the same key can close the panel again.
        isPaused = true;
    }
}

void GameManager::PauseGame() {
    Time::SetTimeScale(0);
    isPaused = true;
}

// Also restores canDoPause, which PauseGame leaves alone, so this lifts a block set by a choice
// panel or the settlement as well.
void GameManager::ContinueGame() {
    Time::SetTimeScale(1);
    canDoPause = true;
    isPaused = false;
}

bool GameManager::CanPlayerNormalAttack() const { return !isPlayerDead && !isPaused; }

void GameManager::ToggleAutoAttack() {
    auto* ats = autoTargetingSystem.Get();
    if (!ats) return;
    ats->isAutoAttackEnabled = !ats->isAutoAttackEnabled;
    UpdateAutoAttackUI(ats->isAutoAttackEnabled);
}

void GameManager::SetAutoAttack(bool enable) {
    auto* ats = autoTargetingSystem.Get();
    if (!ats) return;
    ats->isAutoAttackEnabled = enable;
    UpdateAutoAttackUI(enable);
}

void GameManager::UpdateAutoAttackUI(bool enabled) {
    auto* mark = autoAttackMark.Get();
    auto* anim = autoAttackAnim.Get();
    // Mark and animator change together; if one is missing, the other keeps its look too.
    if (!mark || !anim) return;
    mark->SetColor(enabled ? engine::Color::White() : autoAttackOffColor);
    // Speed 0 freezes the animation on its current frame instead of hiding it.
    anim->speed = enabled ? 1.f : 0.f;
}

void GameManager::PlaySound(const SoundClip& clip) {
    if (auto* sfx = SFXPlayer::instance.Get()) sfx->PlaySound(clip);
}

// ---------------------------------------------------------------- vitals

void GameManager::DamagePlayer(float damage) {
    // Later hits are ignored after death, so the death animation and the settlement are not
    // started again by them.
    if (isPlayerDead) return;
    float resistance = Stats().damageResistanceRate + extraResistance;
    // Resistance is a fraction of the damage: at 0.25, a hit of 10 becomes 7.5 and costs 8 points,
    // while a hit of 6 becomes 4.5 and costs 4.
    float effective = damage * (1.f - resistance);
    currentHP -= std::nearbyint(effective);  // halves to the even neighbour
    RefreshHpHUD();
    engine::Animator* anim = playerTakeDamage ? playerTakeDamage->anim.Get() : nullptr;
    if (anim) anim->Play("Player_GetHit");
    PlaySound(playerGetHit);
    if (currentHP <= 0) {
        isPlayerDead = true;
        if (engine::log::Enabled(engine::log::Channel::Run))
            engine::log::Info("Run over: died at " + std::to_string(passedTime) + " s, Lv." + std::to_string(currentLevel));
        // The death animation goes on while the settlement holds game time at 0.
        if (anim) anim->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
        EndGame();
    }
}

void GameManager::HealPlayer(float healAmount) {
    float maxHp = Stats().maxHealth + extraHP;
    // std::clamp requires its upper bound not to be below the lower one, hence the inner max for a
    // negative total. At 90 of 100 points, healing 25 ends at 100.
    currentHP = std::clamp(currentHP + healAmount, 0.f, std::max(0.f, maxHp));
    RefreshHpHUD();
    engine::Vec3 at = playerMovementController ? playerMovementController->transform().position() : engine::Vec3{};
    if (auto* prefab = healPopUpPrefab.Get()) {
        engine::GameObject* popup = engine::world().Instantiate(prefab, at, engine::Rotation{});
        // The pop-up shows the amount offered, not the points gained after clamping.
        if (auto* heal = popup ? popup->GetComponent<HealPopUp>() : nullptr) heal->SetHealAmount(healAmount);
    }
}

void GameManager::RefreshHpHUD() { UpdateHpHUD(currentHP, Stats().maxHealth + extraHP); }

void GameManager::UpdateHpHUD(float current, float max) {
    // A maximum of 0 (a save without maxHealth) must not draw NaN: the image clamps, and so does the target.
    float fraction = engine::mathf::Clamp01(current / max);
    if (auto* f = hpFill.Get()) f->SetFillAmount(fraction);
    // A killing blow (or a hit after the time is up) takes the points below 0; the text stops at 0.
    if (auto* t = currentHPCount.Get()) t->SetText(NumberText(current > 0.f ? current : 0.f));
    if (auto* t = maxHPCount.Get()) t->SetText(NumberText(max));
    // Without this, the previous trailing movement would go on writing to the same bar towards an
    // outdated target.
    StopRoutine(bufferHpFillCoroutine);
    if (gameObject()->activeInHierarchy()) bufferHpFillCoroutine = StartRoutine(UpdateBufferedHpFill(fraction));
}

// Moves the trailing bar in a straight line from its present fill to the target in half a second:
// from 0.8 to 0.4 it stands at 0.6 after 0.25 seconds. It starts from the bar's actual fill, so a
// hit during the movement continues without a jump.
engine::Routine GameManager::UpdateBufferedHpFill(float target) {
    constexpr float kDuration = 0.5f;
    engine::Image* bar = bufferHpFill.Get();
    if (!bar) co_return;
    float start = bar->fillAmount();
    float elapsed = 0;
    while (true) {
        elapsed += Time::deltaTime();
        if (elapsed >= kDuration) break;
        // The reference is read again after each wait, since the image may be destroyed while the
        // routine is suspended.
        if ((bar = bufferHpFill.Get())) bar->SetFillAmount(start + (target - start) * std::min(1.f, elapsed / kDuration));
        co_await engine::NextFrame();
    }
    // The loop ends before drawing its last step, so the exact target is written here.
    if ((bar = bufferHpFill.Get())) bar->SetFillAmount(target);
}

// Spends one charge if there is one and starts its recovery. Charges recover side by side: two
// spent half a second apart also return half a second apart.
void GameManager::UseDash() {
    if (currentDashCount <= 0) return;
    --currentDashCount;
    UpdateDashUI();
    StartRoutine(DashRecoveryRoutine());  // one routine per spent charge
}

engine::Routine GameManager::DashRecoveryRoutine() {
    co_await engine::WaitSeconds(dashRecoveryTime);
    // The maximum is checked after the wait because it can shrink meanwhile, as when
    // ApplyElementResonance clears extraDashCount. A charge above the new maximum is dropped.
    if (currentDashCount < maxDashCount + extraDashCount) {
        ++currentDashCount;
        UpdateDashUI();
    }
}

// Shows one icon per charge, hides the rest and paints the shown ones as ready. Callers therefore
// set currentDashCount to the maximum first; UpdateDashUI handles partly spent charges.
void GameManager::InitializeDashUI() {
    int charges = maxDashCount + extraDashCount;
    for (size_t i = 0; i < dashCountImages.size(); ++i) {
        engine::Image* icon = dashCountImages[i].Get();
        if (!icon) continue;
        bool used = static_cast<int>(i) < charges;
        icon->gameObject()->SetActive(used);
        if (used) icon->SetColor(dashReadyColor);
    }
}

// Colours the icons from the left: with 2 of 3 charges remaining, the first two look ready and the
// third spent.
void GameManager::UpdateDashUI() {
    // Charges beyond the last icon are counted but not drawn.
    int charges = std::min(maxDashCount + extraDashCount, static_cast<int>(dashCountImages.size()));
    for (int i = 0; i < charges; ++i)
        if (engine::Image* icon = dashCountImages[static_cast<size_t>(i)].Get())
            icon->SetColor(i < currentDashCount ? dashReadyColor : dashUnavailableColor);
}

float GameManager::RequiredExpAtLevelOne() {
    // The isfinite test is needed for NaN, which passes the comparison with 0, and for infinity,
    // which could never be reached.
    if (baseRequiredExp <= 0.f || !std::isfinite(baseRequiredExp)) {
        engine::log::Warning("baseRequiredExp must be above 0; 15 is used.");
        // Stored, not just returned, so that CalculateExpForNextLevel grows from the same base and
        // the warning is not repeated by later calls.
        baseRequiredExp = kFallbackRequiredExp;
    }
    return baseRequiredExp;
}

// Each level after the first needs a tenth more than the one before: with a base of 15, level 1
// needs 15, level 2 needs 16.5 and level 3 needs 18.15.
float GameManager::CalculateExpForNextLevel(int level) const {
    float need = baseRequiredExp;
    for (int l = 2; l <= level; ++l) need *= 1.1f;
    return need;
}

void GameManager::AddExp(float amount) {
    if (isPlayerDead) return;
    currentExp += amount;
    // With a requirement of 0, the loop below would never end.
    if (expToNextLevel <= 0.f) expToNextLevel = RequiredExpAtLevelOne();
    // One large gain can pass several levels, and the rest carries over. With a base of 15, 40
    // points at level 1 leave 25, then 8.5 after the 16.5 of level 2, ending at level 3 with two
    // choices pending.
    while (currentExp >= expToNextLevel) {
        // Subtracted before LevelUp, which replaces expToNextLevel with the next level's
        // requirement.
        currentExp -= expToNextLevel;
        LevelUp();
    }
    UpdateExpUI();
}

void GameManager::UpdateExpUI() {
    if (auto* f = expFillImage.Get()) f->SetFillAmount(currentExp / expToNextLevel);
    if (auto* t = levelText.Get()) t->SetText("Lv." + std::to_string(currentLevel));
}

void GameManager::AddOrvel(int amount) {
    currentHeldOrvel = AddCurrency(currentHeldOrvel, amount);
    UpdateOrvelUI();
}

void GameManager::UpdateOrvelUI() {
    if (auto* t = orvelCount.Get()) t->SetText(std::to_string(currentHeldOrvel));
}

// ---------------------------------------------------------------- level-up flow

void GameManager::InitializeSkills() {
    if (auto* inv = SkillsInventoryManager::Instance.Get()) inv->ClearAllEquippedSkillsPanel();
    playerSkills.clear();
    availableSkills.clear();
    engine::GameObject* character = playerMovementController ? playerMovementController->gameObject() : nullptr;
    if (!character) return;
    for (ISkill* skill : character->GetComponentsInChildren<ISkill>(true)) availableSkills.emplace_back(skill);
    for (auto& ref : availableSkills) {
        ISkill* skill = ref.Get();
        // ISkill gives no access to the game object, so the cast goes across to the component side
        // of the same object. A null skill casts to null and is skipped.
        auto* comp = dynamic_cast<engine::Component*>(skill);
        if (!skill || !comp || !comp->gameObject()->activeSelf()) continue;
        // The skill stays in availableSkills as well, so it can be offered again as an upgrade
        // until it reaches its top level.
        playerSkills.push_back(ref);
        skill->ActivateSkill();
        if (auto* inv = SkillsInventoryManager::Instance.Get()) {
            inv->AddSkill(skill);
            inv->GetSelectedSkillDetail(skill);
        }
    }
    // Runs after the loop because it counts the elements in playerSkills.
    ApplyElementResonance();
    if (auto* inv = SkillsInventoryManager::Instance.Get()) inv->RefreshElementResonanceUI();
}

// Recounts the bonuses from scratch and overwrites the old ones, so calling it after each pick
// does not stack them.
void GameManager::ApplyElementResonance() {
    ElementCounts counts{};
    for (const auto& ref : playerSkills)
        if (ISkill* s = ref.Get()) {
            const size_t e = ElementIndex(s->ElementType());
            // A skill whose element has no place in the count adds nothing.
            if (e < counts.size()) ++counts[e];
        }
    const PlayerBaseStats& stats = Stats();
    // The permanent attack and health go in, not the totals with the run's extras; otherwise each
    // recount would build on the previous bonus.
    const ResonanceBonuses b = ComputeResonanceBonuses(counts, stats.baseAttack, stats.maxHealth, resonance);
    // No element grants resistance or dashes, but the count owns them and clears them; movement speed
    // keeps its value.
    extraHP = b.extraHP;
    extraAtt = b.extraAtt;
    extraResistance = 0;
    extraDashCount = 0;
    extraCritRate = b.extraCritRate;
    extraCritDMG = b.extraCritDMG;
    extraMagnetAreaRadiusMultiplier = b.extraMagnetAreaRadiusMultiplier;
    // The maximum shown on the health bar includes extraHP, so it has to be redrawn when that
    // bonus applies.
    if (b.undrilActive) RefreshHpHUD();
    if (b.volticActive) {
        // The character's own magnet area (else the scene's first).
        PlayerMovementController* pmc = playerMovementController.Get();
        PlayerMagnetArea* area = pmc ? pmc->gameObject()->GetComponentInChildren<PlayerMagnetArea>(true) : nullptr;
        if (!area) area = engine::world().FindObjectOfType<PlayerMagnetArea>();
        // Told after the new radius multiplier has been stored above.
        if (area) area->UpdateMagnetArea();
    }
}

void GameManager::LevelUp() {
    ++currentLevel;
    if (SkillSelectionPanel::LogLevelUp()) engine::log::Info("Level up: Lv." + std::to_string(currentLevel));
    expToNextLevel = CalculateExpForNextLevel(currentLevel);
    // Counted before HandleLevelUpEvent, which opens a panel or pays out according to this number.
    // It goes down when the player picks, not when the panel opens.
    ++pendingSkillSelections;
    HandleLevelUpEvent();
    UpdateExpUI();
}

// Serves one pending choice per call, level-ups before chests. OnSkillSelected calls it again
// after a delay for the rest.
void GameManager::HandleLevelUpEvent() {
    // References to destroyed skills go first; otherwise the list would look filled with nothing
    // in it to offer.
    std::erase_if(availableSkills, [](const engine::Ref<ISkill>& s) { return !s; });
    if (availableSkills.empty()) {
        // Nothing left to learn: every pending choice pays instead, a chest's hidden one too.
        currentHeldOrvel = AddCurrency(currentHeldOrvel, 250LL * (pendingSkillSelections + pendingChestSelections.value));
        UpdateOrvelUI();
        PlaySound(coinPickUpSound);
        pendingSkillSelections = 0;
        pendingChestSelections = 0;
    } else if (pendingSkillSelections > 0) {
        ShowSkillSelectionPanel(skillSelectionPanel.Get());
    } else if (pendingChestSelections.value > 0 && !isPlayerDead) {
        // The chest count goes down on opening, unlike the level-up count. The death check above
        // protects it, since ShowSkillSelectionPanel opens nothing for a dead player and the
        // choice would be used up.
        pendingChestSelections = pendingChestSelections.value - 1;
        ShowSkillSelectionPanel(chestExquisiteSelectionPanel.Get());
    }
}

void GameManager::ShowSkillSelectionPanel(SkillSelectionPanel* panel) {
    // Both early returns come before the time scale changes, so the game is not frozen without a
    // panel to leave it by.
    if (isPlayerDead) return;
    if (!panel) {
        engine::log::Warning("No skill choice panel in this scene; the choice waits.");
        return;
    }
    Time::SetTimeScale(0);
    canDoPause = false;
    isPaused = true;
    PlaySound(skillPanelPopUpSound);
    if (auto* ptd = playerTakeDamage.Get()) ptd->TriggerPlayerInvincibleProtect();
    SkillSelectionPanel* levelUp = skillSelectionPanel.Get();
    SkillSelectionPanel* chest = chestExquisiteSelectionPanel.Get();
    // One choice panel is visible at a time. A chest panel hidden by a level-up is counted again,
    // as its count was already lowered or never raised; a level-up panel hidden by a chest needs
    // no such step, because pendingSkillSelections still includes it.
    if (panel == levelUp && chest && chest->gameObject()->activeSelf()) {
        // The chest's choice is not lost: it comes back after the level-up's pick.
        chest->gameObject()->SetActive(false);
        pendingChestSelections = pendingChestSelections.value + 1;
    } else if (panel == chest && levelUp && levelUp->gameObject()->activeSelf()) levelUp->gameObject()->SetActive(false);
    panel->gameObject()->SetActive(true);
    panel->ShowRandomSkills();
}

// Opens the chest's choice directly, without counting it as pending. With nothing left to learn it
// pays 250 for this one chest and leaves other pending choices alone.
void GameManager::HandleExquisiteChestOpenEvent() {
    std::erase_if(availableSkills, [](const engine::Ref<ISkill>& s) { return !s; });
    if (!availableSkills.empty()) {
        ShowSkillSelectionPanel(chestExquisiteSelectionPanel.Get());
    } else {
        currentHeldOrvel = AddCurrency(currentHeldOrvel, 250);
        UpdateOrvelUI();
        PlaySound(coinPickUpSound);
    }
}

void GameManager::UpgradeSkill(ISkill* skill) {
    if (skill) skill->UpgradeSkill();
}

// Applies a pick: an owned skill is upgraded, a new one is learned and activated. Then the bonuses
// are recounted, time resumes and the next pending choice is scheduled.
void GameManager::OnSkillSelected(ISkill* skill, SkillSelectionPanel* fromPanel) {
    if (!skill) return;
    auto* inv = SkillsInventoryManager::Instance.Get();
    bool owned = std::any_of(playerSkills.begin(), playerSkills.end(),
                             [skill](const engine::Ref<ISkill>& s) { return s.Get() == skill; });
    if (owned) {
        UpgradeSkill(skill);
        if (inv) {
            inv->UpdateSkillLevelInCards(skill);
            inv->GetSelectedSkillDetail(skill);
        }
        // A skill at its top level is no longer offered. Once the list is empty, pending choices
        // pay currency instead.
        if (skill->IsMaxLevel())
            std::erase_if(availableSkills, [skill](const engine::Ref<ISkill>& s) { return s.Get() == skill; });
    } else {
        playerSkills.emplace_back(skill);
        skill->ActivateSkill();
        if (inv) {
            inv->AddSkill(skill);
            inv->GetSelectedSkillDetail(skill);
        }
    }
    // Placed after both branches, since a newly learned skill changes the element count.
    ApplyElementResonance();
    if (inv) inv->RefreshElementResonanceUI();
    // A pick in the frame of death must not restart the clock behind the settlement.
    if (!isPlayerDead) {
        Time::SetTimeScale(1);
        canDoPause = true;
        isPaused = false;
    }
    if (auto* ptd = playerTakeDamage.Get()) ptd->TriggerPlayerInvincibleProtect();
    if (pendingSkillSelections > 0 || pendingChestSelections.value > 0) {
        // The call is delayed, so the count below is already lowered when it runs. With two
        // level-ups pending, this pick leaves one and the delayed call opens its panel.
        Invoke("HandleLevelUpEvent", 0.1f);
        // A pick without a panel counts as a level-up pick. One from the chest panel leaves the
        // level-up count alone, since that choice is still owed.
        const bool levelUpPick = !fromPanel || fromPanel == skillSelectionPanel.Get();
        if (levelUpPick && pendingSkillSelections > 0) --pendingSkillSelections;
    }
}

// ---------------------------------------------------------------- scene loading

void GameManager::LoadSceneAsync(int sceneIndex) { StartLoadingRoutine(sceneIndex); }

// Both ways in (the buttons' LoadSceneAsync and the lobby gate) pass here, so a second request can
// neither start a second routine nor replace the handle of the one still under way.
void GameManager::StartLoadingRoutine(int sceneIndex) {
    // The second test also refuses a request while the world is loading a scene that this routine
    // did not start.
    if (loadingRoutine_.Running() || engine::world().IsLoading()) {
        engine::log::Warning("A scene is already loading; the request for scene " + std::to_string(sceneIndex) +
                             " is ignored.");
        return;
    }
    loadingRoutine_ = StartRoutine(LoadSceneCoroutine(sceneIndex));
}

engine::Routine GameManager::LoadSceneCoroutine(int sceneIndex) {
    auto op = engine::world().LoadSceneAsync(sceneIndex);
    // Returns before the loading screen is shown, so a load that cannot start leaves the display
    // as it was.
    if (!op) co_return;
    SetShown(loadingScreen, true);
    // Holds the new scene back until the bar has been seen to fill.
    op->allowSceneActivation = false;
    while (!op->isDone()) {
        // A progress of 0.9 counts as a full bar: 0.45 fills half of it, and 0.846 reaches the
        // 0.94 at which the ending begins.
        float bar = engine::mathf::Clamp01(op->progress() / 0.9f);
        if (auto* f = loadingFill.Get()) f->SetFillAmount(bar);
        // The activation flag doubles as a marker that the ending has run, so its waits are not
        // repeated while the load finishes.
        if (bar >= 0.94f && !op->allowSceneActivation) {
            // Seen for at least three seconds of wall-clock time, even at time scale 0.
            if (auto* f = loadingFill.Get()) f->SetFillAmount(0.94f);
            double until = Time::realtimeSinceStartup() + 2.0;
            while (Time::realtimeSinceStartup() < until) co_await engine::NextFrame();
            if (auto* f = loadingFill.Get()) f->SetFillAmount(1.f);
            until = Time::realtimeSinceStartup() + 1.0;
            while (Time::realtimeSinceStartup() < until) co_await engine::NextFrame();
            // The panels are hidden while the loading screen still covers them, before it begins
            // to fade.
            SetShown(settlePanel, false);
            SetShown(pausePanel, false);
            op->allowSceneActivation = true;
            if (engine::GameObject* screen = loadingScreen.Get())
                if (auto* anim = screen->GetComponent<engine::Animator>()) anim->Play("FadeOutLoading");
        }
        co_await engine::NextFrame();
    }
}

}  // namespace game
