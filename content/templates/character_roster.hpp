#pragma once
// The playable characters' authored data, read from assets/characters.json: the roster order (the
// index the save's selectedCharacterIndex and the lobby's cards count by), each character's pixel art
// and palette, how its normal attack looks, and its skill kit with the starting skill. Everything else a
// character has is keyed by its name in the other files: the attack numbers (attacks.json), the new
// install's unlock state (stats.json), the price and unlock rule (lobby.json) and the texts
// (localization.json, "characterName_<name>" and so on).
//
//   { "characters": [ { "name": "Isvel",
//       "look": { "body": [16 rows of 20 pixels], "palette": { "o": "#1a1c2c", ... },
//                 "legs": { "left": 8, "right": 12, "length": 6 }, "dashTrail": ["#73eff7", 0.8] },
//       "attack": { "style": "melee" | "ranged", "projectile": "arrow" | "orb", "edge": "#rrggbb",
//                   "core": ["#rrggbb", alpha], "traveller": true },
//       "kit": [ { "skill": "skill_FrostCrescent", "kind": "strike", "element": "Glacil", "starting": true },
//                ... ] }, ... ] }
//
// A colour is "#rrggbb" (opaque) or ["#rrggbb", alpha]. A missing or broken file is logged and the
// built-in roster stands in: the shipped file as it was when the program was built. A character whose
// name, look or attack is broken is logged as an error naming it and keeps the built-in record of that
// name, or is left out when there is none; a kit entry that is broken is logged and left out alone.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/sprite_art.hpp"
#include "game/combat/element_type.hpp"

namespace content {

// The character's own pixels: its upper body (head, torso, arms, weapon; facing right), its colours and
// where its legs stand.
struct CharacterLook {
    static constexpr int kBodyRows = 16, kBodyColumns = 20;
    std::vector<std::string> body;  // kBodyRows rows of kBodyColumns pixels; '.' is transparent
    engine::Palette palette;        // must hold 'o' (outline), 'l' (trousers) and 'b' (boots) for the legs
    int legLeft = 8, legRight = 12;  // canvas columns of the two legs
    int legLength = 6;               // rows of leg below the body (a robe hides most of them)
    engine::Color trail;             // the speed lines of the dash frames
};

// How the normal attack looks. Which art it takes is a choice among the art the game has: a sweep or a
// thrust (by the attack's width in attacks.json) for melee, arrows or orbs for ranged.
struct CharacterAttackLook {
    enum class Projectile { Arrow, Orb };
    bool ranged = false;
    Projectile projectile = Projectile::Arrow;
    engine::Color edge, core;
    bool traveller = false;  // the traveller's attacks take the protagonist's element
};

// The skill families a kit entry can be; each reads its level records from its own assets/skills file.
enum class KitKind { Strike, Shot, Orbit, Beam, Area, HealArea, Decoy, Field };
inline constexpr std::array<std::string_view, 8> kKitKindNames{"strike", "shot",     "orbit", "beam",
                                                               "area",   "healArea", "decoy", "field"};

struct KitEntry {
    KitKind kind = KitKind::Strike;
    std::string skill;  // "skill_<Name>": the name key, its table entry and the stem of its texts
    game::ElementType element = game::ElementType::Physical;
    bool starting = false;  // in hand from the start of a run rather than waiting in the offer pool
};

struct CharacterRecord {
    std::string name;
    CharacterLook look;
    CharacterAttackLook attack;
    std::vector<KitEntry> kit;
};

struct CharacterRoster {
    std::vector<CharacterRecord> characters;  // roster order

    // The record of that name, or null.
    const CharacterRecord* Find(std::string_view name) const;
};

// The shipped assets/characters.json as it was when the program was built.
const CharacterRoster& BuiltInCharacterRoster();
// A file's text over the built-in roster; each problem is logged as an error naming `source`.
CharacterRoster ParseCharacterRoster(std::string_view text, const std::string& source);
// A file over the built-in roster; a missing or damaged file gives the built-in roster, with an error.
CharacterRoster LoadCharacterRoster(const std::filesystem::path& charactersJson);
// assets/characters.json over the built-in roster.
CharacterRoster LoadShippedCharacterRoster();
// The roster the game plays: the world's copy of LoadShippedCharacterRoster, read on the first ask in
// each world (game/data/game_data.hpp).
const CharacterRoster& LoadedCharacterRoster();

}  // namespace content
