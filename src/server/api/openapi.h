#pragma once

#include <string>
#include <string_view>

namespace calorimon::server {

// Returns the OpenAPI description built into the program (api/openapi.json), as written: its
// version and its list of page languages not yet filled.
std::string_view embedded_openapi();

// Returns the OpenAPI description the service serves: the built-in one with info.version the
// program's version and the `lang` parameter's values the interface languages, in compact JSON.
std::string openapi_json();

}  // namespace calorimon::server
