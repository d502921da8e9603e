#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

#include "common/platform/console.h"
#include "common/platform/filesystem.h"

namespace calorimon {

// The stop flag shared by the controller and every load thread; true while the load should run.
using RunningFlag = std::shared_ptr<std::atomic<bool>>;

// The body of one CPU load thread, given the flag and the worker's index.
using CpuWorkerBody = std::function<void(RunningFlag, std::uint64_t)>;

// Exit status of the process when a load thread cannot be created.
inline constexpr int kThreadSpawnFailureStatus = 101;

// Pure pieces of the two CPU kernels, exposed for tests and benchmarks.
namespace kernel {

inline constexpr std::size_t kTableSize = 1'048'576;         // doubles per stress worker (8 MiB)
inline constexpr std::uint64_t kBlockSteps = 200'000;        // steps between looks at the flag
inline constexpr std::uint64_t kSmoothEvery = 64;            // steps between smoothings in a block
inline constexpr std::size_t kFallbackSize = 4'194'304;      // doubles per fallback array (32 MiB)
inline constexpr std::size_t kFallbackRenormEvery = 65'536;  // elements between renormalisations

// Returns the initial table entry j of the worker with the given index.
double table_entry(std::uint64_t j, std::uint64_t index);

// Returns a worker's freshly initialised table.
std::vector<double> make_table(std::uint64_t index);

// Returns the mixed 64-bit hash of step n.
std::uint64_t step_hash(std::uint64_t n);

// The five 20-bit table positions a step touches.
struct Positions {
    std::size_t a;
    std::size_t b;
    std::size_t c;
    std::size_t d;
    std::size_t e;
};

// Returns the positions derived from a step's hash.
Positions step_positions(std::uint64_t k);

// The two values of a step's transcendental chain that reach the table and the block sum.
struct StepValues {
    double r;
    double t;
};

// Returns the transcendental chain's r and t for step n.
StepValues step_values(std::uint64_t n);

// Returns the start of the 4096-entry run that a step with hash k smooths.
inline std::size_t smoothing_start(std::uint64_t k) {
    return static_cast<std::size_t>(k & 0xFF000U);
}

// Replaces the first 16 entries of the run at `start` by weighted sums of its first 256 entries.
void smooth(std::vector<double>& table, std::size_t start);

// Runs the block of steps base … base + kBlockSteps − 1 on the table and returns its sum.
double run_block(std::vector<double>& table, std::uint64_t base);

// Returns the fallback's multiplier for pass q.
double fallback_multiplier(std::uint64_t q);

// Runs pass q of the fallback over the two equally long arrays.
void fallback_pass(std::vector<double>& a, std::vector<double>& b, std::uint64_t q);

}  // namespace kernel

// Loads one CPU with the hashed-table kernel until `running` is cleared; never returns early.
void cpu_stress_worker(RunningFlag running, std::uint64_t index);

// Loads one CPU and the memory bus with the streaming kernel until `running` is cleared.
void fp_fallback_worker(RunningFlag running);

// Returns a started thread running the body; prints "failed to spawn thread" on standard error
// and ends the process with kThreadSpawnFailureStatus when the thread cannot be created.
std::thread spawn_thread_or_exit(std::function<void()> body, Console& console);

// Starts `count` threads running body(running, i) for i = 0 … count − 1, then prints the spawn
// line; returns the handles in start order.
std::vector<std::thread> spawn_workers(unsigned count, const RunningFlag& running,
                                       const CpuWorkerBody& body, std::string_view spawned_text,
                                       Console& console);

// Starts one cpu_stress_worker per available logical CPU and prints the spawn line; returns the
// handles in start order.
std::vector<std::thread> spawn_cpu_workers(const RunningFlag& running,
                                           std::string_view spawned_text, const Filesystem& fs,
                                           Console& console);

}  // namespace calorimon
