#pragma once
// The title screen over the lobby: enter the game through the gate, quit, open and close the five
// panels (permanent upgrades, settings, credits, characters, contact) and open the two group links.
// Its buttons call these operations by name. On its first frame it picks the desktop or the phone
// layout of the title buttons; the display-mode block of the settings is shown on desktop only.
#include <string>

#include "engine/anim/animator.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/runtime_only.hpp"
#include "engine/ui/button.hpp"
#include "game/audio/sfx_player.hpp"
#include "game/menus/menu_links.hpp"

namespace game {

class TheGate;

class StartSceneUIBehaviour : public engine::ComponentT<StartSceneUIBehaviour> {
public:
    engine::Ref<engine::GameObject> powerUpPanel;
    engine::Ref<engine::GameObject> settingPanel;
    engine::Ref<engine::GameObject> creditsPanel;
    engine::Ref<engine::GameObject> characterPanel;
    engine::Ref<engine::GameObject> contactUsPanel;
    SoundClip buttonClickSound;
    engine::Ref<TheGate> gate;  // the lobby's gate; the scene's own when left unset
    engine::Ref<engine::GameObject> windowsUI;
    engine::Ref<engine::GameObject> mobileUI;
    engine::Ref<engine::GameObject> screenSizeConfig;
    // The group links (settings) and their buttons, which are switched off while their link is unset.
    MenuLinks links;
    engine::Ref<engine::Button> chatGroupButton;
    engine::Ref<engine::Button> voiceChatButton;

    static void DeclareOperations(engine::Operations<StartSceneUIBehaviour>& ops);
    void Start() override;

    // Plays the gate's "OpenGate" and then its entrance sequence, which ends in loading the stage.
    // Without a gate or its animator nothing happens (logged); once entering, further presses are ignored.
    void EnterGameMode();
    // Plays the state and waits until it has played through once (or another state took over), then
    // starts the gate's entrance sequence.
    engine::Routine WaitForAnimation(engine::Animator* anim, std::string stateName);
    void ExitGame();
    void OpenPowerUpPanel();
    void ClosePowerUpPanel();
    void OpenSettingPanel();
    void CloseSettingPanel();
    void OpenCreditPanel();
    void CloseCreditPanel();
    void OpenCharacterPanel();
    void CloseCharacterPanel();
    void OpenContactUsPanel();
    void CloseContactUsPanel();
    void LinkToJoinChatGroup();
    void LinkToVoiceChat();

private:
    void OpenPanel(engine::GameObject* panel, const char* what);
    void ClosePanel(engine::GameObject* panel);
    void PlayClick();
    engine::RuntimeOnly<bool> entering_;
};

}  // namespace game
