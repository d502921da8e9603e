#include <gtest/gtest.h>

#include "common/util/utc_time.h"

namespace calorimon::testing {
namespace {

TEST(UtcTime, WritesSecondsOrMilliseconds) {
    EXPECT_EQ(utc_time_text(0), "1970-01-01T00:00:00Z");
    EXPECT_EQ(utc_time_text(1'700'000'000'123), "2023-11-14T22:13:20Z");
    EXPECT_EQ(utc_time_text(1'700'000'000'123, TimePrecision::Milliseconds),
              "2023-11-14T22:13:20.123Z");
    EXPECT_EQ(utc_time_text(951'782'400'007, TimePrecision::Milliseconds),
              "2000-02-29T00:00:00.007Z");
}

}  // namespace
}  // namespace calorimon::testing
