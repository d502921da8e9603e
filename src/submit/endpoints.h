#pragma once

#include <string>
#include <string_view>

namespace calorimon {

// Scheme and host of the production service (a build setting).
extern const std::string PRODUCTION_BASE_URL;
// PRODUCTION_BASE_URL followed by "/api/submissions".
extern const std::string PRODUCTION_API_URL;
inline constexpr std::string_view LOCAL_BASE_URL = "http://localhost:3000";
inline constexpr std::string_view LOCAL_API_URL = "http://localhost:3000/api/submissions";
inline constexpr std::string_view CLI_VERSION = "1.2.6";
inline constexpr std::string_view USER_AGENT = "Calorimon-CLI/1.2.6";

}  // namespace calorimon
