/*
 * Turns a result into JSON, posts it through the given client and builds the link to its results
 * page.
 */
#include "submit/payload.h"

#include "submit/endpoints.h"
#include "submit/json_text.h"

namespace calorimon {
namespace {

std::optional<std::int64_t> widened(std::optional<std::int32_t> value) {
    // An absent count stays absent, and the 32-bit counts reach the integer writer in the same
    // type as the 64-bit duration.
    return value ? std::optional<std::int64_t>(*value) : std::nullopt;
}

}  // namespace

std::string to_json(const SubmissionPayload& p) {
    // The order of these calls is the field order of the JSON and follows the struct; a field
    // added there must be added here too or it is not sent.
    return JsonObjectWriter()
        .text("testType", p.testType)
        .text("stressMethod", p.stressMethod)
        .optional_text("cpuModel", p.cpuModel)
        .integer("cpuCores", widened(p.cpuCores))
        .integer("cpuThreads", widened(p.cpuThreads))
        .optional_text("gpuModel", p.gpuModel)
        .optional_text("gpuVram", p.gpuVram)
        .optional_text("os", p.os)
        .optional_text("deviceType", p.deviceType)
        .optional_text("laptopModel", p.laptopModel)
        .optional_text("coolingType", p.coolingType)
        .optional_text("coolingModel", p.coolingModel)
        .number("ambientTemp", p.ambientTemp)
        .number("cpuTempIdle", p.cpuTempIdle)
        .number("cpuTempLoad", p.cpuTempLoad)
        .number("gpuTempIdle", p.gpuTempIdle)
        .number("gpuTempLoad", p.gpuTempLoad)
        .number("cpuUsageMax", p.cpuUsageMax)
        .number("gpuUsageMax", p.gpuUsageMax)
        .integer("testDuration", p.testDuration)
        .optional_text("cliVersion", p.cliVersion)
        .optional_text("sessionId", p.sessionId)
        .finish();
}

SubmitOutcome submit_results(HttpClient& client, const std::string& url,
                             const SubmissionPayload& payload) {
    return client.post_document(url, to_json(payload));
}

std::string results_url(const std::string& api_url, const std::string& id,
                        const ServiceEndpoints& endpoints) {
    // The base comes from api_url, so pass the URL that accepted the document, or the link leads
    // to another server.
    return page_base(api_url, endpoints) + "/results/" + id;
}

std::string results_url(const std::string& api_url, const std::string& id) {
    return results_url(api_url, id, default_endpoints());
}

}  // namespace calorimon
