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

TEST(RateLimiter, KeepsItsTableBoundedUnderManyClients) {
    FakeClock clock;
    RateLimiter limiter(clock, 2, 100);
    for (int i = 0; i < 5'000; ++i) {
        EXPECT_FALSE(
            limiter.take("10.0." + std::to_string(i / 256) + "." + std::to_string(i % 256)));
        ASSERT_LE(limiter.buckets(), 100u) << i;
        clock.advance(1);
    }
    // the newest clients keep their buckets; the oldest were dropped and start full again
    EXPECT_FALSE(limiter.take("10.0.19.135"));
    EXPECT_EQ(limiter.take("10.0.19.135"), std::optional<int>(30));
    EXPECT_FALSE(limiter.take("10.0.0.0"));
    EXPECT_FALSE(limiter.take("10.0.0.0"));
}

TEST(RateLimiter, DropsBucketsOnceTheyHaveFilledUpAgain) {
    FakeClock clock;
    RateLimiter limiter(clock, 2);
    for (int i = 0; i < 1'000; ++i) {
        EXPECT_FALSE(limiter.take("client-" + std::to_string(i)));
    }
    EXPECT_EQ(limiter.buckets(), 1'000u);
    clock.advance(59'999);
    EXPECT_FALSE(limiter.take("client-0"));
    EXPECT_EQ(limiter.buckets(), 1'000u);
    clock.advance(1);
    EXPECT_FALSE(limiter.take("late"));
    EXPECT_EQ(limiter.buckets(), 2u);  // client-0, taken from a moment ago, and late
}

TEST(RateLimiter, NeverDropsTheBucketOfTheClientTaking) {
    FakeClock clock;
    RateLimiter limiter(clock, 1, 1);
    EXPECT_FALSE(limiter.take("a"));
    EXPECT_EQ(limiter.take("a"), std::optional<int>(60));
    EXPECT_EQ(limiter.buckets(), 1u);
}

}  // namespace
}  // namespace calorimon::testing
