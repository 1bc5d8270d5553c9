#pragma once
// AURAFALL_LOG_SKILLS=1 logs the skills' moments that the end-to-end checks read: every auto-cast, each
// decoy's explosion, the charged beam's state changes and every hit of a skill's hitbox.
#include <cstdlib>
#include <cstring>

namespace game {

inline bool SkillLogEnabled() {
    static const bool on = [] {
        const char* flag = std::getenv("AURAFALL_LOG_SKILLS");
        return flag && std::strcmp(flag, "1") == 0;
    }();
    return on;
}

}  // namespace game
