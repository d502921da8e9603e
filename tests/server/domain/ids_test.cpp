/*
 * Draws many ids to check their form and that none repeats, then checks that malformed texts are
 * refused.
 */
#include <gtest/gtest.h>

#include <set>

#include "server/domain/ids.h"

namespace calorimon::testing {
namespace {

using namespace server;

TEST(Ids, AreUrlSafeRandomAnd128Bits) {
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const auto id = new_id();
        ASSERT_TRUE(id);
        EXPECT_TRUE(looks_like_id(*id)) << *id;
        seen.insert(*id);
    }
    EXPECT_EQ(seen.size(), 1000u);
    EXPECT_FALSE(looks_like_id("short"));
    // Slash and equals sign have meanings of their own in URLs.
    EXPECT_FALSE(looks_like_id("AAAAAAAAAAAAAAAAAAAA/="));
}

}  // namespace
}  // namespace calorimon::testing
