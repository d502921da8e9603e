#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "hardware/platform.h"

namespace calorimon {

// The peaks seen during one stress run.
struct StressResult {
    std::optional<double> max_cpu_usage;  // percent
    std::optional<double> max_gpu_usage;  // percent
    std::optional<double> max_cpu_temp;   // degrees Celsius
    std::optional<double> max_gpu_temp;   // degrees Celsius
};

// The catalog texts a stress run prints, in the chosen language.
struct StressMessages {
    std::string_view cpu_threads_spawned;  // "Spawned {} CPU stress threads"
    std::string_view gpu_stress_starting;  // "Starting GPU stress (WebGPU compute on {})"
    std::string_view
        gpu_unavailable_fallback;      // "WebGPU not available ({}), using CPU-based FP stress"
    std::string_view stress_complete;  // "Complete!"
};

// Runs the load for `duration_secs` seconds ("cpu", "gpu" or "both"), sampling once a second with
// a live bar on standard error, and returns the peaks once every load thread has been joined.
StressResult run_stress_test(std::uint64_t duration_secs, std::string_view test_type,
                             const StressMessages& messages, const Platform& platform);

}  // namespace calorimon
