/*
 * Keeps uploads, owners and models in memory and answers the store's questions from them. Reads go
 * through read(), which records the question, waits while the gate is closed and then gives the
 * failure set, if any; just after that does a method lock mutex_ again and compute its answer.
 * Adds pass neither the record nor the gate: added() decides between failure, duplicate and new
 * row, and the callback runs once the lock is released. One mutex guards all the state, so the
 * helpers same() and added() rely on their caller to hold it.
 */
#include "server/support/fake_store.h"

#include <algorithm>

#include "server/store/rate_limiter.h"

namespace calorimon::testing {

using namespace server;

FakeStore::FakeStore(RowCounts rows) : rows_(std::move(rows)) {}

// Takes no lock: the caller holds mutex_. The window includes its edge: with same_since_ms 5000,
// an equal digest received at 5000 matches and one at 4999 does not. When several match, the first
// one added wins.
std::optional<std::string> FakeStore::same(const Arrival& arrival) const {
    for (const Arrival& earlier : arrivals_) {
        if (earlier.digest == arrival.digest && earlier.received_ms >= arrival.same_since_ms) {
            return earlier.id;
        }
    }
    return std::nullopt;
}

// Checks the failure first, so a failed add leaves no arrival behind for a later retry to match.
// Duplicates are not recorded either, so the window counts from the accepted upload: with windows
// of 60 ms and equal uploads at 0, 40 and 80, the one at 40 is a duplicate, but the one at 80
// looks back to 20 and is new.
AddOutcome FakeStore::added(const Arrival& arrival) {
    if (write_failure_) {
        return *write_failure_;
    }
    if (auto earlier = same(arrival)) {
        return Added{*earlier, true};
    }
    arrivals_.push_back(arrival);
    return Added{arrival.id, false};
}

void FakeStore::add_submission(NewSubmission row, AddDone done) {
    AddOutcome outcome;
    {
        // The block ends the lock before done() runs; a callback that asks the store again would
        // otherwise deadlock on the mutex.
        std::lock_guard<std::mutex> lock(mutex_);
        outcome = added(row.arrival);
        // Null when the outcome is a failure. A duplicate carries the earlier upload's id, so
        // storing it here would overwrite that row and its owner.
        const auto* fresh = std::get_if<Added>(&outcome);
        if (fresh != nullptr && !fresh->duplicate) {
            submissions_[fresh->id] = {fresh->id, row.arrival.received_ms, row.implausible_reasons,
                                       std::move(row.payload)};
            owners_[fresh->id] = row.arrival.owner_hash;
        }
    }
    done(std::move(outcome));
}

void FakeStore::add_debug_log(NewDebugLog row, AddDone done) {
    AddOutcome outcome;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Debug logs and submissions share one list of arrivals, so a digest is matched across
        // both kinds.
        outcome = added(row.arrival);
        const auto* fresh = std::get_if<Added>(&outcome);
        if (fresh != nullptr && !fresh->duplicate) {
            debug_logs_[fresh->id] = {fresh->id, row.arrival.received_ms, std::move(row.payload)};
            owners_[fresh->id] = row.arrival.owner_hash;
        }
    }
    done(std::move(outcome));
}

// Must be called without mutex_ held, since it locks the mutex itself. Waiting releases the mutex,
// so adds and the test's own calls go on while reads are held.
std::optional<StoreFailure> FakeStore::read(const std::string& what) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Recorded before the wait, so a test sees the question while its read is still held.
    asked_.push_back(what);
    ++at_gate_;
    // Wakes wait_at_gate(), which shares this condition variable with the held reads; hence
    // notify_all, as a single wake-up could reach the wrong waiter.
    gate_changed_.notify_all();
    gate_changed_.wait(lock, [this] { return !gate_closed_; });
    --at_gate_;
    // Looked up after the gate, so a failure set while the read was held still applies to it.
    return read_failure_;
}

std::variant<StoredSubmission, NotFound, StoreFailure> FakeStore::find_submission(
    const std::string& id) {
    if (auto problem = read("submission " + id)) {
        return *problem;
    }
    // read() has let the mutex go, so it is taken afresh; rows added or deleted while the read was
    // held show in the answer.
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = submissions_.find(id);
    if (found == submissions_.end()) {
        return NotFound{};
    }
    return found->second;
}

std::variant<StoredDebugLog, NotFound, StoreFailure> FakeStore::find_debug_log(
    const std::string& id) {
    if (auto problem = read("debug-log " + id)) {
        return *problem;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = debug_logs_.find(id);
    if (found == debug_logs_.end()) {
        return NotFound{};
    }
    return found->second;
}

std::variant<OwnerHash, NotFound, StoreFailure> FakeStore::owner_hash(Upload kind,
                                                                      const std::string& id) {
    if (auto problem = read("owner " + id)) {
        return *problem;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // owners_ mixes both kinds, so the map of the asked kind decides: a debug log's id asked for
    // as a Result is not found.
    const bool kept =
        kind == Upload::Result ? submissions_.count(id) > 0 : debug_logs_.count(id) > 0;
    if (!kept) {
        return NotFound{};
    }
    return OwnerHash{owners_[id]};
}

std::variant<Deleted, NotFound, StoreFailure> FakeStore::delete_upload(
    Upload kind, const std::string& id, const std::string& owner_hash) {
    if (auto problem = read("delete " + id)) {
        return *problem;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // A wrong owner gets the same answer as an unknown id, so the caller cannot tell whether the
    // upload exists.
    const auto owner = owners_.find(id);
    if (owner == owners_.end() || owner->second != owner_hash) {
        return NotFound{};
    }
    // An id of the other kind erases nothing and ends in NotFound with its owner entry still in
    // place; the owner goes only once the row has gone.
    const std::size_t erased =
        kind == Upload::Result ? submissions_.erase(id) : debug_logs_.erase(id);
    if (erased == 0) {
        return NotFound{};
    }
    owners_.erase(owner);
    return Deleted{};
}

// Answers default counts whatever was added; the metric and the two numbers are not part of the
// recorded question.
std::variant<CohortCounts, StoreFailure> FakeStore::cohort_counts(const CohortKey& key, Metric,
                                                                  double, double) {
    if (auto problem = read("cohort " + key.part + " " + key.name)) {
        return *problem;
    }
    return CohortCounts{};
}

// The ranking is empty whatever was added. The minimum number of results is left out of the
// recorded question, so a test cannot check it through asked().
std::variant<std::vector<CoolerRank>, StoreFailure> FakeStore::cooler_ranking(
    const std::string& cpu_model, Reading reading, Metric metric, std::int64_t) {
    if (auto problem = read("cpu " + cpu_model + " " + std::string(text_of(reading)) + " " +
                            std::string(text_of(metric)))) {
        return *problem;
    }
    return std::vector<CoolerRank>{};
}

std::variant<std::vector<ModelGroup>, StoreFailure> FakeStore::model_groups(
    ModelKind kind, const std::string& name) {
    if (auto problem = read("groups " + std::string(text_of(kind)) + " " + name)) {
        return *problem;
    }
    return std::vector<ModelGroup>{};
}

std::variant<std::vector<SessionRun>, StoreFailure> FakeStore::same_machine_runs(
    const std::string& id, std::int64_t) {
    if (auto problem = read("runs " + id)) {
        return *problem;
    }
    return std::vector<SessionRun>{};
}

// Names are not merged: a model added twice stays as two entries, which kind_counts() sums while
// model_results() answers the first.
void FakeStore::add_model(ModelCount model) {
    std::lock_guard<std::mutex> lock(mutex_);
    models_.push_back(std::move(model));
}

std::variant<std::map<ModelKind, std::int64_t>, StoreFailure> FakeStore::kind_counts() {
    if (auto problem = read("kinds")) {
        return *problem;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // A kind without models is missing from the map rather than listed with zero.
    std::map<ModelKind, std::int64_t> out;
    for (const ModelCount& model : models_) {
        out[model.kind] += model.results;
    }
    return out;
}

std::variant<std::vector<ModelCount>, StoreFailure> FakeStore::models(ModelKind kind, ModelOrder,
                                                                      std::int64_t offset,
                                                                      std::int64_t limit) {
    if (auto problem = read("models " + std::string(text_of(kind)))) {
        return *problem;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<ModelCount> out;
    std::int64_t seen = 0;
    for (const ModelCount& model : models_) {
        // The order of the tests matters: seen goes up only for models of this kind, so offset
        // counts within the kind. With offset 1, limit 2 and models A, B, C, D of the kind, A is
        // skipped, B and C are taken, and D finds the page full. The requested order is ignored.
        if (model.kind == kind && seen++ >= offset &&
            static_cast<std::int64_t>(out.size()) < limit) {
            out.push_back(model);
        }
    }
    return out;
}

std::variant<std::int64_t, StoreFailure> FakeStore::model_results(ModelKind kind,
                                                                  const std::string& name) {
    if (auto problem = read("model " + std::string(text_of(kind)) + " " + name)) {
        return *problem;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    for (const ModelCount& model : models_) {
        if (model.kind == kind && model.name == name) {
            return model.results;
        }
    }
    // An unknown model is answered with zero results, not with a failure.
    return std::int64_t{0};
}

std::variant<std::vector<ModelCount>, StoreFailure> FakeStore::find_models(const std::string& text,
                                                                           std::int64_t limit) {
    if (auto problem = read("find " + text)) {
        return *problem;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<ModelCount> out;
    for (const ModelCount& model : models_) {
        // Matches the text anywhere in the name, with case significant, across all kinds, and
        // keeps the first matches in the order added.
        if (model.name.find(text) != std::string::npos &&
            static_cast<std::int64_t>(out.size()) < limit) {
            out.push_back(model);
        }
    }
    return out;
}

std::variant<std::vector<ListedResult>, StoreFailure> FakeStore::latest_results(
    const ResultFilter& filter, std::int64_t limit) {
    const std::string kind = filter.kind ? std::string(text_of(*filter.kind)) : "any";
    if (auto problem = read("latest " + kind + " " + filter.name)) {
        return *problem;
    }
    std::vector<ListedResult> listed;
    if (filter.kind) {
        return listed;  // only the list of every result is kept
    }
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [id, row] : submissions_) {
        if (row.implausible_reasons.empty()) {
            ListedResult entry;
            entry.run.id = id;
            entry.run.received_ms = row.received_ms;
            listed.push_back(std::move(entry));
        }
    }
    // Newest first. The sort is not stable, so results received at the same millisecond come in no
    // set order.
    std::sort(listed.begin(), listed.end(), [](const ListedResult& a, const ListedResult& b) {
        return a.run.received_ms > b.run.received_ms;
    });
    // The minimum keeps resize() from padding the list with empty entries: 3 results under a limit
    // of 10 stay 3, under a limit of 2 the newest 2 remain.
    listed.resize(std::min<std::size_t>(listed.size(), static_cast<std::size_t>(limit)));
    return listed;
}

std::variant<RowCounts, StoreFailure> FakeStore::row_counts() {
    if (auto problem = read("count")) {
        return *problem;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Works on a copy, so the stored rows are not added again at the next call.
    RowCounts rows = rows_;
    for (auto& [table, count] : rows) {
        // A table that started at 5 with 2 submissions held now gives 7; deletes bring it down
        // again. Other tables keep their starting number.
        count += static_cast<std::int64_t>(table == SUBMISSIONS_TABLE  ? submissions_.size()
                                           : table == DEBUG_LOGS_TABLE ? debug_logs_.size()
                                                                       : 0);
    }
    return rows;
}

std::variant<CountDrift, StoreFailure> FakeStore::count_drift() {
    if (auto problem = read("drift")) {
        return *problem;
    }
    return CountDrift{};
}

namespace {

// A walk over rows copied when it began.
class CopiedWalk final : public ExportWalk {
  public:
    // The failure is fixed together with the rows, so a later fail_reads() does not change a walk
    // already begun.
    CopiedWalk(std::vector<ExportedResult> rows, std::optional<StoreFailure> failure)
        : rows_(std::move(rows)), failure_(std::move(failure)) {}

    // A failure is reported before any row is handed over. Each call starts again from the first
    // row.
    std::variant<Walked, StoreFailure> each(const TakeExported& take) override {
        if (failure_) {
            return *failure_;
        }
        Walked walked;
        for (const ExportedResult& row : rows_) {
            // The refused row is not counted: when take refuses the third row, rows is 2 and
            // stopped is true.
            if (!take(row)) {
                walked.stopped = true;
                break;
            }
            ++walked.rows;
        }
        return walked;
    }

  private:
    std::vector<ExportedResult> rows_;
    std::optional<StoreFailure> failure_;
};

}  // namespace

// Does not call read(), so a closed gate does not hold it. A read failure does not stop the walk
// from being given out; it appears when the walk is run. ExportBusy is never answered.
std::variant<std::unique_ptr<ExportWalk>, ExportBusy, StoreFailure> FakeStore::begin_export() {
    std::lock_guard<std::mutex> lock(mutex_);
    asked_.push_back("export");
    std::vector<ExportedResult> rows;
    for (const auto& [id, stored] : submissions_) {
        if (stored.implausible_reasons.empty()) {
            rows.push_back({stored, {}});
        }
    }
    return std::unique_ptr<ExportWalk>(new CopiedWalk(std::move(rows), read_failure_));
}

// Locks for itself instead of calling read(), so it answers even while the gate holds other reads.
std::optional<StoreFailure> FakeStore::ping() {
    std::lock_guard<std::mutex> lock(mutex_);
    asked_.push_back("ping");
    return read_failure_;
}

// Has a failure of its own, so a test can have pings succeed while the check fails, or the
// reverse.
std::optional<StoreFailure> FakeStore::check_writable() {
    std::lock_guard<std::mutex> lock(mutex_);
    asked_.push_back("check");
    return check_failure_;
}

// Limiting is not faked: this is the server's own limiter on the caller's clock. It uses no
// guarded state, so no lock is taken.
std::unique_ptr<RateLimit> FakeStore::rate_limit(const Clock& clock, int per_minute) {
    return std::make_unique<RateLimiter>(clock, per_minute);
}

void FakeStore::close_gate() {
    std::lock_guard<std::mutex> lock(mutex_);
    gate_closed_ = true;
}

void FakeStore::open_gate() {
    std::lock_guard<std::mutex> lock(mutex_);
    gate_closed_ = false;
    gate_changed_.notify_all();
}

// For tests that need reads in flight: close the gate, start the reads, wait here, change the
// state, then open the gate. With the gate open a read passes without releasing the mutex, so it
// is never counted here.
bool FakeStore::wait_at_gate(std::size_t count, std::chrono::milliseconds within) {
    std::unique_lock<std::mutex> lock(mutex_);
    return gate_changed_.wait_for(lock, within, [&] { return at_gate_ >= count; });
}

// An empty optional makes reads work again; reads still held at the gate follow the newest
// setting.
void FakeStore::fail_reads(std::optional<StoreFailure> problem) {
    std::lock_guard<std::mutex> lock(mutex_);
    read_failure_ = std::move(problem);
}

void FakeStore::fail_writes(std::optional<StoreFailure> problem) {
    std::lock_guard<std::mutex> lock(mutex_);
    write_failure_ = std::move(problem);
}

void FakeStore::fail_checks(std::optional<StoreFailure> problem) {
    std::lock_guard<std::mutex> lock(mutex_);
    check_failure_ = std::move(problem);
}

// Returns a copy made under the lock, so it stays fixed while other threads go on asking.
std::vector<std::string> FakeStore::asked() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return asked_;
}

// Compares whole questions: "owner 7" does not count "owner 70".
std::size_t FakeStore::times_asked(const std::string& what) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<std::size_t>(std::count(asked_.begin(), asked_.end(), what));
}

}  // namespace calorimon::testing
