#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include "server/store/sqlite/sqlite_db.h"
#include "server/store/store.h"
#include "server/store/write_queue.h"

namespace calorimon::server {

// The free space a check of the store asks for: room for the largest upload, in the database and
// again in its write-ahead log.
inline constexpr std::uint64_t FREE_SPACE_NEEDED = 4 * 1024 * 1024;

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
    std::variant<OwnerHash, NotFound, StoreFailure> owner_hash(Upload kind,
                                                               const std::string& id) override;
    // Deletes on a read connection of its own, waiting for the writer's lock as any write does.
    std::variant<Deleted, NotFound, StoreFailure> delete_upload(
        Upload kind, const std::string& id, const std::string& owner_hash) override;
    std::variant<CohortCounts, StoreFailure> cohort_counts(const CohortKey& key, Metric metric,
                                                           double value, double bin_width) override;
    std::variant<std::vector<CoolerRank>, StoreFailure> cooler_ranking(
        const std::string& cpu_model, Reading reading, Metric metric,
        std::int64_t min_results) override;
    std::variant<std::vector<ModelGroup>, StoreFailure> model_groups(
        ModelKind kind, const std::string& name) override;
    std::variant<std::vector<SessionRun>, StoreFailure> same_machine_runs(
        const std::string& id, std::int64_t limit) override;
    std::variant<std::map<ModelKind, std::int64_t>, StoreFailure> kind_counts() override;
    std::variant<std::vector<ModelCount>, StoreFailure> models(ModelKind kind, ModelOrder order,
                                                               std::int64_t offset,
                                                               std::int64_t limit) override;
    std::variant<std::int64_t, StoreFailure> model_results(ModelKind kind,
                                                           const std::string& name) override;
    std::variant<std::vector<ModelCount>, StoreFailure> find_models(const std::string& text,
                                                                    std::int64_t limit) override;
    std::variant<std::vector<ListedResult>, StoreFailure> latest_results(
        const ResultFilter& filter, std::int64_t limit) override;
    std::variant<RowCounts, StoreFailure> row_counts() override;
    std::variant<CountDrift, StoreFailure> count_drift() override;
    // The lock is this process's: one process owns the file.
    std::variant<std::unique_ptr<ExportWalk>, ExportBusy, StoreFailure> begin_export() override;
    std::optional<StoreFailure> ping() override;
    // Commits an unchanging update on a connection opened for the check, and asks the file system
    // for FREE_SPACE_NEEDED bytes.
    std::optional<StoreFailure> check_writable() override;
    // Buckets in this process's memory: one process owns the file.
    std::unique_ptr<RateLimit> rate_limit(const Clock& clock, int per_minute) override;
    void close() override;

    struct Writer;
    struct Reader;

  private:
    SqliteStore(std::string file, CommitMode mode, std::unique_ptr<Writer> writer);
    void write_batch(std::vector<WriteJob>& batch);
    std::variant<std::unique_ptr<Reader>, StoreFailure> take_reader();
    void give_back(std::unique_ptr<Reader> reader);
    // Runs `read` with a reader taken for the call and returns what it returns.
    template <class Result, class Read>
    std::variant<Result, StoreFailure> with_reader(Read read);

    std::string file_;
    std::unique_ptr<Writer> writer_;
    WriteQueue queue_;  // last: its thread stops before the writer goes
    std::mutex readers_mutex_;
    std::vector<std::unique_ptr<Reader>> readers_;
    std::mutex export_mutex_;  // held by the export in progress
};

}  // namespace calorimon::server
