#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace calorimon {

// What the options and the questions settled for one stress run.
struct RunSettings {
    std::string test_type;  // "cpu", "gpu" or "both"
    std::uint64_t duration_secs = 0;
    std::optional<std::string> laptop_model;
    std::optional<std::string> cooling_type;
    std::optional<std::string> cooler_model;
    std::optional<double> ambient_c;
};

}  // namespace calorimon
