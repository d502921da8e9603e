// The service program against clients and surroundings that misbehave: each case runs the real
// binary on loopback and checks that an ordinary request is still answered within a second.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "server/support/http_client.h"
#include "server/support/server_process.h"
#include "support/fixture.h"

namespace calorimon::testing {
namespace {

constexpr int REQUESTS = 20;

TEST(Hostile, LogReaderGoneLeavesTheServiceAnswering) {
    const TempDir dir;
    ServerProcess server(dir.path() + "/data", 0, {}, ErrorOutput::ClosedPipe);
    ASSERT_GT(server.port(), 0) << server.log();
    for (int i = 0; i < REQUESTS; ++i) {
        ASSERT_EQ(http_request(server.port(), "GET", "/healthz").status, 200) << "request " << i;
    }
    EXPECT_TRUE(server.running());
}

}  // namespace
}  // namespace calorimon::testing
