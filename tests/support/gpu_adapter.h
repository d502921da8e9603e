#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace calorimon::testing {

// Returns why this machine has no WebGPU adapter to test on, or nullopt when it has one; the
// adapter is looked for once per test program.
std::optional<std::string> missing_gpu_adapter();

// Returns whether a missing adapter fails the GPU tests instead of skipping them (the test script,
// which installs the software adapter, sets CALORIMON_REQUIRE_GPU).
inline bool gpu_adapter_required() {
    return std::getenv("CALORIMON_REQUIRE_GPU") != nullptr;
}

}  // namespace calorimon::testing

// Skips the calling test, saying why, when there is no WebGPU adapter; fails it instead when the
// adapter is required.
#define CALORIMON_NEEDS_GPU_ADAPTER()                                                            \
    if (const auto missing = ::calorimon::testing::missing_gpu_adapter()) {                      \
        if (::calorimon::testing::gpu_adapter_required()) {                                      \
            FAIL() << "no WebGPU adapter, but CALORIMON_REQUIRE_GPU is set: " << *missing;       \
        }                                                                                        \
        GTEST_SKIP() << "no WebGPU adapter on this machine (" << *missing                        \
                     << "); install a Vulkan driver, such as Mesa's llvmpipe, to run this test"; \
    }
