#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "submit/endpoints.h"
#include "submit/outcome.h"

namespace calorimon {

// The result document posted to the service; fields are written in this order.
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
};

// The service's answer to an accepted document.
struct SubmissionResponse {
    std::string id;
};

// Returns the compact JSON text of the payload.
std::string to_json(const SubmissionPayload& payload);

// Serialises the payload and posts it to the endpoint.
SubmitOutcome submit_results(HttpClient& client, const std::string& url,
                             const SubmissionPayload& payload);

// Returns "{base}/results/{id}": the base is PRODUCTION_BASE_URL for PRODUCTION_API_URL, else the
// URL with every trailing "/api/submissions" removed.
std::string results_url(const std::string& api_url, const std::string& id);
// Returns "{base}/results/{id}" with the base that page_base gives for these endpoints.
std::string results_url(const std::string& api_url, const std::string& id,
                        const ServiceEndpoints& endpoints);

}  // namespace calorimon
