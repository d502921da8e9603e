#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "cli/hardware/temperatures.h"
#include "cli/stress/cpu/cpu_workers.h"
#include "common/platform/interrupts.h"
#include "common/platform/platform.h"
#include "common/protocol/documents.h"
#include "common/protocol/kinds.h"

namespace calorimon {

// How long a tick waits for the tools and sensors after its one-second pause.
inline constexpr std::chrono::milliseconds kSampleGrace{500};

// The peaks seen during one stress run.
struct StressResult {
    std::optional<double> max_cpu_usage;  // percent
    std::optional<double> max_gpu_usage;  // percent
    std::optional<double> max_cpu_temp;   // degrees Celsius
    std::optional<double> max_gpu_temp;   // degrees Celsius
    // Default-initialised, so that results written as the four peaks stay complete.
    std::optional<LoadRecord> record = {};  // every channel, once a second (wider on long runs)
    std::optional<std::string> cpu_sensor = {};  // the sensor of the latest CPU temperature
    std::optional<std::string> gpu_sensor = {};  // the sensor of the latest GPU temperature
};

// The catalog texts a stress run prints, in the chosen language.
struct StressMessages {
    std::string_view cpu_threads_spawned;  // "Spawned {} CPU stress threads"
    std::string_view gpu_stress_starting;  // "Starting GPU stress (WebGPU compute on {})"
    std::string_view
        gpu_unavailable_fallback;       // "WebGPU not available ({}), using CPU-based FP stress"
    std::string_view stress_complete;   // "Complete!"
    std::string_view stress_stopped;    // "Stopped early."
    std::string_view power_needs_root;  // the line saying CPU power needs root, shown once
    std::string_view steady_in_about = {};  // "steady in about {} min", on the bar
};

// What a stress run shares with the run around it.
struct StressContext {
    const StopRequest& stop;        // ends the load before its time when it comes
    TemperatureWarnings& warnings;  // each temperature warning shown once in the whole run
    std::chrono::nanoseconds& ran;  // set to how long the load ran, its set-up included
    // Ends the load once its record is steady (judged every kSteadyCheckSecs from
    // kUntilSteadyLeastSecs on); the duration is then the most it may take.
    bool until_steady = false;
};

// A GPU load that is set up and ready for its thread.
struct GpuLoad {
    std::string adapter_name;
    // Runs until the flag is cleared; writes its reports to the console it is given.
    std::function<void(RunningFlag, Console&)> loop;
};

// Returns the WebGPU compute load set up and ready for its thread, or the error text.
std::variant<GpuLoad, std::string> start_webgpu_load();

// The bodies of the load threads: the real ones unless a test puts light ones in their place.
struct StressLoads {
    CpuWorkerBody cpu_worker = cpu_stress_worker;
    std::function<std::variant<GpuLoad, std::string>()> start_gpu = start_webgpu_load;
    std::function<void(RunningFlag)> fallback_worker = fp_fallback_worker;
};

// Returns the whole seconds a load stopped early has run: the time rounded, from the accepted
// range's bottom up to the planned duration.
std::uint64_t seconds_run(std::chrono::nanoseconds ran, std::uint64_t planned_secs);

// Returns the peak after a sample: the larger of the sample and the old peak, the sample itself
// when there was none; a NaN sample leaves the old peak (absent when there was none).
std::optional<double> next_peak(std::optional<double> peak, double sample);

// Runs the load of the test type for `duration_secs` seconds, sampling once a second with
// a live bar on standard error, and returns the peaks and the record once every load thread has
// been joined. The tools and sensors are read on a thread of their own: a tick waits for them at
// most kSampleGrace, so a hanging tool costs samples, not time. Each temperature warning, and the
// line saying CPU power needs root, is shown once.
StressResult run_stress_test(std::uint64_t duration_secs, TestType test_type,
                             const StressMessages& messages, const Platform& platform);

// The same run with the given load bodies in place of the real ones.
StressResult run_stress_test(std::uint64_t duration_secs, TestType test_type,
                             const StressMessages& messages, const Platform& platform,
                             const StressLoads& loads);

// The same run within a whole run: when the stop request comes, the load ends at once (the wait
// between samples is cut short), the bar stays where it is with "Stopped early." and the peaks
// so far are returned. A load that ends early (stopped, or steady) keeps a record of the time it
// ran; one stopped before two minutes keeps none. Temperature warnings already shown in the run are
// not shown again.
StressResult run_stress_test(std::uint64_t duration_secs, TestType test_type,
                             const StressMessages& messages, const Platform& platform,
                             const StressLoads& loads, const StressContext& context);

}  // namespace calorimon
