// Placeholder until the submission client lands: nothing is sent.
#include "submit/payload.h"

namespace calorimon {

std::string to_json(const SubmissionPayload&) {
    return "{}";
}

SubmitOutcome submit_results(HttpClient&, const std::string&, const SubmissionPayload&) {
    return Failed{"submission is not built yet"};
}

std::string results_url(const std::string& api_url, const std::string& id) {
    return api_url + "/results/" + id;
}

}  // namespace calorimon
