#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace calorimon {

// Returns the bytes in unpadded base64url ("-" and "_" for the last two digits).
std::string base64url(std::string_view bytes);

// Whether every character of the text is a base64url digit.
bool is_base64url(std::string_view text);

// Returns the text as one URL path segment: every byte but A-Z a-z 0-9 - . _ ~ as %XX.
std::string percent_encode_segment(std::string_view text);

// Returns a path segment with its %XX sequences decoded; nothing when one is malformed.
std::optional<std::string> percent_decode(std::string_view segment);

}  // namespace calorimon
