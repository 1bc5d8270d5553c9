/*
 * Drives the title screen: it shows one lobby panel at a time with game time stopped, opens the
 * outside links, and starts the entrance into the game. Start fits the layout to the platform and
 * finds the gate the entrance needs. EnterGameMode sets entering_, and from then on opening a
 * panel, quitting or entering again does nothing. WaitForAnimation then plays the gate's opening
 * and hands control to TheGate.
 */
#include "game/menus/start_scene_ui_behaviour.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform.hpp"
#include "engine/ui/button.hpp"
#include "game/interactables/the_gate.hpp"

namespace game {
namespace platform = engine::platform;

void StartSceneUIBehaviour::DeclareOperations(engine::Operations<StartSceneUIBehaviour>& ops) {
    ops.Add<&StartSceneUIBehaviour::EnterGameMode>("EnterGameMode");
    ops.Add<&StartSceneUIBehaviour::ExitGame>("ExitGame");
    ops.Add<&StartSceneUIBehaviour::OpenPowerUpPanel>("OpenPowerUpPanel");
    ops.Add<&StartSceneUIBehaviour::ClosePowerUpPanel>("ClosePowerUpPanel");
    ops.Add<&StartSceneUIBehaviour::OpenSettingPanel>("OpenSettingPanel");
    ops.Add<&StartSceneUIBehaviour::CloseSettingPanel>("CloseSettingPanel");
    ops.Add<&StartSceneUIBehaviour::OpenCreditPanel>("OpenCreditPanel");
    ops.Add<&StartSceneUIBehaviour::CloseCreditPanel>("CloseCreditPanel");
    ops.Add<&StartSceneUIBehaviour::OpenCharacterPanel>("OpenCharacterPanel");
    ops.Add<&StartSceneUIBehaviour::CloseCharacterPanel>("CloseCharacterPanel");
    ops.Add<&StartSceneUIBehaviour::OpenContactUsPanel>("OpenContactUsPanel");
    ops.Add<&StartSceneUIBehaviour::CloseContactUsPanel>("CloseContactUsPanel");
    ops.Add<&StartSceneUIBehaviour::LinkToJoinChatGroup>("LinkToJoinChatGroup");
    ops.Add<&StartSceneUIBehaviour::LinkToVoiceChat>("LinkToVoiceChat");
}

void StartSceneUIBehaviour::Start() {
    auto show = [](const engine::Ref<engine::GameObject>& ref, bool on) {
        if (engine::GameObject* go = ref.Get()) go->SetActive(on);
    };
    // A gate set in the content wins; the world is searched only when none is. If that finds
    // nothing, EnterGameMode logs it and stays in the lobby.
    if (!gate) gate = engine::world().FindObjectOfType<TheGate>();
    // Every platform kind other than Desktop gets the mobile layout. The display-mode block is
    // desktop only, as ScreenSizeManager::ApplySavedMode is.
    bool desktop = platform::Kind() == platform::PlatformKind::Desktop;
    show(windowsUI, desktop);
    show(mobileUI, !desktop);
    show(screenSizeConfig, desktop);
    // A link that is not set has no button.
    if (engine::Button* b = chatGroupButton.Get()) b->gameObject()->SetActive(links.ChatGroupUrl().has_value());
    if (engine::Button* b = voiceChatButton.Get()) b->gameObject()->SetActive(links.VoiceChatUrl().has_value());
}

void StartSceneUIBehaviour::PlayClick() {
    if (SFXPlayer* sfx = SFXPlayer::instance.Get()) sfx->PlaySound(buttonClickSound);
}

void StartSceneUIBehaviour::OpenPanel(engine::GameObject* panel, const char* what) {
    if (entering_.value) return;  // the entrance has begun: the title takes no more clicks
    // Returns before time is stopped; otherwise the lobby would freeze with no panel on screen to
    // close.
    if (!panel) {
        engine::log::Warning(std::string("The title screen has no ") + what + " panel to open.");
        return;
    }
    // One lobby panel at a time: the see-through panels would bleed into each other.
    for (const engine::Ref<engine::GameObject>* other :
         {&powerUpPanel, &settingPanel, &creditsPanel, &characterPanel, &contactUsPanel})
        if (engine::GameObject* go = other->Get(); go && go != panel) go->SetActive(false);
    // The other panels were hidden directly, not through ClosePanel, which would restart time and
    // play an extra click.
    panel->SetActive(true);
    engine::Time::SetTimeScale(0.f);
    PlayClick();
}

void StartSceneUIBehaviour::ClosePanel(engine::GameObject* panel) {
    // A missing panel is tolerated, and time still restarts.
    if (panel) panel->SetActive(false);
    // Set, not counted: closing any panel restarts game time.
    engine::Time::SetTimeScale(1.f);
    PlayClick();
}

void StartSceneUIBehaviour::EnterGameMode() {
    // One entrance per lobby: a double click must not start the sequence (and the load) twice.
    if (entering_.value) return;
    TheGate* g = gate.Get();
    // The gate and its animator are both checked before anything changes, so a failed entry leaves
    // the title's buttons and panels working.
    engine::Animator* anim = g ? g->GetGateAnim() : nullptr;
    if (!anim) {
        engine::log::Warning(g ? "Enter: the gate has no animator; staying in the lobby."
                               : "Enter: there is no gate to enter through; staying in the lobby.");
        return;
    }
    PlayClick();
    // Set before the routine starts, so a second click in the same frame is already turned away at
    // the top.
    entering_ = true;
    // The title's buttons take no clicks while the entrance plays: a panel or a quit now would break it.
    for (const engine::Ref<engine::GameObject>* layout : {&windowsUI, &mobileUI})
        if (engine::GameObject* go = layout->Get())
            for (engine::Button* b : go->GetComponentsInChildren<engine::Button>(true)) b->SetInteractable(false);
    StartRoutine(WaitForAnimation(anim, "OpenGate"));
}

// The state name is taken by value because the routine outlives the call: a reference to the
// caller's temporary string would dangle after the first wait.
engine::Routine StartSceneUIBehaviour::WaitForAnimation(engine::Animator* anim, std::string stateName) {
    // Held as a Ref, not the raw pointer, so the loop can notice an animator destroyed between
    // frames.
    engine::Ref<engine::Animator> animator(anim);
    animator->Play(stateName);
    // Gives the animator a frame to enter the state. If IsInState still reported the former state,
    // the loop below would end at once.
    co_await engine::NextFrame();
    while (animator && animator->IsInState(stateName) && animator->normalizedTime() < 1.f) co_await engine::NextFrame();
    // Reached when the animation has played through, its state was left or the animator is gone,
    // so an interrupted animation does not strand the player. The gate is fetched again because
    // frames have passed.
    if (TheGate* g = gate.Get()) g->StartEnterDoorFeedback();
}

void StartSceneUIBehaviour::ExitGame() {
    if (!entering_.value) platform::RequestQuit();
}

// The second argument only fills in the warning logged when the panel is missing.
void StartSceneUIBehaviour::OpenPowerUpPanel() { OpenPanel(powerUpPanel.Get(), "upgrade"); }
void StartSceneUIBehaviour::ClosePowerUpPanel() { ClosePanel(powerUpPanel.Get()); }
void StartSceneUIBehaviour::OpenSettingPanel() { OpenPanel(settingPanel.Get(), "settings"); }
void StartSceneUIBehaviour::CloseSettingPanel() { ClosePanel(settingPanel.Get()); }
void StartSceneUIBehaviour::OpenCreditPanel() { OpenPanel(creditsPanel.Get(), "credits"); }
void StartSceneUIBehaviour::CloseCreditPanel() { ClosePanel(creditsPanel.Get()); }
void StartSceneUIBehaviour::OpenCharacterPanel() { OpenPanel(characterPanel.Get(), "character"); }
void StartSceneUIBehaviour::CloseCharacterPanel() { ClosePanel(characterPanel.Get()); }
void StartSceneUIBehaviour::OpenContactUsPanel() { OpenPanel(contactUsPanel.Get(), "contact"); }
void StartSceneUIBehaviour::CloseContactUsPanel() { ClosePanel(contactUsPanel.Get()); }

void StartSceneUIBehaviour::LinkToJoinChatGroup() {
    PlayClick();
    // Start hides the button of an unset link, but the link is tested again here because the
    // operation can be called without that button.
    if (std::optional<std::string> url = links.ChatGroupUrl()) platform::OpenUrl(*url);
    else engine::log::Warning("The chat group's link is not set.");
}

void StartSceneUIBehaviour::LinkToVoiceChat() {
    PlayClick();
    if (std::optional<std::string> url = links.VoiceChatUrl()) platform::OpenUrl(*url);
    else engine::log::Warning("The voice chat's link is not set.");
}

}  // namespace game
