// Checks of the shipped data files: they load cleanly and hold every text and value the game relies on.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "content/templates/attack_tuning.hpp"
#include "content/templates/character_roster.hpp"
#include "content/templates/skill_tables.hpp"
#include "content/ui/lobby_panels.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "game/progress/player_base_stats.hpp"

namespace fs = std::filesystem;
using engine::LogLevel;
using game::PlayerBaseStats;

namespace {

// Cross-checks the shipped JSON files against each other, since characters, skills and upgrades
// are tied together across files by plain name strings. The helper functions turn the localization
// table into a set of keys, and the later tests build the key names they need and look them up in
// that set. The game's own loaders read the other files, with a log capture opened beforehand
// where a logged load error must fail the test. A character added to one file therefore has to be
// added to the others before these tests pass.
const fs::path kAssets = fs::path(AURAFALL_SOURCE_DIR) / "assets";

// An unreadable file gives a null value and a syntax error gives a discarded one, because parsing
// runs with exceptions off. Neither counts as an object, so callers need a single is_object()
// check.
nlohmann::json LoadLocalization() {
    auto text = engine::platform::ReadFile(kAssets / "localization.json");
    if (!text) return {};
    return nlohmann::json::parse(*text, nullptr, false);
}

// Rows that are malformed are skipped here rather than reported; the well-formedness test does the
// reporting. An unreadable table gives an empty set, so lookups then fail by key name instead of
// throwing.
std::set<std::string> LocalizationKeys() {
    std::set<std::string> keys;
    nlohmann::json j = LoadLocalization();
    // The order of these checks matters: indexing a JSON value that is not an object can throw,
    // and indexing a missing key on this non-const value would insert a null.
    if (j.is_object() && j.contains("texts") && j["texts"].is_array())
        for (const auto& row : j["texts"])
            if (row.is_object() && row.contains("key") && row["key"].is_string()) keys.insert(row["key"].get<std::string>());
    return keys;
}

TEST(ContentCheck, LocalizationTableIsWellFormedWithBothLanguagesForEveryKey) {
    nlohmann::json j = LoadLocalization();
    ASSERT_TRUE(j.is_object()) << "localization.json does not parse to an object";
    ASSERT_TRUE(j.contains("texts") && j["texts"].is_array());
    std::set<std::string> seen;
    for (const auto& row : j["texts"]) {
        // These checks are fatal because the lines after them index the row, which is only valid
        // on an object that has the key.
        ASSERT_TRUE(row.is_object());
        ASSERT_TRUE(row.contains("key") && row["key"].is_string()) << row.dump();
        const std::string key = row["key"];
        // insert() reports false in its second member when the key was already there, which is how
        // a repeated row is noticed.
        EXPECT_TRUE(seen.insert(key).second) << "duplicate key " << key;
        for (const char* language : {"English", "简体中文"}) {
            // find() is used because a language may be absent from the row; the test then covers
            // absent, non-string and empty text in one condition, in that order.
            auto it = row.find(language);
            EXPECT_TRUE(it != row.end() && it->is_string() && !it->get<std::string>().empty())
                << key << " has no " << language << " text";
        }
    }
}

TEST(ContentCheck, AuthoredStatsLoadWithoutErrorsAndStartAtTheLevelOneValues) {
    // The capture has to exist before the load, or errors logged while reading stats.json would
    // not be counted.
    engine::log::Capture log;
    PlayerBaseStats built = PlayerBaseStats::FromAuthored(kAssets / "stats.json");
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.Entries().empty() ? "" : log.Entries()[0].message);

    // A starting value that differs from the table at level 1 would jump at the first upgrade.
    PlayerBaseStats table = built;
    // With the copy's levels back at 0, one PowerUp call per stat takes the normal upgrade route
    // to its first value. `built` is left untouched for the comparison. A new upgradable stat
    // needs a line in this list, in the calls and in the checks below.
    for (int* lv : {&table.lvMaxHealth, &table.lvBaseAttack, &table.lvDamageResistanceRate, &table.lvCritRate,
                    &table.lvCritDamage, &table.lvMovementSpeed, &table.lvMagnetAreaRadius, &table.lvMaxDashCount})
        *lv = 0;
    table.PowerUpMaxHealth();
    table.PowerUpBaseAttack();
    table.PowerUpDamageResistanceRate();
    table.PowerUpCritRate();
    table.PowerUpCritDamage();
    table.PowerUpMovementSpeed();
    table.PowerUpMagnetAreaRadius();
    table.PowerUpMaxDashCount();
    // The comparisons are exact, so a start value that is merely close to the table's first entry
    // fails as well.
    EXPECT_EQ(built.maxHealth, table.maxHealth);
    EXPECT_EQ(built.baseAttack, table.baseAttack);
    EXPECT_EQ(built.damageResistanceRate, table.damageResistanceRate);
    EXPECT_EQ(built.critRate, table.critRate);
    EXPECT_EQ(built.critDamage, table.critDamage);
    EXPECT_EQ(built.baseMoveSpeedMultiplier, table.baseMoveSpeedMultiplier);
    EXPECT_EQ(built.magnetAreaRadius, table.magnetAreaRadius);
    EXPECT_EQ(built.maxDashCount, table.maxDashCount);

    // The loop goes over pointers, so the price lists are not copied. A price of 0 fails just as a
    // negative one does.
    for (const auto* prices : {&built.costMaxHealthLevels, &built.costBaseAttackLevels, &built.costDamageResistanceRateLevels,
                               &built.costCritRateLevels, &built.costCritDamageLevels, &built.costMovementSpeedLevels,
                               &built.costMagnetAreaRadiusLevels, &built.costMaxDashCountLevels})
        for (int price : *prices) EXPECT_GT(price, 0) << "an upgrade that costs nothing";

    std::vector<std::string> names;
    // Comparing whole vectors fixes the order and the number of entries too, so reordering the
    // unlock list in stats.json fails here.
    for (const auto& e : built.characterUnlockList) names.push_back(e.characterName);
    EXPECT_EQ(names, (std::vector<std::string>{"Isvel", "Kasrin", "Dorran", "Mirel", "Tavia"}));
}

TEST(ContentCheck, LocalizationHoldsEveryFixedKeyAndTheKeysOfTheAuthoredStats) {
    const std::set<std::string> keys = LocalizationKeys();
    std::vector<std::string> needed = {"EI-Immune", "EI-Frozen", "EI-Melt", "EI-Vaporize", "EI-VolticCharged",
                                       "EI-Overload", "EI-Superconduct", "EI-Swirl", "IG-freeRefresh",
                                       "Detail-emptySkill", "invalid_skill_level", "Settle-Stage Clear",
                                       "Settle-GameOver"};
    // Gives eight keys, from hint_1_title and hint_1_content up to hint_4_content.
    for (int i = 1; i <= 4; ++i) {
        needed.push_back("hint_" + std::to_string(i) + "_title");
        needed.push_back("hint_" + std::to_string(i) + "_content");
    }
    PlayerBaseStats built = PlayerBaseStats::FromAuthored(kAssets / "stats.json");
    // Each character adds three keys; Isvel, for example, needs characterName_Isvel,
    // characterDescription_Isvel and characterUnlockRule_Isvel.
    for (const auto& e : built.characterUnlockList)
        for (const char* prefix : {"characterName_", "characterDescription_", "characterUnlockRule_"})
            needed.push_back(prefix + e.characterName);
    // The name and description of a detail are themselves localization keys, not text to display,
    // so they go into the list unchanged.
    for (const auto* d : {&built.maxHealthDetail, &built.baseAttackDetail, &built.damageResistanceDetail,
                          &built.critRateDetail, &built.critDamageDetail, &built.movementSpeedDetail,
                          &built.magnetAreaRadiusDetail, &built.maxDashCountDetail}) {
        needed.push_back(d->name);
        needed.push_back(d->description);
    }
    // A non-fatal check, so one run lists all the missing keys.
    for (const std::string& key : needed) EXPECT_TRUE(keys.contains(key)) << "localization.json lacks " << key;
}

// Every character of characters.json has what the other files key by its name: attack numbers, a new
// install's unlock state, a lobby price, its texts, and for each kit skill level records and texts.
TEST(ContentCheck, EveryCharacterOfTheRosterHasItsEntryInEachFileKeyedByName) {
    engine::log::Capture log;
    const content::CharacterRoster roster = content::LoadCharacterRoster(kAssets / "characters.json");
    const std::string attacks = *engine::platform::ReadFile(kAssets / "attacks.json");
    // The raw JSON is kept beside the parsed tuning: it shows whether the name is really written
    // in the file, while For() below shows which record a lookup hands out.
    const nlohmann::json attackEntries = nlohmann::json::parse(attacks)["characters"];
    // Parsing the attack numbers takes the roster as input, so the roster has to be loaded first.
    const content::AttackTuning tuning = content::ParseAttackTuning(attacks, "attacks.json", roster);
    const PlayerBaseStats built = PlayerBaseStats::FromAuthored(kAssets / "stats.json");
    const content::LobbyData lobby = content::LoadLobbyData(kAssets / "lobby.json");
    const content::SkillTables skills = content::LoadSkillTables(kAssets / "skills");
    const std::set<std::string> keys = LocalizationKeys();
    // With an empty roster the loop would check nothing and the test would prove little.
    ASSERT_FALSE(roster.characters.empty());
    for (const content::CharacterRecord& c : roster.characters) {
        // Adds the character's name to failures inside the loop, which is why the messages below
        // can be as short as a file name.
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(attackEntries.contains(c.name)) << "attacks.json";
        EXPECT_EQ(tuning.For(c.name).name, c.name);
        // Counting to exactly 1 catches a missing entry and a duplicate one alike.
        EXPECT_EQ(std::count_if(built.characterUnlockList.begin(), built.characterUnlockList.end(),
                                [&](const auto& e) { return e.characterName == c.name; }), 1)
            << "stats.json's roster";
        EXPECT_EQ(std::count_if(lobby.characterPrices.begin(), lobby.characterPrices.end(),
                                [&](const auto& p) { return p.characterName == c.name; }), 1)
            << "lobby.json's prices";
        for (const char* prefix : {"characterName_", "characterDescription_", "characterUnlockRule_"})
            EXPECT_TRUE(keys.contains(prefix + c.name)) << "localization.json lacks " << prefix << c.name;
        EXPECT_EQ(std::count_if(c.kit.begin(), c.kit.end(), [](const content::KitEntry& e) { return e.starting; }), 1)
            << "one starting skill";
        for (const content::KitEntry& e : c.kit) {
            EXPECT_TRUE(keys.contains(e.skill)) << "localization.json lacks " << e.skill;
            // The skill families live in separate tables, and a kit entry does not say here which
            // one it belongs to, so a record in one of the six is enough.
            const bool recorded = skills.attack.contains(e.skill) || skills.summon.contains(e.skill) ||
                                  skills.charged.contains(e.skill) || skills.autocast.contains(e.skill) ||
                                  skills.decoy.contains(e.skill) || skills.field.contains(e.skill);
            EXPECT_TRUE(recorded) << "no level records for " << e.skill;
        }
    }
    // The loop went from the roster to the files; equal sizes close the other direction. If five
    // roster names each match once, a sixth entry in stats.json makes the sizes 6 and 5.
    EXPECT_EQ(built.characterUnlockList.size(), roster.characters.size()) << "a stats.json entry the roster lacks";
    EXPECT_EQ(lobby.characterPrices.size(), roster.characters.size()) << "a lobby.json price the roster lacks";
    EXPECT_FALSE(log.Has(LogLevel::Error));
}

}  // namespace
