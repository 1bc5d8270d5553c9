#pragma once
// Gives any button a click sound: its click binding calls PlayButtonClickSound.
#include "engine/core/component.hpp"
#include "game/audio/sfx_player.hpp"

namespace game {

class SimplyButtonClickSound : public engine::ComponentT<SimplyButtonClickSound> {
public:
    SoundClip sound;

    static void DeclareOperations(engine::Operations<SimplyButtonClickSound>& ops);
    void PlayButtonClickSound();
};

}  // namespace game
