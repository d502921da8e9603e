#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/protocol/version.h"

namespace calorimon {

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

// Calls visit(name, field) for the members written after all of the above, in order; a document
// may leave them out (earlier tools wrote none), and is then read with the fields' defaults.
template <class Payload, class Visit>
void visit_submission_optional_members(Payload& p, Visit&& visit) {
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

// Returns the compact JSON text of the result document, its members in the order above.
std::string to_json(const SubmissionPayload& payload);

// Returns the compact JSON text of the debug-log upload, its members in the order above.
std::string to_json(const DebugLogPayload& payload);

// The service's answer to an accepted document.
struct SubmissionResponse {
    std::string id;
};

}  // namespace calorimon
