#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "common/platform/clock.h"
#include "common/protocol/documents.h"
#include "server/store/figures.h"
#include "server/store/rate_limiter.h"

namespace calorimon::server {

// The store could not do what was asked (disk, database or shutdown trouble).
struct StoreFailure {
    std::string message;
    bool unavailable = false;     // the database cannot be reached now; asking later may work
    bool refuses_writes = false;  // no write can commit now: the disk is full or it is read-only
};

// The tables whose rows the service counts (the keys of RowCounts).
inline constexpr const char* SUBMISSIONS_TABLE = "submissions";
inline constexpr const char* DEBUG_LOGS_TABLE = "debug_logs";

// No row has the id asked for.
struct NotFound {};

// What an upload carries into the store besides its document.
struct Arrival {
    std::string id;                  // the id it gets when nothing equal was stored lately
    std::string digest;              // hex SHA-256 of the uploaded body
    std::int64_t received_ms = 0;    // when it arrived, ms since the epoch
    std::int64_t same_since_ms = 0;  // an equal row received at or after this is the same upload
    std::string owner_hash = {};     // hex SHA-256 of the delete token answered with it
};

// A result on its way into the store.
struct NewSubmission {
    Arrival arrival;
    std::vector<std::string> implausible_reasons;  // empty when the result looks right
    SubmissionPayload payload;
    ResultFigures figures = {};  // worked out from the payload, kept for the count tables
};

// A debug log on its way into the store.
struct NewDebugLog {
    Arrival arrival;
    DebugLogPayload payload;
};

// A stored result.
struct StoredSubmission {
    std::string id;
    std::int64_t received_ms = 0;
    std::vector<std::string> implausible_reasons;
    SubmissionPayload payload;
};

// A stored debug log.
struct StoredDebugLog {
    std::string id;
    std::int64_t received_ms = 0;
    DebugLogPayload payload;
};

// The kinds of uploads an owner may delete.
enum class Upload { Result, DebugLog };

// What a stored upload keeps of its owner: the hex SHA-256 of its delete token; empty for an
// upload stored before uploads had one.
struct OwnerHash {
    std::string hash;
};

// The row is gone: the statement that deleted it has committed.
struct Deleted {};

// The upload is durable under `id`; `duplicate` when an equal upload had been stored before and
// `id` is that one's.
struct Added {
    std::string id;
    bool duplicate = false;
};

// One cohort of plausible results: whose temperatures (`part`: "cpu" or "gpu", counted only when
// the test loaded it), grouped by the part's model (`grouping` "model") or by the laptop model
// ("laptop"), of one test type and one kind of reading, and of one cooling type when
// `cooling_type` is given ("" stands for results that gave none).
struct CohortKey {
    std::string part;
    std::string grouping;
    std::string name;
    std::string test_type;
    Reading reading = Reading::Single;
    std::optional<std::string> cooling_type;
};

// Of the cohort's results that have a value: how many, and how many have one strictly greater
// than the value asked about.
struct ValueCounts {
    std::int64_t rows = 0;
    std::int64_t greater = 0;
};

// Where the bins of the histograms start, in the metric's stored unit (the stores' SQL counts from
// the same -100).
inline constexpr double HISTOGRAM_ORIGIN_C = -100.0;
// The width of the bins the count tables keep, in the metric's stored unit; other widths are
// counted from the values.
inline constexpr double STORED_BIN_WIDTH = 2.0;

// Cohort results whose value lies in [start, start + width), in the metric's stored unit.
struct HistogramBin {
    double start = 0;
    std::int64_t count = 0;
};

// What a page needs of one metric of one cohort.
struct CohortCounts {
    ValueCounts values;
    std::vector<HistogramBin> bins;  // ascending, empty bins left out; none when not asked
};

// One cooler on a CPU model's leaderboard: one metric of the CPU in its results (rise over the room
// in degrees Celsius, or thermal resistance in degrees Celsius per watt), quartiles interpolated
// linearly between ranks (PostgreSQL's percentile_cont).
struct CoolerRank {
    std::string cooling_type;   // "" when not given
    std::string cooling_model;  // "" when not given
    std::int64_t results = 0;
    double q1 = 0;
    double median = 0;
    double q3 = 0;
};

// One group of a GPU or laptop model's plausible results: those of one part the test loaded
// ("cpu" or "gpu"), one test type and one reading; how many give a rise over the room, its
// quartiles (interpolated as for CoolerRank), and how many of them give a thermal resistance
// (the power was known) with its median.
struct ModelGroup {
    std::string part;
    std::string test_type;
    Reading reading = Reading::Single;
    std::int64_t results = 0;
    double q1 = 0;
    double median = 0;
    double q3 = 0;
    std::int64_t with_power = 0;
    std::optional<double> resistance;  // °C/W; none when no result gives one
};

// A result of one machine (same session).
struct SessionRun {
    std::string id;
    std::int64_t received_ms = 0;
    std::string test_type;
    std::optional<std::string> cooling_type;
    std::optional<std::string> cooling_model;
    std::optional<double> ambient_temp;
    ResultFigures figures;
};

// The kinds of model the site lists: CPU models, GPU models (by the grouped name) and laptop
// models.
enum class ModelKind { Cpu, Gpu, Laptop };

// Every kind of model with its text in the stores.
inline constexpr std::pair<ModelKind, std::string_view> kModelKindTexts[] = {
    {ModelKind::Cpu, "cpu"},
    {ModelKind::Gpu, "gpu"},
    {ModelKind::Laptop, "laptop"},
};

// Returns the text of a kind of model ("cpu", "gpu", "laptop").
constexpr std::string_view text_of(ModelKind kind) {
    return text_in(kModelKindTexts, kind);
}

// A model of one kind and its plausible results: CPU models of tests that loaded the CPU, GPU
// models of tests that loaded the GPU, laptop models of laptops.
struct ModelCount {
    ModelKind kind = ModelKind::Cpu;
    std::string name;
    std::int64_t results = 0;
};

// How a list of models is ordered: by name (byte order), or by results, most first, then name.
enum class ModelOrder { Name, Count };

// Which plausible results a list holds: all (no kind), those a model counts (see ModelCount), or
// a CPU model's desktop results with one cooler (cooling type and cooler model, "" when not
// given).
struct ResultFilter {
    std::optional<ModelKind> kind;
    std::string name;
    std::optional<std::pair<std::string, std::string>> cooler;
};

// A stored result as lists show it.
struct ListedResult {
    SessionRun run;
    std::optional<std::string> cpu_model;
    std::optional<std::string> gpu_model;     // as sent
    std::optional<std::string> laptop_model;  // of laptops only
};

// Per count table, how many of its rows a recount of the results gives otherwise (0 everywhere
// when the counts are true).
using CountDrift = std::map<std::string, std::int64_t>;

// A plausible result as the open-data export writes it: the stored result and the figures the
// service worked out and kept beside it.
struct ExportedResult {
    StoredSubmission result;
    ResultFigures figures;
};

// Takes the export's rows one at a time; false stops the walk (the taker could not go on).
using TakeExported = std::function<bool(const ExportedResult&)>;

// What a walk over the export's rows did: how many rows it handed over, and whether the taker
// stopped it before the last.
struct Walked {
    std::int64_t rows = 0;
    bool stopped = false;
};

// One export in progress: it holds the store's export lock until it goes, and walks the rows.
// It uses a connection of its own and must go before its store.
class ExportWalk {
  public:
    virtual ~ExportWalk() = default;
    // Hands every plausible result to `take`, oldest first, reading them as it goes (a stepped
    // statement or a cursor), so that they are never all in memory.
    virtual std::variant<Walked, StoreFailure> each(const TakeExported& take) = 0;
};

// Another export holds the store's export lock: this one skips its round.
struct ExportBusy {};

using AddOutcome = std::variant<Added, StoreFailure>;
using AddDone = std::function<void(AddOutcome)>;
using RowCounts = std::map<std::string, std::int64_t>;

// Where results and debug logs are kept. Adds are answered through `done`, called on a store
// thread once the transaction holding the row has committed; finds are synchronous.
class Store {
  public:
    virtual ~Store() = default;

    // Queues a result; `done` gets the stored id, an earlier equal one's, or the failure.
    virtual void add_submission(NewSubmission row, AddDone done) = 0;
    // Queues a debug log; `done` as for add_submission.
    virtual void add_debug_log(NewDebugLog row, AddDone done) = 0;
    // Returns the result with this id.
    virtual std::variant<StoredSubmission, NotFound, StoreFailure> find_submission(
        const std::string& id) = 0;
    // Returns the debug log with this id.
    virtual std::variant<StoredDebugLog, NotFound, StoreFailure> find_debug_log(
        const std::string& id) = 0;
    // Returns what the upload with this id keeps of its owner.
    virtual std::variant<OwnerHash, NotFound, StoreFailure> owner_hash(Upload kind,
                                                                       const std::string& id) = 0;
    // Deletes the upload with this id when it still keeps `owner_hash`, in one statement (the
    // count tables follow through the schema's triggers); NotFound when no such row is left, as
    // when another instance deleted it first.
    virtual std::variant<Deleted, NotFound, StoreFailure> delete_upload(
        Upload kind, const std::string& id, const std::string& owner_hash) = 0;
    // Counts the cohort's values of the metric around `value` (in the metric's stored unit), with
    // the metric's bins `bin_width` wide; no bins when `bin_width` is 0.
    virtual std::variant<CohortCounts, StoreFailure> cohort_counts(const CohortKey& key,
                                                                   Metric metric, double value,
                                                                   double bin_width) = 0;
    // Returns the coolers of a plausible desktop CPU model's results of one reading with at least
    // `min_results` values of the metric (rise or resistance), lowest median first, ties by cooler
    // model then cooling type.
    virtual std::variant<std::vector<CoolerRank>, StoreFailure> cooler_ranking(
        const std::string& cpu_model, Reading reading, Metric metric, std::int64_t min_results) = 0;
    // Returns the groups of a GPU or laptop model's results, from the count tables, ordered by
    // part, test type and reading text; none for a CPU model (its board ranks coolers).
    virtual std::variant<std::vector<ModelGroup>, StoreFailure> model_groups(
        ModelKind kind, const std::string& name) = 0;
    // Returns up to `limit` results that share the result's session, itself included, newest
    // first; only sessions of stored random keys (sessionKeyed) count, never host-and-CPU ids.
    virtual std::variant<std::vector<SessionRun>, StoreFailure> same_machine_runs(
        const std::string& id, std::int64_t limit) = 0;
    // Returns the plausible results of each kind of model, from the count tables; a kind without
    // any is left out.
    virtual std::variant<std::map<ModelKind, std::int64_t>, StoreFailure> kind_counts() = 0;
    // Returns up to `limit` models of the kind from the `offset`th on, in the order.
    virtual std::variant<std::vector<ModelCount>, StoreFailure> models(ModelKind kind,
                                                                       ModelOrder order,
                                                                       std::int64_t offset,
                                                                       std::int64_t limit) = 0;
    // Returns the plausible results of one model of the kind; 0 when it has none.
    virtual std::variant<std::int64_t, StoreFailure> model_results(ModelKind kind,
                                                                   const std::string& name) = 0;
    // Returns up to `limit` models of any kind whose name holds `text` (ASCII letters in either
    // case), most results first, then by kind and name.
    virtual std::variant<std::vector<ModelCount>, StoreFailure> find_models(const std::string& text,
                                                                            std::int64_t limit) = 0;
    // Returns up to `limit` of the filter's results, newest first.
    virtual std::variant<std::vector<ListedResult>, StoreFailure> latest_results(
        const ResultFilter& filter, std::int64_t limit) = 0;
    // Returns the rows of each table; a failure means the store cannot be reached.
    virtual std::variant<RowCounts, StoreFailure> row_counts() = 0;
    // Recounts every count table from the results and returns how far each has drifted.
    virtual std::variant<CountDrift, StoreFailure> count_drift() = 0;
    // Takes the export lock (of this process for SQLite, of every instance over the database for
    // PostgreSQL) and returns the walk that holds it; ExportBusy when another export holds it.
    virtual std::variant<std::unique_ptr<ExportWalk>, ExportBusy, StoreFailure> begin_export() = 0;
    // Returns nothing when the store answers a trivial query, else the failure.
    virtual std::optional<StoreFailure> ping() = 0;
    // Returns nothing when a write transaction commits now, else the failure; the check changes
    // no stored value.
    virtual std::optional<StoreFailure> check_writable() = 0;
    // Returns the upload limit per client (the service names a client by its address group),
    // kept where every instance over this store sees the same buckets.
    virtual std::unique_ptr<RateLimit> rate_limit(const Clock& clock, int per_minute) = 0;
    // Commits everything queued, answers it, and refuses later adds.
    virtual void close() = 0;
};

}  // namespace calorimon::server
