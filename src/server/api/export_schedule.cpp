/*
 * Runs a background loop that rewrites the export file when it is due. run alternates between
 * round, which does the work and returns a wait, and a sleep on a condition variable that stop can
 * cut short. round checks the file's age first and queries the store only past the fresh bound,
 * then compares marks to see whether results changed. mutex_ guards stopping_ alone; written_mark_
 * needs no lock because only the schedule's thread touches it.
 */
#include "server/api/export_schedule.h"

#include <chrono>

namespace calorimon::server {

std::optional<std::string> export_mark(Store& store) {
    auto counted = store.row_counts();
    auto newest = store.latest_results({}, 1);
    if (!std::holds_alternative<RowCounts>(counted) ||
        !std::holds_alternative<std::vector<ListedResult>>(newest)) {
        return std::nullopt;
    }
    const auto& rows = std::get<RowCounts>(counted);
    const auto submissions = rows.find(SUBMISSIONS_TABLE);
    const auto& listed = std::get<std::vector<ListedResult>>(newest);
    // The newest id stands beside the count because one arrival and one removal between two looks
    // leave the count unchanged. With 120 rows and newest id "b" the mark is "120 b".
    return std::to_string(submissions != rows.end() ? submissions->second : 0) + " " +
           (listed.empty() ? std::string() : listed.front().run.id);
}

ExportSchedule::ExportSchedule(Store& store, const Clock& clock, std::string file, Log log,
                               ExportTiming timing)
    : store_(store),
      clock_(clock),
      file_(std::move(file)),
      log_(std::move(log)),
      timing_(timing),
      thread_([this] { run(); }) {}

ExportSchedule::~ExportSchedule() {
    stop();
}

void ExportSchedule::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    woken_.notify_all();
    // After the first join this is false, so the destructor can call stop again after an explicit
    // stop.
    if (thread_.joinable()) {
        thread_.join();
    }
}

void ExportSchedule::run() {
    for (;;) {
        const std::int64_t wait_ms = round();
        std::unique_lock<std::mutex> lock(mutex_);
        // The predicate is tested before sleeping, so a stop that came during round is not missed,
        // and a spurious wakeup does not start a round early.
        if (woken_.wait_for(lock, std::chrono::milliseconds(wait_ms),
                            [this] { return stopping_; })) {
            return;
        }
    }
}

std::int64_t ExportSchedule::round() {
    const auto modified = export_modified_ms(file_);
    const std::int64_t now = clock_.now_ms();
    const std::int64_t fresh_in = export_due_in_ms(modified, now, timing_.fresh_ms);
    if (fresh_in > 0) {
        return fresh_in;
    }
    const auto mark = export_mark(store_);
    // A mark that could not be read, or no export written yet by this instance, counts as a
    // change.
    const bool changed = !mark || !written_mark_ || mark != written_mark_;
    if (!changed && export_due_in_ms(modified, now) > 0) {
        return timing_.look_ms;
    }
    // The callback turns false once stop was called. It locks only for the read, so stop need not
    // wait for the export to set its flag.
    const ExportOutcome outcome = write_export(store_, file_, [this] {
        std::lock_guard<std::mutex> lock(mutex_);
        return !stopping_;
    });
    log_(export_log_line(file_, outcome));
    if (!std::holds_alternative<ExportWritten>(outcome)) {
        return EXPORT_RETRY_MS;
    }
    // This mark was taken before the writing began, so a result that arrived meanwhile shows up as
    // a change at a later look.
    written_mark_ = mark;
    return timing_.fresh_ms;
}

std::string export_log_line(const std::string& file, const ExportOutcome& outcome) {
    if (const auto* written = std::get_if<ExportWritten>(&outcome)) {
        return "export: wrote " + std::to_string(written->rows) + " results (" +
               std::to_string(written->bytes) + " bytes) to " + file + "\n";
    }
    if (std::holds_alternative<ExportBusy>(outcome)) {
        return "export: another instance is writing it; skipped this round\n";
    }
    if (std::holds_alternative<ExportStopped>(outcome)) {
        return "export: given up as the service stops\n";
    }
    return "export failed: " + std::get<ExportFailure>(outcome).message + "\n";
}

}  // namespace calorimon::server
