#include "server/api/export_schedule.h"

#include <chrono>

namespace calorimon::server {

ExportSchedule::ExportSchedule(Store& store, const Clock& clock, std::string file, Log log)
    : store_(store), clock_(clock), file_(std::move(file)), log_(std::move(log)), thread_([this] {
          run();
      }) {}

ExportSchedule::~ExportSchedule() {
    stop();
}

void ExportSchedule::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    woken_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void ExportSchedule::run() {
    for (;;) {
        const std::int64_t wait_ms = round();
        std::unique_lock<std::mutex> lock(mutex_);
        if (woken_.wait_for(lock, std::chrono::milliseconds(wait_ms),
                            [this] { return stopping_; })) {
            return;
        }
    }
}

std::int64_t ExportSchedule::round() {
    const std::int64_t due_in = export_due_in_ms(export_modified_ms(file_), clock_.now_ms());
    if (due_in > 0) {
        return due_in;
    }
    const ExportOutcome outcome = write_export(store_, file_, [this] {
        std::lock_guard<std::mutex> lock(mutex_);
        return !stopping_;
    });
    log_(export_log_line(file_, outcome));
    return std::holds_alternative<ExportWritten>(outcome) ? EXPORT_EVERY_MS : EXPORT_RETRY_MS;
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
