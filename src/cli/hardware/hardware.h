#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/platform/platform.h"

namespace calorimon {

// What machine this is.
struct HardwareInfo {
    std::optional<std::string> cpu_model;
    std::optional<std::int32_t> cpu_cores;
    std::optional<std::string> gpu_model;
    std::optional<std::string> gpu_vram;
    std::optional<std::string> os;
    bool is_laptop = false;
};

// Returns the detected hardware; never fails (what cannot be found is absent).
HardwareInfo detect_hardware(const Platform& platform);

// Returns the number of logical CPUs the process may run on: the control-group quota rounded up
// and capped, else the affinity mask, else the online CPUs; at least 1.
unsigned available_cpus(const Filesystem& fs);

}  // namespace calorimon
