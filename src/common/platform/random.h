#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace calorimon {

// A source of unpredictable bytes.
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    // Returns count bytes, or nullopt when the source cannot give them.
    virtual std::optional<std::string> bytes(std::size_t count) = 0;
};

// The kernel's random source (getrandom), as strong as the system can give.
class SystemRandom final : public RandomSource {
  public:
    std::optional<std::string> bytes(std::size_t count) override;
};

// Returns the process's one SystemRandom.
RandomSource& system_random();

}  // namespace calorimon
