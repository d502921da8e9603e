#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "server/store/sqlite_db.h"
#include "server/store/store.h"

namespace calorimon::server {

// How the writer commits: all waiting rows in one transaction, or one transaction per row (the
// latter only to measure what grouping gains).
enum class CommitMode { Group, Single };

// The store in one SQLite file (WAL, full syncs). One writer thread commits queued rows; each
// find uses a read connection of its own.
class SqliteStore final : public Store {
  public:
    // Opens or creates the file, migrates its schema and starts the writer.
    static std::variant<std::unique_ptr<SqliteStore>, StoreFailure> open(const std::string& file,
                                                                         CommitMode mode);
    ~SqliteStore() override;

    void add_submission(NewSubmission row, AddDone done) override;
    void add_debug_log(NewDebugLog row, AddDone done) override;
    std::variant<StoredSubmission, NotFound, StoreFailure> find_submission(
        const std::string& id) override;
    std::variant<StoredDebugLog, NotFound, StoreFailure> find_debug_log(
        const std::string& id) override;
    std::variant<CohortCounts, StoreFailure> cohort_counts(const CohortKey& key, double load,
                                                           std::optional<double> rise,
                                                           double bin_width) override;
    std::variant<std::vector<CoolerRank>, StoreFailure> cooler_ranking(
        const std::string& cpu_model, std::int64_t min_results) override;
    std::variant<std::vector<SessionRun>, StoreFailure> same_machine_runs(
        const std::string& id, std::int64_t limit) override;
    std::variant<RowCounts, StoreFailure> row_counts() override;
    void close() override;

    struct Writer;
    struct Reader;

  private:
    struct Job {
        std::variant<NewSubmission, NewDebugLog> row;
        AddDone done;
    };

    SqliteStore(std::string file, CommitMode mode, std::unique_ptr<Writer> writer);
    void enqueue(Job job);
    void write_loop();
    std::vector<Job> next_batch();
    void write_batch(std::vector<Job>& batch);
    std::variant<std::unique_ptr<Reader>, StoreFailure> take_reader();
    void give_back(std::unique_ptr<Reader> reader);
    // Runs `read` with a reader taken for the call and returns what it returns.
    template <class Result, class Read>
    std::variant<Result, StoreFailure> with_reader(Read read);

    std::string file_;
    CommitMode mode_;
    std::unique_ptr<Writer> writer_;
    std::mutex queue_mutex_;
    std::condition_variable queue_ready_;
    std::deque<Job> queue_;
    bool closing_ = false;
    std::thread thread_;
    std::mutex readers_mutex_;
    std::vector<std::unique_ptr<Reader>> readers_;
};

}  // namespace calorimon::server
