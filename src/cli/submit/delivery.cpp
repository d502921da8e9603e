#include "cli/submit/delivery.h"

#include "cli/submit/outcome.h"
#include "cli/submit/outcome_lines.h"

namespace calorimon {
namespace {

Delivery report_unsaved(Console& console, const Messages& messages, const std::string& line,
                        const SubmitOutcome& outcome) {
    console.err(line);
    console.err(not_saved_line(console, messages.not_saved_online));
    return Delivery{std::nullopt, !is_refusal(outcome)};
}

// Prints the success line and what follows it; returns the delivery of the accepted result.
Delivery report_accepted(Console& console, const Messages& messages, std::string_view label,
                         const std::string& api_url, const Accepted& accepted,
                         const ServiceEndpoints& endpoints) {
    std::string link = results_url(api_url, accepted.id, endpoints);
    std::string delete_link = result_delete_url(api_url, accepted.id, endpoints);
    console.out(success_line(console, label, link));
    console.out(accepted_lines(console, messages, accepted, delete_link));
    return Delivery{std::move(link), false, accepted, std::move(delete_link)};
}

Delivery retry_locally(HttpClient& client, Console& console, const Messages& messages,
                       const SubmissionPayload& payload, const ServiceEndpoints& endpoints,
                       Lang lang) {
    console.out(fallback_line(console, messages.production_unreachable));
    const SubmitOutcome outcome =
        submit_results(client, in_language(endpoints.local_api_url, lang), payload);
    if (const auto* accepted = std::get_if<Accepted>(&outcome)) {
        return report_accepted(console, messages, messages.submitted_local, endpoints.local_api_url,
                               *accepted, endpoints);
    }
    return report_unsaved(
        console, messages,
        failure_line(console, messages.submit_failed, outcome_text(outcome, messages)), outcome);
}

}  // namespace

bool is_refusal(const SubmitOutcome& outcome) {
    const auto* rejected = std::get_if<Rejected>(&outcome);
    return rejected != nullptr && rejected->status >= 400 && rejected->status < 500 &&
           rejected->status != 408 && rejected->status != 429;
}

std::string accepted_lines(const Console& console, const Messages& messages,
                           const Accepted& accepted, const std::string& delete_link) {
    std::string lines;
    if (accepted.headline) {
        lines += headline_lines(console, *accepted.headline);
    }
    if (accepted.delete_token) {
        lines += delete_lines(console, messages.delete_open_page, delete_link,
                              messages.delete_enter_token, *accepted.delete_token);
    }
    return lines;
}

Delivery deliver_results(HttpClient& client, Console& console, const Messages& messages,
                         const std::string& api_url, const SubmissionPayload& payload,
                         const ServiceEndpoints& endpoints, Lang lang) {
    const SubmitOutcome outcome = submit_results(client, in_language(api_url, lang), payload);
    if (const auto* accepted = std::get_if<Accepted>(&outcome)) {
        return report_accepted(console, messages, messages.submitted, api_url, *accepted,
                               endpoints);
    }
    if (const auto* rejected = std::get_if<Rejected>(&outcome)) {
        return report_unsaved(console, messages,
                              rejected_line(console, messages.submission_rejected, *rejected),
                              outcome);
    }
    // A redirect is an answer, as a refusal is: the local server is tried only when none came.
    if (std::holds_alternative<Failed>(outcome) && api_url == endpoints.production_api_url) {
        return retry_locally(client, console, messages, payload, endpoints, lang);
    }
    return report_unsaved(
        console, messages,
        failure_line(console, messages.submit_failed, outcome_text(outcome, messages)), outcome);
}

Delivery deliver_results(HttpClient& client, Console& console, const Messages& messages,
                         const std::string& api_url, const SubmissionPayload& payload, Lang lang) {
    return deliver_results(client, console, messages, api_url, payload, default_endpoints(), lang);
}

}  // namespace calorimon
