// Checks of the skills' shipped data: the level tables load without a refused value, every skill of
// every kit has its 10 records, icon and texts, and records that would break a skill are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/setup.hpp"
#include "content/templates/game_templates.hpp"
#include "content/templates/skill_tables.hpp"
#include "engine/core/game_object.hpp"
#include "engine/platform/platform.hpp"
#include "game/skills/i_skill.hpp"
#include "harness/harness.hpp"

namespace fs = std::filesystem;

namespace {

// Runs the skill level loader on the shipped tables and on small broken ones written to a
// temporary folder. The loader does not stop at bad data: it lists problems as text and still
// returns tables, so the tests check both the message and the value put in its place. Broken files
// come from a helper that writes ten good records and damages one field of the first. A separate
// test builds the character templates through the game's setup and walks their kits.
const fs::path kAssets = fs::path(AURAFALL_SOURCE_DIR) / "assets";

std::set<std::string> LocalizationKeys() {
    std::set<std::string> keys;
    // A file that cannot be read is treated as an empty object, and one with a syntax error parses
    // to a discarded value that fails is_object(). Both give an empty set, so the key checks fail
    // by name.
    auto text = engine::platform::ReadFile(kAssets / "localization.json");
    nlohmann::json j = nlohmann::json::parse(text.value_or("{}"), nullptr, false);
    if (j.is_object() && j.contains("texts"))
        for (const auto& row : j["texts"])
            if (row.contains("key") && row["key"].is_string()) keys.insert(row["key"].get<std::string>());
    return keys;
}

// Puts each problem on its own line, both for failure messages and for searching all of them with
// one find().
std::string Joined(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v) out += s + "\n";
    return out;
}

TEST(SkillContentCheck, ShippedLevelTablesLoadWithNothingRefusedAndTenRecordsEach) {
    content::SkillTables t = content::LoadSkillTables(kAssets / "skills");
    EXPECT_TRUE(t.problems.empty()) << Joined(t.problems);
    size_t skills = 0;
    // A generic lambda, because each family has its own record type. The running total is shared
    // by the six calls below.
    auto count = [&](const auto& table) {
        for (const auto& [name, records] : table) {
            ++skills;
            EXPECT_EQ(records.size(), 10u) << name;
        }
    };
    count(t.attack);
    count(t.summon);
    count(t.charged);
    count(t.autocast);
    count(t.decoy);
    count(t.field);
    // Guards against tables that load empty: the count of ten per skill would pass with no skills
    // at all.
    EXPECT_GE(skills, 21u);
    EXPECT_GT(t.fieldAttackInterval, 0.f);
}

TEST(SkillContentCheck, EveryKitSkillHasItsRecordsIconElementAndTextsInBothLanguages) {
    test::Harness h({.setup = content::InstallGame});
    const std::set<std::string> keys = LocalizationKeys();
    const auto& templates = content::Templates(h.world());
    // Fixes the cast at five, so a new character template needs this number changed.
    ASSERT_EQ(templates.characters.size(), 5u);
    std::set<game::ElementType> elementsSeen;
    for (const auto& character : templates.characters) {
        std::vector<game::ISkill*> kit = character->GetComponentsInChildren<game::ISkill>(true);
        EXPECT_GE(kit.size(), 3u) << character->name();
        // The set starts afresh for each character: two characters may share a skill, but one kit
        // may not hold it twice.
        std::set<std::string> names;
        for (game::ISkill* s : kit) {
            const std::string name = s->SkillNameKey();
            EXPECT_TRUE(names.insert(name).second) << character->name() << " carries " << name << " twice";
            EXPECT_NE(s->SkillIcon(), nullptr) << name;
            // A template's skills must start at level 0, below the first level that has a
            // description.
            EXPECT_EQ(s->SkillLevel(), 0) << name;
            EXPECT_TRUE(keys.count(name)) << name << " has no name text";
            for (int level = 1; level <= 10; ++level) {
                // Comparing with the invalid-level key shows that the skill has a description of
                // its own for this level; the lookups after it show that the texts exist.
                EXPECT_NE(s->GetDescriptionForLevel(level), game::kInvalidSkillLevelKey) << name << " level " << level;
                EXPECT_TRUE(keys.count(s->GetDescriptionForLevel(level))) << s->GetDescriptionForLevel(level);
                EXPECT_TRUE(keys.count(s->GetSkillEquippedDescriptionForLevel(level)))
                    << s->GetSkillEquippedDescriptionForLevel(level);
            }
            // One level past the last must give the invalid-level key, which pins the upper end of
            // the range at 10.
            EXPECT_EQ(s->GetDescriptionForLevel(11), game::kInvalidSkillLevelKey) << name;
            elementsSeen.insert(s->ElementType());
        }
    }
    EXPECT_GE(elementsSeen.size(), 5u);
}

// Gives each test an empty folder of its own and deletes it afterwards, even when an assertion
// ends the test early. The process id in the name keeps test processes running at the same time
// apart; tests within one process use the same path in turn.
class BadSkillTables : public ::testing::Test {
protected:
    BadSkillTables() : dir(fs::temp_directory_path() / ("aurafall_skill_tables_" + std::to_string(::getpid()))) {
        fs::create_directories(dir);
    }
    ~BadSkillTables() override { fs::remove_all(dir); }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and the
    // loader sees it complete. Writing the same name again replaces the old content.
    void Write(const std::string& file, const std::string& text) { std::ofstream(dir / file) << text; }
    fs::path dir;
};

// Ten copies of one record, with one field of the first record replaced by raw JSON text.
std::string Family(const std::string& skill, nlohmann::json record, const std::string& field, const std::string& raw) {
    nlohmann::json levels = nlohmann::json::array();
    for (int i = 0; i < 10; ++i) levels.push_back(record);
    // The same record prints to the same text here and inside the array, so this string can be
    // searched for in the full file text.
    std::string first = record.dump();
    std::string text = "{\"skills\":{\"" + skill + "\":" + levels.dump() + "}}";
    // An empty field name leaves the ten records as they are, which gives a valid family file.
    if (!field.empty()) {
        nlohmann::json bad = record;
        // The number is a marker to be overwritten in the printed text. Editing text rather than
        // JSON values lets `raw` be something a JSON value could not hold, such as 1e999. With raw
        // 300, "skillSize":12345.678 becomes "skillSize":300.
        bad[field] = 12345.678;
        std::string replaced = bad.dump();
        // 9 is the length of the marker text; the two have to change together.
        replaced.replace(replaced.find("12345.678"), 9, raw);
        // find() stops at the first copy, so the damage lands in level 1 and the other nine
        // records stay valid.
        text.replace(text.find(first), first.size(), replaced);
    }
    return text;
}

TEST_F(BadSkillTables, RecordsThatWouldBreakASkillAreRefusedAndReplacedBySafeValues) {
    // Each base record is valid as it stands, so a reported problem can be traced to the one field
    // a case replaces.
    const nlohmann::json summon = {{"rotationSpeed", 3}, {"rotationCircleRadius", 2}, {"summonAmount", 2},
                                   {"summonSize", 1}, {"damageMultiplier", 0.5}};
    const nlohmann::json beam = {{"size", 1}, {"damageMultiplier", 1}, {"rechargeAmountPerUnitTime", 0.05},
                                 {"emittingTimeLimit", 2}};
    const nlohmann::json area = {{"cooldown", 4}, {"size", 1}, {"damageMultiplier", 0.5}, {"healAmount", 5}};
    const nlohmann::json attack = {{"skillSize", 1}, {"damageMultiplier", 1}, {"requiredCountForActivation", 2},
                                   {"projectileSpeed", 8}};
    struct Case {
        const char* file;
        nlohmann::json record;
        const char* field;
        const char* raw;
        float expected;  // the value the first record then holds
    };
    // The raw values cover zero, negative, wrong type, fractional and far too large. Some expected
    // values differ from the base record, which shows that the loader supplies them: rotationSpeed
    // is 3 in the record but must come back as 5, and summonAmount goes from 2 to 1.
    const std::vector<Case> cases{
        {"summon.json", summon, "rotationSpeed", "0", 5.f},
        {"summon.json", summon, "rotationSpeed", "-2", 5.f},
        {"summon.json", summon, "rotationCircleRadius", "\"far\"", 2.f},
        {"summon.json", summon, "summonAmount", "2.5", 1.f},
        {"summon.json", summon, "summonAmount", "50000000", 1.f},
        {"charged.json", beam, "emittingTimeLimit", "0", 2.f},
        {"charged.json", beam, "rechargeAmountPerUnitTime", "-0.1", 0.05f},
        {"charged.json", beam, "damageMultiplier", "true", 1.f},
        {"attack.json", attack, "skillSize", "null", 1.f},
        // Sizes scale art and colliders: one far past the stage is refused.
        {"attack.json", attack, "skillSize", "300", 1.f},
        {"summon.json", summon, "rotationCircleRadius", "1e6", 2.f},
    };
    for (const Case& c : cases) {
        // Starting from an empty folder keeps the previous case's file from being loaded along
        // with this one.
        fs::remove_all(dir);
        fs::create_directories(dir);
        Write(c.file, Family("skill_Bad", c.record, c.field, c.raw));
        content::SkillTables t = content::LoadSkillTables(dir);
        std::vector<std::string> mine;
        // Only one family file exists in each case, and the absent ones are reported as problems
        // too. Keeping the messages that begin with this case's file name filters those out.
        for (const auto& p : t.problems)
            if (p.rfind(c.file, 0) == 0) mine.push_back(p);
        // Exactly one problem means the bad field was reported once and nothing else in the file
        // was refused. The check is fatal because the next line reads mine[0].
        ASSERT_EQ(mine.size(), 1u) << c.field << " = " << c.raw << "\n" << Joined(t.problems);
        // Messages count levels from 1, so the record at index 0 is "level 1".
        EXPECT_NE(mine[0].find(std::string("level 1: \"") + c.field + "\""), std::string::npos) << mine[0];
        float got = 0;
        // Picks the member that matches the field name. The last branch of each choice takes
        // whatever name is left, so a case on a new field needs its own branch here or it would
        // read another member.
        if (std::string(c.file) == "summon.json") {
            const auto& r = t.summon.at("skill_Bad")[0];
            got = std::string(c.field) == "rotationSpeed"  ? r.rotationSpeed
                  : std::string(c.field) == "summonAmount" ? static_cast<float>(r.summonAmount)
                                                            : r.rotationCircleRadius;
        } else if (std::string(c.file) == "charged.json") {
            const auto& r = t.charged.at("skill_Bad")[0];
            got = std::string(c.field) == "emittingTimeLimit" ? r.emittingTimeLimit
                  : std::string(c.field) == "rechargeAmountPerUnitTime" ? r.rechargeAmountPerUnitTime : r.damageMultiplier;
        } else if (std::string(c.file) == "autocast.json") {
            got = t.autocast.at("skill_Bad")[0].cooldown;
        } else {
            const auto& r = t.attack.at("skill_Bad")[0];
            got = std::string(c.field) == "damageMultiplier" ? r.damageMultiplier : r.skillSize;
        }
        EXPECT_EQ(got, c.expected) << c.field << " = " << c.raw;
    }
}

TEST_F(BadSkillTables, ASkillWithoutTenRecordsOrAFamilyFileThatIsNotJsonIsAProblem) {
    Write("summon.json", R"({"skills":{"skill_Short":[{"rotationSpeed":3,"rotationCircleRadius":2,"summonAmount":1,"summonSize":1,"damageMultiplier":1}],
                                       "skill_Empty":[]}})");
    Write("charged.json", "{ not json");
    // A single load has to report all four troubles: a skill with one record, a skill with none, a
    // file that is not JSON, and attack.json, which was not written. One bad file does not keep
    // the others from being read.
    content::SkillTables t = content::LoadSkillTables(dir);
    const std::string all = Joined(t.problems);
    EXPECT_NE(all.find("skill_Short has 1 level records instead of 10"), std::string::npos) << all;
    EXPECT_NE(all.find("skill_Empty has 0 level records"), std::string::npos) << all;
    EXPECT_NE(all.find("charged.json: is not a JSON object"), std::string::npos) << all;
    EXPECT_NE(all.find("attack.json: cannot be read"), std::string::npos) << all;
    ASSERT_EQ(t.summon.at("skill_Empty").size(), 1u);  // never an empty table to index
    EXPECT_GT(t.summon.at("skill_Empty")[0].rotationSpeed, 0.f);
    EXPECT_TRUE(t.charged.empty());

    // A number too large for a double cannot even be read: the whole file is refused.
    Write("attack.json", Family("skill_Huge", {{"skillSize", 1}, {"damageMultiplier", 1}, {"requiredCountForActivation", 2},
                                               {"projectileSpeed", 8}}, "damageMultiplier", "1e999"));
    // The earlier files are still in the folder and still cause problems, so the check searches
    // the joined text for the attack.json message instead of counting.
    t = content::LoadSkillTables(dir);
    EXPECT_NE(Joined(t.problems).find("attack.json: is not a JSON object"), std::string::npos) << Joined(t.problems);
    // Unlike a single bad field, which gets a replacement value, an unreadable file leaves its
    // family without any skills.
    EXPECT_TRUE(t.attack.empty());
}

TEST_F(BadSkillTables, AFieldIntervalThatIsNotAbove0IsRefusedAndTheFieldKeepsItsDefault) {
    // The ten records are valid, so the interval added below is the one thing wrong in the file.
    const std::string levels = Family("skill_F", {{"cooldown", 5}, {"size", 1}, {"damageMultiplier", 1}, {"targetLimit", 3},
                                                  {"lifeTime", 4}}, "", "");
    for (const char* interval : {"0", "-0.5", "\"fast\"", "null"}) {
        std::string text = levels;
        // Position 1 is just after the opening brace, so the text becomes
        // {"attackInterval":0,"skills":... and so on for the other values.
        text.insert(1, std::string("\"attackInterval\":") + interval + ",");
        Write("field.json", text);
        content::SkillTables t = content::LoadSkillTables(dir);
        EXPECT_NE(Joined(t.problems).find("field.json: \"attackInterval\" must be a number above 0"), std::string::npos)
            << interval << "\n" << Joined(t.problems);
        EXPECT_EQ(t.fieldAttackInterval, 0.8f);
        // Refusing the interval must not cost the skill its records.
        EXPECT_EQ(t.field.at("skill_F").size(), 10u);
    }
    // substr(1) drops the opening brace that the new prefix brings itself. The valid 0.5 differs
    // from the default 0.8, so reading it back proves that the file's value is used.
    Write("field.json", std::string("{\"attackInterval\":0.5,") + levels.substr(1));
    EXPECT_EQ(content::LoadSkillTables(dir).fieldAttackInterval, 0.5f);
}

}  // namespace
