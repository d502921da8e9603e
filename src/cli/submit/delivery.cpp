/*
 * Submits a result, prints what came of it and tells the caller whether the result is worth
 * keeping for later. deliver_results sorts the outcome: accepted results go to report_accepted,
 * while the others end in report_unsaved, in some cases after one try at the local server. Success
 * lines go to standard output through console.out and failure lines through console.err.
 */
#include "cli/submit/delivery.h"

#include "cli/submit/outcome.h"
#include "cli/submit/outcome_lines.h"

namespace calorimon {
namespace {

// Prints the given line and then the notice that nothing was saved online. The result is worth
// keeping unless the service refused it: after a 503 it is, after a 422 it is not.
Delivery report_unsaved(Console& console, const Messages& messages, const std::string& line,
                        const SubmitOutcome& outcome) {
    console.err(line);
    console.err(not_saved_line(console, messages.not_saved_online));
    return Delivery{std::nullopt, !is_refusal(outcome)};
}

// Prints the success line and, when the service gave a delete token, the line that tells how to
// delete the result.
Delivery report_accepted(Console& console, const Messages& messages, std::string_view label,
                         const std::string& api_url, const Accepted& accepted,
                         const ServiceEndpoints& endpoints) {
    // The link is built from the endpoint that accepted the result, which after a retry is the
    // local one.
    std::string link = results_url(api_url, accepted.id, endpoints);
    console.out(success_line(console, label, link));
    if (accepted.delete_token) {
        console.out(delete_line(console, messages.delete_hint,
                                result_delete_url(api_url, accepted.id, endpoints),
                                *accepted.delete_token));
    }
    return Delivery{std::move(link), false};
}

// Announces the switch before posting, so the user knows why a local link may follow. It does not
// go back through deliver_results, so a second failure is final. That second outcome, not the
// first, decides whether the result is worth keeping.
Delivery retry_locally(HttpClient& client, Console& console, const Messages& messages,
                       const SubmissionPayload& payload, const ServiceEndpoints& endpoints) {
    console.out(fallback_line(console, messages.production_unreachable));
    const SubmitOutcome outcome = submit_results(client, endpoints.local_api_url, payload);
    if (const auto* accepted = std::get_if<Accepted>(&outcome)) {
        return report_accepted(console, messages, messages.submitted_local, endpoints.local_api_url,
                               *accepted, endpoints);
    }
    return report_unsaved(
        console, messages,
        failure_line(console, messages.submit_failed, outcome_text(outcome, messages)), outcome);
}

}  // namespace

// Failed and Redirected hold no Rejected, so they give false. Among rejections 404 gives true,
// while 408, 429 and 500 give false.
bool is_refusal(const SubmitOutcome& outcome) {
    const auto* rejected = std::get_if<Rejected>(&outcome);
    return rejected != nullptr && rejected->status >= 400 && rejected->status < 500 &&
           rejected->status != 408 && rejected->status != 429;
}

Delivery deliver_results(HttpClient& client, Console& console, const Messages& messages,
                         const std::string& api_url, const SubmissionPayload& payload,
                         const ServiceEndpoints& endpoints) {
    const SubmitOutcome outcome = submit_results(client, api_url, payload);
    if (const auto* accepted = std::get_if<Accepted>(&outcome)) {
        return report_accepted(console, messages, messages.submitted, api_url, *accepted,
                               endpoints);
    }
    // Rejections have a line of their own, built from the whole Rejected value, and never lead to
    // the local server.
    if (const auto* rejected = std::get_if<Rejected>(&outcome)) {
        return report_unsaved(console, messages,
                              rejected_line(console, messages.submission_rejected, *rejected),
                              outcome);
    }
    // A redirect is an answer, as a refusal is: the local server is tried only when none came.
    if (std::holds_alternative<Failed>(outcome) && api_url == endpoints.production_api_url) {
        return retry_locally(client, console, messages, payload, endpoints);
    }
    // Reached by redirects, and by failures at an endpoint other than the production one.
    return report_unsaved(
        console, messages,
        failure_line(console, messages.submit_failed, outcome_text(outcome, messages)), outcome);
}

Delivery deliver_results(HttpClient& client, Console& console, const Messages& messages,
                         const std::string& api_url, const SubmissionPayload& payload) {
    return deliver_results(client, console, messages, api_url, payload, default_endpoints());
}

}  // namespace calorimon
