#pragma once

#include <optional>
#include <string>

#include "hardware/console.h"
#include "i18n/messages.h"
#include "submit/endpoints.h"
#include "submit/outcome.h"
#include "submit/payload.h"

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
