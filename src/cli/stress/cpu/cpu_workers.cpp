/*
 * Loads CPUs with floating-point and memory work until a shared flag is cleared. In the table
 * kernel a step number feeds two separate chains, step_values for the numbers and step_hash for
 * the positions, which run_block combines on a table private to the worker. The fallback kernel
 * streams over two large arrays instead. Both look at the flag only between blocks or passes, so a
 * thread ends a little after the flag is cleared; the caller must clear it before joining the
 * returned handles.
 */
#include "cli/stress/cpu/cpu_workers.h"

#include <fmt/color.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>

#include "cli/hardware/hardware.h"
#include "common/util/text.h"

namespace calorimon {

namespace {

// Equals kTableSize - 1, so a masked value is a valid table index; the two must change together,
// and the size must stay a power of two.
constexpr std::uint64_t kPositionMask = 0xFFFFF;

// Makes the value look used to the optimiser at no run-time cost, so the loads cannot be removed
// as dead code.
inline void keep_observable(double value) {
    asm volatile("" : : "r,m"(value) : "memory");
}

// Relaxed order is enough: the flag publishes no other data, and the workers here compute on
// arrays of their own.
bool still_running(const RunningFlag& running) {
    return running->load(std::memory_order_relaxed);
}

}  // namespace

namespace kernel {

double table_entry(std::uint64_t j, std::uint64_t index) {
    return static_cast<double>(j) * 1.0001 + static_cast<double>(index) * 0.001;
}

std::vector<double> make_table(std::uint64_t index) {
    std::vector<double> table(kTableSize);
    for (std::size_t j = 0; j < kTableSize; ++j) {
        table[j] = table_entry(j, index);
    }
    return table;
}

// Multiplication wraps modulo 2^64. The odd multipliers and the xor-shifts are invertible, so
// distinct steps get distinct hashes; step 0 hashes to 0.
std::uint64_t step_hash(std::uint64_t n) {
    std::uint64_t k = n * 2654435761ULL;
    k ^= k >> 16;
    k *= 73244475ULL;
    k ^= k >> 16;
    k *= 73244475ULL;
    k ^= k >> 16;
    k *= 1540483477ULL;
    k ^= k >> 15;
    return k;
}

// The bit fields overlap and positions may coincide: k = 1048576 gives a = 0, b = 1024, c = 1, d =
// 1025 and e = 1024.
Positions step_positions(std::uint64_t k) {
    return Positions{
        static_cast<std::size_t>(k & kPositionMask),
        static_cast<std::size_t>((k >> 10) & kPositionMask),
        static_cast<std::size_t>((k >> 20) & kPositionMask),
        static_cast<std::size_t>(((k >> 10) + (k >> 20)) & kPositionMask),
        static_cast<std::size_t>(((k >> 10) + k) & kPositionMask),
    };
}

// Step 0 gives r = 0 and t = 0: s, p, a and b are 0, so the logarithm of 1 makes l 0.
StepValues step_values(std::uint64_t n) {
    const double x = static_cast<double>(n);
    const double s = std::sin(x * 0.0001);
    const double c = std::cos(x * 0.00013);
    const double p = c * s;
    const double a = std::atan2(p, std::sqrt(std::fabs(p) + 0.001));
    const double b = std::tan(a * 0.1) * 0.01 + a;
    const double e = std::exp(std::sin(b));
    const double l = std::log(std::fabs(b) + 1.0) * e;
    // copysign follows the sign bit (-0.0 gives -1.0); a NaN l stays NaN through pow.
    const double r = std::copysign(1.0, l) * std::pow(std::fabs(l), 0.7);
    const double h = std::hypot(b, r);
    const double t = std::sin(r * 6.283185307179586) * h;
    return StepValues{r, t};
}

// The weights 0.5 to 15.5 add up to 128, so sixteen entries of 1.0 become one of 0.0128. The table
// must reach start + 255.
void smooth(std::vector<double>& table, std::size_t start) {
    std::array<double, 16> sums{};
    for (std::size_t o = 0; o < 16; ++o) {
        double sum = 0.0;
        for (std::size_t w = 0; w < 16; ++w) {
            sum += (static_cast<double>(w) + 0.5) * table[start + 16 * o + w];
        }
        sums[o] = 0.0001 * sum;
    }
    for (std::size_t o = 0; o < 16; ++o) {
        table[start + o] = sums[o];
    }
}

double run_block(std::vector<double>& table, std::uint64_t base) {
    double acc = 0.0;
    for (std::uint64_t i = 0; i < kBlockSteps; ++i) {
        const std::uint64_t n = base + i;
        const StepValues step = step_values(n);
        const std::uint64_t k = step_hash(n);
        const Positions pos = step_positions(k);
        const double v = table[pos.b] + step.t;
        // The order of these writes counts when positions coincide: if c equals a, the next line
        // decays the new v, not the old entry.
        table[pos.a] = v;
        table[pos.c] = table[pos.c] * 0.999 + v * step.r;
        table[pos.e] = table[pos.d] * 0.5 + table[pos.e];
        // True for i = 0 too, so a block of 200000 steps smooths 3125 times.
        if (i % kSmoothEvery == 0) {
            smooth(table, smoothing_start(k));
        }
        acc += step.r + step.t;
    }
    return acc;
}

double fallback_multiplier(std::uint64_t q) {
    return std::sin(static_cast<double>(q) * 0.0001) * 0.5 + 1.0;
}

void fallback_pass(std::vector<double>& a, std::vector<double>& b, std::uint64_t q) {
    const double m = fallback_multiplier(q);
    const std::size_t size = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < size; ++i) {
        const double old = b[i];
        const double x = std::fma(a[i], m, old);
        a[i] = x;
        // Uses the x just computed, so the two updates cannot be swapped.
        const double y = std::cos(old * 0.0001) * std::sin(x * 0.0001) + 0.5;
        b[i] = y;
        if (i % kFallbackRenormEvery == 0) {
            // Keeps the fraction and adds 1: 2.75 becomes 1.75, and -0.25 becomes 0.75.
            a[i] = (x - std::trunc(x)) + 1.0;
            b[i] = (y - std::trunc(y)) + 1.0;
        }
    }
}

}  // namespace kernel

void cpu_stress_worker(RunningFlag running, std::uint64_t index) {
    std::vector<double> table = kernel::make_table(index);
    std::uint64_t base = 0;
    while (still_running(running)) {
        keep_observable(kernel::run_block(table, base));
        // Carries the step number on, so the second block starts at 200000 instead of repeating
        // the first.
        base += kernel::kBlockSteps;
    }
}

void fp_fallback_worker(RunningFlag running) {
    std::vector<double> a(kernel::kFallbackSize, 1.0001);
    std::vector<double> b(kernel::kFallbackSize, 0.9999);
    std::uint64_t q = 0;
    while (still_running(running)) {
        kernel::fallback_pass(a, b, q);
        keep_observable(a[q % a.size()]);
        ++q;
    }
}

std::thread spawn_thread_or_exit(std::function<void()> body, Console& console) {
    try {
        return std::thread(std::move(body));
    } catch (const std::system_error&) {
        console.err("failed to spawn thread\n");
        // Other load threads may be running: end at once without running exit handlers.
        std::_Exit(kThreadSpawnFailureStatus);
    }
}

std::vector<std::thread> spawn_workers(unsigned count, const RunningFlag& running,
                                       const CpuWorkerBody& body, std::string_view spawned_text,
                                       Console& console) {
    std::vector<std::thread> handles;
    // With the room reserved, push_back cannot reallocate, and so cannot throw, while started
    // threads are waiting to be joined.
    handles.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        // Each thread holds its own copy of the body and of the shared pointer, which keeps the
        // flag alive for it.
        handles.push_back(spawn_thread_or_exit([body, running, i] { body(running, i); }, console));
    }
    const std::string mark = console.paint(Stream::Out, "✓", fmt::fg(fmt::terminal_color::green));
    console.out("  " + mark + " " + fill_all(spawned_text, std::to_string(count)) + "\n");
    return handles;
}

std::vector<std::thread> spawn_cpu_workers(const RunningFlag& running,
                                           std::string_view spawned_text, const Filesystem& fs,
                                           Console& console) {
    return spawn_workers(available_cpus(fs), running, cpu_stress_worker, spawned_text, console);
}

}  // namespace calorimon
