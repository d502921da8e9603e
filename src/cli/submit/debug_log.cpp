/*
 * Uploads a debug log and tells the user where to find it. The log endpoint is derived from the
 * submissions endpoint, so callers pass the same URL as for results. deliver_debug_log posts, may
 * switch to the local server, and then prints one outcome, with links built for the server that
 * was asked last.
 */
#include "cli/submit/debug_log.h"

#include "cli/submit/outcome.h"
#include "cli/submit/outcome_lines.h"
#include "common/protocol/paths.h"
#include "common/util/text.h"

namespace calorimon {

// A URL without the submissions path comes back unchanged, and the log is then posted to that very
// address.
std::string debug_log_endpoint(const std::string& api_url) {
    return replace_all(api_url, SUBMISSIONS_PATH, DEBUG_LOGS_PATH);
}

SubmitOutcome submit_debug_log(HttpClient& client, const std::string& api_url,
                               const DebugLogPayload& payload) {
    return client.post_document(debug_log_endpoint(api_url), to_json(payload));
}

std::string debug_log_url(const std::string& base, const std::string& id) {
    return base + fill_first(DEBUG_PAGE_PATH, id);
}

std::optional<std::string> deliver_debug_log(HttpClient& client, Console& console,
                                             const Messages& messages, const std::string& api_url,
                                             const DebugLogPayload& payload,
                                             const ServiceEndpoints& endpoints) {
    // Follows the endpoint in use, so that page_base below picks the host that holds the log.
    std::string used = api_url;
    SubmitOutcome outcome = submit_debug_log(client, used, payload);
    // Rejected and Redirected are answers and end the attempt. A retry overwrites the first
    // outcome, so if both fail only the local failure is printed.
    if (std::holds_alternative<Failed>(outcome) && api_url == endpoints.production_api_url) {
        used = endpoints.local_api_url;
        outcome = submit_debug_log(client, used, payload);
    }
    if (const auto* accepted = std::get_if<Accepted>(&outcome)) {
        const std::string base = page_base(used, endpoints);
        std::string link = debug_log_url(base, accepted->id);
        console.out(success_line(console, messages.debug_log_available, link));
        // The token is optional; without one there is nothing to delete with, and the hint is left
        // out.
        if (accepted->delete_token) {
            console.out(delete_line(console, messages.delete_hint,
                                    base + fill_first(DEBUG_DELETE_PATH, accepted->id),
                                    *accepted->delete_token));
        }
        return link;
    }
    console.err(failure_line(console, messages.debug_log_failed, outcome_text(outcome, messages)));
    return std::nullopt;
}

std::optional<std::string> deliver_debug_log(HttpClient& client, Console& console,
                                             const Messages& messages, const std::string& api_url,
                                             const DebugLogPayload& payload) {
    return deliver_debug_log(client, console, messages, api_url, payload, default_endpoints());
}

}  // namespace calorimon
