#pragma once

#include <optional>
#include <string>

#include "hardware/console.h"
#include "i18n/messages.h"
#include "submit/endpoints.h"
#include "submit/outcome.h"

namespace calorimon {

// The diagnostic log upload; fields are written in this order.
struct DebugLogPayload {
    std::string log;
    std::optional<std::string> cpuModel;
    std::optional<std::string> gpuModel;
    std::optional<std::string> os;
    std::string cliVersion = std::string(CLI_VERSION);
};

// Returns the compact JSON text of the upload.
std::string to_json(const DebugLogPayload& payload);

// Returns the debug-log endpoint: the URL with every "/api/submissions" replaced by
// "/api/debug-logs".
std::string debug_log_endpoint(const std::string& api_url);

// Posts the upload to the debug-log endpoint of a submissions endpoint and returns the outcome.
SubmitOutcome submit_debug_log(HttpClient& client, const std::string& api_url,
                               const DebugLogPayload& payload);

// Returns "{base}/debug/{id}".
std::string debug_log_url(const std::string& base, const std::string& id);

// Uploads the log, retrying once and silently at the local server when the production service
// cannot be reached, and prints the success or failure line; returns the log page link on success.
std::optional<std::string> deliver_debug_log(HttpClient& client, Console& console,
                                             const Messages& messages, const std::string& api_url,
                                             const DebugLogPayload& payload);

// The same with the given endpoints in place of the built-in ones; returns the log page link.
std::optional<std::string> deliver_debug_log(HttpClient& client, Console& console,
                                             const Messages& messages, const std::string& api_url,
                                             const DebugLogPayload& payload,
                                             const ServiceEndpoints& endpoints);

}  // namespace calorimon
