#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace calorimon::server {

// Random bytes taken for one id: 128 bits.
inline constexpr std::size_t ID_BYTES = 16;

// Returns a new unguessable URL-safe id (22 characters) from the kernel's random source, or
// nothing when that source fails.
std::optional<std::string> new_id();

// Whether the text has the form of an id.
bool looks_like_id(std::string_view text);

}  // namespace calorimon::server
