/*
 * Answers store calls from a primary and its standbys, with two threads of control meeting at the
 * replicas' states. On the caller's thread routed() takes a replica from reader(), runs the read
 * there and falls back to the primary. On the router's own thread loop() repeats check(), which
 * compares WAL positions and marks each replica Up, Behind or Down. note_failed() lets a failed
 * read mark one Down between checks; only check() brings it back. mutex_ guards the states, the
 * samples and the stop flag, and is not held while a query runs.
 */
#include "server/store/pg/pg_replicas.h"

#include <algorithm>
#include <type_traits>

namespace calorimon::server {
namespace {

// The steady clock keeps a change of the system time from altering a lag; only differences between
// two values mean anything.
std::int64_t steady_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Whether a read's outcome may be NotFound.
template <class T>
struct MayFindNothing : std::false_type {};
template <class... Ts>
struct MayFindNothing<std::variant<Ts...>> : std::disjunction<std::is_same<Ts, NotFound>...> {};

template <class T>
bool found_nothing(const T& outcome) {
    // holds_alternative() does not compile for a variant without NotFound, so that branch has to
    // be dropped at compile time.
    if constexpr (MayFindNothing<T>::value) {
        return std::holds_alternative<NotFound>(outcome);
    } else {
        return false;
    }
}

}  // namespace

std::optional<std::int64_t> replay_lag_ms(
    const std::deque<std::pair<std::int64_t, std::uint64_t>>& samples, std::uint64_t replayed,
    std::int64_t now_ms) {
    if (samples.empty()) {
        return std::nullopt;
    }
    if (replayed >= samples.back().second) {
        return 0;
    }
    // Example: samples (1000, 50), (1500, 80), (2000, 120), replayed 90, now 2200. The loop moves
    // since to 1500, the last sample reached, and the lag is 700. With 40 replayed, since stays at
    // 1000 and the lag is 1200.
    std::int64_t since = samples.front().first;
    for (const auto& [at, position] : samples) {
        if (position <= replayed) {
            since = at;
        }
    }
    return std::max<std::int64_t>(now_ms - since, 0);
}

std::string replica_name(const std::string& url) {
    std::string rest = url.substr(url.find("://") == std::string::npos ? 0 : url.find("://") + 3);
    // The last @ ends the user part, so a password holding an @ is cut whole:
    // u:p@q@host:5432/db?x=1 gives host:5432/db.
    const auto at = rest.rfind('@');
    if (at != std::string::npos) {
        rest = rest.substr(at + 1);
    }
    return rest.substr(0, rest.find('?'));
}

PgReadRouter::PgReadRouter(std::unique_ptr<PgStore> primary, const ReplicaSettings& settings,
                           const PgReport& report)
    : primary_(std::move(primary)),
      max_lag_(settings.max_lag),
      check_every_(settings.check_every),
      report_(report) {
    for (const std::string& url : settings.urls) {
        Replica replica{replica_name(url),
                        PgStore::open_standby({url, settings.connections, CommitMode::Group, report,
                                               settings.statements}),
                        {}};
        replica.state.name = replica.name;
        replicas_.push_back(std::move(replica));
    }
    // Started last: check() goes through replicas_ without the lock, which works because the
    // vector and its stores stay as they are from here on.
    thread_ = std::thread([this] { loop(); });
}

PgReadRouter::~PgReadRouter() {
    close();
}

std::vector<ReplicaState> PgReadRouter::states() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<ReplicaState> out;
    for (const Replica& replica : replicas_) {
        out.push_back(replica.state);
    }
    return out;
}

PgStore* PgReadRouter::reader() {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::size_t count = replicas_.size();
    // With three replicas and turn_ at 4, the order tried is 1, 2, 0, and the first one Up is
    // taken. Without replicas the loop does not run, so the modulo never sees 0.
    const std::size_t first = turn_++;
    for (std::size_t i = 0; i < count; ++i) {
        Replica& replica = replicas_[(first + i) % count];
        if (replica.state.health == ReplicaHealth::Up) {
            return replica.store.get();
        }
    }
    return nullptr;
}

void PgReadRouter::note_failed(PgStore* replica, const StoreFailure& problem) {
    if (!problem.unavailable) {
        return;  // a query the standby cancelled (a conflict with replay); the primary answered
    }
    std::lock_guard<std::mutex> lock(mutex_);
    for (Replica& kept : replicas_) {
        if (kept.store.get() == replica && kept.state.health != ReplicaHealth::Down) {
            // Only the change to Down is reported, so many reads failing at once give one line.
            // report_ runs with mutex_ held here and in check(), so it must not call states().
            kept.state.health = ReplicaHealth::Down;
            report_("replica " + kept.name + " set aside: " + problem.message);
        }
    }
}

// The return type is deduced, so this definition has to stand before the methods that call it, and
// read must give the same type for either store.
template <class Read>
auto PgReadRouter::routed(Read read, bool not_found_too) {
    if (PgStore* replica = reader()) {
        auto outcome = read(*replica);
        const auto* problem = std::get_if<StoreFailure>(&outcome);
        if (problem == nullptr && !(not_found_too && found_nothing(outcome))) {
            return outcome;
        }
        if (problem != nullptr) {
            note_failed(replica, *problem);
        }
    }
    return read(*primary_);
}

void PgReadRouter::check() {
    const std::int64_t now = steady_ms();
    // The primary is asked first: a replica that keeps up then shows at least this position and
    // gets a lag of 0. Asked last, the primary would be ahead by whatever was written in between.
    // Slow servers do not hold up reader(), as the lock is taken only after the queries.
    auto primary = primary_->wal_position();
    std::vector<std::variant<std::uint64_t, StoreFailure>> replayed;
    for (Replica& replica : replicas_) {
        replayed.push_back(replica.store->wal_position());
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (const auto* position = std::get_if<std::uint64_t>(&primary)) {
        primary_positions_.emplace_back(now, *position);
    }
    // enough history to tell any lag up to twice the bound
    while (primary_positions_.size() > 1 &&
           primary_positions_.front().first < now - 2 * max_lag_.count()) {
        // With a bound of 30000 ms, samples older than 60000 ms go. The newest is kept at any age,
        // so a primary that stops answering does not empty the history.
        primary_positions_.pop_front();
    }
    for (std::size_t i = 0; i < replicas_.size(); ++i) {
        ReplicaState& state = replicas_[i].state;
        const ReplicaHealth before = state.health;
        if (const auto* problem = std::get_if<StoreFailure>(&replayed[i])) {
            state.health = ReplicaHealth::Down;
            state.lag_ms.reset();
            if (before != ReplicaHealth::Down) {
                report_("replica " + state.name + " set aside: " + problem->message);
            }
            continue;
        }
        // without the primary's position the lag is not known: reads keep going to the replica
        state.lag_ms =
            std::holds_alternative<std::uint64_t>(primary)
                ? replay_lag_ms(primary_positions_, std::get<std::uint64_t>(replayed[i]), now)
                : std::nullopt;
        // A lag equal to the bound is still Up.
        state.health =
            state.lag_ms.value_or(0) > max_lag_.count() ? ReplicaHealth::Behind : ReplicaHealth::Up;
        if (state.health != before) {
            report_("replica " + state.name + " is " + std::string(text_of(state.health)));
        }
    }
}

void PgReadRouter::loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        lock.unlock();
        check();
        lock.lock();
        // The wait starts after the check has ended, so checks do not overlap; close() ends the
        // wait early through the predicate.
        wake_.wait_for(lock, check_every_, [this] { return stopping_; });
    }
}

void PgReadRouter::close() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock, so that loop() cannot test the flag, miss the change and then sleep
        // through the notification.
        stopping_ = true;
    }
    wake_.notify_all();
    // After an explicit close() the destructor calls it again: the join is then skipped, but the
    // primary is closed a second time and has to bear that.
    if (thread_.joinable()) {
        thread_.join();
    }
    primary_->close();
}

void PgReadRouter::add_submission(NewSubmission row, AddDone done) {
    primary_->add_submission(std::move(row), std::move(done));
}

void PgReadRouter::add_debug_log(NewDebugLog row, AddDone done) {
    primary_->add_debug_log(std::move(row), std::move(done));
}

std::variant<StoredSubmission, NotFound, StoreFailure> PgReadRouter::find_submission(
    const std::string& id) {
    return routed([&](PgStore& store) { return store.find_submission(id); }, true);
}

std::variant<StoredDebugLog, NotFound, StoreFailure> PgReadRouter::find_debug_log(
    const std::string& id) {
    return routed([&](PgStore& store) { return store.find_debug_log(id); }, true);
}

std::variant<OwnerHash, NotFound, StoreFailure> PgReadRouter::owner_hash(Upload kind,
                                                                         const std::string& id) {
    // A lagging replica could lack a new row or still show a deleted one; delete_upload() goes to
    // the primary too, so both look at the same rows.
    return primary_->owner_hash(kind, id);
}

std::variant<Deleted, NotFound, StoreFailure> PgReadRouter::delete_upload(
    Upload kind, const std::string& id, const std::string& owner_hash) {
    return primary_->delete_upload(kind, id, owner_hash);
}

std::variant<CohortCounts, StoreFailure> PgReadRouter::cohort_counts(const CohortKey& key,
                                                                     Metric metric, double value,
                                                                     double bin_width) {
    // The outcome cannot be NotFound, so just a failure moves this read on to the primary.
    return routed(
        [&](PgStore& store) { return store.cohort_counts(key, metric, value, bin_width); });
}

std::variant<std::vector<CoolerRank>, StoreFailure> PgReadRouter::cooler_ranking(
    const std::string& cpu_model, Reading reading, Metric metric, std::int64_t min_results) {
    return routed([&](PgStore& store) {
        return store.cooler_ranking(cpu_model, reading, metric, min_results);
    });
}

std::variant<std::vector<ModelGroup>, StoreFailure> PgReadRouter::model_groups(
    ModelKind kind, const std::string& name) {
    return routed([&](PgStore& store) { return store.model_groups(kind, name); });
}

std::variant<std::vector<SessionRun>, StoreFailure> PgReadRouter::same_machine_runs(
    const std::string& id, std::int64_t limit) {
    return routed([&](PgStore& store) { return store.same_machine_runs(id, limit); });
}

std::variant<std::map<ModelKind, std::int64_t>, StoreFailure> PgReadRouter::kind_counts() {
    return routed([&](PgStore& store) { return store.kind_counts(); });
}

std::variant<std::vector<ModelCount>, StoreFailure> PgReadRouter::models(ModelKind kind,
                                                                         ModelOrder order,
                                                                         std::int64_t offset,
                                                                         std::int64_t limit) {
    return routed([&](PgStore& store) { return store.models(kind, order, offset, limit); });
}

std::variant<std::int64_t, StoreFailure> PgReadRouter::model_results(ModelKind kind,
                                                                     const std::string& name) {
    return routed([&](PgStore& store) { return store.model_results(kind, name); });
}

std::variant<std::vector<ModelCount>, StoreFailure> PgReadRouter::find_models(
    const std::string& text, std::int64_t limit) {
    return routed([&](PgStore& store) { return store.find_models(text, limit); });
}

std::variant<std::vector<ListedResult>, StoreFailure> PgReadRouter::latest_results(
    const ResultFilter& filter, std::int64_t limit) {
    return routed([&](PgStore& store) { return store.latest_results(filter, limit); });
}

std::variant<RowCounts, StoreFailure> PgReadRouter::row_counts() {
    return primary_->row_counts();
}

std::variant<CountDrift, StoreFailure> PgReadRouter::count_drift() {
    return primary_->count_drift();
}

std::variant<std::unique_ptr<ExportWalk>, ExportBusy, StoreFailure> PgReadRouter::begin_export() {
    return primary_->begin_export();
}

std::optional<StoreFailure> PgReadRouter::ping() {
    // Tells of the primary alone: a replica that is down does not make it fail.
    return primary_->ping();
}

std::optional<StoreFailure> PgReadRouter::check_writable() {
    return primary_->check_writable();
}

std::unique_ptr<RateLimit> PgReadRouter::rate_limit(const Clock& clock, int per_minute) {
    // Taking a token writes to the database, which a standby in recovery refuses.
    return primary_->rate_limit(clock, per_minute);
}

}  // namespace calorimon::server
