#pragma once

#include <cstdint>
#include <string_view>

namespace calorimon {

// Returns the 64-bit FNV-1a hash of the bytes: fast and well spread, not for secrets.
std::uint64_t fnv1a_64(std::string_view bytes);

}  // namespace calorimon
