#pragma once
// A test with its own empty data folder for the save (named after the suite and the test, and the
// process, so suites run side by side keep apart) and the shipped assets; both are put back after it.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

#include "engine/platform/platform.hpp"

namespace test {

class SaveFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() / (std::string("aurafall-") + info->test_suite_name() + "-" +
                                                        std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::platform::OverrideDataDir(dir);
        engine::platform::OverrideAssetsDir(std::filesystem::path(AURAFALL_SOURCE_DIR) / "assets");
    }
    void TearDown() override {
        engine::platform::OverrideDataDir(std::nullopt);
        engine::platform::OverrideAssetsDir(std::nullopt);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
};

}  // namespace test
