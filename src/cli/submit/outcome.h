#pragma once

#include <string>

#include "cli/i18n/messages.h"
#include "common/platform/http_client.h"

namespace calorimon {

// Returns "HTTP {status}: {message}" for Rejected, the error text for Failed, the id for Accepted,
// "redirect to {location} (HTTP {status})" for Redirected.
std::string display_form(const SubmitOutcome& outcome);

// Returns the text a failure line shows for an outcome that is not Accepted: the catalog's
// `redirect_not_sent` with the redirect's target for Redirected, display_form otherwise.
std::string outcome_text(const SubmitOutcome& outcome, const Messages& messages);

}  // namespace calorimon
