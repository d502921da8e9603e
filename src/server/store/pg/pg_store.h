#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "server/store/pg/pg_pool.h"
#include "server/store/store.h"
#include "server/store/write_queue.h"

namespace calorimon::server {

// Where and how the PostgreSQL store connects.
struct PgSettings {
    std::string url;              // postgresql://user:password@host:port/database?...
    std::size_t connections = 8;  // the pool's bound, the writer's connection included
    CommitMode mode = CommitMode::Group;
    PgReport report;  // where connection trouble is told; standard error when empty
    PgStatements statements = PgStatements::Prepared;  // Unprepared behind a transaction pooler
};

// The store in a PostgreSQL database that several instances of the service share. One writer
// thread commits queued rows together; duplicates are found under a lock per digest, so equal
// uploads arriving at two instances get one id; finds and the rate limit use the pool.
class PgStore final : public Store {
  public:
    // Connects, migrates the schema under a transaction advisory lock and starts the writer.
    static std::variant<std::unique_ptr<PgStore>, StoreFailure> open(PgSettings settings);
    // Returns a store that only reads, from a standby server; it connects when first asked and
    // never migrates (the primary's schema steps reach it by replication).
    static std::unique_ptr<PgStore> open_standby(PgSettings settings);
    // Returns how far the server's WAL goes: replayed on a standby, flushed on a primary.
    std::variant<std::uint64_t, StoreFailure> wal_position();
    ~PgStore() override;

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
    // On a connection of its own, in one read-only transaction holding a transaction advisory
    // lock that every instance over the database tries (pg_try_advisory_xact_lock); the walk
    // reads through a cursor.
    std::variant<std::unique_ptr<ExportWalk>, ExportBusy, StoreFailure> begin_export() override;
    std::optional<StoreFailure> ping() override;
    // Commits an update of the schema version row to itself.
    std::optional<StoreFailure> check_writable() override;
    // Buckets in the database, taken atomically per client by each instance.
    std::unique_ptr<RateLimit> rate_limit(const Clock& clock, int per_minute) override;
    void close() override;

  private:
    explicit PgStore(const PgSettings& settings);
    void write_batch(std::vector<WriteJob>& batch);

    std::string url_;
    PgPool pool_;
    WriteQueue queue_;  // last: its thread stops before the pool goes
};

// Returns the WAL position of PostgreSQL's text form "X/Y" (hex), or nothing.
std::optional<std::uint64_t> parse_lsn(const std::string& text);

// Returns whether the text names a PostgreSQL database (postgresql:// or postgres://).
bool is_postgresql_url(const std::string& text);

// Brings the database's schema up to the newest built-in step in one transaction, holding a
// transaction advisory lock so that instances starting together apply each step once.
std::optional<StoreFailure> pg_migrate(pqxx::connection& connection);

}  // namespace calorimon::server
