#pragma once
// What the upgrade shop shows for one upgradable stat. All three are authored in assets/stats.json;
// name and description are localization keys, the icon is a sprite name.
#include <string>

namespace game {

struct StatDetail {
    std::string icon;
    std::string name;
    std::string description;
    bool operator==(const StatDetail&) const = default;
};

}  // namespace game
