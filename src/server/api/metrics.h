#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/store/replica_state.h"

namespace calorimon::server {

// Request counts and latencies since start; safe to call from several threads.
class Metrics {
  public:
    // Counts one answered request of a route (its pattern, not the path) with its status.
    void record(std::string_view route, int status, double seconds);

    // Returns the Prometheus text of the counters, the latency histogram and the given row
    // counts (table name -> rows).
    std::string render(const std::map<std::string, std::int64_t>& stored_rows) const;

  private:
    static constexpr std::array<double, 12> BUCKETS = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                       0.05,   0.1,   0.25,   0.5,   1.0,  5.0};
    mutable std::mutex mutex_;
    std::map<std::pair<std::string, int>, std::uint64_t> requests_;
    std::array<std::uint64_t, BUCKETS.size()> bucket_counts_{};
    std::uint64_t count_ = 0;
    double sum_ = 0.0;
};

// Returns the Prometheus text of each read replica: whether reads may go to it (1 when up), its
// state and its replay lag in seconds (left out when not known).
std::string replica_metrics(const std::vector<ReplicaState>& replicas);

}  // namespace calorimon::server
