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

std::unique_ptr<Store> sqlite_store(const std::string& folder) {
    auto opened = SqliteStore::open(folder + "/store.sqlite3", CommitMode::Group);
    if (auto* problem = std::get_if<StoreFailure>(&opened)) {
        ADD_FAILURE() << problem->message;
        return nullptr;
    }
    return std::move(std::get<std::unique_ptr<SqliteStore>>(opened));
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
    std::unique_ptr<Store> open() { return GetParam()(dir_.path()); }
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

INSTANTIATE_TEST_SUITE_P(Sqlite, StoreConformance, ::testing::Values(&sqlite_store),
                         [](const auto&) { return std::string("SQLite"); });

TEST(SqliteStore, RecordsTheSchemaVersionOnceAndSyncsFully) {
    const TempDir dir;
    const std::string file = dir.path() + "/s.sqlite3";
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
    EXPECT_EQ(query.text(0), "1,2");  // each step once
    auto mode = prepare(raw, "PRAGMA journal_mode");
    ASSERT_EQ(std::get<bool>(std::get<Statement>(mode).step()), true);
    EXPECT_EQ(std::get<Statement>(mode).text(0), "wal");
}

}  // namespace
}  // namespace calorimon::testing
