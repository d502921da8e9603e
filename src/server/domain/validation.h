#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/protocol/documents.h"

namespace calorimon::server {

// The longest text member, in characters.
inline constexpr std::size_t MAX_TEXT_CHARS = 200;

// Returns why a well-typed result document is out of range, or nothing when it is acceptable.
std::optional<std::string> range_error(const SubmissionPayload& payload);

// Returns why a well-typed debug-log document is out of range, or nothing when it is acceptable.
std::optional<std::string> range_error(const DebugLogPayload& payload);

// Returns the reasons an acceptable result looks implausible (empty when it looks right).
std::vector<std::string> implausibility(const SubmissionPayload& payload);

// Returns the number of characters of a valid UTF-8 text.
std::size_t utf8_length(std::string_view text);

}  // namespace calorimon::server
