#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>

namespace calorimon {

// What went wrong on a WebGPU device after set-up.
// DispatchTimeout: a dispatch did not finish in time after the run was told to stop.
enum class GpuFailureKind {
    DeviceLost,
    ValidationError,
    OutOfMemory,
    InternalError,
    OtherError,
    DispatchTimeout
};

// A fatal WebGPU error with the implementation's description of it.
struct GpuFailure {
    GpuFailureKind kind;
    std::string message;
};

// Returns the one-line report of a failure that ended the GPU load (no line end; line breaks in
// the implementation's text become spaces).
std::string format_gpu_failure_report(const GpuFailure& failure);

// Returns the failure kind of an uncaptured WebGPU error type code.
GpuFailureKind failure_kind_of_error_type(unsigned error_type);

// Keeps the first fatal error a device reports; later ones are dropped. Safe to fill from any
// thread while the GPU thread polls it.
class GpuFailureLatch {
  public:
    // Records the failure unless one was already recorded.
    void record(GpuFailureKind kind, std::string_view message);
    // Returns whether a failure has been recorded.
    bool failed() const { return state_.load(std::memory_order_acquire) == Recorded; }
    // Returns the recorded failure, or nullopt while there is none.
    std::optional<GpuFailure> failure() const;

  private:
    enum : int { Empty, Writing, Recorded };
    std::atomic<int> state_{Empty};
    GpuFailure failure_{GpuFailureKind::OtherError, {}};
};

}  // namespace calorimon
