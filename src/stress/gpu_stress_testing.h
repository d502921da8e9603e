#pragma once

// The parts of the GPU load that tests drive directly: set-up from a given library, the dispatch
// loop with an observer, and read-back of the data buffer.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "stress/gpu_failure.h"
#include "stress/gpu_stress.h"
#include "stress/webgpu_loader.h"

namespace calorimon {

// Number of floats in the data buffer.
inline constexpr std::uint32_t GPU_DATA_ELEMENTS = 4'194'304;
// Invocations per workgroup, as the shader declares.
inline constexpr std::uint32_t GPU_WORKGROUP_SIZE = 256;
// Workgroups per dispatch along x: one invocation per element.
inline constexpr std::uint32_t GPU_WORKGROUP_COUNT = GPU_DATA_ELEMENTS / GPU_WORKGROUP_SIZE;

// Whether the data buffer may also be copied out (tests read it back; the load never does).
enum class DataReadback { Off, On };

// How a GPU load is set up; the defaults are the real load.
struct GpuStressOptions {
    DataReadback readback = DataReadback::Off;
    std::uint32_t workgroup_count = GPU_WORKGROUP_COUNT;  // workgroups per dispatch along x
    // How long a dispatch may still run once `running` is cleared before the loop gives it up.
    std::chrono::milliseconds stop_wait_limit = std::chrono::seconds(20);
};

// The two values a dispatch sees in its parameter buffer.
struct GpuParams {
    float time;       // seconds since the loop started
    float iteration;  // dispatch number, counted from 0
};

// How a dispatch loop ended.
struct GpuLoopReport {
    std::uint64_t dispatches;           // dispatches submitted and waited for
    std::optional<GpuFailure> failure;  // the fatal error that ended it, if any
};

// Returns the initial value of data-buffer element i: fract(float(i) * 0.0001) in single
// precision, with fract(x) = x - trunc(x).
float initial_data_value(std::uint32_t i);

// Returns the elapsed time as single-precision seconds: whole seconds plus nanoseconds / 1e9.
float elapsed_seconds_f32(std::chrono::nanoseconds elapsed);

// Returns the GPU load set up through `library`, or the error text: "No GPU adapter found: " with
// the loader's or the implementation's description, or "Device request failed: " with the
// implementation's.
std::variant<GpuStress, std::string> start_gpu_stress(const WebGpuLibrary& library,
                                                      const GpuStressOptions& options);

// Dispatches until `running` reads false before an iteration, a fatal error is reported or a
// dispatch is still unfinished `stop_wait_limit` after `running` was cleared (DispatchTimeout);
// `after_submit` (when set) runs on this thread after each submission, before its wait. Returns
// the number of completed dispatches and the failure that stopped it, if any.
GpuLoopReport run_gpu_dispatches(GpuStress& stress, const std::atomic<bool>& running,
                                 const std::function<void(const GpuParams&)>& after_submit = {});

// Returns the data buffer's current contents, or the error text when it cannot be read (always
// so for a load set up without read-back).
std::variant<std::vector<float>, std::string> read_data_buffer(GpuStress& stress);

// Destroys the data buffer while the device goes on, so that the next dispatch is invalid.
void destroy_data_buffer(GpuStress& stress);

}  // namespace calorimon
