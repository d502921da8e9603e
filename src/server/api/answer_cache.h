#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "common/platform/clock.h"

namespace calorimon::server {

// The most recently used answers by id, bounded in entries; with a clock, an answer is also
// forgotten once older than `max_age_ms` (for answers that depend on rows stored later). Safe to
// call from several threads.
class AnswerCache {
  public:
    explicit AnswerCache(std::size_t capacity, const Clock* clock = nullptr,
                         std::int64_t max_age_ms = 0)
        : capacity_(capacity), clock_(clock), max_age_ms_(max_age_ms) {}

    // Returns the answer kept for the id, if any, and marks it as just used.
    std::optional<std::string> find(const std::string& id);
    // Keeps the answer for the id, dropping the least recently used one when full.
    void keep(const std::string& id, std::string answer);

  private:
    struct Entry {
        std::string id;
        std::string answer;
        std::int64_t kept_ms = 0;
    };
    void drop(std::list<Entry>::iterator entry);

    std::size_t capacity_;
    const Clock* clock_;
    std::int64_t max_age_ms_;
    std::mutex mutex_;
    std::list<Entry> order_;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> by_id_;
};

}  // namespace calorimon::server
