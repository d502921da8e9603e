#pragma once

#include <optional>

#include "hardware/platform.h"

namespace calorimon {

// One reading, in degrees Celsius.
struct Temperatures {
    std::optional<double> cpu_temp;
    std::optional<double> gpu_temp;
};

// Returns a CPU and a GPU reading; a half that finds nothing prints its warning line on standard
// output and is absent.
Temperatures read_temperatures(const Platform& platform);

// Returns the same reading without printing anything.
Temperatures read_temperatures_quietly(const Filesystem& fs, CommandRunner& commands);

}  // namespace calorimon
