#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "server/pages/chart.h"

namespace calorimon::server {

// A drawn chart, or none when its record draws nothing.
using DrawnChart = std::optional<RecordChart>;

// Returns the bytes a drawn chart holds, as counted against a ChartMemo's budget.
std::size_t chart_bytes(const DrawnChart& chart);

// Charts of stored records, which never change: each drawn once per key (a result and a
// language) and kept, the oldest forgotten first so that all stay within a budget of bytes. Safe
// to call from several threads; two threads asking for one key at once may both draw it.
class ChartMemo {
  public:
    explicit ChartMemo(std::size_t budget_bytes) : budget_(budget_bytes) {}

    // Returns the chart kept under the key, else draws it with `draw` and keeps it.
    std::shared_ptr<const DrawnChart> get(const std::string& key,
                                          const std::function<DrawnChart()>& draw);
    // Returns the bytes counted against the budget now.
    std::size_t bytes() const;

  private:
    std::size_t budget_;
    mutable std::mutex mutex_;
    std::size_t bytes_ = 0;
    std::deque<std::pair<std::string, std::size_t>> order_;  // oldest first, with its cost
    std::unordered_map<std::string, std::shared_ptr<const DrawnChart>> by_key_;
};

}  // namespace calorimon::server
