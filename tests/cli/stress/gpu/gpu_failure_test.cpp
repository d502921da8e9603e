/*
 * Checks the parts of the GPU load that need no device: turning a failure into a one-line report,
 * mapping numeric error codes to kinds, latching a failure, and the arithmetic for the buffer's
 * initial values and the elapsed time. Each check calls the function directly with fixed input, so
 * it runs on machines without an adapter.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>

#include "cli/stress/gpu/gpu_failure.h"
#include "cli/stress/gpu/gpu_stress.h"

namespace calorimon {
namespace {

struct ReportCase {
    GpuFailure failure;
    const char* expected;
};

TEST(GpuFailureReport, IsOneLineNamingTheKindAndTheImplementationText) {
    // Line breaks with the blanks around them shrink to one space, and blanks at either end go. An
    // empty text also drops the colon after the kind. The byte 0xFF is never valid UTF-8 and comes
    // out as U+FFFD, the bytes EF BF BD.
    const ReportCase cases[] = {
        {{GpuFailureKind::DeviceLost, "VK_ERROR_DEVICE_LOST"},
         "GPU stress stopped: WebGPU device lost: VK_ERROR_DEVICE_LOST"},
        {{GpuFailureKind::ValidationError,
          "Destroyed buffer used in a submit.\n - While calling [Queue].Submit\n"},
         "GPU stress stopped: WebGPU validation error: Destroyed buffer used in a submit. - While "
         "calling [Queue].Submit"},
        {{GpuFailureKind::OutOfMemory, "out of memory"},
         "GPU stress stopped: WebGPU out-of-memory error: out of memory"},
        {{GpuFailureKind::InternalError, "  broken\r\n"},
         "GPU stress stopped: WebGPU internal error: broken"},
        {{GpuFailureKind::OtherError, ""}, "GPU stress stopped: WebGPU error"},
        {{GpuFailureKind::DeviceLost, "bad \xff byte"},
         "GPU stress stopped: WebGPU device lost: bad \xEF\xBF\xBD byte"},
    };
    for (const ReportCase& c : cases) {
        EXPECT_EQ(format_gpu_failure_report(c.failure), c.expected);
    }
}

TEST(GpuFailureReport, ErrorTypeCodesMapToKinds) {
    EXPECT_EQ(failure_kind_of_error_type(2), GpuFailureKind::ValidationError);
    EXPECT_EQ(failure_kind_of_error_type(3), GpuFailureKind::OutOfMemory);
    EXPECT_EQ(failure_kind_of_error_type(4), GpuFailureKind::InternalError);
    EXPECT_EQ(failure_kind_of_error_type(5), GpuFailureKind::OtherError);
}

TEST(GpuFailureLatch, KeepsTheFirstFailureOnly) {
    GpuFailureLatch latch;
    EXPECT_FALSE(latch.failed());
    EXPECT_FALSE(latch.failure().has_value());
    latch.record(GpuFailureKind::ValidationError, "first");
    // The later record changes neither the kind nor the message, so a report names what went wrong
    // first.
    latch.record(GpuFailureKind::DeviceLost, "second");
    ASSERT_TRUE(latch.failure().has_value());
    EXPECT_EQ(latch.failure()->kind, GpuFailureKind::ValidationError);
    EXPECT_EQ(latch.failure()->message, "first");
}

TEST(GpuInitialData, RisesByATenThousandthAndWrapsEveryTenThousandElements) {
    EXPECT_EQ(initial_data_value(0), 0.0F);
    EXPECT_EQ(initial_data_value(1), 0.0001F);
    EXPECT_EQ(initial_data_value(10'000), 0.0F);
    // 10,001 leaves remainder 1, so the value is that of element 1, within a small tolerance.
    EXPECT_NEAR(initial_data_value(10'001), 0.0001F, 1e-7);
    EXPECT_EQ(initial_data_value(5'000), 0.5F);
    // The last index leaves remainder 4,303 when divided by 10,000, hence 0.4303.
    EXPECT_NEAR(initial_data_value(GPU_DATA_ELEMENTS - 1), 0.4303F, 1e-4);
}

TEST(GpuElapsedSeconds, AddsWholeSecondsAndNanoseconds) {
    using std::chrono::nanoseconds;
    EXPECT_EQ(elapsed_seconds_f32(nanoseconds(0)), 0.0F);
    // 1.5 and 0.25 are exact in binary, so they can be compared with EXPECT_EQ.
    EXPECT_EQ(elapsed_seconds_f32(nanoseconds(1'500'000'000)), 1.5F);
    EXPECT_EQ(elapsed_seconds_f32(nanoseconds(250'000'000)), 0.25F);
    // A long run keeps counting, at single precision.
    EXPECT_EQ(elapsed_seconds_f32(std::chrono::hours(100)), 360'000.0F);
}

}  // namespace
}  // namespace calorimon
