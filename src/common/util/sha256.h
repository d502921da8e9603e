#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace calorimon {

// Returns the SHA-256 digest of the bytes.
std::array<std::uint8_t, 32> sha256(std::string_view bytes);

// Returns the digest as 64 lower-case hex digits.
std::string sha256_hex(std::string_view bytes);

}  // namespace calorimon
