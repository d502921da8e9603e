#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "server/store/pg/pg_store.h"
#include "server/store/replica_state.h"

namespace calorimon::server {

// Where reads may go besides the primary, and when a replica is too far behind for them.
struct ReplicaSettings {
    std::vector<std::string> urls;                     // standby servers of the primary
    std::chrono::milliseconds max_lag{30'000};         // a replica further behind is set aside
    std::chrono::milliseconds check_every{500};        // how often each replica's replay is read
    std::size_t connections = 8;                       // per replica
    PgStatements statements = PgStatements::Prepared;  // Unprepared behind a transaction pooler
};

// Returns how far behind the primary a standby that replayed up to `replayed` is, from the
// primary's positions `samples` (oldest first: when, in ms, and its WAL position then): 0 when it
// has what the newest sample had, else the age of the newest sample it has (of the oldest when it
// has none); nothing without a sample.
std::optional<std::int64_t> replay_lag_ms(
    const std::deque<std::pair<std::int64_t, std::uint64_t>>& samples, std::uint64_t replayed,
    std::int64_t now_ms);

// Returns "host:port/database" of a PostgreSQL URL, without its user and password.
std::string replica_name(const std::string& url);

// A store over a primary and its streaming replicas: writes, deletes, the duplicate check, the
// upload limit, the counts and the export go to the primary; the pages' and JSON reads go to a
// replica that answers and whose replay is within the lag bound (in turn), else to the primary.
// A read a replica fails is asked of the primary (one that found it unreachable sets the replica
// aside until a check finds it again); a result or log a replica does not have yet (an upload
// just made) is looked for on the primary. A thread of its own reads every replica's replay
// against the primary's WAL every `check_every`.
class PgReadRouter final : public Store {
  public:
    // Starts the checking thread; the replicas connect when first checked.
    PgReadRouter(std::unique_ptr<PgStore> primary, const ReplicaSettings& settings,
                 const PgReport& report);
    ~PgReadRouter() override;
    PgReadRouter(const PgReadRouter&) = delete;
    PgReadRouter& operator=(const PgReadRouter&) = delete;

    // Returns every replica as last checked, in the order given.
    std::vector<ReplicaState> states() const;

    void add_submission(NewSubmission row, AddDone done) override;
    void add_debug_log(NewDebugLog row, AddDone done) override;
    std::variant<StoredSubmission, NotFound, StoreFailure> find_submission(
        const std::string& id) override;
    std::variant<StoredDebugLog, NotFound, StoreFailure> find_debug_log(
        const std::string& id) override;
    std::variant<OwnerHash, NotFound, StoreFailure> owner_hash(Upload kind,
                                                               const std::string& id) override;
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
    std::variant<std::unique_ptr<ExportWalk>, ExportBusy, StoreFailure> begin_export() override;
    std::optional<StoreFailure> ping() override;
    std::optional<StoreFailure> check_writable() override;
    std::unique_ptr<RateLimit> rate_limit(const Clock& clock, int per_minute) override;
    // Stops the checking thread and closes the primary.
    void close() override;

  private:
    struct Replica {
        std::string name;
        std::unique_ptr<PgStore> store;
        ReplicaState state;
    };

    // Returns the replica reads go to next, or nothing: the primary.
    PgStore* reader();
    // Notes that a read on `replica` failed; one that found it unreachable sets it aside.
    void note_failed(PgStore* replica, const StoreFailure& problem);
    // Runs `read` on a replica, and on the primary when none may answer or it failed (or, with
    // `not_found_too`, found nothing).
    template <class Read>
    auto routed(Read read, bool not_found_too = false);
    void check();
    void loop();

    std::unique_ptr<PgStore> primary_;
    std::chrono::milliseconds max_lag_;
    std::chrono::milliseconds check_every_;
    PgReport report_;
    std::vector<Replica> replicas_;  // states under mutex_
    std::deque<std::pair<std::int64_t, std::uint64_t>> primary_positions_;
    std::atomic<std::size_t> turn_{0};
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;  // last: it uses what is above
};

}  // namespace calorimon::server
