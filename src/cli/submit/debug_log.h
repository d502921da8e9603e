#pragma once

#include <optional>
#include <string>

#include "cli/i18n/messages.h"
#include "cli/submit/endpoints.h"
#include "common/platform/console.h"
#include "common/platform/http_client.h"
#include "common/protocol/documents.h"

namespace calorimon {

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
