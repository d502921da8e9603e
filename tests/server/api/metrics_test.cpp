#include <gtest/gtest.h>

#include "server/api/metrics.h"

namespace calorimon::testing {
namespace {

using namespace server;

TEST(Metrics, WritesPrometheusText) {
    Metrics metrics;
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

}  // namespace
}  // namespace calorimon::testing
