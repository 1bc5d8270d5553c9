// The bank of named clips: the shipped sounds and music all load with sane levels, damaged data is
// skipped with a log, and unknown names warn once.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_bank.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"

namespace {

using engine::AudioBank;
using engine::LogLevel;
namespace fs = std::filesystem;

// Built from the AURAFALL_SOURCE_DIR macro fixed at compile time, so the tests find the assets
// whatever directory they are run from.
fs::path ShippedAudio() { return fs::path(AURAFALL_SOURCE_DIR) / "assets" / "audio"; }

// Takes the mean of the squared, normalised samples. 10*log10 of a mean square equals 20*log10 of
// its root, so no square root is needed: a constant 16384 gives about -6 dB. An all-zero clip
// gives minus infinity and an empty one NaN, and both fail the "greater than" checks below.
double RmsDb(const engine::AudioClip& c) {
    double sum = 0;
    for (int16_t s : c.samples()) sum += (s / 32767.0) * (s / 32767.0);
    return 10.0 * std::log10(sum / c.samples().size());
}

TEST(AudioBank, EveryShippedSoundAndTrackLoadsWithSaneLevels) {
    // The capture has to exist before the folder is loaded, or errors logged during loading would
    // not be seen.
    engine::log::Capture capture;
    AudioBank bank;
    bank.LoadFolder(ShippedAudio());
    EXPECT_FALSE(capture.Has(LogLevel::Error));

    // Reads the entry names straight from the JSON rather than from the bank, so an entry the bank
    // dropped still appears in the expected list.
    auto names = [](const fs::path& file) {
        std::ifstream in(file);
        const nlohmann::json doc = nlohmann::json::parse(in);
        std::vector<std::string> out;
        for (auto it = doc.begin(); it != doc.end(); ++it) out.push_back(it.key());
        return out;
    };
    const auto sounds = names(ShippedAudio() / "sounds.json");
    const auto music = names(ShippedAudio() / "music.json");
    // A skipped entry makes the bank smaller than the two files together.
    EXPECT_EQ(bank.size(), sounds.size() + music.size());
    for (const auto& name : sounds) {
        SCOPED_TRACE(name);
        auto clip = bank.Get(name);
        // ASSERT rather than EXPECT, because the lines below dereference the clip.
        ASSERT_TRUE(clip);
        EXPECT_GT(clip->length(), 0.02f);
        EXPECT_LT(clip->length(), 2.f);
        // -5 dB is about 0.56 of full scale and the -16 dB floor about 0.16.
        EXPECT_LE(clip->PeakDb(), -5.f);   // headroom: a few overlapping effects do not clip
        EXPECT_GE(clip->PeakDb(), -16.f);  // and none is too quiet to hear
        EXPECT_GT(RmsDb(*clip), -40.0);
        EXPECT_LT(std::abs(clip->samples().back()), 64);  // ends at silence: no click
    }
    for (const char* track : {"LobbyTheme", "StageTheme"}) {
        SCOPED_TRACE(track);
        auto clip = bank.Get(track);
        ASSERT_TRUE(clip);
        EXPECT_GE(clip->length(), 20.f);
        EXPECT_LE(clip->length(), 40.f);
        // -6 dB is about half of full scale; unlike the effects, the tracks are held to one peak
        // within 0.1 dB.
        EXPECT_NEAR(clip->PeakDb(), -6.f, 0.1f);
        EXPECT_GT(RmsDb(*clip), -30.0);
    }
    // The sounds the game's components name must exist.
    for (const char* name : {"coinPickUpSound", "skillPanelPopUpSound", "playerGetHit", "expGainSound", "orvelGainSound",
                             "magnetGainSound", "chestOpenSound", "activeSound", "openPanelSound", "buttonClickSound",
                             "buttonSwitchSound", "hoverSound", "valueChangeHintSound", "selectSound",
                             "confirmButtonSound", "selectSFX", "powerUpSFX", "dashSound", "enemyGetHitSound",
                             "shieldHitSound", "shieldBreakSound", "explodeSFX", "startSFX", "attackSFX", "releaseSound"})
        EXPECT_TRUE(bank.Has(name)) << name;
}

TEST(AudioBank, BadEntryIsSkippedAndTheRestLoad) {
    engine::log::Capture capture;
    AudioBank bank;
    // The faulty entry, with its negative frequency, sits between two good ones, so the count of 2
    // shows that loading goes on past a failure.
    const int added = bank.LoadSounds(R"({
        "good": {"layers": [{"wave": "sine", "freq": 660, "duration": 0.05}]},
        "broken": {"layers": [{"wave": "sine", "freq": -3}]},
        "alsoGood": {"layers": [{"wave": "noise", "duration": 0.05}]}})", "test sounds");
    EXPECT_EQ(added, 2);
    EXPECT_TRUE(bank.Has("good"));
    EXPECT_TRUE(bank.Has("alsoGood"));
    EXPECT_FALSE(bank.Has("broken"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    // The message must carry both the entry's name and the label passed as the second argument, so
    // that a log line leads back to its source.
    EXPECT_TRUE(capture.Has(LogLevel::Error, "\"broken\" in test sounds"));
}

TEST(AudioBank, DamagedOrMissingFilesAreLoggedNotFatal) {
    engine::log::Capture capture;
    const fs::path dir = fs::temp_directory_path() / "aurafall_audio_bank_test";
    fs::create_directories(dir);
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the bank reads it. The JSON breaks off inside an array.
    std::ofstream(dir / "sounds.json") << "{ \"half\": { \"layers\": [";
    // A file left by an interrupted run would spoil the missing-file case; removing one that does
    // not exist is no error.
    fs::remove(dir / "music.json");
    AudioBank bank;
    EXPECT_EQ(bank.LoadFolder(dir), 0);
    EXPECT_EQ(bank.size(), 0u);
    // The two faults differ in level: a damaged file is an error, an absent one a warning.
    EXPECT_TRUE(capture.Has(LogLevel::Error, "sounds.json"));
    EXPECT_TRUE(capture.Has(LogLevel::Warning, "music.json"));
    fs::remove_all(dir);
}

TEST(AudioBank, UnknownNameIsNullWithOneWarningPerName) {
    engine::log::Capture capture;
    AudioBank bank;
    EXPECT_EQ(bank.Get("nope"), nullptr);
    EXPECT_EQ(bank.Get("nope"), nullptr);
    EXPECT_EQ(bank.Get("neither"), nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "nope"), 1);
    // One warning for "nope" despite two lookups, plus one for "neither": the memory of warned
    // names is kept per name.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2);
}

TEST(AudioBank, DefaultBankReadsTheShippedFolder) {
    engine::platform::OverrideAssetsDir(fs::path(AURAFALL_SOURCE_DIR) / "assets");
    EXPECT_TRUE(AudioBank::Default().Has("LobbyTheme"));
    // Repeated lookups hand back the same clip object, not a fresh one each time.
    EXPECT_TRUE(AudioBank::Default().Get("coinPickUpSound") == AudioBank::Default().Get("coinPickUpSound"));
    // The override outlives the test body, so it is cleared here for whatever runs next in the
    // process.
    engine::platform::OverrideAssetsDir(std::nullopt);
}

}  // namespace
