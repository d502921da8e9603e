/*
 * Answers how many rows the store holds and whether it is in trouble from memory, without a query
 * per question. Wrapped add callbacks and reported reads or deletes update that memory as they
 * happen, while a background thread corrects it with periodic store calls. Both sides share it
 * under one mutex, which is not held while the store is being asked.
 */
#include "server/store/store_watch.h"

namespace calorimon::server {

std::optional<std::string> trouble_of(const StoreFailure& problem) {
    if (problem.unavailable) {
        return "the database cannot be reached: " + problem.message;
    }
    if (problem.refuses_writes) {
        return "the store refuses writes: " + problem.message;
    }
    return std::nullopt;
}

StoreWatch::StoreWatch(Store& store, std::chrono::milliseconds check_every)
    : store_(store), check_every_(check_every) {
    count();
    thread_ = std::thread([this] { loop(); });
}

StoreWatch::~StoreWatch() {
    stop();
}

void StoreWatch::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        wake_.notify_all();
    }
    if (thread_.joinable()) {
        thread_.join();
    }
}

AddDone StoreWatch::watch(const std::string& table, AddDone done) {
    // The callback captures `this`, so the watch must outlive every add still waiting for its
    // outcome. Noting first lets `done` already see the new count and trouble.
    return [this, table, done = std::move(done)](AddOutcome outcome) {
        note_write(outcome, table);
        done(std::move(outcome));
    };
}

void StoreWatch::note_write(const AddOutcome& outcome, const std::string& table) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++outcomes_;
    if (const auto* problem = std::get_if<StoreFailure>(&outcome)) {
        // A failure of the request's own leaves the trouble as it was, since it says nothing about
        // the store.
        if (auto why = trouble_of(*problem)) {
            trouble_ = std::move(why);
        }
        return;
    }
    trouble_.reset();
    if (!std::get<Added>(outcome).duplicate) {
        ++added_[table];
    }
}

void StoreWatch::note_deleted(const std::string& table) {
    std::lock_guard<std::mutex> lock(mutex_);
    --added_[table];
}

void StoreWatch::note_read(const StoreFailure& problem) {
    if (!problem.unavailable) {
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    ++outcomes_;
    trouble_ = trouble_of(problem);
}

RowCounts StoreWatch::rows() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!counted_) {
        return {};
    }
    RowCounts rows = *counted_;
    for (auto& [table, count] : rows) {
        const auto added = added_.find(table);
        count += added != added_.end() ? added->second : 0;
    }
    return rows;
}

std::optional<std::string> StoreWatch::trouble() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return trouble_;
}

void StoreWatch::count() {
    RowCounts before;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        before = added_;
    }
    auto counted = store_.row_counts();
    if (auto* problem = std::get_if<StoreFailure>(&counted)) {
        return note_read(*problem);
    }
    RowCounts rows = std::get<RowCounts>(counted);
    for (auto& [table, count] : rows) {
        const auto added = before.find(table);
        // Taking off the adds known before the query lets rows() put the running total back: with
        // 3 added and 10 counted, 7 is kept, and one later add gives 7 + 4 = 11.
        count -= added != before.end() ? added->second : 0;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    counted_ = std::move(rows);
}

void StoreWatch::check() {
    std::uint64_t seen = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        seen = outcomes_;
    }
    const auto problem = store_.check_writable();
    std::lock_guard<std::mutex> lock(mutex_);
    if (outcomes_ != seen) {
        return;  // a write or read told something newer meanwhile
    }
    // A failed check counts as trouble even when neither flag is set, where trouble_of returns
    // nothing.
    trouble_ = problem ? trouble_of(*problem).value_or("the check failed: " + problem->message)
                       : std::optional<std::string>();
}

void StoreWatch::ping() {
    // Success clears no trouble here, because an answered ping does not show that a write commits.
    if (auto problem = store_.ping()) {
        note_read(*problem);
    }
}

void StoreWatch::loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait_for(lock, check_every_, [this] { return stopping_; });
        if (stopping_) {
            return;
        }
        const bool troubled = trouble_.has_value();
        // count, check and ping lock this non-recursive mutex themselves, so keeping it here would
        // deadlock.
        lock.unlock();
        count();
        if (troubled) {
            check();
        } else {
            ping();
        }
        lock.lock();
    }
}

}  // namespace calorimon::server
