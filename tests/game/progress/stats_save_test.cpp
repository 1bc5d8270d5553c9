// The save file: layout, reading rules, old-save migration, and what happens to damaged or unwritable files.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <bit>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/progress/player_stats_data.hpp"
#include "save_folder_test.hpp"
#include "save_member_order.hpp"

namespace fs = std::filesystem;
using engine::LogLevel;
using game::CharacterState;
using game::CharacterUnlockEntry;
using game::PlayerBaseStats;
using game::PlayerStatsData;

namespace {

// Gives each test authored stats and a count of change notifications. Saves go through real files
// in the test's own folder, so a test can write text by hand, load it, and compare memory, file
// and log.
class StatsSave : public test::SaveFolderTest {
protected:
    void SetUp() override {
        // Must come first: it points the assets and data folders at their test locations, and the
        // next line already reads stats.json from the assets.
        SaveFolderTest::SetUp();
        stats = PlayerBaseStats::FromAuthored(engine::platform::AssetsDir() / "stats.json");
        stats.onStatChanged.Subscribe([this] { ++statChanged; });
    }
    fs::path SaveFile() const { return dir / "PlayerBaseStats.json"; }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // following LoadStats. Binary mode keeps the bytes as given, which the damaged-copy
    // comparisons depend on.
    void WriteSave(const std::string& text) const { std::ofstream(SaveFile(), std::ios::binary) << text; }
    std::string ReadSave() const { return engine::platform::ReadFile(SaveFile()).value_or(""); }
    // A complete save of the current stats with some members changed or removed.
    std::string SaveWith(const nlohmann::ordered_json& patch, std::initializer_list<const char*> remove = {}) const {
        auto j = nlohmann::ordered_json::parse(stats.ToSaveData().ToJson());
        // An empty {} argument arrives as null, and merging a patch that is not an object would
        // replace the whole save, hence the check. In a merge, arrays are replaced whole and a
        // null value removes its member.
        if (patch.is_object()) j.merge_patch(patch);
        for (const char* k : remove) j.erase(k);
        return j.dump(2);
    }

    engine::World world;
    PlayerBaseStats stats;
    int statChanged = 0;
};

// What the game writes, it reads back: a save listing far more characters than the roster has (here
// 150,000 flags, 750 KB as written by hand) is not rewritten past the reader's limit and set aside as
// damaged at the next start; its lists are kept to the roster's size.
TEST_F(StatsSave, ASaveWithHugeListsIsRewrittenSoThatItReadsBack) {
    const std::string flags = [] {
        std::string out = "[true";
        for (int i = 1; i < 150000; ++i) out += ",true";
        return out + "]";
    }();
    auto j = nlohmann::ordered_json::parse(stats.ToSaveData().ToJson());
    j["savedOrvel"] = 4321;
    std::string text = j.dump();
    const std::string key = "\"isCharacterAccessible\":";
    const size_t at = text.find(key) + key.size();
    text.replace(at, text.find(']', at) + 1 - at, flags);
    const std::string rosterKey = "\"characterUnlockList\":[";
    std::string entries;
    for (int i = 0; i < 2000; ++i) entries += R"({"characterName":"Isvel","characterState":{"accessible":true,"owned":true}},)";
    text.insert(text.find(rosterKey) + rosterKey.size(), entries);
    ASSERT_LT(text.size(), PlayerStatsData::kMaxSaveBytes);
    WriteSave(text);

    ASSERT_TRUE(stats.LoadStats());
    ASSERT_TRUE(stats.SaveStats());
    EXPECT_LT(ReadSave().size(), PlayerStatsData::kMaxSaveBytes);
    PlayerBaseStats again = PlayerBaseStats::FromAuthored(engine::platform::AssetsDir() / "stats.json");
    engine::log::Capture log;
    ASSERT_TRUE(again.LoadStats()) << "the rewritten save was refused";
    EXPECT_FALSE(log.Has(LogLevel::Error));
    EXPECT_FALSE(fs::exists(dir / "PlayerBaseStats.json.damaged"));
    EXPECT_EQ(again.savedOrvel, 4321);
    EXPECT_EQ(again.characterUnlockList.size(), PlayerBaseStats::DefaultRoster().size());
    EXPECT_EQ(again.isCharacterAccessible.size(), PlayerBaseStats::DefaultRoster().size());
}

// With no file, LoadStats reports false and neither changes a value nor notifies anyone, so a new
// install keeps its authored stats until the first save.
TEST_F(StatsSave, NoFileLeavesEverythingAndTheFirstSaveWritesAllMembersInOrder) {
    const PlayerStatsData before = stats.ToSaveData();
    EXPECT_FALSE(stats.LoadStats());
    EXPECT_EQ(stats.ToSaveData(), before);
    EXPECT_EQ(statChanged, 0);

    ASSERT_TRUE(stats.SaveStats());
    const std::string text = ReadSave();
    // ordered_json keeps the members as the file lists them; the plain json type would sort the
    // keys and hide a wrong order.
    auto j = nlohmann::ordered_json::parse(text);
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, std::vector<std::string>(std::begin(test::kSaveMemberOrder), std::end(test::kSaveMemberOrder)));
    // Pretty-printed: one member per line.
    EXPECT_NE(text.find("\n  \"maxHealth\": 100,\n  \"baseAttack\""), std::string::npos) << text;
    // Widened to a double, 0.05f would print as 0.05000000074505806, so this fails if floats are
    // written through double.
    EXPECT_NE(text.find("\"critRate\": 0.05,"), std::string::npos) << "floats written with their own digits";
}

TEST_F(StatsSave, RoundTripReproducesEveryMemberFloatsBitForBit) {
    const float samples[] = {0.1f, 1e-7f, 123.456f, 0.3f, 1.f / 3.f, 16777217.f, 3.4028235e38f, 1.4e-45f, -0.f, -2.5f};
    for (float f : samples) {
        SCOPED_TRACE(f);
        PlayerBaseStats a = stats;
        a.maxHealth = f;
        a.critRate = std::nextafter(f, 1.f);
        a.sfxVolume = f;
        a.savedOrvel = -7;
        a.displayModeIndex = -1;
        a.currentLanguage = "简体中文 \"quoted\"\n";
        a.isCharacterAccessible = {true, false, true, false, true};
        // The whole roster (a save missing a character is joined by it), in an order of its own.
        a.characterUnlockList = {CharacterUnlockEntry("Mirel", {true, false}), CharacterUnlockEntry("Tavia", {false, true}),
                                 CharacterUnlockEntry("Isvel", {false, false}), CharacterUnlockEntry("Dorran", {true, true}),
                                 CharacterUnlockEntry("Kasrin", {false, true})};
        ASSERT_TRUE(a.SaveStats());

        PlayerBaseStats b;
        ASSERT_TRUE(b.LoadStats());
        EXPECT_EQ(b.ToSaveData(), a.ToSaveData());
        EXPECT_EQ(std::bit_cast<uint32_t>(b.maxHealth), std::bit_cast<uint32_t>(f));
        EXPECT_EQ(std::bit_cast<uint32_t>(b.critRate), std::bit_cast<uint32_t>(a.critRate));
        EXPECT_EQ(std::bit_cast<uint32_t>(b.sfxVolume), std::bit_cast<uint32_t>(f));
    }
}

TEST_F(StatsSave, MembersInAnyOrderAndUnknownMembersAreRead) {
    WriteSave(R"({"somethingNew": {"x": [1, 2]}, "savedOrvel": 420, "characterUnlockList":
        [{"characterName": "Tavia", "characterState": {"owned": true, "accessible": true}}],
        "maxHealth": 140.0, "lvMaxHealth": 3})");
    ASSERT_TRUE(stats.LoadStats());
    EXPECT_EQ(stats.savedOrvel, 420);
    EXPECT_EQ(stats.maxHealth, 140.f);
    EXPECT_EQ(stats.lvMaxHealth, 3);
    // The stored entry is taken as it is; the characters it does not list start as on a new install.
    ASSERT_EQ(stats.characterUnlockList.size(), 5u);
    EXPECT_EQ(stats.characterUnlockList[0], CharacterUnlockEntry("Tavia", {true, true}));
    EXPECT_EQ(stats.characterUnlockList[1], CharacterUnlockEntry("Isvel", {true, true}));
    EXPECT_EQ(stats.characterUnlockList[4], CharacterUnlockEntry("Mirel", {false, false}));
    EXPECT_EQ(statChanged, 1);
}

// A character added to the roster after a save was written joins that save as a new install has it,
// whether the save keeps its roster as a list or only in the old flag arrays; the save's own entries
// stay as they were, and a name listed twice counts once.
TEST_F(StatsSave, ACharacterNewSinceTheSaveJoinsItAsANewInstallHasIt) {
    // A new release's authored stats: the shipped ones with a sixth character on the roster.
    auto authored = nlohmann::ordered_json::parse(
        engine::platform::ReadFile(engine::platform::AssetsDir() / "stats.json").value_or("{}"));
    authored["roster"].push_back({{"characterName", "Vessa"}, {"accessible", true}, {"owned", false}});
    const fs::path release = dir / "release-stats.json";
    std::ofstream(release, std::ios::binary) << authored.dump(2);

    const nlohmann::ordered_json twice = nlohmann::ordered_json::parse(R"([
        {"characterName": "Dorran", "characterState": {"accessible": true, "owned": true}},
        {"characterName": "Dorran", "characterState": {"accessible": false, "owned": false}}])");
    const struct {
        const char* name;
        nlohmann::ordered_json patch;
        std::initializer_list<const char*> remove;
        size_t dorran;  // where the save's Dorran stands
        CharacterState dorranState;
    } cases[] = {
        {"a roster list, one name twice", {{"characterUnlockList", twice}}, {}, 0, {true, true}},
        {"only the old flag arrays", {{"isCharacterAccessible", {true, true, true, false}}, {"isCharacterOwned", {true, true, true, false}}},
         {"characterUnlockList"}, 2, {true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSave(SaveWith(c.patch, c.remove));
        PlayerBaseStats s = PlayerBaseStats::FromAuthored(release);
        engine::log::Capture log;
        ASSERT_TRUE(s.LoadStats());
        ASSERT_GE(s.characterUnlockList.size(), 2u);
        EXPECT_EQ(s.characterUnlockList[c.dorran], CharacterUnlockEntry("Dorran", c.dorranState));
        EXPECT_EQ(s.characterUnlockList.back(), CharacterUnlockEntry("Vessa", {true, false}));
        EXPECT_TRUE(log.Has(LogLevel::Info, "does not list the character Vessa"));
        for (const char* name : {"Isvel", "Kasrin", "Dorran", "Mirel", "Tavia", "Vessa"})
            EXPECT_EQ(std::count_if(s.characterUnlockList.begin(), s.characterUnlockList.end(),
                                    [&](const CharacterUnlockEntry& e) { return e.characterName == name; }),
                      1)
                << name;
    }
}

// A save that holds only some members (a hand edit, an older or cut-short file): what is missing takes
// the starting values (the authored stats, level 1, the built caps, full volumes), never zero and never
// what memory held before; a file with no roster and no roster flags starts the roster as a new install.
TEST_F(StatsSave, PartialSavesFillWhatIsMissingFromTheStartingValues) {
    // The rows below fill this by position. In the first row 130 to 1.5 are the stats, 1 and 1 the
    // levels, 6 and 3 the caps, 1 the dash count, 1 and 1 the volumes, then display mode 3,
    // currency 250, character 1 and no language.
    struct Expected {
        float maxHealth, baseAttack, critDamage;
        int lvMaxHealth, lvCritRate, maxLvCritRate, maxLvMaxDashCount, maxDashCount;
        float mainVolume, sfxVolume;
        int displayModeIndex, savedOrvel, selectedCharacterIndex;
        std::string language;
    };
    struct Case {
        const char* name;
        std::string file;
        Expected expected;
        std::vector<CharacterUnlockEntry> roster;
    };
    const auto fresh = PlayerBaseStats::DefaultRoster();
    // The old-save row shows how flags become a roster: a state holds accessible, then owned, so
    // [true, true, true, false] with [true, false, true, false] gives Kasrin {true, false}. Tavia,
    // the fifth, has no flag in either array and stays closed.
    const std::vector<Case> cases = {
        {"only the currency and the character", R"({"savedOrvel": 250, "selectedCharacterIndex": 1})",
         {130, 100, 1.5f, 1, 1, 6, 3, 1, 1, 1, 3, 250, 1, ""}, fresh},
        {"an empty object", "{}", {130, 100, 1.5f, 1, 1, 6, 3, 1, 1, 1, 3, 0, 0, ""}, fresh},
        {"upgraded stats with their levels, the rest missing",
         R"({"maxHealth": 180, "lvMaxHealth": 5, "critRate": 0.35, "lvCritRate": 4, "currentLanguage": "简体中文",
             "mainVolume": 0.25})",
         {180, 100, 1.5f, 5, 4, 6, 3, 1, 0.25f, 1, 3, 0, 0, "简体中文"}, fresh},
        {"caps and display mode only", R"({"maxLvCritRate": 9, "maxLvMaxDashCount": 5, "displayModeIndex": 0})",
         {130, 100, 1.5f, 1, 1, 9, 5, 1, 1, 1, 0, 0, 0, ""}, fresh},
        {"an old save: roster flags and currency",
         R"({"savedOrvel": 40, "isCharacterAccessible": [true, true, true, false],
             "isCharacterOwned": [true, false, true, false]})",
         {130, 100, 1.5f, 1, 1, 6, 3, 1, 1, 1, 3, 40, 0, ""},
         {{"Isvel", {true, true}}, {"Kasrin", {true, false}}, {"Dorran", {true, true}}, {"Mirel", {false, false}},
          {"Tavia", {false, false}}}},
        {"a member of the wrong type among few", R"({"maxHealth": "lots", "sfxVolume": 0.5})",
         {130, 100, 1.5f, 1, 1, 6, 3, 1, 1, 0.5f, 3, 0, 0, ""}, fresh},
    };
    // Authored starting values that differ from the level-1 tables show where the defaults come from.
    std::string authored = engine::platform::ReadFile(engine::platform::AssetsDir() / "stats.json").value();
    auto tree = nlohmann::ordered_json::parse(authored);
    // The shipped value is 100, so an expected 130 can only come from the edited authored file.
    tree["startingStats"]["maxHealth"] = 130;
    std::ofstream(dir / "stats.json") << tree.dump(2);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerBaseStats s = PlayerBaseStats::FromAuthored(dir / "stats.json");
        // Memory holds a player's progress, which a missing member must not keep either.
        s.maxHealth = 200, s.lvMaxHealth = 6, s.lvCritRate = 3, s.critDamage = 2.1f, s.maxLvCritRate = 8;
        // None of the numbers set on these two lines is what a case expects for that member, so a
        // value wrongly kept from memory shows up in every case.
        s.mainVolume = s.sfxVolume = 0.1f, s.displayModeIndex = 5, s.savedOrvel = 999, s.selectedCharacterIndex = 3;
        // Opens Mirel in memory. A file without a roster must start the roster again and not merge
        // it with this one.
        s.characterUnlockList[3].characterState = {true, true};
        WriteSave(c.file);
        engine::log::Capture log;
        ASSERT_TRUE(s.LoadStats());
        const Expected& e = c.expected;
        EXPECT_EQ(s.maxHealth, e.maxHealth);
        EXPECT_EQ(s.baseAttack, e.baseAttack);
        EXPECT_EQ(s.critDamage, e.critDamage);
        EXPECT_EQ(s.lvMaxHealth, e.lvMaxHealth);
        EXPECT_EQ(s.lvCritRate, e.lvCritRate);
        EXPECT_EQ(s.maxLvCritRate, e.maxLvCritRate);
        EXPECT_EQ(s.maxLvMaxDashCount, e.maxLvMaxDashCount);
        EXPECT_EQ(s.maxDashCount, e.maxDashCount);
        EXPECT_EQ(s.mainVolume, e.mainVolume);
        EXPECT_EQ(s.sfxVolume, e.sfxVolume);
        EXPECT_EQ(s.displayModeIndex, e.displayModeIndex);
        EXPECT_EQ(s.savedOrvel, e.savedOrvel);
        EXPECT_EQ(s.selectedCharacterIndex, e.selectedCharacterIndex);
        EXPECT_EQ(s.currentLanguage, e.language) << "no language: the device's is taken";
        EXPECT_EQ(s.characterUnlockList, c.roster);
        EXPECT_FALSE(log.Has(LogLevel::Error));
        // A file with gaps, or with one member of the wrong type, is still a valid save: no error
        // is logged and no copy is set aside.
        EXPECT_FALSE(fs::exists(dir / "PlayerBaseStats.json.damaged"));
    }
}

// The legacy flag arrays are the exception to the rule tested above: when the file lacks one,
// memory's flags stay instead of going back to starting values.
TEST_F(StatsSave, ALegacyArrayTheFileLacksLeavesMemorysAsItIs) {
    stats.isCharacterOwned = {true, false, true, true};
    WriteSave(SaveWith({}, {"isCharacterOwned"}));
    ASSERT_TRUE(stats.LoadStats());
    EXPECT_EQ(stats.isCharacterOwned, std::vector<bool>({true, false, true, true}));
}

TEST_F(StatsSave, CapsComeFromTheFileAndTheFormulasGoOnPastThem) {
    // The file sets level 9 but leaves maxHealth at 100. One power-up must give 280, which fits
    // 100 + 20 * (10 - 1), so health is worked out from the level; adding a step to the stored
    // value would give only 120. The cap of 10 leaves room for exactly this one level.
    WriteSave(SaveWith({{"maxLvMaxHealth", 10}, {"maxLvMaxDashCount", 5}, {"lvMaxHealth", 9}}));
    ASSERT_TRUE(stats.LoadStats());
    EXPECT_EQ(stats.maxLvMaxHealth, 10);
    EXPECT_EQ(stats.maxLvMaxDashCount, 5);
    stats.PowerUpMaxHealth();
    EXPECT_EQ(stats.lvMaxHealth, 10);
    EXPECT_EQ(stats.maxHealth, 280.f);
}

// The file's flags go in, and two separate results come out: the roster built by the migration,
// and the legacy arrays as memory holds them afterwards. In expectedRoster each pair is
// accessible, then owned, in the built-in character order.
struct MigrationCase {
    const char* name;
    const char* roster;  // the member as it stands in the file, or nullptr for none
    std::vector<bool> accessible, owned;
    std::vector<CharacterState> expectedRoster;
    std::vector<bool> expectedAccessible, expectedOwned;
};

TEST_F(StatsSave, OldSaveWithoutRosterIsMigratedFromItsOwnLegacyArrays) {
    const std::vector<MigrationCase> cases = {
        {"absent roster", nullptr, {true, true, false, true}, {true, false, false, false},
         {{true, true}, {true, false}, {false, false}, {true, false}, {false, false}},
         {true, true, false, true}, {true, false, false, false}},
        {"empty roster", "[]", {true, true, false, true}, {true, false, false, false},
         {{true, true}, {true, false}, {false, false}, {true, false}, {false, false}},
         {true, true, false, true}, {true, false, false, false}},
        // Two-element arrays: the migration reads beyond their end as false, while the padded arrays in
        // memory take their last two flags from memory.
        {"short arrays", nullptr, {true, false}, {false, true},
         {{true, false}, {false, true}, {false, false}, {false, false}, {false, false}},
         {true, false, true, true}, {false, true, true, false}},
    };
    for (const MigrationCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerBaseStats s = stats;
        // These flags matter for the short arrays: [true, false] from the file laid over [false,
        // false, true, true] gives [true, false, true, true] in memory. The roster must still read
        // Dorran, the third, as closed, since the file holds no flag for that character.
        s.isCharacterAccessible = {false, false, true, true};
        s.isCharacterOwned = {false, false, true, false};
        nlohmann::ordered_json patch = {{"isCharacterAccessible", c.accessible}, {"isCharacterOwned", c.owned}};
        if (c.roster) patch["characterUnlockList"] = nlohmann::ordered_json::parse(c.roster);
        // Both forms of an old save are covered: the roster member is erased when the case has
        // none, and otherwise left as the empty array patched in above. The list types are spelled
        // out because bare braces cannot stand in a conditional expression.
        auto j = nlohmann::ordered_json::parse(SaveWith(patch, c.roster ? std::initializer_list<const char*>{}
                                                                         : std::initializer_list<const char*>{"characterUnlockList"}));
        WriteSave(j.dump(2));

        engine::log::Capture log;
        ASSERT_TRUE(s.LoadStats());
        // Exactly one message per load, which also shows that the migration ran and the roster was
        // not simply taken from memory.
        EXPECT_EQ(log.Count(LogLevel::Info, "检测到旧存档格式，正在转换角色数据..."), 1);
        const char* names[] = {"Isvel", "Kasrin", "Dorran", "Mirel", "Tavia"};
        ASSERT_EQ(s.characterUnlockList.size(), 5u);
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(s.characterUnlockList[i].characterName, names[i]);
            EXPECT_EQ(s.characterUnlockList[i].characterState, c.expectedRoster[i]) << names[i];
        }
        EXPECT_EQ(s.isCharacterAccessible, c.expectedAccessible);
        EXPECT_EQ(s.isCharacterOwned, c.expectedOwned);
    }
}

TEST_F(StatsSave, LongerLegacyArrayReplacesMemoryWholeAndAStoredRosterIsNotMigrated) {
    // Longer than memory's four, within the roster's five (a list past the roster is cut to it).
    WriteSave(SaveWith({{"isCharacterAccessible", {false, false, false, false, true}}}));
    engine::log::Capture log;
    ASSERT_TRUE(stats.LoadStats());
    EXPECT_EQ(stats.isCharacterAccessible, std::vector<bool>({false, false, false, false, true}));
    EXPECT_FALSE(log.Has(LogLevel::Info, "检测到旧存档格式"));
    EXPECT_EQ(stats.characterUnlockList, PlayerBaseStats::DefaultRoster());
}

TEST_F(StatsSave, DamagedSaveIsKeptAsideAndMemoryStaysAsItWas) {
    // The array, the string and the oversized save are valid JSON, so parsing alone does not
    // reject them. In the last one the padding by itself is kMaxSaveBytes long, and the key and
    // braces around it push the file over the limit.
    const std::pair<const char*, std::string> damaged[] = {
        {"not JSON", "{\"maxHealth\": 100, \"savedOrvel\": "},
        {"empty file", ""},
        {"top level array", "[1, 2, 3]"},
        {"top level string", "\"save\""},
        {"absurdly large", "{\"pad\": \"" + std::string(PlayerStatsData::kMaxSaveBytes, 'x') + "\"}"},
    };
    // Values that differ from the authored ones, so a failed load that reset the stats would be
    // noticed.
    stats.savedOrvel = 1234;
    stats.lvBaseAttack = 4;
    for (const auto& [name, text] : damaged) {
        SCOPED_TRACE(name);
        // Without this, the second case would find the name taken and its copy would go to a
        // numbered name instead.
        fs::remove(dir / "PlayerBaseStats.json.damaged");
        WriteSave(text);
        const PlayerStatsData before = stats.ToSaveData();
        statChanged = 0;

        engine::log::Capture log;
        EXPECT_FALSE(stats.LoadStats());
        EXPECT_TRUE(log.Has(LogLevel::Error, "damaged"));
        EXPECT_EQ(stats.ToSaveData(), before);
        EXPECT_EQ(statChanged, 0);
        EXPECT_EQ(engine::platform::ReadFile(dir / "PlayerBaseStats.json.damaged").value_or("<none>"), text);

        // The game goes on: the next save writes the values in memory and leaves the damaged copy alone.
        ASSERT_TRUE(stats.SaveStats());
        // Read into a new object, so the match proves what the file holds and not what memory
        // kept.
        PlayerBaseStats reread;
        ASSERT_TRUE(reread.LoadStats());
        EXPECT_EQ(reread.ToSaveData(), before);
        EXPECT_EQ(engine::platform::ReadFile(dir / "PlayerBaseStats.json.damaged").value_or("<none>"), text);
    }
}

// A hand edit that puts one member's value of the wrong type leaves the rest of the save: that member
// reads as missing (what a missing one reads as), with a warning naming it, and nothing is kept aside.
TEST_F(StatsSave, AMemberOfTheWrongTypeReadsAsMissingAndTheRestLoads) {
    struct Case {
        const char* member;
        nlohmann::ordered_json value;
    };
    // Several values have the right kind but do not fit: 2.5 is not whole, and 99999999999 is
    // beyond a 32-bit int, which ends at 2147483647. For the arrays, one bad element makes the
    // whole member count as missing.
    const Case cases[] = {
        {"maxHealth", "lots"},
        {"lvBaseAttack", 2.5},
        {"savedOrvel", 99999999999},
        {"critDamage", 1e39},  // beyond a float: it would read as infinite
        {"currentLanguage", nullptr},
        {"isCharacterOwned", {true, 1}},
        {"characterUnlockList", 5},
        {"characterUnlockList", nlohmann::ordered_json::array({{{"characterName", 3}}})},
    };
    // Loads twice per case: first with the member left out, to record what missing means for it,
    // then with the bad value in its place. The two results must be equal, so no default has to be
    // written out here.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " = " + c.value.dump());
        // What the same save reads as with the member left out.
        stats = PlayerBaseStats::FromAuthored(engine::platform::AssetsDir() / "stats.json");
        stats.savedOrvel = 777;
        stats.lvCritRate = 3;
        stats.currentLanguage = "简体中文";
        WriteSave(SaveWith({}, {c.member}));
        {
            // The inner block ends this capture before the second load, so messages from the
            // reference load cannot satisfy the warning check below.
            engine::log::Capture quiet;
            ASSERT_TRUE(stats.LoadStats());
        }
        const PlayerStatsData missing = stats.ToSaveData();

        // Made from what the first load left in memory, so the two files agree on the other
        // members and a difference can come only from the bad value.
        auto edited = nlohmann::ordered_json::parse(SaveWith({}));
        edited[c.member] = c.value;  // set, not patched: a patch with null would remove the member
        WriteSave(edited.dump(2));
        engine::log::Capture log;
        ASSERT_TRUE(stats.LoadStats()) << "the save loads";
        EXPECT_TRUE(log.Has(LogLevel::Warning, std::string("\"") + c.member + "\"")) << "the warning names the member";
        EXPECT_FALSE(log.Has(LogLevel::Error));
        EXPECT_EQ(stats.ToSaveData(), missing);
        // The currency's own case is left out, because there 777 was removed along with the member
        // and a starting value took its place.
        if (std::string(c.member) != "savedOrvel") { EXPECT_EQ(stats.savedOrvel, 777) << "the rest is the player's"; }
        EXPECT_EQ(stats.lvCritRate, 3);
        EXPECT_FALSE(fs::exists(dir / "PlayerBaseStats.json.damaged"));
    }
}

TEST_F(StatsSave, SecondDamagedSaveDoesNotOverwriteTheFirstKeptCopy) {
    WriteSave("first broken");
    stats.LoadStats();
    WriteSave("second broken");
    stats.LoadStats();
    // Each damaged file keeps its own copy: the first takes the plain name and the next a number,
    // so a second failure cannot destroy what might still be recovered from the first.
    EXPECT_EQ(engine::platform::ReadFile(dir / "PlayerBaseStats.json.damaged").value_or(""), "first broken");
    EXPECT_EQ(engine::platform::ReadFile(dir / "PlayerBaseStats.json.damaged-2").value_or(""), "second broken");
}

TEST_F(StatsSave, TextThatIsNotUtf8IsSavedWithReplacementCharacters) {
    // The byte 0xFF never occurs in valid UTF-8, and the JSON library by default throws when asked
    // to write such text. The save must succeed all the same, with U+FFFD, the bytes EF BF BD, in
    // its place.
    stats.currentLanguage = "English\xff";
    ASSERT_TRUE(stats.SaveStats());
    PlayerBaseStats reread;
    ASSERT_TRUE(reread.LoadStats());
    EXPECT_EQ(reread.currentLanguage, "English\xEF\xBF\xBD");
}

TEST_F(StatsSave, FailedWriteLeavesTheOldFileAndMemory) {
    stats.savedOrvel = 10;
    ASSERT_TRUE(stats.SaveStats());
    const std::string old = ReadSave();
    // A limit on the size of written files (which binds root too) makes the temporary file's write fail
    // before the old file is touched; the limit's signal is ignored so that the write only reports it.
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit tiny = before;
    tiny.rlim_cur = 16;
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);

    stats.savedOrvel = 99;
    engine::log::Capture log;
    const bool saved = stats.SaveStats();
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Could not write the save file"));
    EXPECT_EQ(ReadSave(), old);
    EXPECT_EQ(stats.savedOrvel, 99);
}

}  // namespace
