#include <gtest/gtest.h>

#include "common/util/encoding.h"

namespace calorimon::testing {
namespace {

TEST(Encoding, Base64UrlUsesTheUrlSafeDigitsWithoutPadding) {
    EXPECT_EQ(base64url(std::string("\xfb\xff\xfe", 3)), "-__-");
    EXPECT_EQ(base64url("f"), "Zg");
    EXPECT_TRUE(is_base64url("-_Zg09"));
    EXPECT_FALSE(is_base64url("Zg=="));
}

TEST(Encoding, PathSegmentsRoundTrip) {
    EXPECT_EQ(percent_encode_segment("Core i7/12700K \"x\""), "Core%20i7%2F12700K%20%22x%22");
    EXPECT_EQ(percent_decode("Core%20i7%2f12700K").value_or(""), "Core i7/12700K");
    for (const char* bad : {"%", "%2", "%zz", "a%g1"}) {
        EXPECT_FALSE(percent_decode(bad)) << bad;
    }
}

}  // namespace
}  // namespace calorimon::testing
