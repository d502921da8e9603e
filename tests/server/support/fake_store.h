#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/store/store.h"

namespace calorimon::testing {

// A store in memory that records what it was asked ("submission ID", "debug-log ID", "owner ID",
// "delete ID", "cpu MODEL READING METRIC", "kinds", "models KIND", "model KIND NAME", "find TEXT",
// "latest KIND NAME", "groups KIND NAME", "count", "drift", "export", "ping", "check"); reads but
// pings and checks can be held at a gate, and reads (pings too), writes and checks can be made to
// fail. Adds are answered at once on the caller's thread. Safe to use from several threads.
class FakeStore final : public server::Store {
  public:
    // Starts with these rows counted besides those added to it (a table left out is never
    // counted).
    explicit FakeStore(server::RowCounts rows = {{server::SUBMISSIONS_TABLE, 0},
                                                 {server::DEBUG_LOGS_TABLE, 0}});

    void add_submission(server::NewSubmission row, server::AddDone done) override;
    void add_debug_log(server::NewDebugLog row, server::AddDone done) override;
    std::variant<server::StoredSubmission, server::NotFound, server::StoreFailure> find_submission(
        const std::string& id) override;
    std::variant<server::StoredDebugLog, server::NotFound, server::StoreFailure> find_debug_log(
        const std::string& id) override;
    std::variant<server::OwnerHash, server::NotFound, server::StoreFailure> owner_hash(
        server::Upload kind, const std::string& id) override;
    std::variant<server::Deleted, server::NotFound, server::StoreFailure> delete_upload(
        server::Upload kind, const std::string& id, const std::string& owner_hash) override;
    std::variant<server::CohortCounts, server::StoreFailure> cohort_counts(
        const server::CohortKey& key, server::Metric metric, double value,
        double bin_width) override;
    std::variant<std::vector<server::CoolerRank>, server::StoreFailure> cooler_ranking(
        const std::string& cpu_model, server::Reading reading, server::Metric metric,
        std::int64_t min_results) override;
    std::variant<std::vector<server::ModelGroup>, server::StoreFailure> model_groups(
        server::ModelKind kind, const std::string& name) override;
    std::variant<std::vector<server::SessionRun>, server::StoreFailure> same_machine_runs(
        const std::string& id, std::int64_t limit) override;
    std::variant<std::map<server::ModelKind, std::int64_t>, server::StoreFailure> kind_counts()
        override;
    std::variant<std::vector<server::ModelCount>, server::StoreFailure> models(
        server::ModelKind kind, server::ModelOrder order, std::int64_t offset,
        std::int64_t limit) override;
    std::variant<std::int64_t, server::StoreFailure> model_results(
        server::ModelKind kind, const std::string& name) override;
    std::variant<std::vector<server::ModelCount>, server::StoreFailure> find_models(
        const std::string& text, std::int64_t limit) override;
    std::variant<std::vector<server::ListedResult>, server::StoreFailure> latest_results(
        const server::ResultFilter& filter, std::int64_t limit) override;
    std::variant<server::RowCounts, server::StoreFailure> row_counts() override;
    std::variant<server::CountDrift, server::StoreFailure> count_drift() override;
    // Walks the plausible results in the order of their ids (the figures left empty), outside
    // the gate; a walk fails as reads do.
    std::variant<std::unique_ptr<server::ExportWalk>, server::ExportBusy, server::StoreFailure>
    begin_export() override;
    std::optional<server::StoreFailure> ping() override;
    std::optional<server::StoreFailure> check_writable() override;
    std::unique_ptr<server::RateLimit> rate_limit(const Clock& clock, int per_minute) override;
    void close() override {}

    // Makes the model one with results: the model reads answer it (in the order added).
    void add_model(server::ModelCount model);
    // Keeps reads waiting at the gate until open_gate().
    void close_gate();
    void open_gate();
    // Whether `count` reads wait at the gate within the time.
    bool wait_at_gate(std::size_t count, std::chrono::milliseconds within);
    // Makes every later read, write or check fail with the failure; nothing makes them work.
    void fail_reads(std::optional<server::StoreFailure> problem);
    void fail_writes(std::optional<server::StoreFailure> problem);
    void fail_checks(std::optional<server::StoreFailure> problem);
    // Returns what was asked of the store, in order.
    std::vector<std::string> asked() const;
    // Returns how often `what` was asked.
    std::size_t times_asked(const std::string& what) const;

  private:
    // Records the question, waits at the gate, and returns the read failure set, if any.
    std::optional<server::StoreFailure> read(const std::string& what);
    // Returns the id of an equal upload received within the window, if any.
    std::optional<std::string> same(const server::Arrival& arrival) const;
    // Answers an add: the failure set, an earlier equal upload's id, or the new row's.
    server::AddOutcome added(const server::Arrival& arrival);

    mutable std::mutex mutex_;
    std::condition_variable gate_changed_;
    bool gate_closed_ = false;
    std::size_t at_gate_ = 0;
    std::optional<server::StoreFailure> read_failure_, write_failure_, check_failure_;
    std::vector<std::string> asked_;
    server::RowCounts rows_;
    std::map<std::string, server::StoredSubmission> submissions_;
    std::map<std::string, server::StoredDebugLog> debug_logs_;
    std::map<std::string, std::string> owners_;  // by id
    std::vector<server::Arrival> arrivals_;
    std::vector<server::ModelCount> models_;
};

}  // namespace calorimon::testing
