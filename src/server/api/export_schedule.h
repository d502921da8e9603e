#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "common/platform/clock.h"
#include "server/api/open_data.h"
#include "server/store/store.h"

namespace calorimon::server {

// How long the schedule waits after an export that failed or was left to another instance.
inline constexpr std::int64_t EXPORT_RETRY_MS = 15 * 60 * 1000;
// How often the schedule asks whether results arrived or left once the export is old enough.
inline constexpr std::int64_t EXPORT_LOOK_MS = 60 * 1000;

// When the schedule writes the export again: once it is `fresh_ms` old and results arrived or
// left since, looking every `look_ms`; and once it is a day old in any case.
struct ExportTiming {
    std::int64_t fresh_ms = EXPORT_FRESH_MS;
    std::int64_t look_ms = EXPORT_LOOK_MS;
};

// What tells whether results arrived or left: the rows counted and the newest plausible result's
// id; nothing when the store could not say.
std::optional<std::string> export_mark(Store& store);

// Writes the open-data export on a thread of its own, never on the network threads nor the
// store's work pool: at once when the file is missing or a day old, or older than the fresh
// bound (this instance does not know what it held), then whenever it comes of age (written here
// or by another instance over the same database and folder): a day, or the fresh bound when
// results arrived or left since this instance last wrote it.
class ExportSchedule {
  public:
    // Writes one line on how each round went.
    using Log = std::function<void(const std::string& line)>;

    // Starts the thread; the store and clock must outlive the schedule.
    ExportSchedule(Store& store, const Clock& clock, std::string file, Log log,
                   ExportTiming timing = {});
    ~ExportSchedule();
    ExportSchedule(const ExportSchedule&) = delete;
    ExportSchedule& operator=(const ExportSchedule&) = delete;

    // Gives up an export in progress (the file in place stays) and ends the thread.
    void stop();

  private:
    void run();
    // Writes the export if it is due and returns the milliseconds until the next look.
    std::int64_t round();

    Store& store_;
    const Clock& clock_;
    std::string file_;
    Log log_;
    ExportTiming timing_;
    std::optional<std::string> written_mark_;  // the mark when this instance last wrote it
    std::mutex mutex_;
    std::condition_variable woken_;
    bool stopping_ = false;
    std::thread thread_;  // last: it uses what is above
};

// Returns the log line of an export's outcome.
std::string export_log_line(const std::string& file, const ExportOutcome& outcome);

}  // namespace calorimon::server
