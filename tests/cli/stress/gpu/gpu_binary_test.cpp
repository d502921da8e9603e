// The GPU side of a whole `calorimon --test gpu` run: the start line on the real adapter, and the
// fallback warning when no driver or no library can be had. The closing countdown is sped up
// from outside with libfaketime.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/i18n/catalog.h"
#include "support/fixture.h"
#include "support/gpu_adapter.h"
#include "support/text_checks.h"

namespace calorimon {
namespace {

const std::string RUN_ARGS =
    " --test gpu --duration 1 --no-submit --cooling-type air --cooling-model x --ambient-temp 22"
    " </dev/null 2>&1";

// Runs the shell command and returns everything it printed.
std::string output_of(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "could not run " << command;
        return out;
    }
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        out.append(buffer.data(), n);
    }
    EXPECT_EQ(pclose(pipe), 0) << out;
    return out;
}

std::string run_calorimon(const std::string& binary, const std::string& environment) {
    static const testing::TempDir runtime_dir;
    return output_of("env NO_COLOR=1 XDG_RUNTIME_DIR=" + runtime_dir.path() + " " + environment +
                     " faketime -f '+0 x30' " + binary + RUN_ARGS);
}

TEST(GpuBinary, ARunOnTheSoftwareAdapterAnnouncesIt) {
    CALORIMON_NEEDS_GPU_ADAPTER();
    const std::string out = run_calorimon(CALORIMON_BINARY, "");
    EXPECT_NE(out.find("  ✓ Starting GPU stress (WebGPU compute on llvmpipe"), std::string::npos)
        << out;
    testing::expect_none_of(out, {testing::before_placeholder(kEnglish.gpu_unavailable_fallback)});
}

TEST(GpuBinary, WithoutAVulkanDriverTheRunFallsBackWithTheImplementationsText) {
    const std::string out = run_calorimon(CALORIMON_BINARY, "VK_ICD_FILENAMES=/nonexistent.json");
    EXPECT_NE(out.find("  ⚠ WebGPU not available (No GPU adapter found: No supported adapters), "
                       "using CPU-based FP stress\n"),
              std::string::npos)
        << out;
}

TEST(GpuBinary, WithoutTheLibraryTheRunFallsBackWithTheLoadersText) {
    // A copy of the program in a folder without the library beside it.
    const testing::TempDir dir;
    const std::string copy = dir.path() + "/calorimon";
    std::filesystem::copy_file(CALORIMON_BINARY, copy);
    const std::string out = run_calorimon(copy, "LD_LIBRARY_PATH=");
    EXPECT_NE(out.find("  ⚠ WebGPU not available (No GPU adapter found: libwebgpu_wrapper.so: "
                       "cannot open shared object file: No such file or directory), using "
                       "CPU-based FP stress\n"),
              std::string::npos)
        << out;
}

TEST(GpuBinary, TheLibraryBesideTheProgramIsTheOneLoaded) {
    // A broken library beside the copy: its loader error shows that this one was tried.
    const testing::TempDir dir;
    const std::string copy = dir.path() + "/calorimon";
    std::filesystem::copy_file(CALORIMON_BINARY, copy);
    const std::string beside = dir.write("libwebgpu_wrapper.so", "not a library");
    const std::string out = run_calorimon(copy, "LD_LIBRARY_PATH=");
    EXPECT_NE(out.find("  ⚠ WebGPU not available (No GPU adapter found: " + beside + ": "),
              std::string::npos)
        << out;
}

}  // namespace
}  // namespace calorimon
