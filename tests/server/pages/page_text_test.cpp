#include <gtest/gtest.h>

#include <utility>

#include "server/pages/page_text.h"

namespace calorimon::testing {
namespace {

using namespace server;

TEST(PageText, SaysValuesInWords) {
    EXPECT_EQ(temperature_text(std::nullopt), "not measured");
    EXPECT_EQ(rise_text(20.0, 81.25), "+61.2 °C");
    EXPECT_EQ(duration_text(5400), "1 h 30 min");
    EXPECT_EQ(power_text(141.6), "142 W");
    EXPECT_EQ(clock_text(4350.4), "4350 MHz");
    EXPECT_EQ(clock_text(std::nullopt), "not measured");
}

TEST(PageText, WritesElapsedTimeAsAClockShowsIt) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0:00"},       {59, "0:59"},        {300, "5:00"}, {3599, "59:59"},
        {5405, "1:30:05"}, {86400, "24:00:00"}, {-5, "0:00"}};
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(elapsed_text(seconds), text) << seconds;
    }
}

TEST(PageText, CountsWithTheirNoun) {
    EXPECT_EQ(count_text(0, "result", "results"), "0 results");
    EXPECT_EQ(count_text(1, "result", "results"), "1 result");
    EXPECT_EQ(count_text(2, "result", "results"), "2 results");
    EXPECT_EQ(count_text(1000000, "plausible result", "plausible results"),
              "1000000 plausible results");
}

}  // namespace
}  // namespace calorimon::testing
