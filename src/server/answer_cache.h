#pragma once

#include <cstddef>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace calorimon::server {

// The most recently used answers of documents that never change once stored, by id; bounded in
// entries. Safe to call from several threads.
class AnswerCache {
  public:
    explicit AnswerCache(std::size_t capacity) : capacity_(capacity) {}

    // Returns the answer kept for the id, if any, and marks it as just used.
    std::optional<std::string> find(const std::string& id);
    // Keeps the answer for the id, dropping the least recently used one when full.
    void keep(const std::string& id, std::string answer);

  private:
    using Entry = std::pair<std::string, std::string>;
    std::size_t capacity_;
    std::mutex mutex_;
    std::list<Entry> order_;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> by_id_;
};

}  // namespace calorimon::server
