#include <gtest/gtest.h>

#include "server/api/answer_cache.h"
#include "server/support/fake_clock.h"

namespace calorimon::testing {
namespace {

using namespace server;

TEST(AnswerCache, KeepsTheMostRecentlyUsed) {
    AnswerCache cache(2);
    cache.keep("a", "A");
    cache.keep("b", "B");
    EXPECT_EQ(cache.find("a").value_or(""), "A");
    cache.keep("c", "C");  // drops b, used least recently
    EXPECT_FALSE(cache.find("b"));
    EXPECT_EQ(cache.find("a").value_or(""), "A");
    EXPECT_EQ(cache.find("c").value_or(""), "C");
}

TEST(AnswerCache, ForgetsAnswersOlderThanTheirAge) {
    FakeClock clock;
    AnswerCache cache(4, &clock, 10'000);
    cache.keep("page", "old");
    clock.advance(10'000);
    EXPECT_EQ(cache.find("page").value_or(""), "old");
    clock.advance(1);
    EXPECT_FALSE(cache.find("page"));
    cache.keep("page", "new");
    EXPECT_EQ(cache.find("page").value_or(""), "new");
}

}  // namespace
}  // namespace calorimon::testing
