#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace calorimon {

// A SHA-256 digest taken over bytes handed in pieces.
class Sha256 {
  public:
    // Adds the bytes to those digested so far.
    void update(std::string_view bytes);
    // Returns the digest of every byte handed in; the object is spent afterwards.
    std::array<std::uint8_t, 32> finish();

  private:
    std::array<std::uint32_t, 8> h_ = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                       0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::array<std::uint8_t, 64> block_{};
    std::size_t filled_ = 0;
    std::uint64_t total_ = 0;
};

// Returns the digest as 64 lower-case hex digits.
std::string hex_digest(const std::array<std::uint8_t, 32>& digest);

// Returns the SHA-256 digest of the bytes.
std::array<std::uint8_t, 32> sha256(std::string_view bytes);

// Returns the digest as 64 lower-case hex digits.
std::string sha256_hex(std::string_view bytes);

}  // namespace calorimon
