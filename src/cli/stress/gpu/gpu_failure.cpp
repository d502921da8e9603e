/*
 * Classifies WebGPU errors, keeps the first fatal one and words it as a one-line report. An error
 * callback maps its code to a kind and records it in the latch; the dispatch loop polls the latch
 * and the stored failure ends up in the report. The latch moves one way, from Empty through
 * Writing to Recorded, and its failure may be read only in the last state.
 */
#include "cli/stress/gpu/gpu_failure.h"

#include "cli/stress/gpu/webgpu.h"
#include "common/util/text.h"

namespace calorimon {

namespace {

std::string_view describe(GpuFailureKind kind) {
    switch (kind) {
        case GpuFailureKind::DeviceLost:
            return "WebGPU device lost";
        case GpuFailureKind::ValidationError:
            return "WebGPU validation error";
        case GpuFailureKind::OutOfMemory:
            return "WebGPU out-of-memory error";
        case GpuFailureKind::InternalError:
            return "WebGPU internal error";
        case GpuFailureKind::DispatchTimeout:
            return "WebGPU dispatch did not finish";
        case GpuFailureKind::OtherError:
            break;
    }
    return "WebGPU error";
}

// Blank lines drop out and the others are trimmed and joined by one space, so "a", "" and "  b" on
// three lines give "a b".
std::string one_line(std::string_view text) {
    std::string joined;
    for (const std::string_view line : split_lines(text)) {
        const std::string_view part = trim(line);
        if (part.empty()) {
            continue;
        }
        if (!joined.empty()) {
            joined += ' ';
        }
        joined += part;
    }
    return joined;
}

}  // namespace

std::string format_gpu_failure_report(const GpuFailure& failure) {
    std::string report = "GPU stress stopped: ";
    report += describe(failure.kind);
    const std::string message = one_line(to_valid_utf8(failure.message));
    if (!message.empty()) {
        report += ": " + message;
    }
    return report;
}

GpuFailureKind failure_kind_of_error_type(unsigned error_type) {
    switch (error_type) {
        case WGPUErrorType_Validation:
            return GpuFailureKind::ValidationError;
        case WGPUErrorType_OutOfMemory:
            return GpuFailureKind::OutOfMemory;
        case WGPUErrorType_Internal:
            return GpuFailureKind::InternalError;
        default:
            return GpuFailureKind::OtherError;
    }
}

void GpuFailureLatch::record(GpuFailureKind kind, std::string_view message) {
    int expected = Empty;
    // Whoever moves Empty to Writing alone may write failure_; a second caller drops its error
    // even while the first is still being copied.
    if (!state_.compare_exchange_strong(expected, Writing, std::memory_order_acq_rel)) {
        return;
    }
    failure_ = GpuFailure{kind, std::string(message)};
    // Pairs with the acquire load in failed(): a reader that sees Recorded also sees the whole
    // failure_.
    state_.store(Recorded, std::memory_order_release);
}

std::optional<GpuFailure> GpuFailureLatch::failure() const {
    if (!failed()) {
        return std::nullopt;
    }
    return failure_;
}

}  // namespace calorimon
