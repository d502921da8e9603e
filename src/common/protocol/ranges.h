#pragma once

#include <cstdint>

namespace calorimon {

// The values a result may carry for a user's settings, both ends included; the tool refuses
// anything outside them before a run, and the service takes them as its plausibility limits.

// Room temperature in degrees Celsius.
struct AmbientRange {
    double low;
    double high;
    // Returns whether the temperature is finite and from low to high.
    constexpr bool contains(double celsius) const {
        return celsius >= low && celsius <= high;  // false for NaN
    }
};
inline constexpr AmbientRange AMBIENT_RANGE_C{0.0, 50.0};

// Stress duration in whole seconds.
struct DurationRange {
    std::uint64_t low;
    std::uint64_t high;
    // Returns whether the duration is from low to high.
    constexpr bool contains(std::uint64_t seconds) const {
        return seconds >= low && seconds <= high;
    }
};
inline constexpr DurationRange DURATION_RANGE_SECS{1, 86'400};

}  // namespace calorimon
