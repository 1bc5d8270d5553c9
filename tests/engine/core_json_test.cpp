// Data files: reading a JSON object file with one clear message per failure, and the typed member reads
// that keep a default (with a report naming the file and the member) for anything they cannot use.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/json_file.hpp"
#include "engine/core/json_reader.hpp"
#include "engine/core/log.hpp"

namespace {

namespace fs = std::filesystem;
using engine::IntRange;
using engine::JsonReader;
using engine::LogLevel;
using engine::NumberRange;
using Json = nlohmann::json;

// Gives each test an empty folder and deletes it afterwards. The process id in the name keeps test
// processes that run at the same time out of each other's files.
class JsonFile : public ::testing::Test {
protected:
    JsonFile() : dir(fs::temp_directory_path() / ("aurafall_json_" + std::to_string(::getpid()))) {
        fs::create_directories(dir);
    }
    ~JsonFile() override { fs::remove_all(dir); }
    fs::path Write(const std::string& text) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the caller gets the path and opens the file.
        std::ofstream(dir / "table.json") << text;
        return dir / "table.json";
    }
    fs::path dir;
};

TEST_F(JsonFile, EachFailureLogsOneMessageNamingTheFileWhatIsWrongAndTheFallback) {
    // The first text names the file in messages and the second is the fallback that ends each of
    // them.
    const engine::JsonFileNotes notes{"the test table", "using the built-in values"};
    // Each row pairs a file's content with a part of the expected message. In the row with two
    // objects, the first takes eight characters and a space follows, so the parser stops at column
    // 10, on the second brace. The row with 1e999 overflows a double, so the parser itself refuses
    // it.
    const struct {
        const char* text;  // null: no file
        const char* message;
    } cases[] = {
        {nullptr, "Cannot read the test table "},
        {"{ \"a\": 1,\n  \"b\": }", "is not a JSON object (parse error at line 2, column"},
        {"", "is not a JSON object (parse error"},
        {"{\"big\": 1e999}", "is not a JSON object (number overflow"},
        {"[1, 2]", "is not a JSON object (it holds an array)"},
        {"\"text\"", "is not a JSON object (it holds a text)"},
        {"true", "is not a JSON object (it holds true or false)"},
        {"null", "is not a JSON object (it holds null)"},
        {"-2.5", "is not a JSON object (it holds a number)"},
        {"{\"a\": 1} {\"b\": 2}", "is not a JSON object (parse error at line 1, column 10"},
        {"{\"a\": \"\xff\"}", "is not a JSON object (parse error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "<no file>");
        // Clears the file of the row before, so a row with null text finds no file wherever it
        // stands in the table.
        fs::remove(dir / "table.json");
        const fs::path path = c.text ? Write(c.text) : dir / "table.json";
        engine::log::Capture log;
        EXPECT_FALSE(engine::LoadJsonObjectFile(path, notes).has_value());
        // Fatal on purpose, since the next lines index the first entry.
        ASSERT_EQ(log.Entries().size(), 1u);
        const std::string& m = log.Entries()[0].message;
        EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
        EXPECT_NE(m.find(c.message), std::string::npos) << m;
        EXPECT_NE(m.find(path.string()), std::string::npos) << m;
        EXPECT_TRUE(m.ends_with("; using the built-in values")) << m;
        // With content the message opens with the capitalized name. For an absent file it opens
        // with "Cannot read", so the name stays in lower case there.
        if (c.text) {
            EXPECT_TRUE(m.starts_with("The test table ")) << m;
        }
    }
}

TEST_F(JsonFile, AGoodObjectLoadsQuietlyAndAnAbsentOptionalFileLogsAtItsOwnLevel) {
    engine::log::Capture log;
    std::optional<Json> root = engine::LoadJsonObjectFile(Write(R"({"a": [1, 2], "b": {"c": "d"}})"), {"the table", "x"});
    ASSERT_TRUE(root.has_value());
    EXPECT_EQ((*root)["b"]["c"], "d");
    EXPECT_TRUE(log.Entries().empty());

    // With an empty name the path stands in for it. The first level is used for unusable content
    // and the second for a file that cannot be read, as the two counts below show.
    engine::JsonFileNotes quiet{"", "its sounds are missing", LogLevel::Error, LogLevel::Warning};
    EXPECT_FALSE(engine::LoadJsonObjectFile(dir / "absent.json", quiet));
    EXPECT_EQ(log.Count(LogLevel::Warning, "Cannot read " + (dir / "absent.json").string() + "; its sounds are missing"), 1);
    // Takes the text itself plus a label for the messages, so no file is involved.
    EXPECT_FALSE(engine::LoadJsonObject("[]", "sounds.json", quiet));
    EXPECT_EQ(log.Count(LogLevel::Error, "sounds.json is not a JSON object (it holds an array); its sounds are missing"), 1)
        << "a path is not capitalized";

    // A plain nlohmann::json sorts its keys and would put "a" first, which is why the ordered
    // variant exists.
    std::optional<nlohmann::ordered_json> ordered = engine::LoadOrderedJsonObject(R"({"z": 1, "a": 2})", "links", quiet);
    ASSERT_TRUE(ordered.has_value());
    EXPECT_EQ(ordered->begin().key(), "z") << "the members stay in file order";

    engine::JsonFileProblem problem;
    // Hands the problem back to the caller in place of logging it. The input is one character
    // long, so the error lies at column 2, just past the end.
    EXPECT_FALSE(engine::ParseJsonObject("{", &problem));
    EXPECT_EQ(problem.kind, engine::JsonFileProblem::Kind::Syntax);
    EXPECT_TRUE(problem.detail.starts_with("parse error at line 1, column 2")) << problem.detail;
    EXPECT_EQ(log.Entries().size(), 2u) << "the plain parse logs nothing";

    // The text has eight characters, so the input ends at column 9. This is the third entry in the
    // log, after the warning and the error above.
    EXPECT_FALSE(engine::LoadOrderedJsonObject("{\"z\": 1,", "links", quiet));
    ASSERT_EQ(log.Entries().size(), 3u);
    EXPECT_TRUE(log.Entries()[2].message.starts_with("links is not a JSON object (parse error at line 1, column 9"))
        << log.Entries()[2].message;
}

// Builds the options most reader tests share. A report reads as the source, a colon, the problem,
// a semicolon and then the keeps text, such as "table.json: "fText" is not a number; kept".
JsonReader::Options Opts(std::string keeps = "kept") {
    JsonReader::Options o;
    o.source = "table.json";
    o.keeps = std::move(keeps);
    return o;
}

// One member read a table of ways: what it holds, whether it is taken, and what a refusal says.
TEST(JsonReader, AMemberOfTheWrongTypeOrOutOfRangeKeepsTheDefaultWithOneReportNamingIt) {
    // 1e39 fits a double but not a float, so it parses and is refused only when read as a float.
    // 99999999999 is in the same way too large for an int, while 3.0 counts as whole and 2.5 does
    // not.
    const Json root = Json::parse(R"({
        "f": 2.5, "fInt": 3, "fText": "x", "fHuge": 1e39, "fLow": 0,
        "i": 7, "iDecimal": 3.0, "iHalf": 2.5, "iBig": 99999999999, "iNeg": -1,
        "b": true, "bNum": 1, "s": "hi", "sNull": null, "e": "Fyrel", "eBad": "Lava"
    })");
    // A row has either a taken value or a report, never both, and the loop uses taken to decide
    // which set of checks applies.
    struct Case {
        const char* key;
        int kind;  // 0 float, 1 float above 0, 2 int, 3 int 0..10, 4 bool, 5 text, 6 element
        const char* taken;  // the value as text, or null when refused
        const char* report;
    };
    const Case cases[] = {
        {"f", 0, "2.5", nullptr},
        {"fInt", 0, "3", nullptr},
        {"fText", 0, nullptr, "\"fText\" is not a number"},
        {"fHuge", 0, nullptr, "\"fHuge\" is not a finite number"},
        {"fLow", 1, nullptr, "\"fLow\" must be a number above 0"},
        {"fText", 1, nullptr, "\"fText\" must be a number above 0"},
        {"i", 2, "7", nullptr},
        {"iDecimal", 2, "3", nullptr},
        {"iHalf", 2, nullptr, "\"iHalf\" is not a whole number in range"},
        {"iBig", 2, nullptr, "\"iBig\" is not a whole number in range"},
        {"iNeg", 3, nullptr, "\"iNeg\" must be a whole number from 0 to 10"},
        {"b", 4, "1", nullptr},
        {"bNum", 4, nullptr, "\"bNum\" must be true or false"},
        {"s", 5, "hi", nullptr},
        {"sNull", 5, nullptr, "\"sNull\" must be a text"},
        {"e", 6, "2", nullptr},
        {"eBad", 6, nullptr, "\"eBad\" must name an element (Physical, Undril, Fyrel)"},
        {"absent", 0, nullptr, "\"absent\" is missing"},
    };
    // The enumerators stand in the same order as the names passed to Choice, because the position
    // of the matching name becomes the value. "Fyrel" is at index 2, hence the expected "2".
    enum class Element { Physical, Undril, Fyrel };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " as kind " + std::to_string(c.kind));
        engine::log::Capture log;
        JsonReader r(root, Opts());
        // These stand for the defaults a caller sets beforehand. A refused read has to leave all
        // five as they are.
        float f = -1;
        int i = -1;
        bool b = false;
        std::string s = "default";
        Element e = Element::Physical;
        bool took = false;
        std::string value;
        // The comma operator finishes the read before the variable is turned into text, so value
        // shows the result of the read and not the start value.
        switch (c.kind) {
        case 0: took = r.Number(c.key, f), value = std::to_string(f); break;
        case 1: took = r.Number(c.key, f, NumberRange::Above(0)), value = std::to_string(f); break;
        case 2: took = r.Int(c.key, i), value = std::to_string(i); break;
        case 3: took = r.Int(c.key, i, IntRange::Between(0, 10)), value = std::to_string(i); break;
        case 4: took = r.Bool(c.key, b), value = std::to_string(b); break;
        case 5: took = r.String(c.key, s), value = s; break;
        case 6: took = r.Choice(c.key, e, {"Physical", "Undril", "Fyrel"}, "an element"), value = std::to_string(int(e)); break;
        }
        EXPECT_EQ(took, c.taken != nullptr);
        if (c.taken) {
            // Compares a prefix, because std::to_string writes 2.5 as "2.500000".
            EXPECT_EQ(value.substr(0, std::string(c.taken).size()), c.taken);
            EXPECT_TRUE(log.Entries().empty());
            EXPECT_EQ(r.Problems(), 0);
            continue;
        }
        EXPECT_TRUE(f == -1 && i == -1 && !b && s == "default" && e == Element::Physical) << "the default stays";
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].level, LogLevel::Warning);
        EXPECT_EQ(log.Entries()[0].message, std::string("table.json: ") + c.report + "; kept");
        // The reader counts its refusals itself, so a caller can ask for the number without
        // looking at the log.
        EXPECT_EQ(r.Problems(), 1);
    }
}

TEST(JsonReader, SectionsNameTheirPathAndAMissingOneIsReportedOnceNotForEachMember) {
    const Json root = Json::parse(R"({"effects": {"overload": {"radius": 50}}, "pools": 3})");
    JsonReader::Options o = Opts("using the built-in value");
    o.level = LogLevel::Error;
    engine::log::Capture log;
    JsonReader r(root, o);
    float radius = 1, width = 1;
    // Each Object call adds its key to the path, which is how the report below can name
    // "effects"."overload"."radius". The inner reader stays usable after the temporary one for
    // "effects" is gone.
    JsonReader overload = r.Object("effects").Object("overload");
    EXPECT_TRUE(overload);
    // 50 lies above the upper bound of 20, so radius stays 1.
    EXPECT_FALSE(overload.Number("radius", radius, NumberRange::Between(0.1f, 20)));
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        "table.json: \"effects\".\"overload\".\"radius\" must be a number from 0.1 to 20; using the built-in value"));
    // The absence is reported here, once. The reader that comes back tests false, and reads
    // through it fail without a further report.
    JsonReader chain = r.Object("chain");
    EXPECT_FALSE(chain);
    EXPECT_FALSE(chain.Number("width", width));
    // "pools" holds the number 3, so it is present but no object. It gets its own message and then
    // behaves like an absent section.
    EXPECT_FALSE(r.Object("pools").Number("x", width));
    EXPECT_EQ(log.Count(LogLevel::Error, "\"chain\" is missing"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "\"pools\" must be an object"), 1);
    EXPECT_EQ(log.Entries().size(), 3u) << "the members of an absent section say nothing more";
    // One each for radius, "chain" and "pools". The radius was refused by a nested reader, so
    // problems in sections count towards the root reader too.
    EXPECT_EQ(r.Problems(), 3);
    EXPECT_EQ(radius, 1);
    EXPECT_EQ(width, 1);
}

TEST(JsonReader, QuietMissingMembersAndCollectedReportsLeaveTheLogAlone) {
    const Json root = Json::parse(R"({"a": "x"})");
    std::vector<std::string> problems;
    JsonReader::Options o = Opts();
    // Silences absence alone. A member that is present but unusable is still reported, as the read
    // of "a" shows.
    o.missing = JsonReader::Missing::Quiet;
    // Reports go into this vector in place of the log, with the same wording. The vector belongs
    // to the caller and has to outlive the reader.
    o.collect = &problems;
    engine::log::Capture log;
    JsonReader r(root, o);
    float a = 1, b = 2;
    EXPECT_FALSE(r.Number("b", b));
    EXPECT_FALSE(r.Object("c"));
    EXPECT_TRUE(problems.empty()) << "an optional member may be absent";
    EXPECT_FALSE(r.Number("a", a));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "table.json: \"a\" is not a number; kept");
    EXPECT_TRUE(log.Entries().empty());
}

TEST(JsonReader, OptionalMembersOfARecordAndTheKeptValueInTheReport) {
    const Json root = Json::parse(R"({"entry": {"name": "Droplet", "hp": -4}, "big": "x"})");
    // The braces are replaced by the value that stays. The reports for numbers show it, as in
    // "using 120", while those for a text or an object say "the built-in value".
    JsonReader::Options o = Opts("using {}");
    engine::log::Capture log;
    JsonReader r(root, o);
    JsonReader entry = r.Object("entry");
    std::string name, look = "Slime";
    float hp = 120, speed = 2, big = 100000;
    int pool = 45;
    EXPECT_TRUE(entry.String("name", name));
    // Returns a separate reader for the same entry that accepts absent members. The entry reader
    // itself stays strict, so the later reads of "pool" and "look" through it are reported.
    JsonReader optional = entry.Optional();
    EXPECT_FALSE(optional.String("look", look));
    EXPECT_FALSE(optional.Number("speed", speed));
    EXPECT_TRUE(log.Entries().empty()) << "optional members may be left out";
    // "hp" is present with -4, so being optional does not excuse it.
    EXPECT_FALSE(optional.Number("hp", hp, NumberRange::Above(0)));
    EXPECT_FALSE(entry.Int("pool", pool));
    // The member is a text, yet the report states the required range. The kept 100000 has to be
    // printed in full and not as 1e+05.
    EXPECT_FALSE(r.Number("big", big, NumberRange::Between(0, 100000)));
    EXPECT_FALSE(r.Object("other").Number("x", speed)) << "the parent reader still reports missing members";
    EXPECT_FALSE(entry.String("look", look));
    const std::vector<std::string> expected{
        "table.json: \"entry\".\"hp\" must be a number above 0; using 120",
        "table.json: \"entry\".\"pool\" is missing; using 45",
        "table.json: \"big\" must be a number from 0 to 100000; using 100000",
        "table.json: \"other\" is missing; using the built-in value",
        "table.json: \"entry\".\"look\" is missing; using the built-in value",
    };
    // Reports come in the order of the failing calls. The sizes are compared first because the
    // loop indexes both lists.
    ASSERT_EQ(log.Entries().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(log.Entries()[i].message, expected[i]);
    EXPECT_EQ(look, "Slime");
    EXPECT_EQ(hp, 120);
}

TEST(JsonReader, ListsAreTakenWholeOrNotAtAll) {
    const Json root = Json::parse(R"({
        "colour": [1, 0.5, 0, 1], "short": [1, 2], "prices": [10, 20, 30], "negative": [10, -1, 30],
        "flags": [true, false], "mixed": [true, 1], "names": ["a", "b"], "notNames": ["a", 2]
    })");
    engine::log::Capture log;
    JsonReader r(root, Opts());
    float colour[4] = {9, 9, 9, 9};
    // The length of the array sets the required length of the list, which is where the 4 in the
    // message about "short" comes from.
    EXPECT_TRUE(r.Numbers("colour", colour));
    EXPECT_EQ(colour[1], 0.5f);
    float other[4] = {9, 9, 9, 9};
    EXPECT_FALSE(r.Numbers("short", other));
    // The first entry of "short" is a usable 1, but nothing is copied until the whole list has
    // passed.
    EXPECT_EQ(other[0], 9);

    std::vector<int> prices{1, 1, 1};
    // The last argument is the exact length the list must have, and the range applies to each
    // entry.
    EXPECT_TRUE(r.Ints("prices", prices, IntRange::AtLeast(0), 3));
    EXPECT_EQ(prices, (std::vector<int>{10, 20, 30}));
    std::vector<int> kept{1, 1, 1};
    // The 10 before the bad -1 is not written either, so all three old prices stay.
    EXPECT_FALSE(r.Ints("negative", kept, IntRange::AtLeast(0), 3));
    // The same list that was taken above fails here because it has three entries and four are
    // asked for. The empty braces leave the range at its default.
    EXPECT_FALSE(r.Ints("prices", kept, {}, 4));
    EXPECT_EQ(kept, (std::vector<int>{1, 1, 1}));

    std::vector<bool> flags;
    // No length is given, so the list sets the size of the vector, which starts out empty.
    EXPECT_TRUE(r.Bools("flags", flags));
    EXPECT_EQ(flags, (std::vector<bool>{true, false}));
    // The 1 is a number and does not count as true, and that one entry refuses the list.
    EXPECT_FALSE(r.Bools("mixed", flags));
    EXPECT_EQ(flags.size(), 2u);
    std::vector<std::string> names;
    EXPECT_TRUE(r.Strings("names", names));
    EXPECT_FALSE(r.Strings("notNames", names));
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));

    EXPECT_EQ(log.Count(LogLevel::Warning, "\"short\" must be a list of 4 finite numbers"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"negative\" must be a list of 3 whole numbers, each a whole number of at least 0"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"mixed\" must be a list of true or false values"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"notNames\" must be a list of texts"), 1);
    // The five refusals are "short", "negative", "prices" with length 4, "mixed" and "notNames".
    EXPECT_EQ(r.Problems(), 5);
}

struct Character {
    std::string name;
    bool owned = false;
};

// Records calls this for an entry with a reader placed on it. The results of the two reads can be
// ignored because the reader notes each refusal, and that is enough for Records to reject the
// whole list.
void ReadCharacter(JsonReader& entry, Character& c) {
    entry.String("name", c.name);
    entry.Bool("owned", c.owned);
}

TEST(JsonReader, RecordsWithOneBadEntryKeepTheWholeDefaultAndNameTheEntry) {
    const std::vector<Character> defaults{{"Isvel", true}};
    // The rows cover a good list, a bad member, an entry that is no object, a value that is no
    // list, an empty list and an absent one. Entries are numbered from 0 in the path, so the
    // second one reads "roster"[1].
    const struct {
        const char* text;
        bool taken;
        const char* report;
    } cases[] = {
        {R"({"roster": [{"name": "A", "owned": true}, {"name": "B", "owned": false}]})", true, nullptr},
        {R"({"roster": [{"name": "A", "owned": true}, {"name": 3, "owned": false}]})", false,
         "\"roster\"[1].\"name\" must be a text"},
        {R"({"roster": [{"name": "A", "owned": true}, 7]})", false, "\"roster\"[1] must be an object"},
        {R"({"roster": {"name": "A"}})", false, "\"roster\" must be a list"},
        {R"({"roster": []})", false, "\"roster\" must list at least 1 entry"},
        {R"({})", false, "\"roster\" is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        engine::log::Capture log;
        const Json root = Json::parse(c.text);
        JsonReader r(root, Opts());
        // A new copy for each row, so a list taken by one row cannot pass for the default in the
        // next.
        std::vector<Character> roster = defaults;
        // The final 1 is the smallest number of entries allowed, which makes the empty list an
        // error and not an empty roster.
        EXPECT_EQ(r.Records("roster", roster, ReadCharacter, 1), c.taken);
        if (c.taken) {
            ASSERT_EQ(roster.size(), 2u);
            EXPECT_EQ(roster[1].name, "B");
            EXPECT_TRUE(log.Entries().empty());
            continue;
        }
        // In two of the refused rows the first entry "A" is good, yet it must not appear. The
        // roster is either the complete list from the file or the untouched default.
        ASSERT_EQ(roster.size(), 1u);
        EXPECT_EQ(roster[0].name, "Isvel");
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_NE(log.Entries()[0].message.find(c.report), std::string::npos) << log.Entries()[0].message;
    }
}

}  // namespace
