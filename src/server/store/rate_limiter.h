#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "common/platform/clock.h"

namespace calorimon::server {

// Limits uploads per client; the caller names the client by its address group (one IPv4
// address, or one IPv6 /64 network), so that every address of one network shares one bucket.
class RateLimit {
  public:
    virtual ~RateLimit() = default;
    // Takes a token for the client; returns nothing when allowed, else the whole seconds after
    // which the next token is there.
    virtual std::optional<int> take(const std::string& client) = 0;
};

// Returns nothing when a bucket holding `tokens_before_take` (refilled at `per_minute` a minute)
// has a token to give, else the whole seconds until it has one.
std::optional<int> wait_seconds(double tokens_before_take, int per_minute);

// A token bucket per client in this process's memory: up to `per_minute` requests at once,
// refilled evenly over a minute. Zero turns the limit off. Safe to call from several threads.
class RateLimiter final : public RateLimit {
  public:
    // The most buckets kept by default: a few megabytes at most.
    static constexpr std::size_t MAX_BUCKETS = 65'536;

    // Keeps at most `max_buckets` buckets; past that, the one untouched longest is dropped (its
    // client starts again with a full bucket).
    RateLimiter(const Clock& clock, int per_minute, std::size_t max_buckets = MAX_BUCKETS)
        : clock_(clock), per_minute_(per_minute), max_buckets_(max_buckets) {}

    std::optional<int> take(const std::string& client) override;
    // Returns how many buckets are kept now.
    std::size_t buckets();

  private:
    struct Bucket {
        std::string client;
        double tokens;
        std::int64_t updated_ms;
    };
    using Order = std::list<Bucket>;
    // Returns the client's bucket refilled up to now, moved to the back of the order; a new one
    // first drops the oldest buckets past the bound.
    Bucket& refilled(const std::string& client, std::int64_t now_ms);
    // Drops the buckets that have filled up again.
    void prune(std::int64_t now_ms);

    const Clock& clock_;
    int per_minute_;
    std::size_t max_buckets_;
    std::mutex mutex_;
    Order order_;  // least recently taken from first
    std::unordered_map<std::string_view, Order::iterator> buckets_;  // keys point into order_
};

}  // namespace calorimon::server
