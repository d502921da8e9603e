#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace calorimon::server {

// Returns the value of the first field `name` of a form body (application/x-www-form-urlencoded:
// "a=1&b=x+y"), "+" read as a space and %XX decoded; nothing when the body has no such field or
// its value is malformed.
std::optional<std::string> form_field(std::string_view body, std::string_view name);

}  // namespace calorimon::server
