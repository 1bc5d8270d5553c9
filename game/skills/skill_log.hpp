#pragma once
// AURAFALL_LOG_SKILLS=1 logs the skills' moments that the end-to-end checks read: every auto-cast, each
// decoy's explosion, the charged beam's state changes and every hit of a skill's hitbox.
#include "engine/core/log_channels.hpp"

namespace game {

inline bool SkillLogEnabled() {
    return engine::log::Enabled(engine::log::Channel::Skills);
}

}  // namespace game
