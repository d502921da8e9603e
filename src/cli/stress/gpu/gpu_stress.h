#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cli/stress/gpu/gpu_failure.h"
#include "cli/stress/gpu/webgpu_loader.h"
#include "common/platform/console.h"

namespace calorimon {

// A WebGPU device set up for the compute stress: device, queue, pipeline, bind group and buffers.
// Move-only; releases everything when it goes.
class GpuStress {
  public:
    struct State;
    explicit GpuStress(std::unique_ptr<State> state);
    GpuStress(GpuStress&&) noexcept;
    GpuStress& operator=(GpuStress&&) noexcept;
    ~GpuStress();

    // Returns the adapter's name, as its information gives it.
    const std::string& adapter_name() const;
    State& state() { return *state_; }

  private:
    std::unique_ptr<State> state_;
};

// Returns the set-up GPU load, or the error text ("No GPU adapter found: ..." or
// "Device request failed: ...") when no adapter or device can be had.
std::variant<GpuStress, std::string> start_gpu_stress();

// Dispatches the stress shader again and again, one dispatch in flight, until `running` is
// cleared; then releases the device. A fatal error, or a dispatch still unfinished 20 seconds
// after the stop, ends it with one line on the console's standard error. Runs on its own thread.
void gpu_stress_loop(GpuStress stress, std::shared_ptr<std::atomic<bool>> running,
                     Console& console);

// The parts of the GPU load that tests and benchmarks drive directly: set-up from a given library,
// the dispatch loop with an observer.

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

}  // namespace calorimon
