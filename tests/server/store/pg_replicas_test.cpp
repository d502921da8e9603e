#include "server/store/pg/pg_replicas.h"

#include <gtest/gtest.h>

namespace calorimon::testing {
namespace {

using namespace server;

TEST(ReplayLag, IsTheAgeOfTheNewestPrimaryPositionTheReplicaHas) {
    // the primary at 0/100 at 1000 ms, 0/200 at 1500 ms, 0/200 at 2000 ms, 0/300 at 2500 ms
    const std::deque<std::pair<std::int64_t, std::uint64_t>> samples = {
        {1000, 0x100}, {1500, 0x200}, {2000, 0x200}, {2500, 0x300}};
    struct Case {
        std::uint64_t replayed;
        std::int64_t lag_ms;
    };
    const Case cases[] = {
        {0x300, 0},                    // has all the primary had
        {0x400, 0},                    // ahead of the last sample
        {0x250, 1000},                 // has what the primary had at 2000 ms
        {0x200, 1000}, {0x150, 2000},  // has only what the primary had at 1000 ms
        {0x050, 2000},                 // older than every sample: at least the oldest's age
    };
    for (const Case& c : cases) {
        EXPECT_EQ(replay_lag_ms(samples, c.replayed, 3000), c.lag_ms) << std::hex << c.replayed;
    }
    EXPECT_EQ(replay_lag_ms({}, 0x300, 3000), std::nullopt);
}

TEST(ReplayLag, ReadsPostgresqlWalPositions) {
    EXPECT_EQ(parse_lsn("0/3000060"), std::optional<std::uint64_t>(0x3000060));
    EXPECT_EQ(parse_lsn("1A/FF"), std::optional<std::uint64_t>((std::uint64_t{0x1A} << 32) | 0xFF));
    for (const char* bad : {"", "/", "0/", "/1", "0x1/2", "1/2/3", "G/1", "1 /2"}) {
        EXPECT_EQ(parse_lsn(bad), std::nullopt) << bad;
    }
}

TEST(ReplicaName, LeavesOutTheUserAndPassword) {
    EXPECT_EQ(replica_name("postgresql://calorimon:secret@10.0.0.2:5432/calorimon"),
              "10.0.0.2:5432/calorimon");
    EXPECT_EQ(replica_name("postgres://db2/calorimon?sslmode=require"), "db2/calorimon");
}

}  // namespace
}  // namespace calorimon::testing
