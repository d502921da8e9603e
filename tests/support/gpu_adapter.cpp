/*
 * Finds out whether a GPU load can start by starting one and keeping the error text if that fails.
 * The static's initialiser does this once, and later calls reuse the answer.
 */
#include "support/gpu_adapter.h"

#include <variant>

#include "cli/stress/gpu/gpu_stress.h"
#include "support/fixture.h"

namespace calorimon::testing {

std::optional<std::string> missing_gpu_adapter() {
    static const std::optional<std::string> missing = []() -> std::optional<std::string> {
        // The Vulkan loader complains on standard error when XDG_RUNTIME_DIR is unset.
        static const TempDir runtime_dir;
        // The 0 keeps a value that is already set.
        setenv("XDG_RUNTIME_DIR", runtime_dir.path().c_str(), 0);
        auto started = start_gpu_stress(webgpu_library(), GpuStressOptions{DataReadback::Off, 1});
        if (const auto* error = std::get_if<std::string>(&started)) {
            return *error;
        }
        return std::nullopt;
    }();
    return missing;
}

}  // namespace calorimon::testing
