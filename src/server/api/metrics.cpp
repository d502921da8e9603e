/*
 * Counts answered requests and their latencies, and writes them as Prometheus text. Request
 * threads feed record(), a scrape calls render(), and both take the same mutex, so a scrape sees
 * the counters as they stood between two requests. The stored row counts come in as an argument,
 * and replica_metrics() works from its argument alone, with no lock.
 */
#include "server/api/metrics.h"

#include <sstream>

namespace calorimon::server {

void Metrics::record(std::string_view route, int status, double seconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++requests_[{std::string(route), status}];
    // The buckets are cumulative, as Prometheus expects, so a request counts in every bucket whose
    // bound it meets. One of 0.03 s raises the six from 0.05 to 5.0; one of 7 s raises none and
    // shows only in count_, which render() prints as the +Inf bucket.
    for (std::size_t i = 0; i < BUCKETS.size(); ++i) {
        if (seconds <= BUCKETS[i]) {
            ++bucket_counts_[i];
        }
    }
    ++count_;
    sum_ += seconds;
}

std::string Metrics::render(const std::map<std::string, std::int64_t>& stored_rows) const {
    std::ostringstream out;
    std::lock_guard<std::mutex> lock(mutex_);
    out << "# HELP calorimon_http_requests_total Requests answered, by route and status.\n"
           "# TYPE calorimon_http_requests_total counter\n";
    for (const auto& [key, count] : requests_) {
        out << "calorimon_http_requests_total{route=\"" << key.first << "\",status=\"" << key.second
            << "\"} " << count << "\n";
    }
    out << "# HELP calorimon_http_request_duration_seconds Time from a request's head to its "
           "answer.\n"
           "# TYPE calorimon_http_request_duration_seconds histogram\n";
    for (std::size_t i = 0; i < BUCKETS.size(); ++i) {
        out << "calorimon_http_request_duration_seconds_bucket{le=\"" << BUCKETS[i] << "\"} "
            << bucket_counts_[i] << "\n";
    }
    out << "calorimon_http_request_duration_seconds_bucket{le=\"+Inf\"} " << count_ << "\n"
        << "calorimon_http_request_duration_seconds_sum " << sum_ << "\n"
        << "calorimon_http_request_duration_seconds_count " << count_ << "\n"
        << "# HELP calorimon_stored_rows Rows in the store, by table.\n"
           "# TYPE calorimon_stored_rows gauge\n";
    for (const auto& [table, rows] : stored_rows) {
        out << "calorimon_stored_rows{table=\"" << table << "\"} " << rows << "\n";
    }
    return out.str();
}

std::string replica_metrics(const std::vector<ReplicaState>& replicas) {
    std::ostringstream out;
    out << "# HELP calorimon_replica_up Whether reads go to the replica (1) or not (0).\n"
           "# TYPE calorimon_replica_up gauge\n";
    for (const ReplicaState& replica : replicas) {
        out << "calorimon_replica_up{replica=\"" << replica.name << "\",state=\""
            << text_of(replica.health) << "\"} " << (replica.health == ReplicaHealth::Up ? 1 : 0)
            << "\n";
    }
    out << "# HELP calorimon_replica_lag_seconds How far the replica's replay is behind.\n"
           "# TYPE calorimon_replica_lag_seconds gauge\n";
    // A second loop, because the text format wants the samples of one metric together under its
    // HELP and TYPE lines. A lag of 1500 ms is printed as 1.5.
    for (const ReplicaState& replica : replicas) {
        if (replica.lag_ms) {
            out << "calorimon_replica_lag_seconds{replica=\"" << replica.name << "\"} "
                << static_cast<double>(*replica.lag_ms) / 1000.0 << "\n";
        }
    }
    return out.str();
}

}  // namespace calorimon::server
