#include <gtest/gtest.h>

#include "common/util/sha256.h"

namespace calorimon::testing {
namespace {

TEST(Sha256, MatchesTheStandardVectors) {
    EXPECT_EQ(sha256_hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256_hex("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(sha256_hex(std::string(1'000'000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Sha256, GivesTheSameDigestWhateverThePieces) {
    const std::string bytes(1000, 'x');
    for (std::size_t piece : {1, 55, 56, 63, 64, 65, 128, 999}) {
        Sha256 digest;
        for (std::size_t at = 0; at < bytes.size(); at += piece) {
            digest.update(std::string_view(bytes).substr(at, piece));
        }
        EXPECT_EQ(hex_digest(digest.finish()), sha256_hex(bytes)) << "pieces of " << piece;
    }
}

}  // namespace
}  // namespace calorimon::testing
