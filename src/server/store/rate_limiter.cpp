#include "server/store/rate_limiter.h"

#include <algorithm>
#include <cmath>

namespace calorimon::server {
namespace {

constexpr double MS_PER_MINUTE = 60'000.0;
constexpr std::int64_t PRUNE_EVERY_MS = 60'000;

}  // namespace

std::optional<int> wait_seconds(double tokens_before_take, int per_minute) {
    if (tokens_before_take >= 1.0) {
        return std::nullopt;
    }
    const double wait_ms = (1.0 - tokens_before_take) / (per_minute / MS_PER_MINUTE);
    return std::max(1, static_cast<int>(std::ceil(wait_ms / 1000.0)));
}

std::optional<int> RateLimiter::take(const std::string& address) {
    if (per_minute_ <= 0) {
        return std::nullopt;
    }
    const std::int64_t now = clock_.now_ms();
    const double capacity = per_minute_;
    const double per_ms = capacity / MS_PER_MINUTE;
    std::lock_guard<std::mutex> lock(mutex_);
    prune(now);
    auto [it, fresh] = buckets_.try_emplace(address, Bucket{capacity, now});
    Bucket& bucket = it->second;
    if (!fresh) {
        const auto elapsed =
            static_cast<double>(std::max<std::int64_t>(0, now - bucket.updated_ms));
        bucket.tokens = std::min(capacity, bucket.tokens + elapsed * per_ms);
        bucket.updated_ms = now;
    }
    auto wait = wait_seconds(bucket.tokens, per_minute_);
    if (!wait) {
        bucket.tokens -= 1.0;
    }
    return wait;
}

void RateLimiter::prune(std::int64_t now_ms) {
    if (now_ms - last_prune_ms_ < PRUNE_EVERY_MS) {
        return;
    }
    last_prune_ms_ = now_ms;
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        const bool full = static_cast<double>(now_ms - it->second.updated_ms) >= MS_PER_MINUTE;
        it = full ? buckets_.erase(it) : std::next(it);
    }
}

}  // namespace calorimon::server
