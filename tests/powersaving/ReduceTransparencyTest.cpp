// Reading the reduce-transparency setting from its tool's output.

#include "powersaving/ReduceTransparency.h"

#include "platform/sim/SimSystemSettingsService.h"

#include <gtest/gtest.h>

namespace {

// Checks how raw tool output becomes an on/off value, and what a reader built on it reports. The
// table feeds byte strings straight to the parser, where no value means the output held no number.
// The last test goes through the sim settings service and shows that the missing value ends up as
// off.
struct OutputCase {
    const char* name;
    QByteArray output;
    std::optional<bool> expected;
};

class ToolOutputTest : public ::testing::TestWithParam<OutputCase> {};

TEST_P(ToolOutputTest, Parses) {
    EXPECT_EQ(ReduceTransparency::parseToolOutput(GetParam().output), GetParam().expected);
}

// Newlines around the number are dropped but a leading space is not, so "\n\n1\n\n" is on while "
// 1" has no value. A number other than one is off, and the 30-digit one is still a number: it
// gives false, not a missing value.
INSTANTIATE_TEST_SUITE_P(Table, ToolOutputTest,
                         ::testing::Values(OutputCase{"One", "1\n", true}, OutputCase{"Zero", "0", false},
                                           OutputCase{"Two", "2", false},
                                           OutputCase{"BlankLinesAround", "\n\n1\n\n", true},
                                           OutputCase{"PlusOne", "+1", true},
                                           OutputCase{"MinusOne", "-1", false},
                                           OutputCase{"Empty", "", std::nullopt},
                                           OutputCase{"SpaceIsNotTrimmed", " 1", std::nullopt},
                                           OutputCase{"NotANumber", "true\n", std::nullopt},
                                           OutputCase{"SignOnly", "-", std::nullopt},
                                           OutputCase{"BadUtf8", QByteArray("\xff\xfe", 2), std::nullopt},
                                           OutputCase{"Huge", "123456789012345678901234567890", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReduceTransparency, UnreadableOrMissingReadsOff) {
    SimSystemSettingsService settings;
    ReduceTransparency transparency(&settings);
    settings.setToolOutput(QByteArray(""));
    EXPECT_FALSE(transparency.readSystemSetting());
    // Without scripted output the reading follows the state set on the sim, hence true on the next
    // check.
    settings.setToolOutput(std::nullopt);
    settings.setReduceTransparency(true);
    EXPECT_TRUE(transparency.readSystemSetting());
    settings.setHasReduceTransparency(false);
    EXPECT_FALSE(transparency.isAvailable());
    EXPECT_FALSE(transparency.readSystemSetting());
    EXPECT_FALSE(transparency.toggle());
    EXPECT_FALSE(ReduceTransparency(nullptr).isAvailable());
}

} // namespace
