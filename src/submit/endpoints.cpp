/*
 * Builds the submissions URL from the base, which must come first.
 */
#include "submit/endpoints.h"

namespace calorimon {

const std::string PRODUCTION_BASE_URL = CALORIMON_PRODUCTION_BASE_URL;
const std::string PRODUCTION_API_URL = PRODUCTION_BASE_URL + "/api/submissions";

}  // namespace calorimon
