// The GPU load on the machine's real WebGPU implementation (a software Vulkan adapter on machines
// without a GPU). One full-size dispatch in the whole file: it takes seconds on a software adapter.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cli/stress/gpu/gpu_stress.h"
#include "common/platform/console.h"
#include "support/fixture.h"
#include "support/gpu_adapter.h"
#include "support/gpu_readback.h"
#include "support/recording_console.h"

namespace calorimon {
namespace {

using namespace std::chrono_literals;

// The Vulkan loader complains on standard error when XDG_RUNTIME_DIR is unset; give it a folder.
void give_vulkan_a_runtime_dir() {
    static const testing::TempDir runtime_dir;
    setenv("XDG_RUNTIME_DIR", runtime_dir.path().c_str(), 0);
}

std::variant<GpuStress, std::string> start(const GpuStressOptions& options) {
    give_vulkan_a_runtime_dir();
    return start_gpu_stress(webgpu_library(), options);
}

std::vector<float> read_back(GpuStress& gpu) {
    auto read = read_data_buffer(gpu);
    if (const auto* error = std::get_if<std::string>(&read)) {
        ADD_FAILURE() << *error;
        return {};
    }
    return std::get<std::vector<float>>(std::move(read));
}

// The stress shader's arithmetic evaluated on the CPU in single precision, in the shader's order.
namespace reference {

float fract(float x) {
    return x - std::floor(x);
}

float hash(float px, float py) {
    float qx = fract(px * 443.8975F);
    float qy = fract(py * 397.2973F);
    const float d = qx * (qy + 19.19F) + qy * (qx + 19.19F);
    qx = qx + d;
    qy = qy + d;
    return fract(qx * qy);
}

float heavy_compute(float seed, float t) {
    float acc = seed;
    for (std::uint32_t i = 0; i < 64; ++i) {
        const float fi = static_cast<float>(i);
        const float h = hash(acc + fi, t + fi * 0.1F);
        const float a = std::sin(acc * 1.7F + h * 6.283F) * std::cos(fi * 0.1F + t);
        const float b = std::cos(acc * 2.3F - h * 3.141F) * std::sin(fi * 0.13F - t * 0.7F);
        const float c = std::sin(a * b + h) * std::cos(a - b);
        const float d = std::fma(a, b, c) * std::fma(c, h, a);
        acc = fract(acc + d * 0.01F + a * b * 0.001F);
        acc = std::fma(acc, 1.0001F, std::sin(acc * 12.9898F + fi) * 0.0001F);
        acc = std::fma(acc, 0.9999F, std::cos(acc * 78.233F + t) * 0.0001F);
    }
    return acc;
}

float shader(std::uint32_t idx, float value, const GpuParams& params) {
    const float t = params.time;
    const float iter = params.iteration;
    const float seed = value + static_cast<float>(idx) * 0.0001F + iter * 0.001F;
    float result = heavy_compute(seed, t);
    result = result + heavy_compute(result + t * 0.3F, t * 1.3F) * 0.5F;
    result = result + heavy_compute(result * 0.7F + iter, t * 0.7F) * 0.25F;
    return fract(result);
}

}  // namespace reference

// Distance between two values of [0, 1) taken around the circle, as fract() wraps.
double wrapped_distance(float a, float b) {
    const double d = std::fabs(static_cast<double>(a) - static_cast<double>(b));
    return std::min(d, 1.0 - d);
}

TEST(GpuDevice, TheSoftwareAdapterIsFoundAndNamed) {
    CALORIMON_NEEDS_GPU_ADAPTER();
    auto started = start(GpuStressOptions{});
    ASSERT_TRUE(std::holds_alternative<GpuStress>(started)) << std::get<std::string>(started);
    auto& gpu = std::get<GpuStress>(started);
    EXPECT_NE(gpu.adapter_name().find("llvmpipe"), std::string::npos) << gpu.adapter_name();
    // The real load never copies its buffer out.
    EXPECT_TRUE(std::holds_alternative<std::string>(read_data_buffer(gpu)));
}

// The real geometry, once: the buffer's initial contents, one dispatch over all of it with
// `running` cleared while it executes, and its results against the CPU.
TEST(GpuDevice, OneFullDispatchStoppedWhileRunningCoversTheBufferLikeTheCpu) {
    CALORIMON_NEEDS_GPU_ADAPTER();
    // A full dispatch on a software adapter of a busy machine can take longer than the load's own
    // limit on waiting after the stop; this test is about the buffer, so it waits longer.
    auto started = start(GpuStressOptions{DataReadback::On, GPU_WORKGROUP_COUNT, 300s});
    ASSERT_TRUE(std::holds_alternative<GpuStress>(started)) << std::get<std::string>(started);
    auto& gpu = std::get<GpuStress>(started);

    const std::vector<float> before = read_back(gpu);
    ASSERT_EQ(before.size(), GPU_DATA_ELEMENTS);
    EXPECT_EQ(before[10'000], 0.0F);
    EXPECT_NEAR(before[10'001], 0.0001F, 1e-7);
    EXPECT_EQ(before[GPU_DATA_ELEMENTS - 1], initial_data_value(GPU_DATA_ELEMENTS - 1));
    std::size_t not_initial = 0;
    for (std::uint32_t i = 0; i < GPU_DATA_ELEMENTS; ++i) {
        not_initial += before[i] != initial_data_value(i) ? 1 : 0;
    }
    EXPECT_EQ(not_initial, 0U);

    // Cleared right after the first submission, while the dispatch is still executing.
    std::atomic<bool> running{true};
    std::vector<GpuParams> submitted;
    const GpuLoopReport report = run_gpu_dispatches(gpu, running, [&](const GpuParams& params) {
        submitted.push_back(params);
        running.store(false);
    });
    EXPECT_EQ(report.dispatches, 1U);
    EXPECT_FALSE(report.failure.has_value());
    ASSERT_EQ(submitted.size(), 1U);
    EXPECT_GE(submitted[0].time, 0.0F);
    EXPECT_EQ(submitted[0].iteration, 0.0F);

    const std::vector<float> after = read_back(gpu);
    ASSERT_EQ(after.size(), GPU_DATA_ELEMENTS);
    std::size_t workgroups_untouched = 0;
    std::size_t out_of_range = 0;
    for (std::uint32_t group = 0; group < GPU_WORKGROUP_COUNT; ++group) {
        bool changed = false;
        for (std::uint32_t i = group * GPU_WORKGROUP_SIZE; i < (group + 1) * GPU_WORKGROUP_SIZE;
             ++i) {
            changed = changed || after[i] != before[i];
            out_of_range += (after[i] >= 0.0F && after[i] < 1.0F) ? 0 : 1;
        }
        workgroups_untouched += changed ? 0 : 1;
    }
    EXPECT_EQ(workgroups_untouched, 0U);
    EXPECT_EQ(out_of_range, 0U);

    // Element by element the GPU cannot match the CPU to a fixed tolerance: sin and cos are
    // approximations on a GPU (WGSL allows 2^-11 absolute error), and the shader amplifies any
    // difference: 192 rounds of hash(), which multiplies by ~443 before fract(), turn a one-ulp
    // change of sin on the CPU alone into result changes of up to 0.5. Each round moves the
    // accumulator by at most a few hundredths, though, so results stay near the CPU's: measured
    // median distance 0.04 (0.02 for a one-ulp change on the CPU), while a wrong seed or unrelated
    // values give about 0.25. So: the median over 4,096 elements spread over the buffer is
    // below 0.1.
    std::vector<double> distances;
    for (std::uint32_t i = 0; i < GPU_DATA_ELEMENTS; i += GPU_DATA_ELEMENTS / 4'096) {
        distances.push_back(
            wrapped_distance(after[i], reference::shader(i, before[i], submitted[0])));
    }
    std::nth_element(distances.begin(), distances.begin() + distances.size() / 2, distances.end());
    EXPECT_LT(distances[distances.size() / 2], 0.1);
}

TEST(GpuDevice, EachDispatchSeesTheNextIterationAndTouchesOnlyItsWorkgroups) {
    CALORIMON_NEEDS_GPU_ADAPTER();
    auto started = start(GpuStressOptions{DataReadback::On, 1});
    ASSERT_TRUE(std::holds_alternative<GpuStress>(started)) << std::get<std::string>(started);
    auto& gpu = std::get<GpuStress>(started);

    std::atomic<bool> running{true};
    std::vector<GpuParams> submitted;
    const GpuLoopReport report = run_gpu_dispatches(gpu, running, [&](const GpuParams& params) {
        submitted.push_back(params);
        if (submitted.size() == 3) {
            running.store(false);
        }
    });
    EXPECT_EQ(report.dispatches, 3U);
    EXPECT_FALSE(report.failure.has_value());
    ASSERT_EQ(submitted.size(), 3U);
    for (std::size_t i = 0; i < submitted.size(); ++i) {
        EXPECT_EQ(submitted[i].iteration, static_cast<float>(i));
        EXPECT_GE(submitted[i].time, i == 0 ? 0.0F : submitted[i - 1].time);
    }

    const std::vector<float> after = read_back(gpu);
    ASSERT_EQ(after.size(), GPU_DATA_ELEMENTS);
    std::size_t changed_inside = 0;
    std::size_t changed_outside = 0;
    for (std::uint32_t i = 0; i < GPU_DATA_ELEMENTS; ++i) {
        const bool changed = after[i] != initial_data_value(i);
        (i < GPU_WORKGROUP_SIZE ? changed_inside : changed_outside) += changed ? 1 : 0;
    }
    EXPECT_GT(changed_inside, GPU_WORKGROUP_SIZE - 4);
    EXPECT_EQ(changed_outside, 0U);
}

TEST(GpuDevice, AFatalErrorEndsTheThreadWithAOneLineReport) {
    CALORIMON_NEEDS_GPU_ADAPTER();
    auto started = start(GpuStressOptions{});
    ASSERT_TRUE(std::holds_alternative<GpuStress>(started)) << std::get<std::string>(started);
    auto& gpu = std::get<GpuStress>(started);
    // Every dispatch after this is invalid: the device reports a validation error.
    destroy_data_buffer(gpu);
    const auto running = std::make_shared<std::atomic<bool>>(true);

    RecordingConsole console;
    gpu_stress_loop(std::move(gpu), running, console);
    const std::string err = console.err_text();

    EXPECT_TRUE(running->load()) << "the loop ended on its own";
    const auto at = err.find("GPU stress stopped: WebGPU validation error: ");
    ASSERT_NE(at, std::string::npos) << err;
    const auto end = err.find('\n', at);
    ASSERT_NE(end, std::string::npos);
    EXPECT_NE(err.substr(at, end - at).find("data-buffer"), std::string::npos) << err;
}

// A device that never reports its dispatch done: once the run is told to stop, the loop waits the
// stop wait limit, says so in one line and ends.
TEST(GpuDevice, ADispatchThatNeverFinishesEndsTheLoopSoonAfterTheStop) {
    CALORIMON_NEEDS_GPU_ADAPTER();
    give_vulkan_a_runtime_dir();
    const WebGpuLibrary& library = webgpu_library();
    ASSERT_TRUE(std::holds_alternative<WebGpuApi>(library)) << std::get<std::string>(library);
    WebGpuApi api = std::get<WebGpuApi>(library);
    api.queue_on_submitted_work_done = [](WGPUQueue, WGPUQueueWorkDoneCallbackInfo) {
        return WGPUFuture{};
    };
    auto started = start_gpu_stress(api, GpuStressOptions{DataReadback::Off, 1, 200ms});
    ASSERT_TRUE(std::holds_alternative<GpuStress>(started)) << std::get<std::string>(started);

    const auto running = std::make_shared<std::atomic<bool>>(true);
    RecordingConsole console;
    std::promise<void> ended;
    std::thread loop([&, gpu = std::move(std::get<GpuStress>(started))]() mutable {
        gpu_stress_loop(std::move(gpu), running, console);
        ended.set_value();
    });
    std::this_thread::sleep_for(100ms);
    running->store(false);
    if (ended.get_future().wait_for(30s) != std::future_status::ready) {
        // The loop would block the join for ever; end the test program rather than hang.
        std::fputs("the GPU loop did not end within 30 s of the stop\n", stderr);
        std::_Exit(1);
    }
    loop.join();
    EXPECT_EQ(console.err_text(),
              "GPU stress stopped: WebGPU dispatch did not finish: no completion within 200 ms of "
              "the stop\n");
}

TEST(GpuLoader, AMissingOrWrongLibraryIsAnAdapterFailureWithTheLoadersText) {
    const testing::TempDir dir;
    const std::string not_a_library = dir.write("libwebgpu_wrapper.so", "not a library");
    struct Case {
        std::string path;
        std::string text;
    };
    const Case cases[] = {
        {dir.path() + "/missing/libwebgpu_wrapper.so",
         dir.path() + "/missing/libwebgpu_wrapper.so: cannot open shared object file: No such "
                      "file or directory"},
        {not_a_library, not_a_library + ": "},
        {"libm.so.6", "undefined symbol: wgpuCreateInstance"},
    };
    for (const Case& c : cases) {
        const auto started = start_gpu_stress(load_webgpu_library(c.path), GpuStressOptions{});
        ASSERT_TRUE(std::holds_alternative<std::string>(started)) << c.path;
        const std::string& error = std::get<std::string>(started);
        EXPECT_EQ(error.rfind("No GPU adapter found: ", 0), 0U) << error;
        EXPECT_NE(error.find(c.text), std::string::npos) << error;
    }
}

// The Vulkan loader reads VK_ICD_FILENAMES once per process, so the case runs in a fresh child.
TEST(GpuLoader, NoVulkanDriverIsAnAdapterFailureWithTheImplementationsText) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("VK_ICD_FILENAMES", "/nonexistent.json", 1);
            const auto started = start(GpuStressOptions{});
            const std::string text = std::holds_alternative<std::string>(started)
                                         ? std::get<std::string>(started)
                                         : "adapter " + std::get<GpuStress>(started).adapter_name();
            std::fprintf(stderr, "[%s]\n", text.c_str());
            std::fflush(stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "\\[No GPU adapter found: No supported adapters\\]");
}

}  // namespace
}  // namespace calorimon
