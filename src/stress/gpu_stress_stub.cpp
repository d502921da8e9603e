// Placeholder until the WebGPU load lands: no adapter can be had.
#include "stress/gpu_stress.h"

namespace calorimon {

struct GpuStress::State {
    std::string adapter_name;
};

GpuStress::GpuStress(std::unique_ptr<State> state) : state_(std::move(state)) {}
GpuStress::GpuStress(GpuStress&&) noexcept = default;
GpuStress& GpuStress::operator=(GpuStress&&) noexcept = default;
// Defaulted here, where State is complete, because unique_ptr needs the full type to delete it.
GpuStress::~GpuStress() = default;

const std::string& GpuStress::adapter_name() const {
    // A moved-from object holds a null state, so this must not be called on one.
    return state_->adapter_name;
}

std::variant<GpuStress, std::string> start_gpu_stress() {
    return std::string("No GPU adapter found: WebGPU support is not built in");
}

void gpu_stress_loop(GpuStress, std::shared_ptr<std::atomic<bool>>) {}

}  // namespace calorimon
