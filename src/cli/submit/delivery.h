#pragma once

#include <optional>
#include <string>

#include "cli/i18n/messages.h"
#include "cli/submit/endpoints.h"
#include "cli/submit/payload.h"
#include "common/platform/console.h"
#include "common/platform/http_client.h"
#include "common/protocol/languages.h"

namespace calorimon {

// What came of delivering a result.
struct Delivery {
    std::optional<std::string> link;        // the result page, when it was accepted
    bool worth_keeping = false;             // not accepted, and not because the service refused it
    std::optional<Accepted> accepted = {};  // the service's answer, when it was accepted
    std::string delete_link = {};           // the page that deletes it, when it was accepted
};

// Returns whether an outcome is the service refusing the document itself: a 4xx status other
// than 408 (time-out) and 429 (too many requests), which a later attempt would get again.
bool is_refusal(const SubmitOutcome& outcome);

// Posts the result to api_url, asking for its headline in `lang`, with the single local retry
// when the production service cannot be reached, and prints the outcome lines: an accepted
// result's link, headline and how to delete it.
Delivery deliver_results(HttpClient& client, Console& console, const Messages& messages,
                         const std::string& api_url, const SubmissionPayload& payload,
                         Lang lang = Lang::En);

// The same with the given endpoints in place of the built-in ones.
Delivery deliver_results(HttpClient& client, Console& console, const Messages& messages,
                         const std::string& api_url, const SubmissionPayload& payload,
                         const ServiceEndpoints& endpoints, Lang lang = Lang::En);

// Returns the lines that report an accepted upload after its success line: its headline, when the
// service gave one, and how to delete it, when it gave a delete token.
std::string accepted_lines(const Console& console, const Messages& messages,
                           const Accepted& accepted, const std::string& delete_link);

}  // namespace calorimon
