#pragma once

// What a set-up GPU load holds. Shared by the set-up, the dispatch loop and the test read-back.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "cli/stress/gpu/gpu_failure.h"
#include "cli/stress/gpu/gpu_stress.h"
#include "cli/stress/gpu/webgpu_loader.h"

namespace calorimon {

// One reference to a WebGPU object, released when it goes.
template <typename Handle>
class WgpuRef {
  public:
    using Release = void (*)(Handle);

    WgpuRef() = default;
    WgpuRef(Handle handle, Release release) : handle_(handle), release_(release) {}
    WgpuRef(WgpuRef&& other) noexcept
        : handle_(std::exchange(other.handle_, nullptr)), release_(other.release_) {}
    WgpuRef& operator=(WgpuRef&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, nullptr);
            release_ = other.release_;
        }
        return *this;
    }
    WgpuRef(const WgpuRef&) = delete;
    WgpuRef& operator=(const WgpuRef&) = delete;
    ~WgpuRef() { reset(); }

    // Returns the handle (null when empty).
    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    // Releases the reference now.
    void reset() {
        if (handle_ != nullptr && release_ != nullptr) {
            release_(handle_);
        }
        handle_ = nullptr;
    }

  private:
    Handle handle_ = nullptr;
    Release release_ = nullptr;
};

struct GpuStress::State {
    State(const WebGpuApi& api_in, const GpuStressOptions& options_in)
        : api(api_in), options(options_in) {}

    const WebGpuApi api;
    const GpuStressOptions options;
    std::string adapter_name;
    // Filled by the device's callbacks; declared before the handles so that it outlives them.
    GpuFailureLatch failures;
    std::uint64_t waits_requested = 0;
    std::uint64_t waits_completed = 0;

    WgpuRef<WGPUInstance> instance;
    WgpuRef<WGPUAdapter> adapter;
    WgpuRef<WGPUDevice> device;
    WgpuRef<WGPUQueue> queue;
    WgpuRef<WGPUComputePipeline> pipeline;
    WgpuRef<WGPUBuffer> data_buffer;
    WgpuRef<WGPUBuffer> params_buffer;
    WgpuRef<WGPUBindGroup> bind_group;
};

// Returns a WebGPU text view of the bytes (not NUL-terminated).
inline WGPUStringView wgpu_text(std::string_view text) {
    return WGPUStringView{text.data(), text.size()};
}

// Returns the text a WebGPU text view holds (empty when absent).
std::string text_of(WGPUStringView view);

// Runs the instance's ready callbacks again and again, pausing briefly in between, until
// `done()` is true.
void process_events_until(const GpuStress::State& state, const std::function<bool()>& done);

}  // namespace calorimon
