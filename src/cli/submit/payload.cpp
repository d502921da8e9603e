/*
 * Sends a submission and builds the addresses of a result's pages. Each address is the base that
 * page_base finds for the API URL, followed by a path template with the id filled in. The
 * results_url without endpoints is the same call with default_endpoints.
 */
#include "cli/submit/payload.h"

#include "cli/submit/endpoints.h"
#include "common/protocol/paths.h"
#include "common/util/text.h"

namespace calorimon {
SubmitOutcome submit_results(HttpClient& client, const std::string& url,
                             const SubmissionPayload& payload) {
    // The client's outcome is passed on unchanged: a refusal, failure or redirect reaches the
    // caller as an alternative of SubmitOutcome.
    return client.post_document(url, to_json(payload));
}

std::string results_url(const std::string& api_url, const std::string& id,
                        const ServiceEndpoints& endpoints) {
    return page_base(api_url, endpoints) + fill_first(RESULT_PAGE_PATH, id);
}

std::string result_delete_url(const std::string& api_url, const std::string& id,
                              const ServiceEndpoints& endpoints) {
    return page_base(api_url, endpoints) + fill_first(RESULT_DELETE_PATH, id);
}

std::string results_url(const std::string& api_url, const std::string& id) {
    return results_url(api_url, id, default_endpoints());
}

}  // namespace calorimon
