// What every Store must do, run against SQLite and PostgreSQL alike; then what each does of its
// own: schema steps once under concurrent starts, buckets and duplicates shared by instances, a
// lost connection retried.
#include <gtest/gtest.h>
#include <pqxx/pqxx>

#include <future>
#include <mutex>
#include <set>
#include <thread>

#include "server/store/pg/pg_store.h"
#include "server/store/sqlite/sqlite_db.h"
#include "server/store/sqlite/sqlite_store.h"
#include "server/support/fake_clock.h"
#include "server/support/test_database.h"
#include "support/documents.h"
#include "support/fixture.h"
#include "support/http_server.h"

namespace calorimon::testing {
namespace {

using namespace server;

// Opens a store kept in the folder; the same folder gives the same data back.
struct StoreFactory {
    const char* name;
    bool needs_postgres;
    std::unique_ptr<Store> (*open)(const std::string& folder);
};

// Names the store in test listings.
void PrintTo(const StoreFactory& factory, std::ostream* out) {
    *out << factory.name;
}

template <class Opened>
std::unique_ptr<Store> opened_or_failure(Opened opened) {
    if (auto* problem = std::get_if<StoreFailure>(&opened)) {
        ADD_FAILURE() << problem->message;
        return nullptr;
    }
    return std::move(std::get<0>(opened));
}

std::unique_ptr<Store> sqlite_store(const std::string& folder) {
    return opened_or_failure(SqliteStore::open(folder + "/store.sqlite3", CommitMode::Group));
}

// A schema of its own per folder in the test database.
std::optional<std::string> folder_url(const std::string& folder) {
    return schema_url(test_database_url().value_or(""), schema_for(folder));
}

std::unique_ptr<Store> postgresql_store(const std::string& folder) {
    const auto url = folder_url(folder);
    if (!url) {
        ADD_FAILURE() << "no schema for " << folder;
        return nullptr;
    }
    return opened_or_failure(
        PgStore::open({*url, 4, CommitMode::Group, [](const std::string&) {}}));
}

constexpr std::int64_t NOW = 1'700'000'000'000;
constexpr std::int64_t WINDOW = 600'000;

Arrival arrival(const std::string& id, const std::string& digest, std::int64_t at = NOW) {
    return Arrival{id, digest, at, at - WINDOW};
}

AddOutcome add(Store& store, NewSubmission row) {
    std::promise<AddOutcome> answer;
    store.add_submission(std::move(row), [&](AddOutcome o) { answer.set_value(std::move(o)); });
    return answer.get_future().get();
}

AddOutcome add(Store& store, NewDebugLog row) {
    std::promise<AddOutcome> answer;
    store.add_debug_log(std::move(row), [&](AddOutcome o) { answer.set_value(std::move(o)); });
    return answer.get_future().get();
}

Added added(const AddOutcome& outcome) {
    if (auto* problem = std::get_if<StoreFailure>(&outcome)) {
        ADD_FAILURE() << problem->message;
        return {};
    }
    return std::get<Added>(outcome);
}

class StoreConformance : public ::testing::TestWithParam<StoreFactory> {
  protected:
    void SetUp() override {
        if (GetParam().needs_postgres) {
            SKIP_WITHOUT_POSTGRES();
        }
    }
    std::unique_ptr<Store> open() {
        auto store = GetParam().open(dir_.path());
        if (!store) {
            throw std::runtime_error("the store did not open");
        }
        return store;
    }
    TempDir dir_;
};

TEST_P(StoreConformance, KeepsEveryMemberOfAResult) {
    auto store = open();
    SubmissionPayload payload = sample_submission();
    payload.cpuThreads = -7;
    payload.gpuTempIdle = -0.5;
    EXPECT_EQ(added(add(*store, {arrival("id-1", "d1"), {"one", "two"}, payload})).id, "id-1");

    auto found = store->find_submission("id-1");
    ASSERT_TRUE(std::holds_alternative<StoredSubmission>(found));
    const auto& stored = std::get<StoredSubmission>(found);
    EXPECT_TRUE(same_members(stored.payload, payload));
    EXPECT_EQ(stored.implausible_reasons, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(stored.received_ms, NOW);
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
    const Added again =
        added(add(*store, {arrival("second", "same", NOW + WINDOW), {}, sample_submission()}));
    EXPECT_TRUE(again.duplicate);
    EXPECT_EQ(again.id, "first");
    const Added later =
        added(add(*store, {arrival("third", "same", NOW + WINDOW + 1), {}, sample_submission()}));
    EXPECT_FALSE(later.duplicate);
    EXPECT_EQ(later.id, "third");
    EXPECT_EQ(added(add(*store, {arrival("log", "same"), sample_debug_log()})).id, "log");
    auto counts = store->row_counts();
    ASSERT_TRUE(std::holds_alternative<RowCounts>(counts));
    EXPECT_EQ(std::get<RowCounts>(counts), (RowCounts{{"debug_logs", 1}, {"submissions", 2}}));
}

TEST_P(StoreConformance, AnswersConcurrentUploadsOnceEachIsDurable) {
    constexpr int THREADS = 8;
    constexpr int EACH = 25;
    {
        auto store = open();
        std::vector<std::thread> threads;
        for (int t = 0; t < THREADS; ++t) {
            threads.emplace_back([&, t] {
                for (int i = 0; i < EACH; ++i) {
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
    EXPECT_TRUE(std::holds_alternative<StoredSubmission>(reopened->find_submission("id-7-24")));
}

TEST_P(StoreConformance, RefusesUploadsOnceClosed) {
    auto store = open();
    store->close();
    EXPECT_TRUE(std::holds_alternative<StoreFailure>(
        add(*store, {arrival("late", "late"), {}, sample_submission()})));
}

// A cohort of one CPU model: two coolers at a room temperature of 20 degrees, one rise given
// twice, an implausible result and a laptop, which count elsewhere.
struct CohortRow {
    const char* cooling_type;
    const char* cooler;
    double load;
    bool implausible = false;
    bool laptop = false;
};
constexpr CohortRow kCohort[] = {
    {"air", "Tower A", 70.0},       {"air", "Tower A", 72.5},
    {"air", "Tower A", 72.5},       {"air", "Tower A", 75.0},
    {"air", "Tower A", 80.0},       {"aio", "Loop B", 60.0},
    {"aio", "Loop B", 62.0},        {"aio", "Loop B", 65.0},
    {"air", "Tower A", 50.0, true}, {"air", "Tower A", 90.0, false, true},
};

void add_cohort(Store& store) {
    int n = 0;
    for (const CohortRow& row : kCohort) {
        SubmissionPayload p = sample_submission();
        p.testType = "cpu";
        p.cpuModel = "Ryzen X";
        p.gpuModel = std::nullopt;
        p.coolingType = row.cooling_type;
        p.coolingModel = row.cooler;
        p.ambientTemp = 20.0;
        p.cpuTempLoad = row.load;
        p.deviceType = row.laptop ? "laptop" : "desktop";
        p.laptopModel = row.laptop ? std::optional<std::string>("Book 13") : std::nullopt;
        p.sessionId = n < 2 ? "cli-00000000000000aa" : "cli-00000000000000bb";
        p.sessionKeyed = true;
        const std::string id = "c" + std::to_string(n);
        std::vector<std::string> reasons;
        if (row.implausible) {
            reasons.push_back("ambient above idle");
        }
        added(add(store, {arrival(id, "digest-" + id, NOW + n), reasons, p}));
        ++n;
    }
}

TEST_P(StoreConformance, CountsACohortAroundAValue) {
    auto store = open();
    add_cohort(*store);
    const CohortKey key{"cpu", "model", "Ryzen X", "cpu", std::nullopt};
    auto counts = store->cohort_counts(key, 72.5, 52.5, 2.0);
    ASSERT_TRUE(std::holds_alternative<CohortCounts>(counts));
    const CohortCounts& all = std::get<CohortCounts>(counts);
    EXPECT_EQ(all.load.rows, 8);  // the implausible result and the laptop are left out
    EXPECT_EQ(all.load.greater, 2);
    ASSERT_TRUE(all.rise);
    EXPECT_EQ(all.rise->rows, 8);
    EXPECT_EQ(all.rise->greater, 2);
    std::vector<std::pair<double, std::int64_t>> bins;
    for (const HistogramBin& bin : all.bins) {
        bins.emplace_back(bin.start, bin.count);
    }
    EXPECT_EQ(bins, (std::vector<std::pair<double, std::int64_t>>{
                        {60, 1}, {62, 1}, {64, 1}, {70, 1}, {72, 2}, {74, 1}, {80, 1}}));

    auto air =
        store->cohort_counts({"cpu", "model", "Ryzen X", "cpu", "air"}, 72.5, std::nullopt, 2.0);
    ASSERT_TRUE(std::holds_alternative<CohortCounts>(air));
    EXPECT_EQ(std::get<CohortCounts>(air).load.rows, 5);
    EXPECT_EQ(std::get<CohortCounts>(air).load.greater, 2);
    EXPECT_FALSE(std::get<CohortCounts>(air).rise);

    auto laptop = store->cohort_counts({"cpu", "laptop", "Book 13", "cpu", std::nullopt}, 90.0,
                                       std::nullopt, 2.0);
    ASSERT_TRUE(std::holds_alternative<CohortCounts>(laptop));
    EXPECT_EQ(std::get<CohortCounts>(laptop).load.rows, 1);
}

TEST_P(StoreConformance, RanksCoolersByTheirMedianRiseWithInterpolatedQuartiles) {
    auto store = open();
    add_cohort(*store);
    auto ranked = store->cooler_ranking("Ryzen X", 3);
    ASSERT_TRUE(std::holds_alternative<std::vector<CoolerRank>>(ranked));
    const auto& rows = std::get<std::vector<CoolerRank>>(ranked);
    ASSERT_EQ(rows.size(), 2U);
    // Loop B: rises 40, 42, 45. Tower A: 50, 52.5, 52.5, 55, 60.
    EXPECT_EQ(rows[0].cooling_model, "Loop B");
    EXPECT_EQ(rows[0].cooling_type, "aio");
    EXPECT_EQ(rows[0].results, 3);
    EXPECT_DOUBLE_EQ(rows[0].q1, 41.0);
    EXPECT_DOUBLE_EQ(rows[0].median, 42.0);
    EXPECT_DOUBLE_EQ(rows[0].q3, 43.5);
    EXPECT_EQ(rows[1].cooling_model, "Tower A");
    EXPECT_EQ(rows[1].results, 5);
    EXPECT_DOUBLE_EQ(rows[1].q1, 52.5);
    EXPECT_DOUBLE_EQ(rows[1].median, 52.5);
    EXPECT_DOUBLE_EQ(rows[1].q3, 55.0);
    auto few = store->cooler_ranking("Ryzen X", 4);
    ASSERT_TRUE(std::holds_alternative<std::vector<CoolerRank>>(few));
    EXPECT_EQ(std::get<std::vector<CoolerRank>>(few).size(), 1U);
}

TEST_P(StoreConformance, ListsTheOtherRunsOfAMachineNewestFirst) {
    auto store = open();
    add_cohort(*store);
    auto runs = store->same_machine_runs("c2", 3);
    ASSERT_TRUE(std::holds_alternative<std::vector<SessionRun>>(runs));
    std::vector<std::string> ids;
    for (const SessionRun& run : std::get<std::vector<SessionRun>>(runs)) {
        ids.push_back(run.id);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"c9", "c8", "c7"}));
    auto pair = store->same_machine_runs("c0", 10);
    ASSERT_TRUE(std::holds_alternative<std::vector<SessionRun>>(pair));
    ASSERT_EQ(std::get<std::vector<SessionRun>>(pair).size(), 1U);
    EXPECT_EQ(std::get<std::vector<SessionRun>>(pair)[0].id, "c1");
    EXPECT_EQ(std::get<std::vector<SessionRun>>(pair)[0].cpu_temp_load, 72.5);
}

TEST_P(StoreConformance, GroupsRunsOnlyByKeyedSessions) {
    auto store = open();
    const struct {
        const char* id;
        bool keyed;
    } rows[] = {{"h0", false}, {"h1", false}, {"k0", true}, {"k1", true}};
    int n = 0;
    for (const auto& row : rows) {
        SubmissionPayload p = sample_submission();
        p.sessionId = "cli-00000000000000dd";
        p.sessionKeyed = row.keyed;
        added(add(*store, {arrival(row.id, std::string("digest-") + row.id, NOW + n++), {}, p}));
    }
    const auto ids = [&](const char* id) {
        std::vector<std::string> out;
        auto runs = store->same_machine_runs(id, 10);
        for (const SessionRun& run : std::get<std::vector<SessionRun>>(runs)) {
            out.push_back(run.id);
        }
        return out;
    };
    EXPECT_EQ(ids("h0"), std::vector<std::string>{});
    EXPECT_EQ(ids("h1"), std::vector<std::string>{});
    EXPECT_EQ(ids("k0"), std::vector<std::string>{"k1"});
}

TEST_P(StoreConformance, LimitsUploadsPerClientWithATokenBucket) {
    auto store = open();
    FakeClock clock;
    auto limit = store->rate_limit(clock, 2);
    EXPECT_EQ(limit->take("10.0.0.1"), std::nullopt);
    EXPECT_EQ(limit->take("10.0.0.1"), std::nullopt);
    EXPECT_EQ(limit->take("10.0.0.1"), std::optional<int>(30));
    EXPECT_EQ(limit->take("10.0.0.2"), std::nullopt);
    clock.advance(30'000);
    EXPECT_EQ(limit->take("10.0.0.1"), std::nullopt);
    EXPECT_EQ(limit->take("10.0.0.1"), std::optional<int>(30));
    auto off = store->rate_limit(clock, 0);
    EXPECT_EQ(off->take("10.0.0.1"), std::nullopt);
    EXPECT_EQ(store->ping(), std::nullopt);
}

TEST_P(StoreConformance, ChecksThatAWriteCommitsWithoutChangingWhatIsStored) {
    auto store = open();
    EXPECT_EQ(added(add(*store, {arrival("id-1", "d1"), {}, sample_submission()})).id, "id-1");
    const auto problem = store->check_writable();
    EXPECT_FALSE(problem) << problem->message;
    auto counts = store->row_counts();
    ASSERT_TRUE(std::holds_alternative<RowCounts>(counts));
    EXPECT_EQ(std::get<RowCounts>(counts), (RowCounts{{"debug_logs", 0}, {"submissions", 1}}));
    EXPECT_TRUE(std::holds_alternative<StoredSubmission>(store->find_submission("id-1")));
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreConformance,
                         ::testing::Values(StoreFactory{"Sqlite", false, &sqlite_store},
                                           StoreFactory{"PostgreSQL", true, &postgresql_store}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteStore, RecordsTheSchemaVersionOnceAndSyncsFully) {
    const TempDir dir;
    for (int round = 0; round < 2; ++round) {  // two starting together, then two more later
        auto first = std::async(std::launch::async, [&] { return sqlite_store(dir.path()); });
        auto second = std::async(std::launch::async, [&] { return sqlite_store(dir.path()); });
        EXPECT_NE(first.get(), nullptr);
        EXPECT_NE(second.get(), nullptr);
    }
    auto db = open_database(dir.path() + "/store.sqlite3", false);
    ASSERT_TRUE(std::holds_alternative<Database>(db));
    sqlite3* raw = std::get<Database>(db).get();
    auto versions = prepare(raw, "SELECT group_concat(version) FROM schema_version");
    auto& query = std::get<Statement>(versions);
    ASSERT_EQ(std::get<bool>(query.step()), true);
    EXPECT_EQ(query.text(0), "1,2,3,4");  // each step once
    auto mode = prepare(raw, "PRAGMA journal_mode");
    ASSERT_EQ(std::get<bool>(std::get<Statement>(mode).step()), true);
    EXPECT_EQ(std::get<Statement>(mode).text(0), "wal");
}

TEST(SqliteStore, TellsAFullDatabaseFromAStatementsOwnFault) {
    const TempDir dir;
    auto db = open_database(dir.path() + "/full.sqlite3", true);
    ASSERT_TRUE(std::holds_alternative<Database>(db));
    sqlite3* raw = std::get<Database>(db).get();
    ASSERT_FALSE(execute(raw, "CREATE TABLE t (x BLOB)"));
    // no page may be added: the file is as full as a full disk would leave it
    ASSERT_FALSE(execute(raw, "PRAGMA max_page_count = 1"));
    const auto full = execute(raw, "INSERT INTO t VALUES (zeroblob(100000))");
    ASSERT_TRUE(full);
    EXPECT_TRUE(full->refuses_writes) << full->message;
    auto insert = prepare(raw, "INSERT INTO t VALUES (zeroblob(100000))");
    ASSERT_TRUE(std::holds_alternative<Statement>(insert));
    auto stepped = std::get<Statement>(insert).step();
    ASSERT_TRUE(std::holds_alternative<StoreFailure>(stepped));
    EXPECT_TRUE(std::get<StoreFailure>(stepped).refuses_writes);
    const auto wrong = execute(raw, "INSERT INTO nowhere VALUES (1)");
    ASSERT_TRUE(wrong);
    EXPECT_FALSE(wrong->refuses_writes) << wrong->message;
    EXPECT_FALSE(wrong->unavailable);
}

// Runs a query on its own connection and returns the first column of the first row.
std::string scalar(const std::string& url, const std::string& sql) {
    pqxx::connection connection(url);
    pqxx::nontransaction tx(connection);
    return tx.exec1(sql)[0].c_str();
}

TEST(PgStore, AppliesEachSchemaStepOnceWhenInstancesStartTogether) {
    SKIP_WITHOUT_POSTGRES();
    const TempDir dir;
    // The schema first: creating it is not what the instances race for.
    ASSERT_TRUE(folder_url(dir.path()));
    for (int round = 0; round < 2; ++round) {
        std::vector<std::future<std::unique_ptr<Store>>> starts;
        for (int i = 0; i < 3; ++i) {
            starts.push_back(
                std::async(std::launch::async, [&] { return postgresql_store(dir.path()); }));
        }
        for (auto& start : starts) {
            EXPECT_NE(start.get(), nullptr);
        }
    }
    EXPECT_EQ(scalar(*folder_url(dir.path()),
                     "SELECT string_agg(version::text, ',' ORDER BY version) FROM schema_version"),
              "1,2,3,4");
}

TEST(PgStore, SharesBucketsAndDuplicatesBetweenInstances) {
    SKIP_WITHOUT_POSTGRES();
    const TempDir dir;
    auto one = postgresql_store(dir.path());
    auto two = postgresql_store(dir.path());
    ASSERT_TRUE(one && two);
    FakeClock clock;
    EXPECT_EQ(one->rate_limit(clock, 2)->take("10.0.0.9"), std::nullopt);
    EXPECT_EQ(two->rate_limit(clock, 2)->take("10.0.0.9"), std::nullopt);
    EXPECT_EQ(one->rate_limit(clock, 2)->take("10.0.0.9"), std::optional<int>(30));

    // equal uploads racing into both instances: one row, one id for all
    std::vector<std::future<AddOutcome>> racing;
    for (int i = 0; i < 8; ++i) {
        Store& store = i % 2 == 0 ? *one : *two;
        racing.push_back(std::async(std::launch::async, [&store, i] {
            return add(store,
                       {arrival("race-" + std::to_string(i), "same"), {}, sample_submission()});
        }));
    }
    std::set<std::string> ids;
    int fresh = 0;
    for (auto& outcome : racing) {
        const Added a = added(outcome.get());
        ids.insert(a.id);
        fresh += a.duplicate ? 0 : 1;
    }
    EXPECT_EQ(ids.size(), 1u);
    EXPECT_EQ(fresh, 1);
    EXPECT_EQ(std::get<RowCounts>(two->row_counts()).at("submissions"), 1);
}

TEST(PgStore, RetriesOnANewConnectionWhenTheOldOneWasCutAndSaysSo) {
    SKIP_WITHOUT_POSTGRES();
    const TempDir dir;
    const std::string name = schema_for(dir.path());
    const std::string url = *folder_url(dir.path()) + "&application_name=" + name;
    std::vector<std::string> lines;
    std::mutex mutex;
    auto opened = PgStore::open({url, 2, CommitMode::Group, [&](const std::string& line) {
                                     std::lock_guard<std::mutex> lock(mutex);
                                     lines.push_back(line);
                                 }});
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<PgStore>>(opened));
    Store& store = *std::get<std::unique_ptr<PgStore>>(opened);
    EXPECT_EQ(added(add(store, {arrival("before", "b"), {}, sample_submission()})).id, "before");
    // cut every connection of this store, known by its application name
    scalar(url,
           "SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE pid <> "
           "pg_backend_pid() AND application_name = '" +
               name + "'");
    EXPECT_TRUE(std::holds_alternative<StoredSubmission>(store.find_submission("before")));
    EXPECT_EQ(added(add(store, {arrival("after", "a"), {}, sample_submission()})).id, "after");
    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("connection was lost"), std::string::npos) << lines.front();
}

TEST(PgStore, AnUnreachableDatabaseIsReportedAsUnavailable) {
    const std::string url =
        "postgresql://calorimon@127.0.0.1:" + std::to_string(closed_loopback_port()) + "/none";
    auto opened = PgStore::open({url, 2, CommitMode::Group, {}});
    ASSERT_TRUE(std::holds_alternative<StoreFailure>(opened));
    EXPECT_TRUE(std::get<StoreFailure>(opened).unavailable);
    EXPECT_NE(std::get<StoreFailure>(opened).message.find("cannot connect"), std::string::npos);
}

TEST(PgSql, NamesEveryStatementInItsPlace) {
    const auto& statements = pg_statements();
    for (std::size_t i = 0; i < statements.size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(statements[i].query), i) << statements[i].name;
    }
    EXPECT_EQ(pg_name(PgQuery::Ping), "ping");
}

// How cohorts were counted before the bins: value by value from cohort_values.
constexpr const char* COUNT_EACH_VALUE = R"sql(
SELECT coalesce(sum(n), 0), coalesce(sum(CASE WHEN value > ?7 THEN n ELSE 0 END), 0)
FROM cohort_values
WHERE part = ?1 AND grouping = ?2 AND name = ?3 AND test_type = ?4 AND metric = ?5
  AND (?6 IS NULL OR cooling_type = ?6))sql";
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

void bind_key(Statement& s, const CohortKey& key) {
    s.bind(1, std::string_view(key.part));
    s.bind(2, std::string_view(key.grouping));
    s.bind(3, std::string_view(key.name));
    s.bind(4, std::string_view(key.test_type));
}

ValueCounts counted_value_by_value(sqlite3* db, const CohortKey& key, const char* metric,
                                   double value) {
    auto prepared = prepare(db, COUNT_EACH_VALUE);
    auto& query = std::get<Statement>(prepared);
    bind_key(query, key);
    query.bind(5, std::string_view(metric));
    query.bind(6, key.cooling_type);
    query.bind(7, std::optional<double>(value));
    EXPECT_EQ(std::get<bool>(query.step()), true);
    return {query.optional_integer(0).value_or(-1), query.optional_integer(1).value_or(-1)};
}

std::vector<std::pair<double, std::int64_t>> binned_value_by_value(sqlite3* db,
                                                                   const CohortKey& key) {
    auto prepared = prepare(db, BIN_EACH_VALUE);
    auto& query = std::get<Statement>(prepared);
    bind_key(query, key);
    query.bind(5, key.cooling_type);
    std::vector<std::pair<double, std::int64_t>> out;
    while (std::get<bool>(query.step())) {
        out.emplace_back(-100.0 + 2.0 * static_cast<double>(query.optional_integer(0).value_or(0)),
                         query.optional_integer(1).value_or(-1));
    }
    return out;
}

// Stores results of one CPU model with the loads from `first` on, every other one, with room
// temperatures that make rises of both signs and cooling types that vary.
void add_edge_results(Store& store, std::size_t first) {
    const char* coolings[] = {"air", "aio", nullptr};
    for (std::size_t i = first; i < EDGE_LOADS.size(); i += 2) {
        SubmissionPayload p = sample_submission();
        p.cpuModel = "Edge CPU";
        p.cpuTempLoad = EDGE_LOADS[i];
        p.ambientTemp = i % 4 == 3 ? std::nullopt : std::optional<double>(i % 4 == 0 ? 20.0 : 60.5);
        p.coolingType =
            coolings[i % 3] ? std::optional<std::string>(coolings[i % 3]) : std::nullopt;
        const std::string id = "edge-" + std::to_string(i);
        added(add(store, {arrival(id, id), {}, p}));
    }
}

TEST(SqliteStore, BinnedCountsAnswerAsCountingEachValue) {
    const TempDir dir;
    const std::string file = dir.path() + "/store.sqlite3";
    add_edge_results(*sqlite_store(dir.path()), 0);
    {  // back to the schema before the bins, so that reopening fills them from the rows
        auto db = open_database(file, false);
        sqlite3* raw = std::get<Database>(db).get();
        ASSERT_FALSE(execute(raw,
                             "ALTER TABLE submissions DROP COLUMN session_keyed; DROP TABLE "
                             "cohort_bins; DELETE FROM schema_version WHERE version >= 3"));
    }
    auto store = sqlite_store(dir.path());
    add_edge_results(*store, 1);  // and the trigger keeps them
    auto db = open_database(file, false);
    sqlite3* raw = std::get<Database>(db).get();
    EXPECT_EQ(
        counted_value_by_value(raw, {"cpu", "model", "Edge CPU", "cpu", std::nullopt}, "load", 0.0)
            .rows,
        static_cast<std::int64_t>(EDGE_LOADS.size()));
    std::vector<double> probes = {-1000.0, -103.0, 1000.0};
    for (double load : EDGE_LOADS) {
        probes.insert(probes.end(), {load - 0.0625, load, load + 0.0625});
    }
    for (const std::optional<std::string>& cooling :
         {std::optional<std::string>(), std::optional<std::string>("air"),
          std::optional<std::string>("")}) {
        const CohortKey key{"cpu", "model", "Edge CPU", "cpu", cooling};
        for (double probe : probes) {
            SCOPED_TRACE(cooling.value_or("any") + " " + std::to_string(probe));
            auto counts = store->cohort_counts(key, probe, probe - 20.0, 2.0);
            ASSERT_TRUE(std::holds_alternative<CohortCounts>(counts));
            const CohortCounts& c = std::get<CohortCounts>(counts);
            const ValueCounts load = counted_value_by_value(raw, key, "load", probe);
            const ValueCounts rise = counted_value_by_value(raw, key, "rise", probe - 20.0);
            EXPECT_EQ(std::make_pair(c.load.rows, c.load.greater),
                      std::make_pair(load.rows, load.greater));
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
