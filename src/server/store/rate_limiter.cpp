#include "server/store/rate_limiter.h"

#include <algorithm>
#include <cmath>

namespace calorimon::server {
namespace {

constexpr double MS_PER_MINUTE = 60'000.0;

}  // namespace

std::optional<int> wait_seconds(double tokens_before_take, int per_minute) {
    if (tokens_before_take >= 1.0) {
        return std::nullopt;
    }
    const double wait_ms = (1.0 - tokens_before_take) / (per_minute / MS_PER_MINUTE);
    return std::max(1, static_cast<int>(std::ceil(wait_ms / 1000.0)));
}

std::optional<int> RateLimiter::take(const std::string& client) {
    if (per_minute_ <= 0) {
        return std::nullopt;
    }
    const std::int64_t now = clock_.now_ms();
    std::lock_guard<std::mutex> lock(mutex_);
    prune(now);
    Bucket& bucket = refilled(client, now);
    auto wait = wait_seconds(bucket.tokens, per_minute_);
    if (!wait) {
        bucket.tokens -= 1.0;
    }
    return wait;
}

std::size_t RateLimiter::buckets() {
    std::lock_guard<std::mutex> lock(mutex_);
    return buckets_.size();
}

RateLimiter::Bucket& RateLimiter::refilled(const std::string& client, std::int64_t now_ms) {
    const double capacity = per_minute_;
    const auto found = buckets_.find(client);
    if (found == buckets_.end()) {
        while (!order_.empty() && order_.size() >= max_buckets_) {
            buckets_.erase(order_.front().client);
            order_.pop_front();
        }
        order_.push_back(Bucket{client, capacity, now_ms});
        buckets_.emplace(order_.back().client, std::prev(order_.end()));
        return order_.back();
    }
    order_.splice(order_.end(), order_, found->second);
    Bucket& bucket = order_.back();
    const auto elapsed = static_cast<double>(std::max<std::int64_t>(0, now_ms - bucket.updated_ms));
    bucket.tokens = std::min(capacity, bucket.tokens + elapsed * capacity / MS_PER_MINUTE);
    bucket.updated_ms = now_ms;
    return bucket;
}

void RateLimiter::prune(std::int64_t now_ms) {
    // A bucket untouched for a minute is full again, as a new one would be; the order puts the
    // longest untouched first.
    const auto full = [&](const Bucket& b) {
        return static_cast<double>(now_ms - b.updated_ms) >= MS_PER_MINUTE;
    };
    while (!order_.empty() && full(order_.front())) {
        buckets_.erase(order_.front().client);
        order_.pop_front();
    }
}

}  // namespace calorimon::server
