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

}  // namespace
}  // namespace calorimon::testing
