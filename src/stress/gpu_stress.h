#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <variant>

#include "hardware/console.h"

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

}  // namespace calorimon
