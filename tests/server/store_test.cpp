// What every Store must do, run against the SQLite store; a further store joins by adding its
// factory to the instantiation below.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "server/store/sqlite_db.h"
#include "server/store/sqlite_store.h"
#include "support/documents.h"
#include "support/fixture.h"

namespace calorimon::testing {
namespace {

using namespace server;

// Opens a store kept in the folder; the same folder gives the same data back.
using StoreFactory = std::unique_ptr<Store> (*)(const std::string& folder);

// Binds the conformance tests to SQLite. The file is always store.sqlite3 in the folder, which
// lets the bin test further down open the same database by path. A failed open is recorded with
// ADD_FAILURE, as gtest's ASSERT macros cannot be used in a function that returns a value.
std::unique_ptr<Store> sqlite_store(const std::string& folder) {
    auto opened = SqliteStore::open(folder + "/store.sqlite3", CommitMode::Group);
    if (auto* problem = std::get_if<StoreFailure>(&opened)) {
        ADD_FAILURE() << problem->message;
        return nullptr;
    }
    return std::move(std::get<std::unique_ptr<SqliteStore>>(opened));
}

// A fixed time in milliseconds, so no result depends on the clock; the window is ten minutes.
constexpr std::int64_t NOW = 1'700'000'000'000;
constexpr std::int64_t WINDOW = 600'000;

// The last member is the oldest receipt time at which an equal upload still counts as the same.
// For an arrival at NOW + WINDOW it is NOW.
Arrival arrival(const std::string& id, const std::string& digest, std::int64_t at = NOW) {
    return Arrival{id, digest, at, at - WINDOW};
}

// Turns the callback into a blocking call. The callback holds a reference to the local promise, so
// this frame has to wait for the answer. It must come exactly once: without one the test hangs,
// and a second set_value would throw.
AddOutcome add(Store& store, NewSubmission row) {
    std::promise<AddOutcome> answer;
    store.add_submission(std::move(row), [&](AddOutcome o) { answer.set_value(std::move(o)); });
    return answer.get_future().get();
}

// The braces at the call choose the overload: arrival, reasons and payload make a submission,
// arrival and payload a debug log.
AddOutcome add(Store& store, NewDebugLog row) {
    std::promise<AddOutcome> answer;
    store.add_debug_log(std::move(row), [&](AddOutcome o) { answer.set_value(std::move(o)); });
    return answer.get_future().get();
}

// For adds that are expected to succeed: a store failure becomes a test failure carrying the
// store's message. Tests that expect a refusal look at the AddOutcome itself.
Added added(const AddOutcome& outcome) {
    if (auto* problem = std::get_if<StoreFailure>(&outcome)) {
        ADD_FAILURE() << problem->message;
        return {};
    }
    return std::get<Added>(outcome);
}

class StoreConformance : public ::testing::TestWithParam<StoreFactory> {
  protected:
    // Can be called again within a test to see what a new store finds in the same folder.
    std::unique_ptr<Store> open() { return GetParam()(dir_.path()); }
    // Outlives the locals of the test body, so stores opened there are destroyed before the folder
    // object.
    TempDir dir_;
};

TEST_P(StoreConformance, KeepsEveryMemberOfAResult) {
    auto store = open();
    SubmissionPayload payload = sample_submission();
    // Negative and fractional readings must come back as given, neither clamped nor rounded.
    payload.cpuThreads = -7;
    payload.gpuTempIdle = -0.5;
    EXPECT_EQ(added(add(*store, {arrival("id-1", "d1"), {"one", "two"}, payload})).id, "id-1");

    auto found = store->find_submission("id-1");
    ASSERT_TRUE(std::holds_alternative<StoredSubmission>(found));
    const auto& stored = std::get<StoredSubmission>(found);
    EXPECT_TRUE(same_members(stored.payload, payload));
    EXPECT_EQ(stored.implausible_reasons, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(stored.received_ms, NOW);
    // An unknown id is an answer of its own, not a StoreFailure.
    EXPECT_TRUE(std::holds_alternative<NotFound>(store->find_submission("id-2")));
}

TEST_P(StoreConformance, KeepsEveryMemberOfADebugLog) {
    auto store = open();
    EXPECT_EQ(added(add(*store, {arrival("log-1", "d1"), sample_debug_log()})).id, "log-1");
    auto found = store->find_debug_log("log-1");
    ASSERT_TRUE(std::holds_alternative<StoredDebugLog>(found));
    EXPECT_TRUE(same_members(std::get<StoredDebugLog>(found).payload, sample_debug_log()));
    EXPECT_TRUE(std::holds_alternative<NotFound>(store->find_debug_log("id-1")));
}

TEST_P(StoreConformance, AnswersAnEqualUploadWithTheFirstIdWithinTheWindow) {
    auto store = open();
    EXPECT_FALSE(added(add(*store, {arrival("first", "same"), {}, sample_submission()})).duplicate);
    // The cutoff here is exactly NOW, when "first" arrived, so the window includes its edge.
    const Added again =
        added(add(*store, {arrival("second", "same", NOW + WINDOW), {}, sample_submission()}));
    EXPECT_TRUE(again.duplicate);
    EXPECT_EQ(again.id, "first");
    // One millisecond later the cutoff is NOW + 1 and "first" has dropped out. The duplicate must
    // not have extended the window: a row for "second", received at NOW + WINDOW, would still
    // match.
    const Added later =
        added(add(*store, {arrival("third", "same", NOW + WINDOW + 1), {}, sample_submission()}));
    EXPECT_FALSE(later.duplicate);
    EXPECT_EQ(later.id, "third");
    // Digests are compared within one kind of upload only; the submissions with this digest do not
    // make the log a duplicate.
    EXPECT_EQ(added(add(*store, {arrival("log", "same"), sample_debug_log()})).id, "log");
    auto counts = store->row_counts();
    ASSERT_TRUE(std::holds_alternative<RowCounts>(counts));
    // The two submissions are "first" and "third"; the duplicate left no row.
    EXPECT_EQ(std::get<RowCounts>(counts), (RowCounts{{"debug_logs", 1}, {"submissions", 2}}));
}

TEST_P(StoreConformance, AnswersConcurrentUploadsOnceEachIsDurable) {
    constexpr int THREADS = 8;
    constexpr int EACH = 25;
    {
        // Lives only in this block, so the store is destroyed before the folder is opened again
        // and the counts below come from what was kept on disk.
        auto store = open();
        std::vector<std::thread> threads;
        for (int t = 0; t < THREADS; ++t) {
            // The thread number is copied because the loop goes on changing it; the store can be
            // shared by reference because the threads are joined inside this block.
            threads.emplace_back([&, t] {
                for (int i = 0; i < EACH; ++i) {
                    // Also serves as the digest, so no upload is taken for a duplicate of another.
                    const std::string id = "id-" + std::to_string(t) + "-" + std::to_string(i);
                    EXPECT_EQ(added(add(*store, {arrival(id, id), {}, sample_submission()})).id,
                              id);
                }
            });
        }
        for (auto& thread : threads) {
            thread.join();
        }
    }
    auto reopened = open();
    auto counts = reopened->row_counts();
    ASSERT_TRUE(std::holds_alternative<RowCounts>(counts));
    EXPECT_EQ(std::get<RowCounts>(counts).at("submissions"), THREADS * EACH);
    // The last upload of the last thread, as both numbers start at 0.
    EXPECT_TRUE(std::holds_alternative<StoredSubmission>(reopened->find_submission("id-7-24")));
}

TEST_P(StoreConformance, RefusesUploadsOnceClosed) {
    auto store = open();
    store->close();
    // A closed store still has to call back with the failure; if it dropped the callback, add
    // would wait forever.
    EXPECT_TRUE(std::holds_alternative<StoreFailure>(
        add(*store, {arrival("late", "late"), {}, sample_submission()})));
}

INSTANTIATE_TEST_SUITE_P(Sqlite, StoreConformance, ::testing::Values(&sqlite_store),
                         [](const auto&) { return std::string("SQLite"); });

TEST(SqliteStore, RecordsTheSchemaVersionOnceAndSyncsFully) {
    const TempDir dir;
    const std::string file = dir.path() + "/s.sqlite3";
    // The second run opens a file whose schema is already complete and must add no version rows;
    // repeating the steps would give "1,2,3,1,2,3" below.
    for (int run = 0; run < 2; ++run) {
        auto opened = SqliteStore::open(file, CommitMode::Single);
        ASSERT_TRUE(std::holds_alternative<std::unique_ptr<SqliteStore>>(opened));
    }
    auto db = open_database(file, false);
    ASSERT_TRUE(std::holds_alternative<Database>(db));
    sqlite3* raw = std::get<Database>(db).get();
    auto versions = prepare(raw, "SELECT group_concat(version) FROM schema_version");
    auto& query = std::get<Statement>(versions);
    ASSERT_EQ(std::get<bool>(query.step()), true);
    EXPECT_EQ(query.text(0), "1,2,3");  // each step once
    // SQLite keeps WAL mode in the database file, so this separate connection sees what the store
    // set.
    auto mode = prepare(raw, "PRAGMA journal_mode");
    ASSERT_EQ(std::get<bool>(std::get<Statement>(mode).step()), true);
    EXPECT_EQ(std::get<Statement>(mode).text(0), "wal");
}

// How cohorts were counted before the bins: value by value from cohort_values.
constexpr const char* COUNT_EACH_VALUE = R"sql(
SELECT coalesce(sum(n), 0), coalesce(sum(CASE WHEN value > ?7 THEN n ELSE 0 END), 0)
FROM cohort_values
WHERE part = ?1 AND grouping = ?2 AND name = ?3 AND test_type = ?4 AND metric = ?5
  AND (?6 IS NULL OR cooling_type = ?6))sql";
// Bin n starts at -100 + 2n: 51.875 gives 75.9375, cut to bin 75, while 52.0 gives exactly 76. The
// metric is fixed here, so the cooling type is parameter 5, not 6 as in the query above.
constexpr const char* BIN_EACH_VALUE = R"sql(
SELECT CAST((value + 100.0) / 2.0 AS INTEGER) AS bin, sum(n)
FROM cohort_values
WHERE part = ?1 AND grouping = ?2 AND name = ?3 AND test_type = ?4 AND metric = 'load'
  AND (?5 IS NULL OR cooling_type = ?5)
GROUP BY bin ORDER BY bin)sql";

// Loads on and beside 2 °C bin edges, below zero, and below -100 °C where truncation folds
// (-102, -98) into one bin.
const std::vector<double> EDGE_LOADS = {-150.0, -102.0, -101.0, -100.0, -99.875, -98.0,
                                        -2.0,   -0.5,   0.0,    2.0,    51.875,  52.0,
                                        52.0,   53.999, 54.0,   100.0};

// Binds the four parameters that both queries number alike; the cooling type is left to the
// callers because its number differs.
void bind_key(Statement& s, const CohortKey& key) {
    s.bind(1, std::string_view(key.part));
    s.bind(2, std::string_view(key.grouping));
    s.bind(3, std::string_view(key.name));
    s.bind(4, std::string_view(key.test_type));
}

// Returns the number of rows and how many are strictly greater than the value. The -1 fallback can
// never equal a real count.
ValueCounts counted_value_by_value(sqlite3* db, const CohortKey& key, const char* metric,
                                   double value) {
    auto prepared = prepare(db, COUNT_EACH_VALUE);
    auto& query = std::get<Statement>(prepared);
    bind_key(query, key);
    query.bind(5, std::string_view(metric));
    query.bind(6, key.cooling_type);
    query.bind(7, std::optional<double>(value));
    // An aggregate without GROUP BY yields one row even when nothing matches, and coalesce then
    // makes both sums 0.
    EXPECT_EQ(std::get<bool>(query.step()), true);
    return {query.optional_integer(0).value_or(-1), query.optional_integer(1).value_or(-1)};
}

// Lists the non-empty bins in ascending order, each as its lower edge and count, so comparing the
// lists also checks order and that empty bins are left out.
std::vector<std::pair<double, std::int64_t>> binned_value_by_value(sqlite3* db,
                                                                   const CohortKey& key) {
    auto prepared = prepare(db, BIN_EACH_VALUE);
    auto& query = std::get<Statement>(prepared);
    bind_key(query, key);
    query.bind(5, key.cooling_type);
    std::vector<std::pair<double, std::int64_t>> out;
    while (std::get<bool>(query.step())) {
        // Turns the bin number back into degrees: bin 76 starts at 52.
        out.emplace_back(-100.0 + 2.0 * static_cast<double>(query.optional_integer(0).value_or(0)),
                         query.optional_integer(1).value_or(-1));
    }
    return out;
}

// Stores results of one CPU model with the loads from `first` on, every other one, with room
// temperatures that make rises of both signs and cooling types that vary.
void add_edge_results(Store& store, std::size_t first) {
    const char* coolings[] = {"air", "aio", nullptr};
    // Starting at 0 or 1 splits the loads into two halves that share no index.
    for (std::size_t i = first; i < EDGE_LOADS.size(); i += 2) {
        SubmissionPayload p = sample_submission();
        p.cpuModel = "Edge CPU";
        p.cpuTempLoad = EDGE_LOADS[i];
        // Index 12 has load 52.0 and room 20.0, a rise of 32; index 14 has 54.0 and 60.5, a rise
        // of -6.5. Indexes 3, 7, 11 and 15 have no room temperature to subtract.
        p.ambientTemp = i % 4 == 3 ? std::nullopt : std::optional<double>(i % 4 == 0 ? 20.0 : 60.5);
        p.coolingType =
            coolings[i % 3] ? std::optional<std::string>(coolings[i % 3]) : std::nullopt;
        // Unique per index, so the two loads of 52.0 are both stored rather than one being
        // answered as a duplicate.
        const std::string id = "edge-" + std::to_string(i);
        added(add(store, {arrival(id, id), {}, p}));
    }
}

TEST(SqliteStore, BinnedCountsAnswerAsCountingEachValue) {
    const TempDir dir;
    const std::string file = dir.path() + "/store.sqlite3";
    // The temporary store is gone at the end of this statement, before the schema is changed
    // underneath it.
    add_edge_results(*sqlite_store(dir.path()), 0);
    {  // back to the schema before the bins, so that reopening fills them from the rows
        auto db = open_database(file, false);
        sqlite3* raw = std::get<Database>(db).get();
        ASSERT_FALSE(execute(raw,
                             "DROP TABLE cohort_bins; DELETE FROM schema_version "
                             "WHERE version = 3"));
    }
    // With version 3 no longer recorded, opening runs that step again and has to build the bins
    // from the rows already there.
    auto store = sqlite_store(dir.path());
    add_edge_results(*store, 1);  // and the trigger keeps them
    auto db = open_database(file, false);
    sqlite3* raw = std::get<Database>(db).get();
    // Makes sure there is something to compare: two empty sides would agree as well. All 16 loads
    // must be present, from both halves.
    EXPECT_EQ(
        counted_value_by_value(raw, {"cpu", "model", "Edge CPU", "cpu", std::nullopt}, "load", 0.0)
            .rows,
        static_cast<std::int64_t>(EDGE_LOADS.size()));
    // Values below and above all loads, and one between -150 and -102.
    std::vector<double> probes = {-1000.0, -103.0, 1000.0};
    for (double load : EDGE_LOADS) {
        // Just below, on and just above each load, to catch a wrong comparison at a bin edge: 3
        // loads are greater than 52.0, but 5 are greater than 51.9375.
        probes.insert(probes.end(), {load - 0.0625, load, load + 0.0625});
    }
    for (const std::optional<std::string>& cooling :
         {std::optional<std::string>(), std::optional<std::string>("air"),
          std::optional<std::string>("")}) {
        const CohortKey key{"cpu", "model", "Edge CPU", "cpu", cooling};
        for (double probe : probes) {
            SCOPED_TRACE(cooling.value_or("any") + " " + std::to_string(probe));
            // The bin width must stay 2.0, the width written into the comparison query.
            auto counts = store->cohort_counts(key, probe, probe - 20.0, 2.0);
            ASSERT_TRUE(std::holds_alternative<CohortCounts>(counts));
            const CohortCounts& c = std::get<CohortCounts>(counts);
            const ValueCounts load = counted_value_by_value(raw, key, "load", probe);
            const ValueCounts rise = counted_value_by_value(raw, key, "rise", probe - 20.0);
            EXPECT_EQ(std::make_pair(c.load.rows, c.load.greater),
                      std::make_pair(load.rows, load.greater));
            // The rise is optional in the answer, so it is checked before being read.
            ASSERT_TRUE(c.rise);
            EXPECT_EQ(std::make_pair(c.rise->rows, c.rise->greater),
                      std::make_pair(rise.rows, rise.greater));
            std::vector<std::pair<double, std::int64_t>> bins;
            for (const HistogramBin& bin : c.bins) {
                bins.emplace_back(bin.start, bin.count);
            }
            EXPECT_EQ(bins, binned_value_by_value(raw, key));
        }
    }
}

}  // namespace
}  // namespace calorimon::testing
