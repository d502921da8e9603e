/*
 * Checks the reading of a typed duration against one table of texts. A text gives either a number
 * of seconds, which may carry the until-steady flag, or one of two problems.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cli/app/duration.h"
#include "common/protocol/ranges.h"
#include "common/steady/steady.h"

namespace calorimon {
namespace {

TEST(ReadDuration, Table) {
    struct Case {
        std::string text;
        std::variant<DurationAsked, DurationProblem> read;
    };
    // Leaves the until-steady flag at its default, so a plain number that wrongly set it would
    // compare unequal.
    const auto s = [](std::uint64_t seconds) { return DurationAsked{seconds}; };
    // Bare numbers are seconds: 2m gives 120 and 24h gives 86400, the upper limit, so 86401 is
    // OutOfRange. A leading zero stays decimal, 010 being 10. Text of another form, such as 4.5 or
    // 2m30, is NotADuration.
    const std::vector<Case> cases = {
        {"120", s(120)},
        {"+45", s(45)},
        {"010", s(10)},
        {"120s", s(120)},
        {"120 sec", s(120)},
        {"2m", s(120)},
        {"2 min", s(120)},
        {"2 Minutes", s(120)},
        {"1h", s(3600)},
        {"1 HOUR", s(3600)},
        {" 90 ", s(90)},
        {"24h", s(DURATION_RANGE_SECS.high)},
        {"1", s(DURATION_RANGE_SECS.low)},
        {"steady", DurationAsked{kUntilSteadyMostSecs, true}},
        {" Steady ", DurationAsked{kUntilSteadyMostSecs, true}},
        {"steady 5m", DurationProblem::NotADuration},
        {"0", DurationProblem::OutOfRange},
        {"0m", DurationProblem::OutOfRange},
        {"86401", DurationProblem::OutOfRange},
        {"25h", DurationProblem::OutOfRange},
        {"99999999999999h", DurationProblem::OutOfRange},
        {"", DurationProblem::NotADuration},
        {"s", DurationProblem::NotADuration},
        {"-5", DurationProblem::NotADuration},
        {"4.5", DurationProblem::NotADuration},
        {"1e3", DurationProblem::NotADuration},
        {"0x10", DurationProblem::NotADuration},
        {"2 weeks", DurationProblem::NotADuration},
        {"2m30", DurationProblem::NotADuration},
        {"++5", DurationProblem::NotADuration},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read_duration(c.text), c.read) << c.text;
    }
}

}  // namespace
}  // namespace calorimon
