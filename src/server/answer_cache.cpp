/*
 * Pairs a list in order of last use with a map of iterators into it, both under one mutex, so that
 * lookup and eviction need no search.
 */
#include "server/answer_cache.h"

namespace calorimon::server {

std::optional<std::string> AnswerCache::find(const std::string& id) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = by_id_.find(id);
    if (found == by_id_.end()) {
        return std::nullopt;
    }
    order_.splice(order_.begin(), order_, found->second);
    return found->second->second;
}

void AnswerCache::keep(const std::string& id, std::string answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    // An id already kept retains its answer and its place. With capacity 0, going on would call
    // back() on an empty list.
    if (capacity_ == 0 || by_id_.count(id) != 0) {
        return;
    }
    if (by_id_.size() >= capacity_) {
        // The map entry goes first, since its key is read from the node that pop_back destroys.
        by_id_.erase(order_.back().first);
        order_.pop_back();
    }
    order_.emplace_front(id, std::move(answer));
    by_id_[id] = order_.begin();
}

}  // namespace calorimon::server
