#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/protocol/version.h"

namespace calorimon {

// The most points a record channel holds; a longer run averages into wider intervals.
inline constexpr std::size_t RECORD_MAX_POINTS = 1800;

// One channel of a record: a value per interval (absent where no sample was taken); the channel
// itself is absent when no sample at all was taken.
using RecordChannel = std::optional<std::vector<std::optional<double>>>;

// What a stress run sampled, one point per interval, every channel of the same length.
struct LoadRecord {
    std::int64_t interval = 1;  // seconds per point
    RecordChannel cpuTemp;      // degrees Celsius
    RecordChannel gpuTemp;      // degrees Celsius
    RecordChannel cpuUsage;     // percent
    RecordChannel gpuUsage;     // percent
    RecordChannel cpuPower;     // package power, watts
    RecordChannel gpuPower;     // watts
    RecordChannel cpuClock;     // mean clock, MHz
    RecordChannel cpuThrottle;  // throttle events since the load began
    RecordChannel gpuThrottle;  // percent of samples with a thermal throttle active
    RecordChannel fan;          // fastest fan, RPM
};

// Calls visit(name, channel) for every channel of the record, in the order it is written.
template <class Record, class Visit>
void visit_record_channels(Record& r, Visit&& visit) {
    visit("cpuTemp", r.cpuTemp);
    visit("gpuTemp", r.gpuTemp);
    visit("cpuUsage", r.cpuUsage);
    visit("gpuUsage", r.gpuUsage);
    visit("cpuPower", r.cpuPower);
    visit("gpuPower", r.gpuPower);
    visit("cpuClock", r.cpuClock);
    visit("cpuThrottle", r.cpuThrottle);
    visit("gpuThrottle", r.gpuThrottle);
    visit("fan", r.fan);
}

// The result document posted to the service.
struct SubmissionPayload {
    std::string testType;
    std::string stressMethod = "cli_tool";
    std::optional<std::string> cpuModel;
    std::optional<std::int32_t> cpuCores;
    std::optional<std::int32_t> cpuThreads;
    std::optional<std::string> gpuModel;
    std::optional<std::string> gpuVram;
    std::optional<std::string> os;
    std::optional<std::string> deviceType;
    std::optional<std::string> laptopModel;
    std::optional<std::string> coolingType;
    std::optional<std::string> coolingModel;
    std::optional<double> ambientTemp;
    std::optional<double> cpuTempIdle;
    std::optional<double> cpuTempLoad;
    std::optional<double> gpuTempIdle;
    std::optional<double> gpuTempLoad;
    std::optional<double> cpuUsageMax;
    std::optional<double> gpuUsageMax;
    std::optional<std::int64_t> testDuration;
    std::optional<std::string> cliVersion;
    std::optional<std::string> sessionId;
    // Appended members: documents without them are still read.
    std::optional<std::string> cpuSensor;
    std::optional<std::string> gpuSensor;
    std::optional<LoadRecord> record;
    // Whether sessionId came from the machine's stored random key rather than its host and CPU.
    bool sessionKeyed = false;
};

// Calls visit(name, field) for every member of the document, in the order it is written.
template <class Payload, class Visit>
void visit_submission_members(Payload& p, Visit&& visit) {
    visit("testType", p.testType);
    visit("stressMethod", p.stressMethod);
    visit("cpuModel", p.cpuModel);
    visit("cpuCores", p.cpuCores);
    visit("cpuThreads", p.cpuThreads);
    visit("gpuModel", p.gpuModel);
    visit("gpuVram", p.gpuVram);
    visit("os", p.os);
    visit("deviceType", p.deviceType);
    visit("laptopModel", p.laptopModel);
    visit("coolingType", p.coolingType);
    visit("coolingModel", p.coolingModel);
    visit("ambientTemp", p.ambientTemp);
    visit("cpuTempIdle", p.cpuTempIdle);
    visit("cpuTempLoad", p.cpuTempLoad);
    visit("gpuTempIdle", p.gpuTempIdle);
    visit("gpuTempLoad", p.gpuTempLoad);
    visit("cpuUsageMax", p.cpuUsageMax);
    visit("gpuUsageMax", p.gpuUsageMax);
    visit("testDuration", p.testDuration);
    visit("cliVersion", p.cliVersion);
    visit("sessionId", p.sessionId);
}

// Calls visit(name, field) for every member appended after "sessionId", in the order written; a
// reader takes each of them as absent (or false) when the document leaves it out, as documents of
// earlier tools do.
template <class Payload, class Visit>
void visit_appended_submission_members(Payload& p, Visit&& visit) {
    visit("cpuSensor", p.cpuSensor);
    visit("gpuSensor", p.gpuSensor);
    visit("record", p.record);
    visit("sessionKeyed", p.sessionKeyed);
}

// The diagnostic log upload.
struct DebugLogPayload {
    std::string log;
    std::optional<std::string> cpuModel;
    std::optional<std::string> gpuModel;
    std::optional<std::string> os;
    std::string cliVersion = std::string(CLI_VERSION);
};

// Calls visit(name, field) for every member of the upload, in the order it is written.
template <class Payload, class Visit>
void visit_debug_log_members(Payload& p, Visit&& visit) {
    visit("log", p.log);
    visit("cpuModel", p.cpuModel);
    visit("gpuModel", p.gpuModel);
    visit("os", p.os);
    visit("cliVersion", p.cliVersion);
}

// Returns the JSON text of a record: "interval", then every channel, each value with at most one
// decimal (45.25 is 45.3, 45.0 is 45), null where absent.
std::string record_json(const LoadRecord& record);

// Returns the compact JSON text of the result document, its members in the order above.
std::string to_json(const SubmissionPayload& payload);

// Returns the compact JSON text of the debug-log upload, its members in the order above.
std::string to_json(const DebugLogPayload& payload);

// The service's answer to an accepted document.
struct SubmissionResponse {
    std::string id;
    std::optional<std::string> deleteToken = {};  // what deletes it; older services leave it out
    std::optional<std::string> headline = {};  // the result's verdict; older services leave it out
};

}  // namespace calorimon
