#pragma once

#include <optional>
#include <string>

#include "cli/i18n/messages.h"
#include "cli/submit/endpoints.h"
#include "cli/submit/payload.h"
#include "common/platform/console.h"
#include "common/platform/http_client.h"

namespace calorimon {

// What came of delivering a result.
struct Delivery {
    std::optional<std::string> link;  // the result page, when it was accepted
    bool worth_keeping = false;       // not accepted, and not because the service refused it
};

// Returns whether an outcome is the service refusing the document itself: a 4xx status other
// than 408 (time-out) and 429 (too many requests), which a later attempt would get again.
bool is_refusal(const SubmitOutcome& outcome);

// Posts the result to api_url, with the single local retry when the production service cannot be
// reached, and prints the outcome lines.
Delivery deliver_results(HttpClient& client, Console& console, const Messages& messages,
                         const std::string& api_url, const SubmissionPayload& payload);

// The same with the given endpoints in place of the built-in ones.
Delivery deliver_results(HttpClient& client, Console& console, const Messages& messages,
                         const std::string& api_url, const SubmissionPayload& payload,
                         const ServiceEndpoints& endpoints);

}  // namespace calorimon
