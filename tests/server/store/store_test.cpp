// What every Store must do, run against SQLite and PostgreSQL alike; then what each does of its
// own: schema steps once under concurrent starts, buckets and duplicates shared by instances, a
// lost connection retried.
#include <gtest/gtest.h>
#include <pqxx/pqxx>

#include <cstdio>
#include <future>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "server/domain/gpu_name.h"
#include "server/store/migrations.h"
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

// Opens a store kept in the folder; the same folder gives the same data back. `refuse` makes
// the database of an open store refuse to insert a result of the CPU model, the failure ending
// the whole transaction that tried.
struct StoreFactory {
    const char* name;
    bool needs_postgres;
    std::unique_ptr<Store> (*open)(const std::string& folder);
    void (*refuse)(const std::string& folder, const std::string& cpu_model);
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

std::unique_ptr<Store> postgresql_store_with(const std::string& folder, PgStatements how) {
    const auto url = folder_url(folder);
    if (!url) {
        ADD_FAILURE() << "no schema for " << folder;
        return nullptr;
    }
    return opened_or_failure(
        PgStore::open({*url, 4, CommitMode::Group, [](const std::string&) {}, how}));
}

std::unique_ptr<Store> postgresql_store(const std::string& folder) {
    return postgresql_store_with(folder, PgStatements::Prepared);
}

// As behind a pooler in transaction mode: every statement sent with its text.
std::unique_ptr<Store> postgresql_unprepared_store(const std::string& folder) {
    return postgresql_store_with(folder, PgStatements::Unprepared);
}

// Adds a trigger to the SQLite file that refuses the model with RAISE(`how`).
void sqlite_refuse_with(const std::string& folder, const std::string& cpu_model,
                        const std::string& how) {
    auto db = open_database(folder + "/store.sqlite3", false);
    ASSERT_TRUE(std::holds_alternative<Database>(db));
    const auto problem =
        execute(std::get<Database>(db).get(),
                "CREATE TRIGGER refuse BEFORE INSERT ON submissions WHEN "
                "NEW.cpu_model = '" +
                    cpu_model + "' BEGIN SELECT RAISE(" + how + ", 'refused model'); END");
    EXPECT_FALSE(problem) << problem->message;
}

void sqlite_refuse(const std::string& folder, const std::string& cpu_model) {
    sqlite_refuse_with(folder, cpu_model, "ROLLBACK");
}

void postgresql_refuse(const std::string& folder, const std::string& cpu_model) {
    pqxx::connection connection(folder_url(folder).value_or(""));
    pqxx::nontransaction tx(connection);
    tx.exec(
        "CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF "
        "NEW.cpu_model = " +
        tx.quote(cpu_model) + " THEN RAISE EXCEPTION 'refused model'; END IF; RETURN NEW; END $$");
    tx.exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON submissions FOR EACH ROW EXECUTE FUNCTION "
        "refuse()");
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

// Adds the rows so that the writer takes them as one batch: it is held in answering an upload
// before them until all are queued. Returns their outcomes in order.
std::vector<AddOutcome> add_as_one_batch(Store& store, std::vector<NewSubmission> rows) {
    std::promise<void> holding;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<AddOutcome> before;
    store.add_submission({arrival("before", "digest-before"), {}, sample_submission()},
                         [&](AddOutcome o) {
                             holding.set_value();
                             released.wait();
                             before.set_value(std::move(o));
                         });
    holding.get_future().wait();
    std::vector<std::promise<AddOutcome>> answers(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        store.add_submission(std::move(rows[i]), [&answer = answers[i]](AddOutcome o) {
            answer.set_value(std::move(o));
        });
    }
    release.set_value();
    EXPECT_TRUE(std::holds_alternative<Added>(before.get_future().get()));
    std::vector<AddOutcome> outcomes;
    for (auto& answer : answers) {
        outcomes.push_back(answer.get_future().get());
    }
    return outcomes;
}

// Results of the models, each with an id and digest of its model's name.
std::vector<NewSubmission> results_of(const std::vector<std::string>& cpu_models) {
    std::vector<NewSubmission> rows;
    for (const std::string& model : cpu_models) {
        SubmissionPayload p = sample_submission();
        p.cpuModel = model;
        rows.push_back({arrival(model, "digest-" + model), {}, p});
    }
    return rows;
}

// Checks that each upload of the batch was answered with its own outcome: the refused model
// with the failure, every other with its id, and that exactly those others were kept.
void expect_own_outcomes(Store& store, const std::vector<std::string>& models,
                         const std::vector<AddOutcome>& outcomes, const std::string& refused) {
    ASSERT_EQ(outcomes.size(), models.size());
    for (std::size_t i = 0; i < models.size(); ++i) {
        if (models[i] == refused) {
            ASSERT_TRUE(std::holds_alternative<StoreFailure>(outcomes[i])) << models[i];
            EXPECT_NE(std::get<StoreFailure>(outcomes[i]).message.find("refused model"),
                      std::string::npos)
                << std::get<StoreFailure>(outcomes[i]).message;
            EXPECT_TRUE(std::holds_alternative<NotFound>(store.find_submission(models[i])));
        } else {
            ASSERT_TRUE(std::holds_alternative<Added>(outcomes[i]))
                << models[i] << ": " << std::get<StoreFailure>(outcomes[i]).message;
            EXPECT_EQ(std::get<Added>(outcomes[i]).id, models[i]);
            EXPECT_TRUE(std::holds_alternative<StoredSubmission>(store.find_submission(models[i])))
                << models[i];
        }
    }
    auto counts = store.row_counts();
    ASSERT_TRUE(std::holds_alternative<RowCounts>(counts));
    EXPECT_EQ(std::get<RowCounts>(counts).at("submissions"),
              static_cast<std::int64_t>(models.size()));  // those kept, and the one before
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
    payload.cpuSensor = "board:acpitz";
    payload.gpuSensor = std::nullopt;
    payload.record = sample_record(3, 2);
    payload.record->gpuPower = std::nullopt;
    payload.record->fan->at(1) = std::nullopt;
    EXPECT_EQ(added(add(*store, {arrival("id-1", "d1"), {"one", "two"}, payload, {}})).id, "id-1");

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

TEST_P(StoreConformance, KeepsTextsByteForByte) {
    auto store = open();
    std::string every_byte;  // every character below U+0100 but U+0000
    for (int c = 1; c < 0x80; ++c) {
        every_byte.push_back(static_cast<char>(c));
    }
    for (int c = 0x80; c < 0x100; ++c) {
        every_byte +=
            std::string{static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    }
    SubmissionPayload result = sample_submission();
    result.cpuModel = "\xE2\x80\xAEreversed\xE2\x81\xA6";       // U+202E, U+2066
    result.coolingModel = "\xF0\x9F\x98\x80 \xF0\x9F\x8C\xA1";  // 4-byte emoji
    result.gpuModel = "del\x7F c1\xC2\x85\xC2\x9F tab\t";
    EXPECT_EQ(added(add(*store, {arrival("texts", "d1"), {}, result})).id, "texts");
    auto found = store->find_submission("texts");
    ASSERT_TRUE(std::holds_alternative<StoredSubmission>(found));
    EXPECT_TRUE(same_members(std::get<StoredSubmission>(found).payload, result));

    DebugLogPayload log = sample_debug_log();
    log.log = every_byte + "\r\n\xF0\x9F\x98\x80";
    EXPECT_EQ(added(add(*store, {arrival("log", "d2"), log})).id, "log");
    auto kept = store->find_debug_log("log");
    ASSERT_TRUE(std::holds_alternative<StoredDebugLog>(kept));
    EXPECT_EQ(std::get<StoredDebugLog>(kept).payload.log, log.log);
}

TEST_P(StoreConformance, AnswersAnEqualUploadWithTheFirstIdWithinTheWindow) {
    auto store = open();
    EXPECT_FALSE(
        added(add(*store, {arrival("first", "same"), {}, sample_submission(), {}})).duplicate);
    const Added again =
        added(add(*store, {arrival("second", "same", NOW + WINDOW), {}, sample_submission(), {}}));
    EXPECT_TRUE(again.duplicate);
    EXPECT_EQ(again.id, "first");
    const Added later = added(
        add(*store, {arrival("third", "same", NOW + WINDOW + 1), {}, sample_submission(), {}}));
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
                    EXPECT_EQ(added(add(*store, {arrival(id, id), {}, sample_submission(), {}})).id,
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

TEST_P(StoreConformance, AnswersEachUploadOfABatchWithItsOwnOutcomeWhenOneIsRefused) {
    auto store = open();
    GetParam().refuse(dir_.path(), "refused");
    const std::vector<std::string> models = {"a", "b", "refused", "c", "d"};
    expect_own_outcomes(*store, models, add_as_one_batch(*store, results_of(models)), "refused");
}

TEST_P(StoreConformance, RefusesUploadsOnceClosed) {
    auto store = open();
    store->close();
    EXPECT_TRUE(std::holds_alternative<StoreFailure>(
        add(*store, {arrival("late", "late"), {}, sample_submission(), {}})));
}

// A cohort of one CPU model: two coolers at a room temperature of 20 degrees, one rise given
// twice, an implausible result and a laptop, which count elsewhere, a steady run with power and
// a GPU test, whose CPU temperature counts nowhere.
struct CohortRow {
    const char* cooling_type;
    const char* cooler;
    double load;
    bool implausible = false;
    bool laptop = false;
    Reading reading = Reading::Single;
    std::optional<double> resistance = std::nullopt;
    const char* test_type = "cpu";
};
constexpr CohortRow kCohort[] = {
    {"air", "Tower A", 70.0},
    {"air", "Tower A", 72.5},
    {"air", "Tower A", 72.5},
    {"air", "Tower A", 75.0},
    {"air", "Tower A", 80.0},
    {"aio", "Loop B", 60.0},
    {"aio", "Loop B", 62.0},
    {"aio", "Loop B", 65.0},
    {"air", "Tower A", 50.0, true},
    {"air", "Tower A", 90.0, false, true},
    {"air", "Tower A", 71.0, false, false, Reading::Steady, 0.34},
    {"air", "Tower A", 71.0, false, false, Reading::Single, std::nullopt, "gpu"},
};

void add_cohort(Store& store) {
    int n = 0;
    for (const CohortRow& row : kCohort) {
        SubmissionPayload p = sample_submission();
        p.testType = row.test_type;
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
        ResultFigures figures;
        if (std::string(row.test_type) == "cpu") {
            figures.cpu = {row.reading, row.load, std::nullopt, row.resistance};
        }
        const std::string id = "c" + std::to_string(n);
        std::vector<std::string> reasons;
        if (row.implausible) {
            reasons.push_back("ambient above idle");
        }
        added(add(store, {arrival(id, "digest-" + id, NOW + n), reasons, p, figures}));
        ++n;
    }
}

CohortKey ryzen(Reading reading, std::optional<std::string> cooling = std::nullopt) {
    return {"cpu", "model", "Ryzen X", "cpu", reading, std::move(cooling)};
}

// Returns the counts, or fails the test.
CohortCounts counted(Store& store, const CohortKey& key, Metric metric, double value,
                     double bin_width = 2.0) {
    auto counts = store.cohort_counts(key, metric, value, bin_width);
    if (auto* problem = std::get_if<StoreFailure>(&counts)) {
        ADD_FAILURE() << problem->message;
        return {};
    }
    return std::get<CohortCounts>(counts);
}

std::vector<std::pair<double, std::int64_t>> bins_of(const CohortCounts& counts) {
    std::vector<std::pair<double, std::int64_t>> out;
    for (const HistogramBin& bin : counts.bins) {
        out.emplace_back(bin.start, bin.count);
    }
    return out;
}

TEST_P(StoreConformance, CountsACohortAroundAValue) {
    auto store = open();
    add_cohort(*store);
    // the implausible result, the laptop, the steady run and the GPU test are left out
    const CohortCounts load = counted(*store, ryzen(Reading::Single), Metric::Load, 72.5);
    EXPECT_EQ(load.values.rows, 8);
    EXPECT_EQ(load.values.greater, 2);
    EXPECT_EQ(bins_of(load), (std::vector<std::pair<double, std::int64_t>>{
                                 {60, 1}, {62, 1}, {64, 1}, {70, 1}, {72, 2}, {74, 1}, {80, 1}}));
    const CohortCounts rise = counted(*store, ryzen(Reading::Single), Metric::Rise, 52.5, 0);
    EXPECT_EQ(rise.values.rows, 8);
    EXPECT_EQ(rise.values.greater, 2);
    EXPECT_TRUE(rise.bins.empty());
    EXPECT_EQ(bins_of(counted(*store, ryzen(Reading::Single), Metric::Load, 72.5, 5.0)),
              (std::vector<std::pair<double, std::int64_t>>{
                  {60, 2}, {65, 1}, {70, 3}, {75, 1}, {80, 1}}));

    const CohortCounts air = counted(*store, ryzen(Reading::Single, "air"), Metric::Load, 72.5);
    EXPECT_EQ(air.values.rows, 5);
    EXPECT_EQ(air.values.greater, 2);

    const CohortCounts laptop =
        counted(*store, {"cpu", "laptop", "Book 13", "cpu", Reading::Single, std::nullopt},
                Metric::Load, 90.0);
    EXPECT_EQ(laptop.values.rows, 1);

    // the steady run counts apart, its resistance in hundredths of a degree per watt
    EXPECT_EQ(counted(*store, ryzen(Reading::Steady), Metric::Load, 60.0).values.rows, 1);
    const CohortCounts resistance = counted(*store, ryzen(Reading::Steady), Metric::Resistance, 30);
    EXPECT_EQ(resistance.values.rows, 1);
    EXPECT_EQ(resistance.values.greater, 1);
    EXPECT_EQ(bins_of(resistance), (std::vector<std::pair<double, std::int64_t>>{{34, 1}}));
    EXPECT_EQ(counted(*store, ryzen(Reading::Single), Metric::Resistance, 0).values.rows, 0);
}

TEST_P(StoreConformance, RanksCoolersByTheirMedianWithInterpolatedQuartiles) {
    auto store = open();
    add_cohort(*store);
    auto ranked = store->cooler_ranking("Ryzen X", Reading::Single, Metric::Rise, 3);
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
    auto few = store->cooler_ranking("Ryzen X", Reading::Single, Metric::Rise, 4);
    ASSERT_TRUE(std::holds_alternative<std::vector<CoolerRank>>(few));
    EXPECT_EQ(std::get<std::vector<CoolerRank>>(few).size(), 1U);

    auto steady = store->cooler_ranking("Ryzen X", Reading::Steady, Metric::Resistance, 1);
    ASSERT_TRUE(std::holds_alternative<std::vector<CoolerRank>>(steady));
    ASSERT_EQ(std::get<std::vector<CoolerRank>>(steady).size(), 1U);
    EXPECT_DOUBLE_EQ(std::get<std::vector<CoolerRank>>(steady)[0].median, 0.34);
}

TEST_P(StoreConformance, ListsTheRunsOfAMachineNewestFirst) {
    auto store = open();
    add_cohort(*store);
    auto runs = store->same_machine_runs("c2", 3);
    ASSERT_TRUE(std::holds_alternative<std::vector<SessionRun>>(runs));
    std::vector<std::string> ids;
    for (const SessionRun& run : std::get<std::vector<SessionRun>>(runs)) {
        ids.push_back(run.id);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"c11", "c10", "c9"}));
    auto pair = store->same_machine_runs("c0", 10);
    ASSERT_TRUE(std::holds_alternative<std::vector<SessionRun>>(pair));
    const auto& both = std::get<std::vector<SessionRun>>(pair);
    ASSERT_EQ(both.size(), 2U);
    EXPECT_EQ(both[0].id, "c1");
    EXPECT_EQ(both[1].id, "c0");
    EXPECT_EQ(both[0].figures.cpu.temp, 72.5);
    EXPECT_EQ(both[0].figures.cpu.reading, Reading::Single);
    EXPECT_EQ(both[0].ambient_temp, 20.0);
    EXPECT_EQ(both[0].cooling_model, std::optional<std::string>("Tower A"));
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
        added(
            add(*store, {arrival(row.id, std::string("digest-") + row.id, NOW + n++), {}, p, {}}));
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
    EXPECT_EQ(ids("k0"), (std::vector<std::string>{"k1", "k0"}));
}

TEST_P(StoreConformance, RanksNoCoolersForAModelNoTextColumnCanHold) {
    auto store = open();
    add_cohort(*store);
    using namespace std::string_literals;
    for (const std::string& model : {"Ryzen X\0"s, "\0Ryzen X"s, "Ryzen X\xFF"s}) {
        auto ranked = store->cooler_ranking(model, Reading::Single, Metric::Rise, 1);
        ASSERT_TRUE(std::holds_alternative<std::vector<CoolerRank>>(ranked))
            << std::get<StoreFailure>(ranked).message;
        EXPECT_TRUE(std::get<std::vector<CoolerRank>>(ranked).empty());
    }
}

// Runs SQL on the store's own database, past the store, as an operator or a later feature would.
void run_sql(const StoreFactory& factory, const std::string& folder, const std::string& sql) {
    if (factory.needs_postgres) {
        pqxx::connection connection(*folder_url(folder));
        pqxx::nontransaction tx(connection);
        tx.exec(sql);
        return;
    }
    auto db = open_database(folder + "/store.sqlite3", false);
    ASSERT_TRUE(std::holds_alternative<Database>(db));
    ASSERT_FALSE(execute(std::get<Database>(db).get(), sql));
}

CountDrift drift_of(Store& store) {
    auto drift = store.count_drift();
    if (auto* problem = std::get_if<StoreFailure>(&drift)) {
        ADD_FAILURE() << problem->message;
        return {};
    }
    return std::get<CountDrift>(drift);
}

// Every count table, each without drift.
CountDrift no_drift() {
    return {{"cohort_bins", 0}, {"cohort_values", 0}, {"cooler_quartiles", 0}, {"cooler_values", 0},
            {"kind_counts", 0}, {"model_counts", 0},  {"model_quartiles", 0},  {"model_values", 0}};
}

TEST_P(StoreConformance, CountsFollowDeletesAndChangesOfPlausibility) {
    auto store = open();
    const CountDrift none = no_drift();
    std::mt19937 random(20261216);
    const char* tests[] = {"cpu", "gpu", "both"};
    const Reading readings[] = {Reading::Steady, Reading::Single, Reading::Board};
    for (int i = 0; i < 60; ++i) {
        SubmissionPayload p = sample_submission();
        p.cpuModel = "Model " + std::to_string(random() % 3);
        p.gpuModel = "GPU " + std::to_string(random() % 3);
        p.testType = tests[random() % 3];
        p.deviceType = random() % 2 == 0 ? "laptop" : "desktop";
        p.laptopModel = "Laptop " + std::to_string(random() % 2);
        p.coolingModel = "Cooler " + std::to_string(random() % 4);
        p.cpuTempLoad = 60.0 + static_cast<double>(random() % 20);
        p.ambientTemp = 20.0;
        ResultFigures figures;
        figures.cpu = {readings[random() % 3], p.cpuTempLoad, 100.0,
                       (*p.cpuTempLoad - 20.0) / 100.0};
        if (i % 2 == 0) {
            figures.gpu_group = "grouped " + *p.gpuModel;
        }
        const std::string id = "r" + std::to_string(i);
        std::vector<std::string> reasons;
        if (random() % 5 == 0) {
            reasons.push_back("made up");
        }
        added(add(*store, {arrival(id, id), reasons, p, figures}));
    }
    EXPECT_EQ(drift_of(*store), none);
    std::string deleted, flipped;
    for (int i = 0; i < 60; i += 3) {
        deleted += (deleted.empty() ? "'r" : ", 'r") + std::to_string(i) + "'";
        flipped += (flipped.empty() ? "'r" : ", 'r") + std::to_string(i + 1) + "'";
    }
    run_sql(GetParam(), dir_.path(), "DELETE FROM submissions WHERE id IN (" + deleted + ")");
    EXPECT_EQ(drift_of(*store), none);
    run_sql(GetParam(), dir_.path(),
            "UPDATE submissions SET implausible = 1 - implausible WHERE id IN (" + flipped + ")");
    EXPECT_EQ(drift_of(*store), none);
    run_sql(GetParam(), dir_.path(), "DELETE FROM submissions");
    EXPECT_EQ(drift_of(*store), none);
    auto empty = store->cohort_counts(
        {"cpu", "model", "Model 0", "cpu", Reading::Steady, std::nullopt}, Metric::Load, 0, 2.0);
    ASSERT_TRUE(std::holds_alternative<CohortCounts>(empty));
    EXPECT_EQ(std::get<CohortCounts>(empty).values.rows, 0);
    EXPECT_TRUE(std::get<CohortCounts>(empty).bins.empty());  // no bin left at 0

    add_cohort(*store);
    // one count changed: a kept row the recount lacks, and the recount's row not kept
    run_sql(GetParam(), dir_.path(),
            "UPDATE cohort_values SET n = n + 1 WHERE metric = 'load' AND value = 80");
    run_sql(GetParam(), dir_.path(), "UPDATE kind_counts SET n = n + 1 WHERE kind = 'cpu'");
    run_sql(GetParam(), dir_.path(),
            "UPDATE cooler_quartiles SET q3 = q3 + 1 WHERE reading = 'single'");
    CountDrift changed = no_drift();
    changed["cohort_values"] = 2;
    changed["kind_counts"] = 2;
    changed["cooler_quartiles"] = 4;  // the two coolers of the single readings, kept and recounted
    EXPECT_EQ(drift_of(*store), changed);
}

// A plausible result of the test type with the models given (none: absent), received at `at`.
NewSubmission listed(const std::string& id, const std::string& test_type,
                     std::optional<std::string> cpu, std::optional<std::string> gpu,
                     std::optional<std::string> laptop, std::int64_t at) {
    SubmissionPayload p = sample_submission();
    p.testType = test_type;
    p.cpuModel = std::move(cpu);
    p.gpuModel = gpu;
    p.deviceType = laptop ? "laptop" : "desktop";
    p.laptopModel = std::move(laptop);
    ResultFigures figures;
    figures.gpu_group = gpu ? std::optional<std::string>("g:" + *gpu) : std::nullopt;
    return {arrival(id, "digest-" + id, at), {}, p, figures};
}

template <class Answer, class Outcome>
Answer answered(Outcome outcome) {
    if (auto* problem = std::get_if<StoreFailure>(&outcome)) {
        ADD_FAILURE() << problem->message;
        return {};
    }
    return std::get<Answer>(std::move(outcome));
}

// "kind name results" of each model.
std::vector<std::string> model_texts(const std::vector<ModelCount>& models) {
    std::vector<std::string> out;
    for (const ModelCount& m : models) {
        out.push_back(std::string(text_of(m.kind)) + " " + m.name + " " +
                      std::to_string(m.results));
    }
    return out;
}

std::vector<std::string> ids_of(const std::vector<ListedResult>& results) {
    std::vector<std::string> out;
    for (const ListedResult& r : results) {
        out.push_back(r.run.id);
    }
    return out;
}

using Texts = std::vector<std::string>;
using KindCounts = std::map<ModelKind, std::int64_t>;

// A result of the GPU model "RTX 1" with the GPU's figures; a laptop's is a "Book 13".
struct GroupRow {
    const char* test_type;
    Reading reading;
    double gpu_load;
    std::optional<double> resistance;
    bool laptop = false;
};

TEST_P(StoreConformance, KeepsTheRiseAndResistanceOfEachGroupOfAGpuOrLaptopModel) {
    auto store = open();
    const GroupRow rows[] = {
        {"gpu", Reading::Steady, 60.0, 0.2},
        {"gpu", Reading::Steady, 62.0, std::nullopt},
        {"gpu", Reading::Steady, 65.0, 0.3},
        {"gpu", Reading::Steady, 70.0, 0.4, true},
        {"both", Reading::Single, 80.0, std::nullopt, true},
    };
    int n = 0;
    for (const GroupRow& row : rows) {
        SubmissionPayload p = sample_submission();
        p.testType = row.test_type;
        p.gpuModel = "RTX 1";
        p.ambientTemp = 20.0;
        p.gpuTempLoad = row.gpu_load;
        p.deviceType = row.laptop ? "laptop" : "desktop";
        p.laptopModel = row.laptop ? std::optional<std::string>("Book 13") : std::nullopt;
        ResultFigures figures;
        figures.gpu = {row.reading, row.gpu_load, std::nullopt, row.resistance};
        if (std::string(row.test_type) == "both") {
            figures.cpu = {Reading::Single, 70.0};
        }
        const std::string id = "g" + std::to_string(n);
        added(add(*store, {arrival(id, "digest-" + id, NOW + n), {}, p, figures}));
        ++n;
    }
    // "part test reading results q1 median q3 with_power resistance" of each group
    const auto texts = [](const std::vector<ModelGroup>& groups) {
        std::vector<std::string> out;
        for (const ModelGroup& g : groups) {
            char line[160];
            std::snprintf(line, sizeof line, "%s %s %s %lld %.2f %.2f %.2f %lld %.2f",
                          g.part.c_str(), g.test_type.c_str(), text_of(g.reading).data(),
                          static_cast<long long>(g.results), g.q1, g.median, g.q3,
                          static_cast<long long>(g.with_power), g.resistance.value_or(-1));
            out.push_back(line);
        }
        return out;
    };
    // rises 40, 42, 45, 50: ranks 0.75, 1.5 and 2.25 interpolated
    EXPECT_EQ(
        texts(answered<std::vector<ModelGroup>>(store->model_groups(ModelKind::Gpu, "RTX 1"))),
        (Texts{"gpu both single 1 60.00 60.00 60.00 0 -1.00",
               "gpu gpu steady 4 41.50 43.50 46.25 3 0.30"}));
    EXPECT_EQ(
        texts(answered<std::vector<ModelGroup>>(store->model_groups(ModelKind::Laptop, "Book 13"))),
        (Texts{"cpu both single 1 50.00 50.00 50.00 0 -1.00",
               "gpu both single 1 60.00 60.00 60.00 0 -1.00",
               "gpu gpu steady 1 50.00 50.00 50.00 1 0.40"}));
    EXPECT_TRUE(
        answered<std::vector<ModelGroup>>(store->model_groups(ModelKind::Gpu, "Book 13")).empty());
    EXPECT_TRUE(
        answered<std::vector<ModelGroup>>(store->model_groups(ModelKind::Cpu, "RTX 1")).empty());
}

TEST_P(StoreConformance, CountsTheResultsOfEachModelAsTheyComeAndGo) {
    auto store = open();
    added(add(*store, listed("a", "cpu", "Ryzen 5", "RTX", std::nullopt, NOW)));
    added(add(*store, listed("b", "both", "Ryzen 5", "RTX", std::nullopt, NOW + 1)));
    added(add(*store, listed("c", "gpu", "Core i7", "Arc_1", "ThinkPad", NOW + 2)));
    added(add(*store, listed("d", "cpu", "Core i7", std::nullopt, "ThinkPad", NOW + 3)));
    added(add(*store, listed("e", "cpu", "ryzen 5%", std::nullopt, std::nullopt, NOW + 4)));
    NewSubmission odd = listed("f", "cpu", "Ryzen 5", std::nullopt, std::nullopt, NOW + 5);
    odd.implausible_reasons = {"made up"};
    added(add(*store, odd));

    EXPECT_EQ(answered<KindCounts>(store->kind_counts()),
              (KindCounts{{ModelKind::Cpu, 4}, {ModelKind::Gpu, 2}, {ModelKind::Laptop, 2}}));
    EXPECT_EQ(model_texts(answered<std::vector<ModelCount>>(
                  store->models(ModelKind::Cpu, ModelOrder::Name, 0, 10))),
              (Texts{"cpu Core i7 1", "cpu Ryzen 5 2", "cpu ryzen 5% 1"}));
    EXPECT_EQ(model_texts(answered<std::vector<ModelCount>>(
                  store->models(ModelKind::Cpu, ModelOrder::Count, 0, 10))),
              (Texts{"cpu Ryzen 5 2", "cpu Core i7 1", "cpu ryzen 5% 1"}));
    EXPECT_EQ(model_texts(answered<std::vector<ModelCount>>(
                  store->models(ModelKind::Cpu, ModelOrder::Count, 1, 1))),
              (Texts{"cpu Core i7 1"}));
    EXPECT_EQ(model_texts(answered<std::vector<ModelCount>>(
                  store->models(ModelKind::Gpu, ModelOrder::Name, 0, 10))),
              (Texts{"gpu g:Arc_1 1", "gpu g:RTX 1"}));  // "a" did not load its GPU
    EXPECT_EQ(answered<std::int64_t>(store->model_results(ModelKind::Laptop, "ThinkPad")), 2);
    EXPECT_EQ(answered<std::int64_t>(store->model_results(ModelKind::Laptop, "Thinkpad")), 0);
    EXPECT_EQ(answered<std::int64_t>(store->model_results(ModelKind::Gpu, "RTX")), 0);

    const struct {
        std::string text;
        Texts found;
    } searches[] = {
        {"RYZEN", {"cpu Ryzen 5 2", "cpu ryzen 5% 1"}},
        {"5%", {"cpu ryzen 5% 1"}},
        {"Ar_", {}},
        {"c_1", {"gpu g:Arc_1 1"}},
        {"i", {"laptop ThinkPad 2", "cpu Core i7 1"}},
        {"nothing", {}},
    };
    for (const auto& search : searches) {
        EXPECT_EQ(
            model_texts(answered<std::vector<ModelCount>>(store->find_models(search.text, 50))),
            search.found)
            << search.text;
    }
    EXPECT_EQ(answered<std::vector<ModelCount>>(store->find_models("r", 1)).size(), 1u);

    run_sql(GetParam(), dir_.path(), "DELETE FROM submissions WHERE id = 'c'");
    run_sql(GetParam(), dir_.path(), "UPDATE submissions SET implausible = 1 WHERE id = 'a'");
    run_sql(GetParam(), dir_.path(), "UPDATE submissions SET implausible = 0 WHERE id = 'f'");
    EXPECT_EQ(answered<KindCounts>(store->kind_counts()),
              (KindCounts{{ModelKind::Cpu, 4}, {ModelKind::Gpu, 1}, {ModelKind::Laptop, 1}}));
    EXPECT_EQ(model_texts(answered<std::vector<ModelCount>>(
                  store->models(ModelKind::Gpu, ModelOrder::Count, 0, 10))),
              (Texts{"gpu g:RTX 1"}));
}

TEST_P(StoreConformance, ListsTheNewestResultsOfEachFilter) {
    auto store = open();
    added(add(*store, listed("old", "cpu", "Ryzen 5", "RTX", std::nullopt, NOW)));
    added(add(*store, listed("mid", "gpu", "Ryzen 5", "RTX", std::nullopt, NOW + 10)));
    added(add(*store, listed("new", "both", "Ryzen 5", "RTX", "ThinkPad", NOW + 20)));
    NewSubmission cooled = listed("cooled", "cpu", "Ryzen 5", std::nullopt, std::nullopt, NOW + 5);
    cooled.payload.coolingType = std::nullopt;
    cooled.payload.coolingModel = "Fan";
    added(add(*store, cooled));
    NewSubmission odd = listed("odd", "cpu", "Ryzen 5", "RTX", std::nullopt, NOW + 30);
    odd.implausible_reasons = {"made up"};
    added(add(*store, odd));

    const auto latest = [&](ResultFilter filter, std::int64_t limit) {
        return ids_of(answered<std::vector<ListedResult>>(store->latest_results(filter, limit)));
    };
    EXPECT_EQ(latest({}, 10), (Texts{"new", "mid", "cooled", "old"}));
    EXPECT_EQ(latest({}, 2), (Texts{"new", "mid"}));
    EXPECT_EQ(latest({ModelKind::Cpu, "Ryzen 5", std::nullopt}, 10),
              (Texts{"new", "cooled", "old"}));
    EXPECT_EQ(latest({ModelKind::Gpu, "g:RTX", std::nullopt}, 10), (Texts{"new", "mid"}));
    EXPECT_EQ(latest({ModelKind::Gpu, "RTX", std::nullopt}, 10), Texts{});
    EXPECT_EQ(latest({ModelKind::Laptop, "ThinkPad", std::nullopt}, 10), Texts{"new"});
    EXPECT_EQ(
        latest({ModelKind::Cpu, "Ryzen 5", std::pair<std::string, std::string>{"", "Fan"}}, 10),
        Texts{"cooled"});
    const SubmissionPayload sample = sample_submission();
    EXPECT_EQ(latest({ModelKind::Cpu, "Ryzen 5",
                      std::pair<std::string, std::string>{sample.coolingType.value_or(""),
                                                          sample.coolingModel.value_or("")}},
                     10),
              Texts{"old"});  // "new" is a laptop's: not on the cooler board

    const auto first = answered<std::vector<ListedResult>>(store->latest_results({}, 1));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].run.received_ms, NOW + 20);
    EXPECT_EQ(first[0].run.test_type, "both");
    EXPECT_EQ(first[0].cpu_model, std::optional<std::string>("Ryzen 5"));
    EXPECT_EQ(first[0].gpu_model, std::optional<std::string>("RTX"));
    EXPECT_EQ(first[0].laptop_model, std::optional<std::string>("ThinkPad"));
    EXPECT_EQ(first[0].run.figures.gpu_group, std::optional<std::string>("g:RTX"));
    const auto desktop = answered<std::vector<ListedResult>>(
        store->latest_results({ModelKind::Cpu, "Ryzen 5", std::nullopt}, 3));
    ASSERT_EQ(desktop.size(), 3u);
    EXPECT_EQ(desktop[2].laptop_model, std::nullopt);
}

// Brings a new database up to schema step `last` only, as an older service left it.
void schema_up_to(const StoreFactory& factory, const std::string& folder, int last) {
    const auto& steps = factory.needs_postgres ? postgresql_migrations() : sqlite_migrations();
    std::string sql = "CREATE TABLE schema_version (version INTEGER NOT NULL);\n";
    for (const Migration& step : steps) {
        if (step.version <= last) {
            sql += std::string(step.sql) + "\nINSERT INTO schema_version (version) VALUES (" +
                   std::to_string(step.version) + ");\n";
        }
    }
    if (!factory.needs_postgres) {
        auto db = open_database(folder + "/store.sqlite3", true);
        ASSERT_TRUE(std::holds_alternative<Database>(db));
        ASSERT_FALSE(execute(std::get<Database>(db).get(), sql));
        return;
    }
    run_sql(factory, folder, "SET client_min_messages TO warning;\n" + sql);
}

TEST_P(StoreConformance, GroupsTheGpusOfResultsStoredBeforeTheGroupingAsTheServiceDoes) {
    const char* raw[] = {
        "NVIDIA Corporation GA102 [GeForce RTX 3080] (rev a1)",
        "GA102 [GeForce RTX 3080]",
        "NVIDIA Corporation GA102 [GeForce RTX 3080]",
        "  Advanced Micro Devices, Inc. [AMD/ATI] Navi 21 [Radeon RX 6800] (rev c1) ",
        "Advanced Micro Devices, Inc. [AMD] Raphael (rev 01)",
        "Intel Corporation DG2 [Arc A770] (rev 8)",
        "Intel Corporation DG2 (rev abcde)",
        "NVIDIA Corporation",
        "GA102 (rev a-1)",
        "NVIDIA GeForce RTX 4090",
    };
    schema_up_to(GetParam(), dir_.path(), 6);
    std::string rows;
    for (std::size_t i = 0; i < std::size(raw); ++i) {
        std::string quoted;
        for (char c : std::string(raw[i])) {
            quoted += c == '\'' ? std::string("''") : std::string(1, c);
        }
        rows += std::string(rows.empty() ? "" : ", ") + "('g" + std::to_string(i) + "', " +
                std::to_string(NOW + static_cast<std::int64_t>(i)) + ", 'd" + std::to_string(i) +
                "', 0, '', 'gpu', 'webgpu', '" + quoted + "', 70, 'single', 70)";
    }
    run_sql(GetParam(), dir_.path(),
            "INSERT INTO submissions (id, received_ms, digest, implausible, implausible_reasons, "
            "test_type, stress_method, gpu_model, gpu_temp_load, gpu_reading, gpu_figure) VALUES " +
                rows);
    auto store = open();
    std::map<std::string, std::int64_t> expected;
    for (const char* each : raw) {
        ++expected[gpu_group_name(each)];
    }
    std::map<std::string, std::int64_t> grouped;
    for (const ModelCount& model : answered<std::vector<ModelCount>>(
             store->models(ModelKind::Gpu, ModelOrder::Name, 0, 50))) {
        grouped[model.name] = model.results;
    }
    EXPECT_EQ(grouped, expected);
    EXPECT_EQ(expected.at("GA102 [GeForce RTX 3080]"), 3);
    auto cohort = store->cohort_counts(
        {"gpu", "model", "GA102 [GeForce RTX 3080]", "gpu", Reading::Single, std::nullopt},
        Metric::Load, 0, 0);
    ASSERT_TRUE(std::holds_alternative<CohortCounts>(cohort));
    EXPECT_EQ(std::get<CohortCounts>(cohort).values.rows, 3);
    EXPECT_EQ(drift_of(*store).at("cohort_values"), 0);
}

Arrival owned(const std::string& id, const std::string& owner_hash) {
    Arrival a = arrival(id, "digest-" + id);
    a.owner_hash = owner_hash;
    return a;
}

TEST_P(StoreConformance, DeletesAnUploadOnlyWithTheOwnerHashItKeeps) {
    auto store = open();
    added(add(*store, {owned("mine", "hash-1"), {}, sample_submission(), {}}));
    added(add(*store, {owned("before-owners", ""), {}, sample_submission(), {}}));
    added(add(*store, {owned("log", "hash-2"), sample_debug_log()}));
    const auto owner = [&](Upload kind, const std::string& id) -> std::string {
        auto found = store->owner_hash(kind, id);
        if (std::holds_alternative<NotFound>(found)) {
            return "(none)";
        }
        if (auto* problem = std::get_if<StoreFailure>(&found)) {
            return problem->message;
        }
        return std::get<OwnerHash>(found).hash;
    };
    EXPECT_EQ(owner(Upload::Result, "mine"), "hash-1");
    EXPECT_EQ(owner(Upload::Result, "before-owners"), "");
    EXPECT_EQ(owner(Upload::DebugLog, "log"), "hash-2");
    EXPECT_EQ(owner(Upload::Result, "log"), "(none)");
    EXPECT_EQ(owner(Upload::DebugLog, "mine"), "(none)");
    EXPECT_EQ(owner(Upload::Result, std::string("mi\0ne", 5)), "(none)");

    const auto deleted = [&](Upload kind, const std::string& id, const std::string& hash) {
        auto outcome = store->delete_upload(kind, id, hash);
        if (auto* problem = std::get_if<StoreFailure>(&outcome)) {
            ADD_FAILURE() << problem->message;
        }
        return std::holds_alternative<Deleted>(outcome);
    };
    EXPECT_FALSE(deleted(Upload::Result, "mine", "hash-2"));
    EXPECT_FALSE(deleted(Upload::DebugLog, "mine", "hash-1"));
    EXPECT_FALSE(deleted(Upload::Result, "before-owners", ""));  // no hash: nothing deletes it
    EXPECT_TRUE(std::holds_alternative<StoredSubmission>(store->find_submission("mine")));
    EXPECT_TRUE(deleted(Upload::Result, "mine", "hash-1"));
    EXPECT_TRUE(std::holds_alternative<NotFound>(store->find_submission("mine")));
    EXPECT_FALSE(deleted(Upload::Result, "mine", "hash-1"));  // once only
    EXPECT_TRUE(deleted(Upload::DebugLog, "log", "hash-2"));
    EXPECT_TRUE(std::holds_alternative<NotFound>(store->find_debug_log("log")));
    auto counts = store->row_counts();
    ASSERT_TRUE(std::holds_alternative<RowCounts>(counts));
    EXPECT_EQ(std::get<RowCounts>(counts), (RowCounts{{"debug_logs", 0}, {"submissions", 1}}));
}

TEST_P(StoreConformance, CountsAgreeWithTheResultsAfterInsertsAndOwnersDeletesMixed) {
    auto store = open();
    const CountDrift none = no_drift();
    std::mt19937 random(20261217);
    const Reading readings[] = {Reading::Steady, Reading::Single, Reading::Board};
    std::vector<std::string> kept;
    std::int64_t plausible_model_0 = 0;
    std::map<std::string, bool> counts_for_model_0;
    for (int i = 0; i < 80; ++i) {
        SubmissionPayload p = sample_submission();
        p.cpuModel = "Model " + std::to_string(random() % 3);
        p.coolingModel = "Cooler " + std::to_string(random() % 4);
        p.cpuTempLoad = 60.0 + static_cast<double>(random() % 20);
        p.ambientTemp = 20.0;
        ResultFigures figures;
        figures.cpu = {readings[random() % 3], p.cpuTempLoad, 100.0,
                       (*p.cpuTempLoad - 20.0) / 100.0};
        const std::string id = "r" + std::to_string(i);
        std::vector<std::string> reasons;
        if (random() % 5 == 0) {
            reasons.push_back("made up");
        }
        counts_for_model_0[id] =
            reasons.empty() && p.cpuModel == "Model 0" && figures.cpu.reading == Reading::Steady;
        added(add(*store, {owned(id, "hash-" + id), reasons, p, figures}));
        kept.push_back(id);
        if (random() % 3 == 0) {  // an owner deletes one of the results so far
            const std::size_t at = random() % kept.size();
            const std::string gone = kept[at];
            ASSERT_TRUE(std::holds_alternative<Deleted>(
                store->delete_upload(Upload::Result, gone, "hash-" + gone)))
                << gone;
            kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(at));
        }
    }
    EXPECT_EQ(drift_of(*store), none);
    for (const std::string& id : kept) {
        plausible_model_0 += counts_for_model_0[id] ? 1 : 0;
    }
    auto cohort = store->cohort_counts(
        {"cpu", "model", "Model 0", "cpu", Reading::Steady, std::nullopt}, Metric::Load, 0, 0);
    ASSERT_TRUE(std::holds_alternative<CohortCounts>(cohort));
    EXPECT_EQ(std::get<CohortCounts>(cohort).values.rows, plausible_model_0);
    auto counts = store->row_counts();
    ASSERT_TRUE(std::holds_alternative<RowCounts>(counts));
    EXPECT_EQ(std::get<RowCounts>(counts).at("submissions"),
              static_cast<std::int64_t>(kept.size()));
}

// Walks the store's export to the end and returns its rows; a failure fails the test.
std::vector<ExportedResult> exported_rows(Store& store) {
    auto begun = store.begin_export();
    if (!std::holds_alternative<std::unique_ptr<ExportWalk>>(begun)) {
        ADD_FAILURE() << "no export walk";
        return {};
    }
    std::vector<ExportedResult> rows;
    auto walked = std::get<std::unique_ptr<ExportWalk>>(begun)->each([&](const ExportedResult& r) {
        rows.push_back(r);
        return true;
    });
    if (auto* problem = std::get_if<StoreFailure>(&walked)) {
        ADD_FAILURE() << problem->message;
        return {};
    }
    EXPECT_EQ(std::get<Walked>(walked).rows, static_cast<std::int64_t>(rows.size()));
    EXPECT_FALSE(std::get<Walked>(walked).stopped);
    return rows;
}

TEST_P(StoreConformance, ExportsThePlausibleResultsOldestFirstWithTheirFigures) {
    auto store = open();
    SubmissionPayload recorded = sample_submission();
    recorded.record = sample_record(4, 2);
    recorded.cpuSensor = "hwmon:k10temp Tctl";
    ResultFigures figures;
    figures.cpu = {Reading::Steady, 71.5, 88.2, 0.58};
    figures.gpu_group = "RTX 4070";
    const auto row = [](const std::string& id, std::int64_t at, std::vector<std::string> reasons,
                        SubmissionPayload p, ResultFigures f) {
        Arrival a = arrival(id, "digest-" + id, at);
        a.owner_hash = "hash-" + id;
        return NewSubmission{a, std::move(reasons), std::move(p), std::move(f)};
    };
    // ids out of the order of their arrival, so that the order is the time's
    added(add(*store, row("b-newest", NOW + 2000, {}, sample_submission(), {})));
    added(add(*store, row("c-oldest", NOW, {}, recorded, figures)));
    added(add(*store, row("a-middle", NOW + 1000, {}, sample_submission(), {})));
    added(add(*store, row("implausible", NOW + 500, {"made up"}, sample_submission(), {})));
    added(add(*store, row("deleted", NOW + 700, {}, sample_submission(), {})));
    ASSERT_TRUE(std::holds_alternative<Deleted>(
        store->delete_upload(Upload::Result, "deleted", "hash-deleted")));

    const std::vector<ExportedResult> rows = exported_rows(*store);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].result.id, "c-oldest");
    EXPECT_EQ(rows[1].result.id, "a-middle");
    EXPECT_EQ(rows[2].result.id, "b-newest");
    EXPECT_EQ(rows[0].result.received_ms, NOW);
    EXPECT_TRUE(rows[0].result.implausible_reasons.empty());
    EXPECT_TRUE(same_members(rows[0].result.payload, recorded));
    EXPECT_TRUE(same_members(rows[1].result.payload, sample_submission()));
    EXPECT_EQ(rows[0].figures.cpu.reading, Reading::Steady);
    EXPECT_EQ(rows[0].figures.cpu.temp, std::optional<double>(71.5));
    EXPECT_EQ(rows[0].figures.cpu.power, std::optional<double>(88.2));
    EXPECT_EQ(rows[0].figures.cpu.resistance, std::optional<double>(0.58));
    EXPECT_EQ(rows[0].figures.gpu.temp, std::nullopt);
    EXPECT_EQ(rows[0].figures.gpu_group, std::optional<std::string>("RTX 4070"));
}

TEST_P(StoreConformance, StopsAnExportWhenTheTakerDoesAndLetsOneRunAtATime) {
    auto store = open();
    for (const std::string id : {"r1", "r2", "r3"}) {
        added(add(*store, {arrival(id, "digest-" + id), {}, sample_submission(), {}}));
    }
    auto begun = store->begin_export();
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<ExportWalk>>(begun));
    EXPECT_TRUE(std::holds_alternative<ExportBusy>(store->begin_export()));
    int taken = 0;
    auto walked = std::get<std::unique_ptr<ExportWalk>>(begun)->each(
        [&](const ExportedResult&) { return ++taken < 2; });
    ASSERT_TRUE(std::holds_alternative<Walked>(walked));
    EXPECT_EQ(std::get<Walked>(walked).rows, 1);
    EXPECT_TRUE(std::get<Walked>(walked).stopped);
    std::get<std::unique_ptr<ExportWalk>>(begun).reset();
    EXPECT_EQ(exported_rows(*store).size(), 3u);  // the lock went with the walk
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
    EXPECT_EQ(added(add(*store, {arrival("id-1", "d1"), {}, sample_submission(), {}})).id, "id-1");
    const auto problem = store->check_writable();
    EXPECT_FALSE(problem) << problem->message;
    auto counts = store->row_counts();
    ASSERT_TRUE(std::holds_alternative<RowCounts>(counts));
    EXPECT_EQ(std::get<RowCounts>(counts), (RowCounts{{"debug_logs", 0}, {"submissions", 1}}));
    EXPECT_TRUE(std::holds_alternative<StoredSubmission>(store->find_submission("id-1")));
}

INSTANTIATE_TEST_SUITE_P(
    Stores, StoreConformance,
    ::testing::Values(StoreFactory{"Sqlite", false, &sqlite_store, &sqlite_refuse},
                      StoreFactory{"PostgreSQL", true, &postgresql_store, &postgresql_refuse},
                      StoreFactory{"PostgreSQLUnprepared", true, &postgresql_unprepared_store,
                                   &postgresql_refuse}),
    [](const auto& info) { return std::string(info.param.name); });

// Returns "1,2,...": the numbers of the schema steps, in order.
std::string versions_of(const std::vector<Migration>& steps) {
    std::string out;
    for (const Migration& step : steps) {
        out += (out.empty() ? "" : ",") + std::to_string(step.version);
    }
    return out;
}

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
    EXPECT_EQ(query.text(0), versions_of(sqlite_migrations()));  // each step once
    auto mode = prepare(raw, "PRAGMA journal_mode");
    ASSERT_EQ(std::get<bool>(std::get<Statement>(mode).step()), true);
    EXPECT_EQ(std::get<Statement>(mode).text(0), "wal");
}

TEST(SqliteStore, AnswersEachUploadOfABatchWithItsOwnOutcomeWhenOneStatementFails) {
    for (const char* how : {"ABORT", "FAIL"}) {  // the statement fails, the transaction goes on
        const TempDir dir;
        auto store = sqlite_store(dir.path());
        ASSERT_TRUE(store);
        sqlite_refuse_with(dir.path(), "refused", how);
        const std::vector<std::string> models = {"a", "refused", "b"};
        expect_own_outcomes(*store, models, add_as_one_batch(*store, results_of(models)),
                            "refused");
    }
}

TEST(SqliteStatement, AnswersAFailedBindWhenSteppedAndForgetsItOnReset) {
    const TempDir dir;
    auto opened = open_database(dir.path() + "/bind.sqlite3", true);
    ASSERT_TRUE(std::holds_alternative<Database>(opened));
    sqlite3* db = std::get<Database>(opened).get();
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 8);
    auto prepared = prepare(db, "SELECT ?1");
    ASSERT_TRUE(std::holds_alternative<Statement>(prepared));
    Statement& query = std::get<Statement>(prepared);
    const struct {
        int index;
        std::string text;
        const char* failure;  // nothing when the bind goes through
    } cases[] = {
        {2, "x", "cannot bind parameter 2: column index out of range"},
        {1, "nine byte", "cannot bind parameter 1: string or blob too big"},
        {1, "eight by", nullptr},
    };
    for (const auto& c : cases) {
        query.reset().bind(c.index, std::string_view(c.text));
        auto row = query.step();
        if (c.failure != nullptr) {
            ASSERT_TRUE(std::holds_alternative<StoreFailure>(row)) << c.text;
            EXPECT_EQ(std::get<StoreFailure>(row).message, c.failure);
        } else {
            ASSERT_TRUE(std::holds_alternative<bool>(row)) << std::get<StoreFailure>(row).message;
            EXPECT_EQ(query.text(0), c.text);
        }
    }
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
              versions_of(postgresql_migrations()));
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
                       {arrival("race-" + std::to_string(i), "same"), {}, sample_submission(), {}});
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

TEST(PgStore, DeletesARowOnceWhenTwoInstancesRaceForIt) {
    SKIP_WITHOUT_POSTGRES();
    const TempDir dir;
    auto one = postgresql_store(dir.path());
    auto two = postgresql_store(dir.path());
    ASSERT_TRUE(one && two);
    for (int round = 0; round < 10; ++round) {
        const std::string id = "race-" + std::to_string(round);
        added(add(*one, {owned(id, "hash"), {}, sample_submission(), {}}));
        std::vector<std::future<std::variant<Deleted, NotFound, StoreFailure>>> racing;
        for (Store* store : {one.get(), two.get(), one.get(), two.get()}) {
            racing.push_back(std::async(std::launch::async, [store, id] {
                return store->delete_upload(Upload::Result, id, "hash");
            }));
        }
        int deleted = 0;
        for (auto& outcome : racing) {
            const auto done = outcome.get();
            EXPECT_FALSE(std::holds_alternative<StoreFailure>(done));
            deleted += std::holds_alternative<Deleted>(done) ? 1 : 0;
        }
        EXPECT_EQ(deleted, 1) << id;
    }
    EXPECT_EQ(std::get<RowCounts>(two->row_counts()).at("submissions"), 0);
    EXPECT_EQ(drift_of(*two), no_drift());
}

TEST(PgStore, LetsOneInstanceExportAtATime) {
    SKIP_WITHOUT_POSTGRES();
    const TempDir dir;
    auto one = postgresql_store(dir.path());
    auto two = postgresql_store(dir.path());
    ASSERT_TRUE(one && two);
    added(add(*one, {arrival("r1", "d1"), {}, sample_submission(), {}}));
    for (int round = 0; round < 5; ++round) {
        std::vector<
            std::future<std::variant<std::unique_ptr<ExportWalk>, ExportBusy, StoreFailure>>>
            racing;
        for (Store* store : {one.get(), two.get()}) {
            racing.push_back(
                std::async(std::launch::async, [store] { return store->begin_export(); }));
        }
        int walks = 0;
        int busy = 0;
        std::vector<std::unique_ptr<ExportWalk>> held;
        for (auto& outcome : racing) {
            auto begun = outcome.get();
            if (auto* problem = std::get_if<StoreFailure>(&begun)) {
                ADD_FAILURE() << problem->message;
            } else if (std::holds_alternative<ExportBusy>(begun)) {
                ++busy;
            } else {
                ++walks;
                held.push_back(std::move(std::get<std::unique_ptr<ExportWalk>>(begun)));
            }
        }
        EXPECT_EQ(walks, 1) << "round " << round;
        EXPECT_EQ(busy, 1) << "round " << round;
    }
    // a store over another schema of the same database has a lock of its own
    const TempDir other;
    auto elsewhere = postgresql_store(other.path());
    ASSERT_TRUE(elsewhere);
    auto held = one->begin_export();
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<ExportWalk>>(held));
    EXPECT_TRUE(std::holds_alternative<ExportBusy>(two->begin_export()));
    EXPECT_TRUE(std::holds_alternative<std::unique_ptr<ExportWalk>>(elsewhere->begin_export()));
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
    EXPECT_EQ(added(add(store, {arrival("before", "b"), {}, sample_submission(), {}})).id,
              "before");
    // cut every connection of this store, known by its application name
    scalar(url,
           "SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE pid <> "
           "pg_backend_pid() AND application_name = '" +
               name + "'");
    EXPECT_TRUE(std::holds_alternative<StoredSubmission>(store.find_submission("before")));
    EXPECT_EQ(added(add(store, {arrival("after", "a"), {}, sample_submission(), {}})).id, "after");
    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("connection was lost"), std::string::npos) << lines.front();
}

TEST(PgStore, RefusesATextWithANulRatherThanCuttingIt) {
    SKIP_WITHOUT_POSTGRES();
    const TempDir dir;
    auto store = postgresql_store(dir.path());
    ASSERT_TRUE(store);
    DebugLogPayload log = sample_debug_log();
    log.log = std::string("kept\0cut", 8);
    const AddOutcome outcome = add(*store, {arrival("nul", "d-nul"), log});
    ASSERT_TRUE(std::holds_alternative<StoreFailure>(outcome));
    EXPECT_NE(std::get<StoreFailure>(outcome).message.find("NUL"), std::string::npos);
    EXPECT_TRUE(std::holds_alternative<NotFound>(store->find_debug_log("nul")));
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
SELECT coalesce(sum(n), 0), coalesce(sum(CASE WHEN value > ?8 THEN n ELSE 0 END), 0)
FROM cohort_values
WHERE part = ?1 AND grouping = ?2 AND name = ?3 AND test_type = ?4 AND reading = ?5
  AND metric = ?6 AND (?7 IS NULL OR cooling_type = ?7))sql";
constexpr const char* BIN_EACH_VALUE = R"sql(
SELECT CAST((value + 100.0) / 2.0 AS INTEGER) AS bin, sum(n)
FROM cohort_values
WHERE part = ?1 AND grouping = ?2 AND name = ?3 AND test_type = ?4 AND reading = ?5
  AND metric = 'load' AND (?6 IS NULL OR cooling_type = ?6)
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
    s.bind(5, text_of(key.reading));
}

ValueCounts counted_value_by_value(sqlite3* db, const CohortKey& key, const char* metric,
                                   double value) {
    auto prepared = prepare(db, COUNT_EACH_VALUE);
    auto& query = std::get<Statement>(prepared);
    bind_key(query, key);
    query.bind(6, std::string_view(metric));
    query.bind(7, key.cooling_type);
    query.bind(8, std::optional<double>(value));
    EXPECT_EQ(std::get<bool>(query.step()), true);
    return {query.optional_integer(0).value_or(-1), query.optional_integer(1).value_or(-1)};
}

std::vector<std::pair<double, std::int64_t>> binned_value_by_value(sqlite3* db,
                                                                   const CohortKey& key) {
    auto prepared = prepare(db, BIN_EACH_VALUE);
    auto& query = std::get<Statement>(prepared);
    bind_key(query, key);
    query.bind(6, key.cooling_type);
    std::vector<std::pair<double, std::int64_t>> out;
    while (std::get<bool>(query.step())) {
        out.emplace_back(-100.0 + 2.0 * static_cast<double>(query.optional_integer(0).value_or(0)),
                         query.optional_integer(1).value_or(-1));
    }
    return out;
}

// A result of one CPU model with the load at EDGE_LOADS[i], a room temperature that makes rises
// of both signs, and a cooling type that varies.
SubmissionPayload edge_result(std::size_t i) {
    const char* coolings[] = {"air", "aio", nullptr};
    SubmissionPayload p = sample_submission();
    p.testType = "cpu";
    p.cpuModel = "Edge CPU";
    p.cpuTempLoad = EDGE_LOADS[i];
    p.ambientTemp = i % 4 == 3 ? std::nullopt : std::optional<double>(i % 4 == 0 ? 20.0 : 60.5);
    p.coolingType = coolings[i % 3] ? std::optional<std::string>(coolings[i % 3]) : std::nullopt;
    return p;
}

// Writes every other edge result from `first` on straight into the table, as the schema before
// the figures had them, the database brought to that schema first.
void add_edge_rows_before_figures(sqlite3* db, std::size_t first) {
    ASSERT_FALSE(
        execute(db, "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)"));
    for (const Migration& step : sqlite_migrations()) {
        if (step.version < 5) {
            ASSERT_FALSE(execute(db, std::string(step.sql) +
                                         "\nINSERT INTO schema_version VALUES (" +
                                         std::to_string(step.version) + ");"));
        }
    }
    for (std::size_t i = first; i < EDGE_LOADS.size(); i += 2) {
        const SubmissionPayload p = edge_result(i);
        auto prepared =
            prepare(db,
                    "INSERT INTO submissions (id, received_ms, digest, implausible, "
                    "implausible_reasons, test_type, stress_method, cpu_model, cooling_type, "
                    "ambient_temp, cpu_temp_load) VALUES (?, 0, ?, 0, '', 'cpu', 'cli_tool', "
                    "'Edge CPU', ?, ?, ?)");
        Statement& insert = std::get<Statement>(prepared);
        const std::string id = "edge-" + std::to_string(i);
        insert.bind(1, std::string_view(id));
        insert.bind(2, std::string_view(id));
        insert.bind(3, p.coolingType);
        insert.bind(4, p.ambientTemp);
        insert.bind(5, p.cpuTempLoad);
        ASSERT_EQ(std::get<bool>(insert.step()), false);
    }
}

TEST(SqliteStore, BinnedCountsAnswerAsCountingEachValue) {
    const TempDir dir;
    const std::string file = dir.path() + "/store.sqlite3";
    {  // the first half stored before the figures, so that the schema step counts them
        auto db = open_database(file, true);
        add_edge_rows_before_figures(std::get<Database>(db).get(), 0);
    }
    auto store = sqlite_store(dir.path());
    for (std::size_t i = 1; i < EDGE_LOADS.size(); i += 2) {  // and the trigger the rest
        const SubmissionPayload p = edge_result(i);
        ResultFigures figures;
        figures.cpu.temp = p.cpuTempLoad;
        const std::string id = "edge-" + std::to_string(i);
        added(add(*store, {arrival(id, id), {}, p, figures}));
    }
    auto db = open_database(file, false);
    sqlite3* raw = std::get<Database>(db).get();
    const CohortKey all{"cpu", "model", "Edge CPU", "cpu", Reading::Single, std::nullopt};
    EXPECT_EQ(counted_value_by_value(raw, all, "load", 0.0).rows,
              static_cast<std::int64_t>(EDGE_LOADS.size()));
    std::vector<double> probes = {-1000.0, -103.0, 1000.0};
    for (double load : EDGE_LOADS) {
        probes.insert(probes.end(), {load - 0.0625, load, load + 0.0625});
    }
    for (const std::optional<std::string>& cooling :
         {std::optional<std::string>(), std::optional<std::string>("air"),
          std::optional<std::string>("")}) {
        const CohortKey key{"cpu", "model", "Edge CPU", "cpu", Reading::Single, cooling};
        for (double probe : probes) {
            SCOPED_TRACE(cooling.value_or("any") + " " + std::to_string(probe));
            const CohortCounts load = counted(*store, key, Metric::Load, probe);
            const CohortCounts rise = counted(*store, key, Metric::Rise, probe - 20.0, 0);
            const ValueCounts load_each = counted_value_by_value(raw, key, "load", probe);
            const ValueCounts rise_each = counted_value_by_value(raw, key, "rise", probe - 20.0);
            EXPECT_EQ(std::make_pair(load.values.rows, load.values.greater),
                      std::make_pair(load_each.rows, load_each.greater));
            EXPECT_EQ(std::make_pair(rise.values.rows, rise.values.greater),
                      std::make_pair(rise_each.rows, rise_each.greater));
            EXPECT_EQ(bins_of(load), binned_value_by_value(raw, key));
        }
    }
}

}  // namespace
}  // namespace calorimon::testing
