/*
 * Memoizes drawn charts within a byte budget and evicts them in the order they were added; a hit
 * does not renew a chart's place. get looks the key up under the lock, draws without it and locks
 * again to store, so a slow drawing does not hold up other callers. Results are shared pointers,
 * so an evicted chart lives on while a caller holds it.
 */
#include "server/api/chart_memo.h"

namespace calorimon::server {
namespace {

// What a kept chart costs besides its text: its key's node and the strings' headers, roughly.
constexpr std::size_t CHART_OVERHEAD = 256;

}  // namespace

std::size_t chart_bytes(const DrawnChart& chart) {
    if (!chart) {
        return 0;
    }
    std::size_t bytes = chart->svg.size();
    for (const ChartSeries& s : chart->series) {
        bytes += s.label.size() + s.css_class.size() + s.min.size() + s.avg.size() + s.max.size();
    }
    for (const ChartThrottle& t : chart->throttle) {
        bytes += t.label.size() + t.css_class.size() + t.text.size();
    }
    return bytes;
}

std::shared_ptr<const DrawnChart> ChartMemo::get(const std::string& key,
                                                 const std::function<DrawnChart()>& draw) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (const auto found = by_key_.find(key); found != by_key_.end()) {
            return found->second;
        }
    }
    auto drawn = std::make_shared<const DrawnChart>(draw());
    // A record that draws nothing is kept too, so it is not tried again: with a 20-byte key it
    // costs 20 + 0 + 256 = 276.
    const std::size_t cost = key.size() + chart_bytes(*drawn) + CHART_OVERHEAD;
    std::lock_guard<std::mutex> lock(mutex_);
    // Another thread may have stored the key during the drawing; adding it again would put it in
    // order_ twice and count its cost twice.
    if (cost > budget_ || by_key_.count(key) > 0) {
        return drawn;
    }
    while (bytes_ + cost > budget_) {
        bytes_ -= order_.front().second;
        by_key_.erase(order_.front().first);
        order_.pop_front();
    }
    by_key_.emplace(key, drawn);
    order_.emplace_back(key, cost);
    bytes_ += cost;
    return drawn;
}

std::size_t ChartMemo::bytes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return bytes_;
}

}  // namespace calorimon::server
