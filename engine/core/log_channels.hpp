#pragma once
// The debug log channels: each turns on the detailed log of one part of the program, for the end-to-end
// checks and for hunting a fault by hand. Channel X is switched by the environment variable
// AURAFALL_LOG_X (AURAFALL_LOG_ENEMIES, ...). A variable that is set to anything but "" or "0" turns
// its channel on ("1" is the usual value); unset, empty or "0" leaves it off. The variables are read
// once, together, the first time any channel is asked, so a hot path pays an array read, not a lookup.
#include <string_view>

namespace engine::log {

enum class Channel {
    Input,      // every press, drag, release and cancel the input module sees
    UI,         // the showcase's widgets heard
    Player,     // the character's position at spawn, dash start and end, and removal
    Attacks,    // every attack, slash hit, projectile and projectile hit
    Enemies,    // each fielded enemy, volley, shield break and damage number
    Reactions,  // each element reaction and each hop
    Skills,     // casts, the beam's states, strikes, heals and area hits
    LevelUp,    // pickups, level-ups, deals, re-rolls and picks
    Run,        // the run's clock each whole second with the level and hit points, and its end
    Count
};

// Whether the channel's variable turned it on (read once per process).
bool Enabled(Channel channel);

// The variable that switches the channel ("AURAFALL_LOG_ENEMIES").
std::string_view ChannelVariable(Channel channel);

// The one meaning of a switch's value: on when set, not empty and not "0".
bool SwitchIsOn(const char* value);

}  // namespace engine::log
