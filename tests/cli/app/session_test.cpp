#include "cli/app/session.h"

#include <gtest/gtest.h>

namespace calorimon {
namespace {

TEST(SessionId, Djb2OfHostAndCpuModel) {
    EXPECT_EQ(compute_session_id("abc", std::nullopt), "cli-000000017c93ee25");
    EXPECT_EQ(compute_session_id("abc", std::string()), "cli-000000017c93ee25");
    // An empty key part still hashes the separator: 5381 * 33 + ':'.
    EXPECT_EQ(compute_session_id("", std::nullopt), "cli-000000000002b5df");
}

TEST(SessionId, StableAndSensitiveToBothParts) {
    const std::string id = compute_session_id("desk", std::string("AMD Ryzen 7 5800X"));
    EXPECT_EQ(id, compute_session_id("desk", std::string("AMD Ryzen 7 5800X")));
    EXPECT_NE(id, compute_session_id("desk2", std::string("AMD Ryzen 7 5800X")));
    EXPECT_NE(id, compute_session_id("desk", std::string("AMD Ryzen 7 5800X3D")));
    EXPECT_EQ(id.size(), 20U);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef", 4), std::string::npos);
}

TEST(SessionId, LongKeysWrapAround) {
    const std::string id = compute_session_id(std::string(200, 'x'), std::string(200, 'y'));
    EXPECT_EQ(id.size(), 20U);
}

}  // namespace
}  // namespace calorimon
