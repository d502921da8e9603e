#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "common/platform/clock.h"

namespace calorimon::server {

// What one kept answer costs besides its key's and answer's bytes (list and map nodes, string
// headers): an estimate, so that many small answers are not counted as free.
inline constexpr std::size_t CACHE_ENTRY_OVERHEAD = 160;

// A kept answer's body: as it is, gzip-compressed when worth sending so (else none), and its
// entity tag (empty when it has none).
struct KeptBody {
    std::string plain;
    std::shared_ptr<const std::string> gzipped = {};
    std::string etag = {};
};

// The most recently used answers by key, all of them within one budget of bytes; an answer kept
// with a maximum age is forgotten once older (for answers that depend on rows stored later). Safe
// to call from several threads.
class AnswerCache {
  public:
    AnswerCache(std::size_t budget_bytes, const Clock& clock)
        : budget_(budget_bytes), clock_(clock) {}

    // Returns the answer kept under the key, if any and not too old (else null), and marks it as
    // just used.
    std::shared_ptr<const KeptBody> find(const std::string& key);
    // Keeps the answer under the key, for at most `max_age_ms` when given, dropping the least
    // recently used answers until the budget holds it; an answer above the budget is not kept,
    // nor one made since `made_in` (a generation()) when answers were forgotten since.
    void keep(const std::string& key, KeptBody answer,
              std::optional<std::int64_t> max_age_ms = std::nullopt,
              std::optional<std::uint64_t> made_in = std::nullopt);
    // Returns how many times answers were forgotten so far.
    std::uint64_t generation() const;
    // Forgets every answer whose key `which` is true of, in one pass.
    void forget(const std::function<bool(std::string_view key)>& which);
    // Returns the bytes counted against the budget now.
    std::size_t bytes() const;

  private:
    struct Entry {
        std::string key;
        std::shared_ptr<const KeptBody> answer;
        std::optional<std::int64_t> expires_ms;
        std::size_t cost = 0;
    };
    void drop(std::list<Entry>::iterator entry);

    std::size_t budget_;
    const Clock& clock_;
    mutable std::mutex mutex_;
    std::size_t bytes_ = 0;
    std::uint64_t generation_ = 0;
    std::list<Entry> order_;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> by_key_;
};

}  // namespace calorimon::server
