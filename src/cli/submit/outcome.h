#pragma once

#include <string>

#include "common/platform/http_client.h"

namespace calorimon {

// Returns "HTTP {status}: {message}" for Rejected, the error text for Failed, the id for Accepted.
std::string display_form(const SubmitOutcome& outcome);

}  // namespace calorimon
