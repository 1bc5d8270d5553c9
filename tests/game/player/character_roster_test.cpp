// The character roster of assets/characters.json: a sixth character added from a fixture file alone,
// with no code of its own, plays the stage (it is fielded, shoots, and holds its kit's starting skill);
// and every name one file gives that another lacks is an error naming it, with the built-in record kept
// or the broken one left out.
#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "content/templates/attack_tuning.hpp"
#include "content/templates/character_roster.hpp"
#include "content/templates/skill_kits.hpp"
#include "content/ui/lobby_panels.hpp"
#include "game/services.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "../enemies/enemy_fixture.hpp"
#include "game/player/attack/auto_targeting_system.hpp"
#include "game/player/attack/player_ranged_att.hpp"
#include "game/player/player_movement_controller.hpp"
#include "game/run/game_manager.hpp"
#include "game/skills/i_skill.hpp"

namespace {
namespace fs = std::filesystem;
using Json = nlohmann::json;
using engine::LogLevel;

const fs::path kShipped = fs::path(AURAFALL_SOURCE_DIR) / "assets";
const fs::path kFixture = fs::path(AURAFALL_SOURCE_DIR) / "tests/game/player/fixtures/sixth_character";

Json ReadJson(const fs::path& file) { return Json::parse(std::ifstream(file)); }

// The shipped assets with the fixture's character appended to characters.json, its numbers added to
// attacks.json and its price to lobby.json: every other file is the shipped one, linked.
class AssetsWithASixthCharacter {
public:
    AssetsWithASixthCharacter() : dir_(fs::temp_directory_path() / ("aurafall-sixth-" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (const fs::directory_entry& e : fs::directory_iterator(kShipped)) {
            const std::string name = e.path().filename().string();
            if (name != "characters.json" && name != "attacks.json" && name != "lobby.json")
                fs::create_symlink(e.path(), dir_ / name);
        }
        Json characters = ReadJson(kShipped / "characters.json");
        const Json added = ReadJson(kFixture / "characters.json");
        for (const Json& c : added["characters"]) characters["characters"].push_back(c);
        std::ofstream(dir_ / "characters.json") << characters.dump(2);
        Json attacks = ReadJson(kShipped / "attacks.json");
        const Json numbers = ReadJson(kFixture / "attacks.json");
        for (const auto& [name, entry] : numbers["characters"].items()) attacks["characters"][name] = entry;
        std::ofstream(dir_ / "attacks.json") << attacks.dump(2);
        Json lobby = ReadJson(kShipped / "lobby.json");
        const Json prices = ReadJson(kFixture / "lobby.json");
        for (const Json& p : prices["characterPrices"]) lobby["characterPrices"].push_back(p);
        std::ofstream(dir_ / "lobby.json") << lobby.dump(2);
    }
    ~AssetsWithASixthCharacter() { fs::remove_all(dir_); }
    const fs::path& dir() const { return dir_; }

private:
    fs::path dir_;
};

class SixthCharacter : public test::StageFixture {
protected:
    SixthCharacter() : StageFixture(false) {
        // The harness points at the shipped assets; the roster and the attack table are read on the
        // first ask in each world, so this world reads them from here.
        engine::platform::OverrideAssetsDir(assets_.dir());
    }
    // The fixture's own teardown reads the stats again, after this folder is gone.
    ~SixthCharacter() override { engine::platform::OverrideAssetsDir(kShipped); }
    AssetsWithASixthCharacter assets_;
};

TEST_F(SixthCharacter, AddedByDataAloneItIsFieldedShootsAndHoldsItsStartingSkill) {
    engine::log::Capture log;
    const content::CharacterRoster& roster = content::LoadedCharacterRoster();
    ASSERT_EQ(roster.characters.size(), 6u);
    EXPECT_EQ(roster.characters[5].name, "Vessa") << "the roster's order is the file's";
    EXPECT_EQ(roster.characters[0].name, "Isvel");

    h->LoadScene(0);
    h->Step();
    game::SharedStats().selectedCharacterIndex = 5;
    h->LoadScene(1);
    h->Step();
    h->Find("EnemySpawner")->SetActive(false);
    ShieldPlayer();

    // Fielded: the run manager's copy of the sixth template is the one walking the stage.
    game::GameManager& gm = *game::GameManager::instance.Get();
    ASSERT_EQ(gm.playerPrefabs.size(), 6u);
    game::PlayerMovementController* pmc = gm.playerMovementController.Get();
    ASSERT_NE(pmc, nullptr);
    EXPECT_EQ(pmc->gameObject()->name(), "Vessa(Clone)");
    EXPECT_TRUE(pmc->gameObject()->activeInHierarchy());
    EXPECT_EQ(player(), pmc->gameObject());

    // Its kit's starting skill in hand (beside the strengthen skill every attack brings), the rest of
    // the kit on offer.
    std::vector<std::string> held, offered;
    for (const auto& s : gm.playerSkills)
        if (s->SkillNameKey().rfind("skill_", 0) == 0) held.push_back(s->SkillNameKey());
    for (const auto& s : gm.availableSkills) offered.push_back(s->SkillNameKey());
    EXPECT_EQ(held, std::vector<std::string>{"skill_FrostOrbit"});
    for (const char* skill : {"skill_FrostOrbit", "skill_FlameBolt", "skill_RimeBloom"})
        EXPECT_NE(std::find(offered.begin(), offered.end(), skill), offered.end()) << skill;
    engine::GameObject* ring = pmc->gameObject()->FindChild("Skills")->FindChild("FrostOrbit");
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->activeInHierarchy());

    // With automatic attack on, it shoots its orbs (the fixture's numbers) at an enemy beyond its ring,
    // and hurts it.
    pmc->gameObject()->GetComponent<game::AutoTargetingSystem>()->isAutoAttackEnabled = true;
    auto* ranged = pmc->gameObject()->GetComponentInChildren<game::PlayerRangedAtt>(true);
    ASSERT_NE(ranged, nullptr);
    EXPECT_FLOAT_EQ(ranged->normalAttackInterval, 0.5f);
    EXPECT_FLOAT_EQ(ranged->projectileSpeed, 9.f);
    ASSERT_FALSE(ranged->projectilePrefabs.empty());
    EXPECT_EQ(ranged->projectilePrefabs[0]->name(), "VessaProjectile");
    const engine::Vec3 at = pmc->transform().position();
    game::BasicEnemy* target = TakeOut("Thornbeetle", {at.x + 6.f, at.y, 0});
    ASSERT_NE(target, nullptr);
    h->Step();
    const float before = target->currentHP;
    h->StepSeconds(2.f);
    EXPECT_GT(ranged->firedCount(), 0);
    EXPECT_LT(target->currentHP, before);

    for (const auto& entry : log.Entries())
        EXPECT_FALSE(entry.level == LogLevel::Error && entry.message.find("Vessa") != std::string::npos) << entry.message;
}

// A roster file over the built-in one: each case's problem is logged as an error naming the character,
// and the roster keeps the built-in record of that name or leaves the broken one out.
TEST(CharacterRoster, ABrokenRecordKeepsTheBuiltInOneOrIsLeftOutWithAnErrorNamingIt) {
    const content::CharacterRoster& builtIn = content::BuiltInCharacterRoster();
    ASSERT_EQ(builtIn.characters.size(), 5u);
    Json vessa = ReadJson(kFixture / "characters.json")["characters"][0];
    const auto withVessa = [&](auto change) {
        Json v = vessa;
        change(v);
        return Json{{"characters", Json::array({ReadJson(kShipped / "characters.json")["characters"][0], v})}}.dump();
    };
    const struct {
        const char* name;
        std::string text;
        const char* named;  // what the error names
        std::vector<std::string> roster;
        size_t vessaKit;  // the kit entries Vessa keeps, when she stays
    } cases[] = {
        {"the fixture as it is", withVessa([](Json&) {}), nullptr, {"Isvel", "Vessa"}, 3},
        {"a palette without the trousers", withVessa([](Json& v) { v["look"]["palette"].erase("l"); }), "Vessa",
         {"Isvel"}, 0},
        {"a pixel the palette lacks", withVessa([](Json& v) { v["look"]["body"][3] = "......occcco....zz.."; }),
         "\"z\"", {"Isvel"}, 0},
        {"a short body", withVessa([](Json& v) { v["look"]["body"].erase(0); }), "Vessa", {"Isvel"}, 0},
        {"an unknown attack style", withVessa([](Json& v) { v["attack"]["style"] = "magic"; }), "Vessa", {"Isvel"}, 0},
        {"a kit entry of an unknown family", withVessa([](Json& v) { v["kit"][1]["kind"] = "spell"; }),
         "skill_FlameBolt", {"Isvel", "Vessa"}, 2},
        {"a kit entry of an unknown element", withVessa([](Json& v) { v["kit"][2]["element"] = "Aether"; }),
         "skill_RimeBloom", {"Isvel", "Vessa"}, 2},
        {"a second Isvel",
         Json{{"characters", {ReadJson(kShipped / "characters.json")["characters"][0],
                              ReadJson(kShipped / "characters.json")["characters"][0]}}}.dump(),
         "Isvel", {"Isvel"}, 0},
        {"Isvel's look broken",
         Json{{"characters", {[] {
                  Json isvel = ReadJson(kShipped / "characters.json")["characters"][0];
                  isvel["look"]["legs"]["length"] = 40;
                  return isvel;
              }()}}}.dump(),
         "Isvel", {"Isvel"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::log::Capture log;
        const content::CharacterRoster roster = content::ParseCharacterRoster(c.text, "characters.json");
        std::vector<std::string> names;
        for (const auto& r : roster.characters) names.push_back(r.name);
        EXPECT_EQ(names, c.roster);
        if (c.named) {
            EXPECT_TRUE(log.Has(LogLevel::Error, c.named));
            EXPECT_TRUE(log.Has(LogLevel::Error, "characters.json"));
        } else {
            EXPECT_FALSE(log.Has(LogLevel::Error));
        }
        if (const content::CharacterRecord* v = roster.Find("Vessa")) {
            EXPECT_EQ(v->kit.size(), c.vessaKit);
        }
        if (const content::CharacterRecord* isvel = roster.Find("Isvel")) {
            EXPECT_EQ(isvel->look.legLength, builtIn.characters[0].look.legLength) << "the built-in record stands";
            EXPECT_EQ(isvel->kit.size(), builtIn.characters[0].kit.size());
        }
    }
}

TEST(CharacterRoster, AMissingOrDamagedFileGivesTheBuiltInRosterWhichIsTheShippedFile) {
    engine::log::Capture log;
    const content::CharacterRoster shipped = content::LoadCharacterRoster(kShipped / "characters.json");
    EXPECT_FALSE(log.Has(LogLevel::Error));
    EXPECT_FALSE(log.Has(LogLevel::Warning));
    const std::vector<std::string> five{"Isvel", "Kasrin", "Dorran", "Mirel", "Tavia"};
    const auto names = [](const content::CharacterRoster& r) {
        std::vector<std::string> out;
        for (const auto& c : r.characters) out.push_back(c.name);
        return out;
    };
    EXPECT_EQ(names(shipped), five);
    for (const content::CharacterRecord& c : shipped.characters) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.kit.size(), 5u);
        EXPECT_EQ(std::count_if(c.kit.begin(), c.kit.end(), [](const content::KitEntry& e) { return e.starting; }), 1);
    }
    EXPECT_TRUE(shipped.Find("Mirel")->attack.projectile == content::CharacterAttackLook::Projectile::Orb);
    EXPECT_TRUE(shipped.Find("Kasrin")->attack.projectile == content::CharacterAttackLook::Projectile::Arrow);

    for (const char* text : {"{ not json", "[1, 2]", R"({"characters": {}})", R"({"characters": [{"name": ""}]})"}) {
        SCOPED_TRACE(text);
        log.Clear();
        const content::CharacterRoster r = content::ParseCharacterRoster(text, "characters.json");
        EXPECT_TRUE(log.Has(LogLevel::Error, "characters.json"));
        EXPECT_EQ(names(r), five);
    }
    log.Clear();
    EXPECT_EQ(names(content::LoadCharacterRoster(kShipped / "no_such_file.json")), five);
    EXPECT_TRUE(log.Has(LogLevel::Error, "no_such_file.json"));
}

// attacks.json against the roster, and the lobby's prices and unlocks: a name either side lacks is an
// error naming it.
TEST(CharacterRoster, ANameTheOtherFilesAndTheRosterDoNotShareIsAnErrorNamingIt) {
    const content::CharacterRoster roster = content::ParseCharacterRoster(
        Json{{"characters", {ReadJson(kShipped / "characters.json")["characters"][0],
                             ReadJson(kFixture / "characters.json")["characters"][0]}}}.dump(),
        "characters.json");
    ASSERT_NE(roster.Find("Vessa"), nullptr);

    {
        engine::log::Capture log;
        const content::AttackTuning t =
            content::ParseAttackTuning(R"({"characters": {"Isvel": {"interval": 0.7}, "Ghost": {"interval": 0.3}}})",
                                       "attacks.json", roster);
        ASSERT_EQ(t.characters.size(), 2u);
        EXPECT_EQ(t.characters[1].name, "Vessa");
        EXPECT_TRUE(t.characters[1].ranged) << "the roster says it shoots";
        EXPECT_FLOAT_EQ(t.For("Isvel").interval, 0.7f);
        EXPECT_TRUE(log.Has(LogLevel::Error, "Ghost")) << "a name the roster lacks";
        EXPECT_TRUE(log.Has(LogLevel::Error, "Vessa")) << "a roster character without numbers";
        EXPECT_EQ(log.Count(LogLevel::Error), 2);
    }
    {
        engine::log::Capture log;
        const content::AttackTuning t =
            content::ParseAttackTuning(ReadJson(kFixture / "attacks.json").dump(), "attacks.json", roster);
        EXPECT_FLOAT_EQ(t.For("Vessa").projectileSpeed, 9.f);
        EXPECT_FALSE(log.Has(LogLevel::Error)) << "Isvel keeps her built-in numbers quietly";
    }
    {
        engine::log::Capture log;
        content::LobbyData lobby = content::LoadLobbyData(kShipped / "lobby.json");
        const std::vector<content::CharacterPrice> cards = content::CardsInRosterOrder(lobby, roster);
        ASSERT_EQ(cards.size(), 2u);
        EXPECT_EQ(cards[0].characterName, "Isvel");
        EXPECT_EQ(cards[1].characterName, "Vessa");
        EXPECT_TRUE(log.Has(LogLevel::Error, "Vessa")) << "no price";
        EXPECT_TRUE(log.Has(LogLevel::Error, "Kasrin")) << "a priced name the roster lacks";
        log.Clear();
        for (const auto& u : content::UnlocksOfTheRoster(lobby, roster)) EXPECT_TRUE(u.characterNamesToUnlock.empty());
        EXPECT_TRUE(log.Has(LogLevel::Error, "Dorran"));
    }
}

// A kit whose skill has no level records in its family's table: that entry is left out with an error
// naming it, and the rest of the kit is built.
TEST(CharacterRoster, AKitSkillWithoutLevelRecordsIsLeftOutWithAnErrorNamingIt) {
    test::Harness h({.setup = content::InstallGameWithoutRendering});
    engine::GameObject* character = h.world().CreateTemplate("Vessa");
    h.world().CreateObject("Skills", character);
    engine::log::Capture log;
    content::AddSkillKit(h.world(), character,
                         {{content::KitKind::Orbit, "skill_FrostOrbit", game::ElementType::Glacil, true},
                          {content::KitKind::Orbit, "skill_IceLance", game::ElementType::Glacil, false},
                          {content::KitKind::Beam, "skill_NoSuchBeam", game::ElementType::Fyrel, false}});
    EXPECT_TRUE(log.Has(LogLevel::Error, "skill_IceLance")) << "a strike's skill named as a ring";
    EXPECT_TRUE(log.Has(LogLevel::Error, "skill_NoSuchBeam"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "Vessa"));
    std::vector<std::string> built;
    for (game::ISkill* s : character->GetComponentsInChildren<game::ISkill>(true)) built.push_back(s->SkillNameKey());
    EXPECT_EQ(built, std::vector<std::string>{"skill_FrostOrbit"});
}

}  // namespace
