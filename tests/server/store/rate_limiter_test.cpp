#include <gtest/gtest.h>

#include "server/store/rate_limiter.h"
#include "server/support/fake_clock.h"

namespace calorimon::testing {
namespace {

using namespace server;

TEST(RateLimiter, RefillsOverAMinute) {
    FakeClock clock;
    RateLimiter limiter(clock, 2);
    EXPECT_FALSE(limiter.take("a"));
    EXPECT_FALSE(limiter.take("a"));
    EXPECT_EQ(limiter.take("a").value_or(0), 30);
    EXPECT_FALSE(limiter.take("b"));
    clock.advance(29'000);
    EXPECT_EQ(limiter.take("a").value_or(0), 1);
    clock.advance(1'000);
    EXPECT_FALSE(limiter.take("a"));
    RateLimiter off(clock, 0);
    for (int i = 0; i < 100; ++i) {
        EXPECT_FALSE(off.take("a"));
    }
}

}  // namespace
}  // namespace calorimon::testing
