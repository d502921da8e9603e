#include "server/api/export_schedule.h"

#include <gtest/gtest.h>

#include <sys/time.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "server/support/fake_clock.h"
#include "server/support/fake_store.h"
#include "support/documents.h"
#include "support/fixture.h"

namespace calorimon::testing {
namespace {

using namespace server;

// The lines a schedule logged.
class Lines {
  public:
    ExportSchedule::Log log() {
        return [this](const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(line);
        };
    }
    // Waits up to five seconds for `count` lines and returns those there are.
    std::vector<std::string> wait_for(std::size_t count) {
        for (int i = 0; i < 500; ++i) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (lines_.size() >= count) {
                    return lines_;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }

  private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

// A store holding one plausible result.
void add_one(FakeStore& store) {
    const std::int64_t at = 1'700'000'000'000;
    store.add_submission({{"r1", "d1", at, at}, {}, sample_submission(), {}}, [](AddOutcome) {});
}

// Sets the file's time of change to `ms` since 1970.
void set_modified(const std::string& file, std::int64_t ms) {
    const timeval times[2] = {{ms / 1000, 0}, {ms / 1000, 0}};
    ASSERT_EQ(::utimes(file.c_str(), times), 0);
}

TEST(ExportSchedule, WritesAMissingOrStaleExportAtOnceAndAFreshOneNot) {
    struct Case {
        const char* name;
        std::optional<std::int64_t> age_ms;  // of the export there at start; none: missing
        bool written;
    };
    const Case cases[] = {{"missing", std::nullopt, true},
                          {"a day old", EXPORT_EVERY_MS + 1000, true},
                          {"past the fresh bound", EXPORT_FRESH_MS + 1000, true},
                          {"within the fresh bound", EXPORT_FRESH_MS - 60'000, false}};
    for (const Case& c : cases) {
        const TempDir dir;
        FakeStore store;
        add_one(store);
        FakeClock clock;
        const std::string file = dir.path() + "/" + EXPORT_FILE_NAME;
        if (c.age_ms) {
            ASSERT_TRUE(std::holds_alternative<ExportWritten>(write_export(store, file)));
            set_modified(file, clock.now_ms() - *c.age_ms);
        }
        const std::size_t before = store.times_asked("export");
        Lines lines;
        {
            ExportSchedule schedule(store, clock, file, lines.log());
            const auto logged = lines.wait_for(c.written ? 1 : 0);
            if (c.written) {
                ASSERT_EQ(logged.size(), 1u) << c.name;
                EXPECT_EQ(logged[0], "export: wrote 1 results (" +
                                         std::to_string(std::filesystem::file_size(file)) +
                                         " bytes) to " + file + "\n");
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
        }
        EXPECT_EQ(store.times_asked("export") - before, c.written ? 1u : 0u) << c.name;
        EXPECT_EQ(lines.wait_for(0).size(), c.written ? 1u : 0u) << c.name;
    }
}

TEST(ExportSchedule, WritesAnOldExportAgainOnlyWhenResultsArrivedOrLeft) {
    // The schedule's clock stands still; the file's age is set around it.
    const ExportTiming quick{1000, 20};
    struct Case {
        const char* name;
        void (*change)(FakeStore&);
        bool written;
    };
    const Case cases[] = {
        {"nothing changed", [](FakeStore&) {}, false},
        {"a result arrived",
         [](FakeStore& store) {
             store.add_submission({{"r2", "d2", 1'700'000'000'001, 0}, {}, sample_submission(), {}},
                                  [](AddOutcome) {});
         },
         true},
        {"a result left", [](FakeStore& store) { store.delete_upload(Upload::Result, "r1", ""); },
         true},
    };
    for (const Case& c : cases) {
        const TempDir dir;
        FakeStore store;
        add_one(store);
        FakeClock clock;
        const std::string file = dir.path() + "/" + EXPORT_FILE_NAME;
        Lines lines;
        ExportSchedule schedule(store, clock, file, lines.log(), quick);
        ASSERT_EQ(lines.wait_for(1).size(), 1u) << c.name;  // missing at start
        c.change(store);
        set_modified(file, clock.now_ms() - 10'000);  // past the fresh bound, not a day old
        if (c.written) {
            EXPECT_EQ(lines.wait_for(2).size(), 2u) << c.name;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            EXPECT_EQ(lines.wait_for(1).size(), 1u) << c.name;
        }
    }
}

TEST(ExportSchedule, TriesAgainLaterWhenAnExportFails) {
    const TempDir dir;
    FakeStore store;
    store.fail_reads(StoreFailure{"no database"});
    FakeClock clock;
    Lines lines;
    const std::string file = dir.path() + "/" + EXPORT_FILE_NAME;
    {
        ExportSchedule schedule(store, clock, file, lines.log());
        const auto logged = lines.wait_for(1);
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged[0], "export failed: store: no database\n");
    }
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(store.times_asked("export"), 1u);  // the next try is EXPORT_RETRY_MS away
}

}  // namespace
}  // namespace calorimon::testing
