// Platform services: folders, platform kind, locale, links, display modes and atomic writes.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "harness/scoped_env.hpp"
#include "engine/platform/platform.hpp"
#include "harness/harness.hpp"

namespace {
namespace fs = std::filesystem;
namespace platform = engine::platform;

using test::ScopedEnv;

// Goes down the order of precedence: in the inner block an override beats the variable, and after
// the block, with no override and null for both variables, the fallback folders must show.
TEST(Platform, FoldersComeFromOverridesThenTheEnvironmentThenTheSystem) {
    {
        ScopedEnv data("AURAFALL_DATA_DIR", "/tmp/aurafall-env-data");
        ScopedEnv assets("AURAFALL_ASSETS_DIR", "/tmp/aurafall-env-assets");
        EXPECT_EQ(platform::DataDir(), fs::path("/tmp/aurafall-env-data"));
        EXPECT_EQ(platform::AssetsDir(), fs::path("/tmp/aurafall-env-assets"));
        // The variable still holds a value here, so the next check proves which of the two wins.
        platform::OverrideDataDir(fs::path("/tmp/forced"));
        EXPECT_EQ(platform::DataDir(), fs::path("/tmp/forced"));
        // The override outlives any scope, unlike the ScopedEnv values, so it has to be cleared by
        // hand. Left set, it would hide the fallback checked further down.
        platform::OverrideDataDir(std::nullopt);
        EXPECT_EQ(platform::DataDir(), fs::path("/tmp/aurafall-env-data"));
    }
    ScopedEnv data("AURAFALL_DATA_DIR", nullptr);
    ScopedEnv assets("AURAFALL_ASSETS_DIR", nullptr);
    // SDL builds its preference path under this folder on Linux, which keeps the test out of the
    // user's own data. The path is a temporary that dies with this statement, so its pointer is
    // good only while the constructor runs.
    ScopedEnv home("XDG_DATA_HOME", (fs::temp_directory_path() / "aurafall-xdg").c_str());
    EXPECT_NE(platform::DataDir().string().find("Aurafall"), std::string::npos) << "SDL's preference path";
    EXPECT_EQ(platform::AssetsDir().filename(), "assets");
    EXPECT_TRUE(fs::exists(platform::AssetsDir().parent_path())) << "next to the program";
    std::error_code ec;
    // The error_code overload keeps a failed cleanup from throwing and failing the test.
    fs::remove_all(fs::temp_directory_path() / "aurafall-xdg", ec);
}

TEST(Platform, KindAndLocaleCanBeOverridden) {
    EXPECT_EQ(platform::Kind(), platform::PlatformKind::Desktop);
    platform::OverridePlatformKind(platform::PlatformKind::Android);
    EXPECT_EQ(platform::Kind(), platform::PlatformKind::Android);
    platform::OverridePlatformKind(std::nullopt);
    EXPECT_EQ(platform::Kind(), platform::PlatformKind::Desktop);

    {
        // LC_ALL outranks LC_MESSAGES and LANG, so setting it alone decides the result whatever
        // the machine uses. The encoding is cut off: zh_CN.UTF-8 reads back as zh_CN.
        ScopedEnv all("LC_ALL", "zh_CN.UTF-8");
        EXPECT_EQ(platform::DeviceLocale(), "zh_CN");
    }
    // An override comes back exactly as given, with its hyphen and script tag, and is not brought
    // into the zh_CN form.
    platform::OverrideDeviceLocale("zh-Hans");
    EXPECT_EQ(platform::DeviceLocale(), "zh-Hans");
    platform::OverrideDeviceLocale(std::nullopt);
}

TEST(Platform, OnlyPlainHttpsLinksReachTheOpener) {
    std::vector<std::string> opened;
    // Stands in for the system's opener, so no browser starts. It returns true so that a false
    // from OpenUrl can only mean the link was refused before it got here.
    platform::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    engine::log::Capture logs;
    struct Case {
        const char* url;
        bool accepted;
    };
    // The refused rows cover other schemes (in capitals too), https links with no host, and a
    // space, a quote or a control character inside an otherwise good link.
    for (Case c : {Case{"https://example.org/aurafall", true}, Case{"http://example.org", false},
                   Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false}, Case{"", false},
                   Case{"https://example.org/a b", false}, Case{"https://x.org/\"; rm -rf", false},
                   Case{"https://", false}, Case{"https:///etc/passwd", false}, Case{"https://x.org/\x01", false},
                   Case{"HTTP://example.org", false}}) {
        EXPECT_EQ(platform::OpenUrl(c.url), c.accepted) << c.url;
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/aurafall"}));
    // Ten of the eleven rows are refused, so the total allows one error for each of them and none
    // for the accepted link.
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 10);
    // The opener holds a reference to the local list, so it must be taken out before the test
    // returns.
    platform::SetUrlOpener(nullptr);
}

TEST(Platform, ResolutionGoesThroughTheSetterAndFitsTheDisplay) {
    using platform::PixelSize;
    using platform::Resolution;
    using platform::WindowMode;
    std::vector<Resolution> set;
    // Records what would be applied to the window; the checks compare this with both the returned
    // and the remembered resolution.
    platform::SetResolutionSetter([&](const Resolution& r) { set.push_back(r); });
    struct Case {
        std::optional<PixelSize> desktop;
        Resolution asked, applied;
    };
    for (const Case& c : {
             // Both sides shrink by the smaller of the two ratios, and fractions are dropped. For
             // 1920x1080 on 1366x768 the ratios are 0.7115 and 0.7111, so the height decides and
             // the width becomes 1365.33, taken as 1365. With no known desktop size the request
             // passes unchanged.
             Case{PixelSize{1920, 1080}, {1600, 900, WindowMode::Windowed}, {1600, 900, WindowMode::Windowed}},
             Case{std::nullopt, {1920, 1080, WindowMode::Windowed}, {1920, 1080, WindowMode::Windowed}},
             // Too large for the display: shrunk to fit, keeping its shape.
             Case{PixelSize{1280, 720}, {1920, 1080, WindowMode::Windowed}, {1280, 720, WindowMode::Windowed}},
             Case{PixelSize{1366, 768}, {1920, 1080, WindowMode::MaximizedWindow},
                  {1365, 768, WindowMode::MaximizedWindow}},
             Case{PixelSize{1024, 1280}, {1440, 810, WindowMode::FullScreenWindow},
                  {1024, 576, WindowMode::FullScreenWindow}},
         }) {
        // Has to come before SetResolution, which fits the request to the desktop size known at
        // that moment.
        platform::OverrideDesktopSize(c.desktop);
        EXPECT_EQ(platform::SetResolution(c.asked.width, c.asked.height, c.asked.mode), c.applied);
        EXPECT_EQ(platform::CurrentResolution(), c.applied);
        // Stops the test here if the setter was never called, since back() on an empty vector is
        // undefined.
        ASSERT_FALSE(set.empty());
        EXPECT_EQ(set.back(), c.applied);
    }
    // A size of nothing changes nothing.
    size_t before = set.size();
    // One zero side is enough to refuse the request. The result is still the last row's 1024x576,
    // and the setter is not called.
    EXPECT_EQ(platform::SetResolution(0, 720, WindowMode::Windowed), platform::CurrentResolution());
    EXPECT_EQ(set.size(), before);
    platform::SetResolutionSetter(nullptr);
    platform::OverrideDesktopSize(std::nullopt);
}

TEST(Platform, AtomicWriteReplacesWholeOrLeavesTheOldFile) {
    test::Harness h;
    fs::path file = h.dataDir() / "saves" / "save.json";
    ASSERT_TRUE(platform::WriteFileAtomic(file, "{\"coins\":1}"));
    // The second write meets an existing file, so this covers replacement as well as creation. The
    // contents differ in one digit, which tells the read below which write won.
    ASSERT_TRUE(platform::WriteFileAtomic(file, "{\"coins\":2}"));
    EXPECT_EQ(h.ReadDataFile("saves/save.json"), "{\"coins\":2}");
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));

    // A folder where the file should go cannot be replaced: the write fails and says why.
    fs::create_directories(h.dataDir() / "blocked");
    std::string error;
    EXPECT_FALSE(platform::WriteFileAtomic(h.dataDir() / "blocked", "x", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(h.dataDir() / "blocked"));

    // A missing file gives no value at all, which callers can tell apart from an empty file.
    EXPECT_EQ(platform::ReadFile(h.dataDir() / "missing.json"), std::nullopt);
    EXPECT_EQ(h.ReadDataFile("missing.json"), std::nullopt);
}

// Two writers of one file (two instances of the game) once shared one fixed temporary name, so one could
// rename the other's half-written copy over the file. Each write has its own temporary file: another
// writer's copy in flight is left alone, and nothing of this write's is left behind.
TEST(Platform, AtomicWriteLeavesAnotherWritersTemporaryFileAlone) {
    test::Harness h;
    const fs::path file = h.dataDir() / "save.json";
    for (const char* theirs : {"save.json.tmp", "save.json.99999-1.tmp"}) {
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the write under test begins.
        std::ofstream(h.dataDir() / theirs) << "half of another write";
        ASSERT_TRUE(platform::WriteFileAtomic(file, "mine"));
        EXPECT_EQ(h.ReadDataFile(theirs), "half of another write") << theirs;
        EXPECT_EQ(h.ReadDataFile("save.json"), "mine");
    }
    size_t files = 0;
    // Counts every entry directly in the folder. A temporary file left by either write would raise
    // the total to four.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(h.dataDir())) ++files;
    EXPECT_EQ(files, 3u) << "the file and the two copies of the other writer";
}

TEST(Platform, AFolderIsHeldByOneLockAtATime) {
    test::Harness h;
    std::string error;
    auto first = platform::FolderLock::Acquire(h.dataDir(), &error);
    ASSERT_TRUE(first) << error;
    // The refusal must hold within one process too, as both holds are asked for here.
    EXPECT_FALSE(platform::FolderLock::Acquire(h.dataDir(), &error)) << "a second hold on the same folder";
    EXPECT_NE(error.find(h.dataDir().string()), std::string::npos) << error;
    // Destroying the holder is what gives the folder up; no separate unlock call is needed.
    first.reset();
    EXPECT_TRUE(platform::FolderLock::Acquire(h.dataDir(), &error)) << "released with its holder: " << error;
}

}  // namespace
