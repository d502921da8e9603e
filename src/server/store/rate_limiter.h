#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "common/platform/clock.h"

namespace calorimon::server {

// Limits uploads per client address.
class RateLimit {
  public:
    virtual ~RateLimit() = default;
    // Takes a token for the address; returns nothing when allowed, else the whole seconds after
    // which the next token is there.
    virtual std::optional<int> take(const std::string& address) = 0;
};

// Returns nothing when a bucket holding `tokens_before_take` (refilled at `per_minute` a minute)
// has a token to give, else the whole seconds until it has one.
std::optional<int> wait_seconds(double tokens_before_take, int per_minute);

// A token bucket per client address in this process's memory: up to `per_minute` requests at once,
// refilled evenly over a minute. Zero turns the limit off. Safe to call from several threads.
class RateLimiter final : public RateLimit {
  public:
    RateLimiter(const Clock& clock, int per_minute) : clock_(clock), per_minute_(per_minute) {}

    std::optional<int> take(const std::string& address) override;

  private:
    struct Bucket {
        double tokens;
        std::int64_t updated_ms;
    };
    // Drops buckets that have filled up again, so the table stays small.
    void prune(std::int64_t now_ms);

    const Clock& clock_;
    int per_minute_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    std::int64_t last_prune_ms_ = 0;
};

}  // namespace calorimon::server
