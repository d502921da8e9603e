#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "common/platform/clock.h"
#include "common/platform/filesystem.h"
#include "common/platform/process_runner.h"

namespace calorimon {

// One CPU's cumulative time counters from /proc/stat, in clock ticks: user, nice, system, idle,
// iowait, irq, softirq, steal, guest, guest_nice.
using CpuCounters = std::array<std::uint64_t, 10>;

// Returns the counters of the per-CPU lines of a /proc/stat text: the "cpu" lines after the first
// (aggregate) line, up to the first line that is not one. Missing or unparsable fields are 0.
std::vector<CpuCounters> parse_proc_stat(std::string_view text);

// Returns one CPU's usage in percent (0 to 100) between two readings of its counters; 0 when
// nothing changed or the counters went backwards.
float cpu_usage_between(const CpuCounters& before, const CpuCounters& after);

// Per-CPU usage since the previous refresh, from /proc/stat; lives for one stress run.
class UsageSampler {
  public:
    UsageSampler(const Filesystem& fs, const Clock& clock);

    // Refreshes (at most every 200 ms) and returns the average CPU usage in percent; 0 on the
    // first call, NaN when /proc/stat could never be read.
    double read_cpu_usage();

  private:
    struct Cpu {
        CpuCounters previous{};
        CpuCounters current{};
        float usage = 0.0F;
    };
    void refresh();

    const Filesystem& fs_;
    const Clock& clock_;
    std::optional<SteadyTime> last_refresh_;
    std::vector<Cpu> cpus_;
};

// Returns the average CPU usage in percent, refreshing the sampler.
inline double read_cpu_usage(UsageSampler& sampler) {
    return sampler.read_cpu_usage();
}

// Returns the GPU utilisation in percent from nvidia-smi, else rocm-smi; absent when neither gives
// a number.
std::optional<double> read_gpu_usage(CommandRunner& commands);

}  // namespace calorimon
