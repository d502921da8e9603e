/*
 * Checks the Prometheus text that the request metrics and the replica list are turned into, by
 * searching it for whole lines. The expected lines carry their closing newline, so a count of 20
 * would not pass for 2.
 */
#include <gtest/gtest.h>

#include "server/api/metrics.h"

namespace calorimon::testing {
namespace {

using namespace server;

TEST(Metrics, WritesPrometheusText) {
    Metrics metrics;
    // Buckets are cumulative: 0.003 falls within 0.005 and 0.2 does not, so that bucket holds 1
    // while +Inf holds both.
    metrics.record("/api/submissions", 201, 0.003);
    metrics.record("/api/submissions", 201, 0.2);
    const std::string text = metrics.render({{"submissions", 7}});
    for (const char* line :
         {"calorimon_http_requests_total{route=\"/api/submissions\",status=\"201\"} 2\n",
          "calorimon_http_request_duration_seconds_bucket{le=\"0.005\"} 1\n",
          "calorimon_http_request_duration_seconds_bucket{le=\"+Inf\"} 2\n",
          "calorimon_http_request_duration_seconds_count 2\n",
          "# TYPE calorimon_stored_rows gauge\ncalorimon_stored_rows{table=\"submissions\"} 7\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
    }
}

TEST(Metrics, TellsEachReplicasStateAndKnownLag) {
    const std::string text = replica_metrics({{"db2:5432/c", ReplicaHealth::Up, 1500},
                                              {"db3:5432/c", ReplicaHealth::Down, std::nullopt}});
    for (const char* line : {"calorimon_replica_up{replica=\"db2:5432/c\",state=\"up\"} 1\n",
                             "calorimon_replica_up{replica=\"db3:5432/c\",state=\"down\"} 0\n",
                             "calorimon_replica_lag_seconds{replica=\"db2:5432/c\"} 1.5\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
    }
    // A replica whose lag is unknown gets no lag line at all, since a 0 would read as fully caught
    // up.
    EXPECT_EQ(text.find("calorimon_replica_lag_seconds{replica=\"db3"), std::string::npos);
}

}  // namespace
}  // namespace calorimon::testing
