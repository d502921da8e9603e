#pragma once

#include <optional>
#include <string>

#include "cli/i18n/messages.h"
#include "cli/submit/endpoints.h"
#include "cli/submit/payload.h"
#include "common/platform/console.h"
#include "common/platform/http_client.h"

namespace calorimon {

// Posts the result to api_url, with the single local retry when the production service cannot be
// reached, and prints the outcome lines; returns the result page link when it was accepted.
std::optional<std::string> deliver_results(HttpClient& client, Console& console,
                                           const Messages& messages, const std::string& api_url,
                                           const SubmissionPayload& payload);

// The same with the given endpoints in place of the built-in ones; returns the accepted link.
std::optional<std::string> deliver_results(HttpClient& client, Console& console,
                                           const Messages& messages, const std::string& api_url,
                                           const SubmissionPayload& payload,
                                           const ServiceEndpoints& endpoints);

}  // namespace calorimon
