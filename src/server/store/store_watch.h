#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "server/store/store.h"

namespace calorimon::server {

// What is known of a store without asking it: its rows per table, as the store's count tables
// last said (so every instance over one database tells the same) and since then by each insert
// that commits and each delete here, and its trouble, from the last outcome: a write that failed
// for the store's sake (unreachable, disk full, read-only) or a read that found it unreachable. A
// thread of its own asks the store every `check_every` for its rows, and whether a write commits
// while it is in trouble, else whether it can be reached. Safe to use from several threads.
class StoreWatch {
  public:
    // Counts the rows (once, now) and starts the checking thread.
    StoreWatch(Store& store, std::chrono::milliseconds check_every);
    ~StoreWatch();
    StoreWatch(const StoreWatch&) = delete;
    StoreWatch& operator=(const StoreWatch&) = delete;

    // Returns `done` for an add to `table` that first notes the outcome: a new row is counted,
    // a success ends the trouble, a failure for the store's sake begins it.
    AddDone watch(const std::string& table, AddDone done);
    // Counts a row of `table` deleted.
    void note_deleted(const std::string& table);
    // Notes a read's failure: one that found the store unreachable begins the trouble.
    void note_read(const StoreFailure& problem);
    // Returns the rows per table; none before a count has succeeded.
    RowCounts rows() const;
    // Returns why the store is in trouble, or nothing when it is not.
    std::optional<std::string> trouble() const;
    // Ends the checking thread; waits for a check under way.
    void stop();

  private:
    void count();
    void check();
    void ping();
    void loop();
    void note_write(const AddOutcome& outcome, const std::string& table);

    Store& store_;
    std::chrono::milliseconds check_every_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::optional<RowCounts> counted_;  // the last count, less the rows added before it began
    RowCounts added_;                   // rows added since the start
    std::optional<std::string> trouble_;
    std::uint64_t outcomes_ = 0;  // outcomes noted, so that a check never undoes a later failure
    std::thread thread_;
};

// Returns why a failure puts the store in trouble, or nothing when it is the request's own.
std::optional<std::string> trouble_of(const StoreFailure& problem);

}  // namespace calorimon::server
