#include <gtest/gtest.h>

#include "server/api/answer_cache.h"
#include "server/support/fake_clock.h"

namespace calorimon::testing {
namespace {

using namespace server;

// What an answer of `size` bytes under a one-letter key costs.
constexpr std::size_t cost(std::size_t size) {
    return 1 + size + CACHE_ENTRY_OVERHEAD;
}

// Returns the body kept under the key, empty when none is.
std::string plain(AnswerCache& cache, const std::string& key) {
    const auto kept = cache.find(key);
    return kept ? kept->plain : "";
}

TEST(AnswerCache, DropsTheLeastRecentlyUsedToStayWithinItsBytes) {
    FakeClock clock;
    AnswerCache cache(cost(100) + cost(200), clock);
    cache.keep("a", {std::string(100, 'a')});
    cache.keep("b", {std::string(200, 'b')});
    EXPECT_EQ(cache.bytes(), cost(100) + cost(200));
    EXPECT_TRUE(cache.find("a"));
    cache.keep("c", {std::string(150, 'c')});  // drops b, used least recently
    EXPECT_FALSE(cache.find("b"));
    EXPECT_EQ(plain(cache, "a"), std::string(100, 'a'));
    EXPECT_EQ(plain(cache, "c"), std::string(150, 'c'));
    cache.keep("d", {std::string(cost(100) + cost(200), 'd')});  // above the whole budget
    EXPECT_FALSE(cache.find("d"));
    EXPECT_EQ(cache.bytes(), cost(100) + cost(150));
}

TEST(AnswerCache, ReplacesTheAnswerOfAKeyAndCountsItOnce) {
    FakeClock clock;
    AnswerCache cache(cost(300), clock);
    cache.keep("a", {std::string(300, 'x')});
    cache.keep("a", {std::string(10, 'y')});
    EXPECT_EQ(plain(cache, "a"), std::string(10, 'y'));
    EXPECT_EQ(cache.bytes(), cost(10));
}

TEST(AnswerCache, CountsTheCompressedFormAndTagBesideTheBody) {
    FakeClock clock;
    AnswerCache cache(4096, clock);
    cache.keep("a", {std::string(100, 'a'), std::make_shared<const std::string>(40, 'z'), "\"t\""});
    EXPECT_EQ(cache.bytes(), cost(100) + 40 + 3);
    const auto kept = cache.find("a");
    ASSERT_TRUE(kept && kept->gzipped);
    EXPECT_EQ(*kept->gzipped, std::string(40, 'z'));
    EXPECT_EQ(kept->etag, "\"t\"");
}

TEST(AnswerCache, KeepsNothingWithoutABudget) {
    FakeClock clock;
    AnswerCache cache(0, clock);
    cache.keep("a", {"A"});
    EXPECT_FALSE(cache.find("a"));
    EXPECT_EQ(cache.bytes(), 0u);
}

TEST(AnswerCache, ForgetsAnswersOlderThanTheirAge) {
    FakeClock clock;
    AnswerCache cache(4096, clock);
    cache.keep("page", {"old"}, 10'000);
    cache.keep("document", {"for good"});
    clock.advance(10'000);
    EXPECT_EQ(plain(cache, "page"), "old");
    clock.advance(1);
    EXPECT_FALSE(cache.find("page"));
    EXPECT_EQ(cache.bytes(), 8 + 8 + CACHE_ENTRY_OVERHEAD);  // "document", "for good"
    cache.keep("page", {"new"}, 10'000);
    EXPECT_EQ(plain(cache, "page"), "new");
    clock.advance(1'000'000);
    EXPECT_EQ(plain(cache, "document"), "for good");
}

}  // namespace
}  // namespace calorimon::testing
