#include "cli/submit/delivery.h"

#include "cli/submit/outcome.h"
#include "cli/submit/outcome_lines.h"

namespace calorimon {
namespace {

std::optional<std::string> report_refusal(Console& console, const Messages& messages,
                                          const std::string& line) {
    console.err(line);
    console.err(not_saved_line(console, messages.not_saved_online));
    return std::nullopt;
}

std::optional<std::string> report_accepted(Console& console, std::string_view label,
                                           std::string link) {
    console.out(success_line(console, label, link));
    return link;
}

std::optional<std::string> retry_locally(HttpClient& client, Console& console,
                                         const Messages& messages, const SubmissionPayload& payload,
                                         const ServiceEndpoints& endpoints) {
    console.out(fallback_line(console, messages.production_unreachable));
    const SubmitOutcome outcome = submit_results(client, endpoints.local_api_url, payload);
    if (const auto* accepted = std::get_if<Accepted>(&outcome)) {
        return report_accepted(console, messages.submitted_local,
                               results_url(endpoints.local_api_url, accepted->id, endpoints));
    }
    return report_refusal(console, messages,
                          failure_line(console, messages.submit_failed, display_form(outcome)));
}

}  // namespace

std::optional<std::string> deliver_results(HttpClient& client, Console& console,
                                           const Messages& messages, const std::string& api_url,
                                           const SubmissionPayload& payload,
                                           const ServiceEndpoints& endpoints) {
    const SubmitOutcome outcome = submit_results(client, api_url, payload);
    if (const auto* accepted = std::get_if<Accepted>(&outcome)) {
        return report_accepted(console, messages.submitted,
                               results_url(api_url, accepted->id, endpoints));
    }
    if (const auto* rejected = std::get_if<Rejected>(&outcome)) {
        return report_refusal(console, messages,
                              rejected_line(console, messages.submission_rejected, *rejected));
    }
    if (api_url == endpoints.production_api_url) {
        return retry_locally(client, console, messages, payload, endpoints);
    }
    return report_refusal(console, messages,
                          failure_line(console, messages.submit_failed, display_form(outcome)));
}

std::optional<std::string> deliver_results(HttpClient& client, Console& console,
                                           const Messages& messages, const std::string& api_url,
                                           const SubmissionPayload& payload) {
    return deliver_results(client, console, messages, api_url, payload, default_endpoints());
}

}  // namespace calorimon
