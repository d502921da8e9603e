#pragma once

#include <string_view>

namespace calorimon {

// Where the service takes result documents.
inline constexpr std::string_view SUBMISSIONS_PATH = "/api/submissions";
// Where the service takes debug-log documents.
inline constexpr std::string_view DEBUG_LOGS_PATH = "/api/debug-logs";
// The result page of an id, below a base.
inline constexpr std::string_view RESULT_PAGE_PATH = "/results/{}";
// The debug-log page of an id, below a base.
inline constexpr std::string_view DEBUG_PAGE_PATH = "/debug/{}";

}  // namespace calorimon
