#pragma once

#include <string_view>

namespace calorimon::server {

// Returns the text of a file of pages/templates/ built into the program ("result.mustache",
// "style.css"); an empty text for any other name.
std::string_view page_asset(std::string_view name);

}  // namespace calorimon::server
