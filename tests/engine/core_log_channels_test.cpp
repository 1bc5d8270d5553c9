// The debug log channels: one meaning for every switch's value, each channel on its own variable (the
// end-to-end checks set them by name), and the variables read once.
#include <gtest/gtest.h>

#include <string_view>

#include "engine/core/log_channels.hpp"
#include "harness/scoped_env.hpp"

namespace {

using engine::log::Channel;

// The rows pin down that the value is compared as text and not read as a number: "0" is off, but
// "00" is on, as is a word such as "yes". A null pointer stands for a variable that is not set.
TEST(LogChannels, AValueTurnsAChannelOnWhenSetNotEmptyAndNotZero) {
    struct Case {
        const char* value;
        bool on;
    };
    const Case cases[] = {
        {nullptr, false}, {"", false},    {"0", false},   {"1", true},
        {"yes", true},    {"true", true}, {"2", true},    {"00", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::log::SwitchIsOn(c.value), c.on) << (c.value ? c.value : "(unset)");
}

TEST(LogChannels, EachChannelHasItsOwnVariable) {
    const std::pair<Channel, std::string_view> names[] = {
        {Channel::Input, "AURAFALL_LOG_INPUT"},         {Channel::UI, "AURAFALL_LOG_UI"},
        {Channel::Player, "AURAFALL_LOG_PLAYER"},       {Channel::Attacks, "AURAFALL_LOG_ATTACKS"},
        {Channel::Enemies, "AURAFALL_LOG_ENEMIES"},     {Channel::Reactions, "AURAFALL_LOG_REACTIONS"},
        {Channel::Skills, "AURAFALL_LOG_SKILLS"},       {Channel::LevelUp, "AURAFALL_LOG_LEVELUP"},
        {Channel::Run, "AURAFALL_LOG_RUN"},
    };
    // A channel added before Count without a row here stops the build, so the table cannot fall
    // behind the enum.
    static_assert(std::size(names) == static_cast<size_t>(Channel::Count));
    for (const auto& [channel, variable] : names) EXPECT_EQ(engine::log::ChannelVariable(channel), variable);
}

TEST(LogChannels, TheVariablesAreReadOnce) {
    const bool before = engine::log::Enabled(Channel::Reactions);
    // The first call has already fixed the answer. The variable is then set to the opposite of it,
    // so a second reading would show whatever the environment held at the start.
    test::ScopedEnv flipped("AURAFALL_LOG_REACTIONS", before ? "0" : "1");
    EXPECT_EQ(engine::log::Enabled(Channel::Reactions), before);
}

}  // namespace
