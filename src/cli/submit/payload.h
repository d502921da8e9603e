#pragma once

#include <string>

#include "cli/submit/endpoints.h"
#include "common/platform/http_client.h"
#include "common/protocol/documents.h"

namespace calorimon {

// Serialises the payload and posts it to the endpoint.
SubmitOutcome submit_results(HttpClient& client, const std::string& url,
                             const SubmissionPayload& payload);

// Returns "{base}/results/{id}": the base is PRODUCTION_BASE_URL for PRODUCTION_API_URL, else the
// URL with every trailing "/api/submissions" removed.
std::string results_url(const std::string& api_url, const std::string& id);
// Returns "{base}/results/{id}" with the base that page_base gives for these endpoints.
std::string results_url(const std::string& api_url, const std::string& id,
                        const ServiceEndpoints& endpoints);

// Returns "{base}/results/{id}/delete", the page that deletes the result, with the base that
// page_base gives for these endpoints.
std::string result_delete_url(const std::string& api_url, const std::string& id,
                              const ServiceEndpoints& endpoints);

}  // namespace calorimon
