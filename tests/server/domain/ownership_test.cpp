/*
 * Checks that delete tokens have the form of ids, that their stored hash does not contain them,
 * and that only the exact token matches its hash.
 */
#include <gtest/gtest.h>

#include <set>

#include "server/domain/ids.h"
#include "server/domain/ownership.h"

namespace calorimon::testing {
namespace {

using namespace server;

TEST(Ownership, TokensAreRandom128BitsAndOnlyTheirHashIsKept) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const auto token = new_delete_token();
        ASSERT_TRUE(token);
        EXPECT_TRUE(looks_like_id(*token)) << *token;
        const std::string hash = owner_hash_of(*token);
        // SHA-256 yields 256 bits, and at four bits per hex digit that makes 64 characters.
        EXPECT_EQ(hash.size(), 64u);
        EXPECT_EQ(hash.find(*token), std::string::npos);
        seen.insert(*token);
    }
    EXPECT_EQ(seen.size(), 200u);
    // SHA-256 of "abc"
    EXPECT_EQ(owner_hash_of("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Ownership, MatchesOnlyTheTokenOfTheStoredHash) {
    const std::string hash = owner_hash_of("right-token");
    EXPECT_TRUE(token_matches("right-token", hash));
    EXPECT_FALSE(token_matches("right-tokeN", hash));
    EXPECT_FALSE(token_matches("", hash));
    // 63 of the 64 digits are not enough: a matching prefix is refused.
    EXPECT_FALSE(token_matches("right-token", hash.substr(0, 63)));
    EXPECT_FALSE(token_matches("right-token", ""));  // kept before tokens: nothing deletes it
    EXPECT_FALSE(token_matches("", ""));
}

}  // namespace
}  // namespace calorimon::testing
