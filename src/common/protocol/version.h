#pragma once

#include <string_view>

namespace calorimon {

// The program version.
inline constexpr std::string_view CLI_VERSION = "1.2.6";

}  // namespace calorimon
