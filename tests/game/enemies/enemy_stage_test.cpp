// The stage's enemy content and a long run: every template the spawner names has a pool and every
// pooled enemy carries its death relay; the roster file and its fallbacks; the spawn ring; and a soak
// of 1,000 simulated seconds in which every pool keeps all its enemies.
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/scenes/stage_enemies.hpp"
#include "content/templates/enemies.hpp"
#include "engine/anim/animator.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/platform/platform.hpp"
#include "enemy_fixture.hpp"
#include "game/enemies/on_enemy_die_event.hpp"
#include "game/pickups/drop_pool_manager.hpp"

namespace fs = std::filesystem;

namespace {
using engine::LogLevel;
using game::BasicEnemy;

// The stage tests here check the content as it is loaded and wired: pools, death relays, roster
// files and the spawn ring. The roster tests write altered JSON into the harness's data directory,
// load it and compare the result with the built-in roster, reading the outcome from both the
// returned records and the captured log. The soak has its own fixture and checks the pools'
// bookkeeping after every step.
class EnemyStage : public test::StageFixture {};
class EnemySoak : public test::StageFixture {
protected:
    EnemySoak() : StageFixture(false) {}
};

// Whether the animator's death state ends with the event that hands the enemy back.
bool DeathEndsWithTheRelay(const engine::Animator& anim) {
    for (const auto& state : anim.controller()->states()) {
        // The death state is recognised by its clip, not by its name. A looping clip has no final
        // moment at which to hand the enemy back, so it is passed over.
        if (!state.clip || state.clip->loop()) continue;
        // The event must sit within 0.0001 s of the clip's end, which allows for float rounding.
        // In a 0.5 s clip an event at 0.45 s does not count, as it would cut the animation short.
        for (const auto& ev : state.clip->events())
            if (ev.operation == "OnEnemyDie" && ev.time >= state.clip->length() - 1e-4f) return true;
    }
    return false;
}

TEST_F(EnemyStage, EveryNamedTemplateHasAPoolAndEveryPooledEnemyItsDeathRelay) {
    engine::log::Capture log;
    EnterStage(false);
    game::EnemySpawner* s = spawner();
    ASSERT_TRUE(s);
    // A name without a pool makes GetFromPool return null, so a wave drawing that name would field
    // nothing for it.
    for (const auto* list : {&s->initialNormalEnemies, &s->afterNormalEnemies, &s->eliteEnemies, &s->smallBossEnemies})
        for (const std::string& name : *list) EXPECT_TRUE(pools().HasPool(name)) << name;
    // The loop above passes on empty lists, so these lists are checked for content separately.
    EXPECT_FALSE(s->initialNormalEnemies.empty());
    EXPECT_FALSE(s->eliteEnemies.empty());
    EXPECT_FALSE(s->smallBossEnemies.empty());

    int total = 0;
    for (const std::string& name : pools().PoolNames()) {
        const auto* members = pools().Members(name);
        ASSERT_TRUE(members && !members->empty()) << name;
        // Every member is counted, but only the first of each pool is inspected below.
        total += static_cast<int>(members->size());
        engine::GameObject* go = members->front().Get();
        SCOPED_TRACE(name);
        // A return looks its pool up by this key. If the object's name did not lead back to the
        // pool's name, the enemy would stay active and never be queued again.
        EXPECT_EQ(BasicEnemy::PoolKeyOf(go->name()), name);
        EXPECT_TRUE(go->CompareTag("Enemy"));
        auto* enemy = go->GetComponent<BasicEnemy>();
        ASSERT_TRUE(enemy);
        EXPECT_GT(enemy->moveSpeedMultiplier, 0.f);
        auto* relay = go->GetComponentInChildren<game::OnEnemyDieEvent>(true);
        ASSERT_TRUE(relay);
        EXPECT_EQ(relay->targetEnemy.Get(), enemy) << "the relay answers for its own enemy, not the template's";
        // The relay must sit on the animator's own object, and the enemy must drive that same
        // animator. Otherwise the death clip checked below would not be the one the enemy plays.
        auto* anim = relay->gameObject()->GetComponent<engine::Animator>();
        ASSERT_TRUE(anim);
        EXPECT_EQ(enemy->anim.Get(), anim);
        EXPECT_TRUE(DeathEndsWithTheRelay(*anim));
    }
    EXPECT_GE(total, 280) << "the late field holds about 300 enemies";
    EXPECT_LE(total, 320);
    EXPECT_FALSE(log.Has(LogLevel::Error));
}

TEST_F(EnemyStage, TheNativeMixStartsWithWaterFireAndIce) {
    const content::EnemyRoster& r = content::StageEnemyRoster();
    std::vector<game::ElementType> natives;
    // Turns each listed name into its element through the roster. A name the roster lacks adds
    // nothing, so it can only show up as a missing element below.
    for (const std::string& name : r.initialNormalEnemies)
        for (const auto& rec : r.roster)
            if (rec.name == name) natives.push_back(rec.element);
    // Only presence is checked: the order in the list does not matter, and other elements may be
    // there too.
    for (auto e : {game::ElementType::Undril, game::ElementType::Fyrel, game::ElementType::Glacil})
        EXPECT_NE(std::find(natives.begin(), natives.end(), e), natives.end()) << static_cast<int>(e);
}

// A file that cannot be read at all takes the built-in roster whole; a damaged one keeps what it can:
// here the one enemy it names, with the bad member at its default.
TEST_F(EnemyStage, ADamagedRosterKeepsWhatItCanWithAnError) {
    const fs::path dir = h->dataDir();
    const struct { const char* name; const char* text; } cases[] = {
        {"not_json.json", "{ roster: "},
        {"unknown_element.json", R"({"roster":[{"name":"X","element":"Plasma"}],"spawner":{"initialNormalEnemies":[],"afterNormalEnemies":[],"eliteEnemies":[],"smallBossEnemies":[]}})"},
        {"unknown_name.json", R"({"roster":[{"name":"X"}],"spawner":{"initialNormalEnemies":["Y"],"afterNormalEnemies":[],"eliteEnemies":[],"smallBossEnemies":[]}})"},
        {"negative_pool.json", R"({"roster":[{"name":"X","pool":-1}],"spawner":{"initialNormalEnemies":[],"afterNormalEnemies":[],"eliteEnemies":[],"smallBossEnemies":[]}})"},
        {"huge_pool.json", R"({"roster":[{"name":"X","pool":50000000}],"spawner":{"initialNormalEnemies":[],"afterNormalEnemies":[],"eliteEnemies":[],"smallBossEnemies":[]}})"},
        {"negative_orvel.json", R"({"roster":[{"name":"X","orvel":-3}],"spawner":{"initialNormalEnemies":[],"afterNormalEnemies":[],"eliteEnemies":[],"smallBossEnemies":[]}})"},
        {"huge_arrow_pool.json", R"({"roster":[{"name":"X","kind":"ranged","arrowPool":50000000}],"spawner":{"initialNormalEnemies":[],"afterNormalEnemies":[],"eliteEnemies":[],"smallBossEnemies":[]}})"},
        {"no_spawner.json", R"({"roster":[{"name":"X"}]})"},
        {"huge_radius.json", R"({"roster":[{"name":"X","radius":1e6,"scale":5000}],"spawner":{"initialNormalEnemies":[],"afterNormalEnemies":[],"eliteEnemies":[],"smallBossEnemies":[]}})"},
    };
    const size_t builtIn = content::BuiltInEnemyRoster().roster.size();
    for (const auto& c : cases) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the load below opens it.
        std::ofstream(dir / c.name) << c.text;
        // A new capture for each case, so an error logged for one file cannot satisfy the check
        // for the next.
        engine::log::Capture log;
        content::EnemyRoster r = content::LoadEnemyRoster(dir / c.name);
        EXPECT_TRUE(log.Has(LogLevel::Error, "enemy roster")) << c.name;
        // Text that does not parse gives the whole built-in roster. The other files parse, so
        // their single enemy X survives whatever is wrong around it.
        EXPECT_EQ(r.roster.size(), std::string(c.name) == "not_json.json" ? builtIn : 1u) << c.name;
        if (std::string(c.name) == "huge_radius.json") {
            // X falls back to the defaults of EnemyRecord. An enemy that the built-in roster also
            // holds falls back to its built-in value instead, as the Frostbat radius does in a
            // later test.
            EXPECT_EQ(r.roster[0].radius, content::EnemyRecord{}.radius);
            EXPECT_EQ(r.roster[0].scale, content::EnemyRecord{}.scale);
        }
    }
    engine::log::Capture log;
    EXPECT_EQ(content::LoadEnemyRoster(dir / "missing.json").roster.size(), builtIn);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Cannot read the enemy roster"));

    // The shipped file reads cleanly.
    log.Clear();
    content::LoadEnemyRoster(fs::path(AURAFALL_SOURCE_DIR) / "assets" / "enemies.json");
    EXPECT_FALSE(log.Has(LogLevel::Error));
}

// The built-in roster is the shipped file itself, read at test time: no second copy of its numbers.
TEST_F(EnemyStage, TheBuiltInRosterIsTheShippedFile) {
    engine::log::Capture log;
    const content::EnemyRoster shipped = content::LoadEnemyRoster(fs::path(AURAFALL_SOURCE_DIR) / "assets" / "enemies.json");
    // Checked before the comparison: a damaged member would be filled in from the built-in roster,
    // and the two would then agree without the file being right.
    EXPECT_FALSE(log.Has(LogLevel::Error));
    const content::EnemyRoster& builtIn = content::BuiltInEnemyRoster();
    // The loop below indexes both rosters by position, so the sizes must match first. It also
    // means the order of the entries is part of the comparison.
    ASSERT_EQ(builtIn.roster.size(), shipped.roster.size());
    for (size_t i = 0; i < shipped.roster.size(); ++i) {
        const content::EnemyRecord &a = builtIn.roster[i], &b = shipped.roster[i];
        SCOPED_TRACE(b.name);
        // The members compared one by one make a failure name the culprit; the whole-record
        // comparison after them catches the rest.
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.maxHP, b.maxHP);
        EXPECT_EQ(a.attack, b.attack);
        EXPECT_EQ(a.moveSpeedMultiplier, b.moveSpeedMultiplier);
        EXPECT_EQ(a.shieldHP, b.shieldHP);
        EXPECT_EQ(a.arrowPool, b.arrowPool);
        EXPECT_TRUE(a == b) << "another member differs";
    }
    EXPECT_TRUE(builtIn == shipped) << "the spawner's lists or the wave numbers differ";
    EXPECT_FALSE(log.Has(LogLevel::Error)) << "the built-in copy reads cleanly";
}

// One damaged member costs only itself: the rest of its entry and every other entry keep the file's
// numbers (a tuned file stays tuned), the member takes the shipped value, and each problem is an error
// naming it. An entry without a name and a list name the roster lacks are left out.
TEST_F(EnemyStage, ADamagedShippedRosterKeepsEveryOtherEntryAndMember) {
    auto text = engine::platform::ReadFile(fs::path(AURAFALL_SOURCE_DIR) / "assets" / "enemies.json");
    ASSERT_TRUE(text);
    // The edits are made on this parsed copy and written to the data directory, so the shipped
    // file stays untouched.
    nlohmann::json j = nlohmann::json::parse(*text);
    // Returns a reference into j, so assigning through it edits the document. A name that is not
    // found throws and fails the test, as there is no entry to refer to.
    auto entry = [&](const std::string& name) -> nlohmann::json& {
        for (auto& e : j["roster"])
            if (e["name"] == name) return e;
        throw std::runtime_error(name);
    };
    // A valid change, which must survive the load. The changes after it mix good and bad: text for
    // maxHP and a radius of 500 are refused, while the shieldHP of 450 must be kept although it
    // shares an entry with the bad maxHP.
    entry("Droplet")["attack"] = 7;
    entry("Stonebrute")["maxHP"] = "lots";
    entry("Stonebrute")["shieldHP"] = 450;
    entry("Frostbat")["radius"] = 500;
    // This has to stay the last use of entry(). Indexing a non-const JSON object adds a missing
    // key as null, so a later search passing this entry would put a null name back.
    entry("Emberling").erase("name");
    j["spawner"]["initialNormalEnemies"].push_back("Nobody");
    j["waves"]["normalInterval"] = 0;
    const fs::path file = h->dataDir() / "enemies.json";
    std::ofstream(file) << j.dump(2);

    engine::log::Capture log;
    const content::EnemyRoster r = content::LoadEnemyRoster(file);
    const content::EnemyRoster& builtIn = content::BuiltInEnemyRoster();
    // Returns a pointer into the roster passed in, valid only as long as that roster lives, or
    // null when the name is absent.
    auto record = [&](const content::EnemyRoster& roster, const std::string& name) -> const content::EnemyRecord* {
        for (const auto& e : roster.roster)
            if (e.name == name) return &e;
        return nullptr;
    };
    // Only the nameless entry is lost; the entries with a bad member are still there.
    ASSERT_EQ(r.roster.size(), builtIn.roster.size() - 1);
    EXPECT_FALSE(record(r, "Emberling"));
    ASSERT_TRUE(record(r, "Droplet") && record(r, "Stonebrute") && record(r, "Frostbat"));
    EXPECT_EQ(record(r, "Droplet")->attack, 7.f);
    EXPECT_EQ(record(r, "Stonebrute")->maxHP, record(builtIn, "Stonebrute")->maxHP);
    EXPECT_EQ(record(r, "Stonebrute")->shieldHP, 450.f);
    EXPECT_EQ(record(r, "Frostbat")->radius, record(builtIn, "Frostbat")->radius);
    // Emberling drops out because its entry lost its name, and Nobody because it never had one.
    // The names that remain keep their order.
    EXPECT_EQ(r.initialNormalEnemies, (std::vector<std::string>{"Droplet", "Frostbat"}));
    EXPECT_EQ(r.eliteEnemies, builtIn.eliteEnemies);
    EXPECT_EQ(r.waves.normalInterval, builtIn.waves.normalInterval);
    // An entry with a name is reported by that name, and one without by its index from zero:
    // "roster"[1] is the former Emberling. The quoted "Emberling" is the spawner list's name,
    // which no longer matches any entry.
    for (const char* problem : {"(\"Stonebrute\"): \"maxHP\"", "(\"Frostbat\"): \"radius\"", "\"roster\"[1]", "\"Nobody\"",
                                "\"Emberling\"", "\"normalInterval\""})
        EXPECT_TRUE(log.Has(LogLevel::Error, problem)) << problem;
    EXPECT_FALSE(log.Has(LogLevel::Error, "using the built-in roster"));
}

TEST_F(EnemyStage, TheWaveNumbersAreReadAndABadOneKeepsItsBuiltInValueWithAnError) {
    // The shipped file sets every wave number: none is reported missing.
    {
        engine::log::Capture log;
        content::LoadEnemyRoster(fs::path(AURAFALL_SOURCE_DIR) / "assets" / "enemies.json");
        EXPECT_FALSE(log.Has(LogLevel::Error, "waves"));
    }
    const game::WaveTuning builtIn = content::BuiltInEnemyRoster().waves;
    const fs::path dir = h->dataDir();
    // The outer object is left open on purpose. Each case adds either nothing or a block starting
    // with a comma, and the closing brace is written last, so every file is valid JSON.
    const std::string head = R"({"roster":[{"name":"X"}],"spawner":{"initialNormalEnemies":["X"],"afterNormalEnemies":[],"eliteEnemies":[],"smallBossEnemies":[]})";
    const struct {
        const char* name;
        const char* waves;
        const char* error;  // what the log names, or nothing for a clean read
    } cases[] = {
        {"set.json", R"(,"waves":{"normalInterval":1.5,"normalIntervalStep":0.1,"normalIntervalFloor":0.4,"normalIntervalEvery":10,"firstNormalIntervalAdjust":5,"spawnAmount":2,"spawnAmountCap":9,"spawnAmountEvery":30,"firstSpawnAmountAdjust":40,"eliteInterval":45,"eliteIntervalStep":5,"eliteIntervalFloor":20,"eliteIntervalEvery":90,"firstEliteIntervalAdjust":100,"smallBossInterval":150,"buffCoefficient":0.8,"buffStep":0.04,"buffEvery":25,"afterNormalEvery":100})", nullptr},
        {"no_block.json", "", "no \"waves\" block"},
        {"zero_interval.json", R"(,"waves":{"normalInterval":0,"spawnAmount":3})", "\"normalInterval\""},
        {"text_amount.json", R"(,"waves":{"normalInterval":1.5,"spawnAmount":"three"})", "\"spawnAmount\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(dir / c.name) << head << c.waves << "}";
        engine::log::Capture log;
        const content::EnemyRoster r = content::LoadEnemyRoster(dir / c.name);
        // The roster holds just X, so a size of 1 also shows that the built-in roster did not take
        // over.
        ASSERT_EQ(r.roster.size(), 1u) << "a wave number never costs the roster";
        const game::WaveTuning& w = r.waves;
        // A null error marks the clean file. Its values are checked here, and the fallback checks
        // below do not apply to it.
        if (!c.error) {
            EXPECT_FALSE(log.Has(LogLevel::Error));
            EXPECT_FLOAT_EQ(w.normalInterval, 1.5f);
            EXPECT_FLOAT_EQ(w.normalIntervalFloor, 0.4f);
            EXPECT_EQ(w.spawnAmount, 2);
            EXPECT_EQ(w.spawnAmountCap, 9);
            EXPECT_FLOAT_EQ(w.firstEliteIntervalAdjust, 100);
            EXPECT_FLOAT_EQ(w.smallBossInterval, 150);
            EXPECT_FLOAT_EQ(w.buffCoefficient, 0.8f);
            EXPECT_FLOAT_EQ(w.afterNormalEvery, 100);
            continue;
        }
        EXPECT_TRUE(log.Has(LogLevel::Error, c.error));
        EXPECT_FALSE(log.Has(LogLevel::Error, "built-in roster"));
        if (std::string(c.name) == "zero_interval.json") {
            EXPECT_FLOAT_EQ(w.normalInterval, builtIn.normalInterval);
            EXPECT_EQ(w.spawnAmount, 3) << "the good values beside it are kept";
        } else if (std::string(c.name) == "text_amount.json") {
            EXPECT_EQ(w.spawnAmount, builtIn.spawnAmount);
            EXPECT_FLOAT_EQ(w.normalInterval, 1.5f);
        } else {
            // Only no_block.json gets here. Without a waves block every number comes from the
            // built-in tuning, and two of them are sampled.
            EXPECT_FLOAT_EQ(w.eliteInterval, builtIn.eliteInterval);
            EXPECT_FLOAT_EQ(w.buffStep, builtIn.buffStep);
        }
    }
}

TEST_F(EnemyStage, TheSpawnRingStandsJustOutsideTheViewAndFollowsThePlayer) {
    EnterStage(false);
    h->StepSeconds(0.2f);
    game::EnemySpawner* s = spawner();
    // Fifteen is the number of normal points the spawner expects; it logs an error when it finds
    // fewer.
    ASSERT_EQ(s->spawnPositions.size(), 15u);
    ASSERT_TRUE(s->eliteEnemySpawnPosition && s->smallBossEnemySpawnPosition);
    // Moves the player well away from the start, then gives the ring half a second to catch up
    // before the points are measured.
    player()->transform().SetPosition({30, -12, 0});
    h->StepSeconds(0.5f);
    for (const auto& p : s->spawnPositions) {
        const engine::Vec3 at = p->transform().position();
        // Distances are taken from the player's new place at (30, -12), hence the + 12. A point at
        // (41, -12) gives dx 11 and dy 0 and is out of view by its x alone, so one axis is enough.
        const float dx = std::fabs(at.x - 30), dy = std::fabs(at.y + 12);
        // Outside the 10 x 5.625 half-view, on the ring's outline.
        EXPECT_TRUE(dx > 10.f || dy > 5.625f) << at.x << ", " << at.y;
        // The upper bound, with 0.01 for float rounding. Together with the check above it keeps
        // each point between the edge of the view and the ring's outline.
        EXPECT_LE(dx, content::kSpawnRingHalfWidth + 0.01f);
        EXPECT_LE(dy, content::kSpawnRingHalfHeight + 0.01f);
    }
}

// A long run with enemies killed as they reach the player: at every frame each pool's enemies are all
// accounted for, fielded, dying or idle.
TEST_F(EnemySoak, EveryPoolKeepsItsEnemiesFor1000Seconds) {
    EnterStage(false);
    // Drops left uncollected by this still player would pile up into tens of thousands of pickups and
    // make the run about them; the pools are the point here.
    game::DropPoolManager::instance = nullptr;
    std::vector<std::string> names = pools().PoolNames();
    int deaths = 0, bad = 0;
    constexpr float kDt = 1.f / 20.f;
    // 1,000 s at 1/20 s a step is about 20,000 frames. The run stops once five mismatches are
    // recorded, so a broken pool does not report itself on every remaining frame.
    for (int frame = 0; frame < static_cast<int>(1000.f / kDt) && bad < 5; ++frame) {
        ShieldPlayer();
        h->Step(1, kDt);
        const engine::Vec3 p = player()->transform().position();
        for (const std::string& name : names) {
            size_t fielded = 0, dying = 0;
            const auto* members = pools().Members(name);
            for (const auto& ref : *members) {
                engine::GameObject* go = ref.Get();
                // An inactive enemy is left for IdleCount to account for. One that is destroyed,
                // or switched off without being queued, is then counted nowhere and makes the sum
                // fall short.
                if (!go || !go->activeSelf()) continue;
                auto* e = go->GetComponent<BasicEnemy>();
                // An active enemy that can no longer be hit is taken as dying: it is out of the
                // pool until its death clip ends.
                if (!e->canReceiveAttack) {
                    ++dying;
                    continue;
                }
                // Counted before the hit below, so an enemy killed in this frame counts as fielded
                // now and as dying from the next frame on, never as both.
                ++fielded;
                const engine::Vec3 at = go->transform().position();
                if (std::fabs(at.x - p.x) < 2.5f && std::fabs(at.y - p.y) < 2.5f) {
                    e->TakeDamage({1e6f, game::ElementType::Physical, false, true});
                    ++deaths;
                }
            }
            // With 20 members, 12 fielded, 3 dying and 5 idle add up. A lost enemy gives 19, and
            // one that is queued while still active gives 21.
            if (fielded + dying + pools().IdleCount(name) != members->size()) {
                ++bad;
                ADD_FAILURE() << name << " at frame " << frame << ": " << fielded << " + " << dying << " + "
                              << pools().IdleCount(name) << " != " << members->size();
            }
        }
    }
    // The pools hold at most 320 enemies in all, so this many kills means they were reused about
    // ten times over on average. Without it the sums could hold merely because little happened.
    EXPECT_GT(deaths, 3000);
}

}  // namespace
