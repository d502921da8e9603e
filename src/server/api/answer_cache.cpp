/*
 * Holds answers in a list ordered by last use, with a map from key to list node and a running
 * total of bytes. Removal goes through drop, which updates all three and relies on its caller
 * holding the mutex. Passing keep the generation() read before an answer was built makes it refuse
 * the answer if a forget came in between.
 */
#include "server/api/answer_cache.h"

namespace calorimon::server {

std::shared_ptr<const KeptBody> AnswerCache::find(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = by_key_.find(key);
    if (found == by_key_.end()) {
        return nullptr;
    }
    const auto& expires = found->second->expires_ms;
    // The expiry moment itself still counts as fresh: an answer kept at 1000 for 500 ms is served
    // at 1500 and dropped from 1501 on.
    if (expires && clock_.now_ms() > *expires) {
        drop(found->second);
        return nullptr;
    }
    order_.splice(order_.begin(), order_, found->second);
    return found->second->answer;
}

void AnswerCache::keep(const std::string& key, KeptBody answer,
                       std::optional<std::int64_t> max_age_ms,
                       std::optional<std::uint64_t> made_in) {
    const std::size_t cost = key.size() + answer.plain.size() +
                             (answer.gzipped ? answer.gzipped->size() : 0) + answer.etag.size() +
                             CACHE_ENTRY_OVERHEAD;
    std::lock_guard<std::mutex> lock(mutex_);
    if (made_in && *made_in != generation_) {
        return;  // it may hold what was forgotten while it was made
    }
    // The old answer goes before the size check, so a replacement too large to keep does not leave
    // the outdated one in place.
    if (const auto found = by_key_.find(key); found != by_key_.end()) {
        drop(found->second);
    }
    if (cost > budget_) {
        return;
    }
    // The list cannot run empty here: cost is within the budget, so the condition fails at the
    // latest when bytes_ reaches 0.
    while (bytes_ + cost > budget_) {
        drop(std::prev(order_.end()));
    }
    std::optional<std::int64_t> expires;
    if (max_age_ms) {
        expires = clock_.now_ms() + *max_age_ms;
    }
    order_.push_front({key, std::make_shared<const KeptBody>(std::move(answer)), expires, cost});
    by_key_[key] = order_.begin();
    bytes_ += cost;
}

std::uint64_t AnswerCache::generation() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return generation_;
}

void AnswerCache::forget(const std::function<bool(std::string_view key)>& which) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++generation_;
    for (auto entry = order_.begin(); entry != order_.end();) {
        const auto next = std::next(entry);
        // Runs with the mutex held, so `which` must not call back into this cache. `next` was
        // taken beforehand because drop invalidates `entry`.
        if (which(entry->key)) {
            drop(entry);
        }
        entry = next;
    }
}

std::size_t AnswerCache::bytes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return bytes_;
}

void AnswerCache::drop(std::list<Entry>::iterator entry) {
    bytes_ -= entry->cost;
    // The key lives in the list node, so the map entry must go before the node does.
    by_key_.erase(entry->key);
    order_.erase(entry);
}

}  // namespace calorimon::server
