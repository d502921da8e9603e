#include <gtest/gtest.h>

#include "server/options.h"

namespace calorimon::testing {
namespace {

using namespace server;

TEST(Options, SplitsListenAddresses) {
    EXPECT_EQ(split_listen("127.0.0.1:3000"),
              std::make_pair(std::string("127.0.0.1"), static_cast<unsigned short>(3000)));
    EXPECT_EQ(split_listen("[::1]:80"),
              std::make_pair(std::string("::1"), static_cast<unsigned short>(80)));
    for (const char* bad : {"127.0.0.1", ":3000", "host:", "host:65536", "host:3x"}) {
        EXPECT_FALSE(split_listen(bad)) << bad;
    }
}

}  // namespace
}  // namespace calorimon::testing
