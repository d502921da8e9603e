#include "server/api/answer_cache.h"

namespace calorimon::server {

std::optional<std::string> AnswerCache::find(const std::string& id) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = by_id_.find(id);
    if (found == by_id_.end()) {
        return std::nullopt;
    }
    if (clock_ != nullptr && clock_->now_ms() - found->second->kept_ms > max_age_ms_) {
        drop(found->second);
        return std::nullopt;
    }
    order_.splice(order_.begin(), order_, found->second);
    return found->second->answer;
}

void AnswerCache::keep(const std::string& id, std::string answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (capacity_ == 0) {
        return;
    }
    if (const auto found = by_id_.find(id); found != by_id_.end()) {
        drop(found->second);
    }
    if (by_id_.size() >= capacity_) {
        drop(std::prev(order_.end()));
    }
    order_.push_front({id, std::move(answer), clock_ != nullptr ? clock_->now_ms() : 0});
    by_id_[id] = order_.begin();
}

void AnswerCache::drop(std::list<Entry>::iterator entry) {
    by_id_.erase(entry->id);
    order_.erase(entry);
}

}  // namespace calorimon::server
