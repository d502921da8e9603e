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
// No text member may hold U+0000.
std::optional<std::string> range_error(const SubmissionPayload& payload);

// Returns why a well-typed debug-log document is out of range, or nothing when it is acceptable.
// The log may hold any other character; no text member may hold U+0000.
std::optional<std::string> range_error(const DebugLogPayload& payload);

// The reasons `implausibility` gives, as they are stored beside a result.
inline constexpr std::string_view CPU_IDLE_ABOVE_LOAD =
    "CPU idle temperature above load temperature";
inline constexpr std::string_view GPU_IDLE_ABOVE_LOAD =
    "GPU idle temperature above load temperature";
inline constexpr std::string_view AMBIENT_ABOVE_CPU_IDLE =
    "ambient temperature above CPU idle temperature";
inline constexpr std::string_view AMBIENT_ABOVE_GPU_IDLE =
    "ambient temperature above GPU idle temperature";
// The start of the reason for a room temperature outside the accepted range ("... 0 to 50 °C").
inline constexpr std::string_view AMBIENT_OUTSIDE = "ambient temperature outside ";

// Returns the reasons an acceptable result looks implausible (empty when it looks right).
std::vector<std::string> implausibility(const SubmissionPayload& payload);

// Returns the number of characters of a valid UTF-8 text.
std::size_t utf8_length(std::string_view text);

}  // namespace calorimon::server
