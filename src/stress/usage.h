#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "hardware/clock.h"
#include "hardware/command_runner.h"
#include "hardware/filesystem.h"

namespace calorimon {

// Per-CPU usage since the previous refresh, from /proc/stat; lives for one stress run.
class UsageSampler {
  public:
    UsageSampler(const Filesystem& fs, const Clock& clock);

    // Refreshes (at most every 200 ms) and returns the average CPU usage in percent; 0 on the
    // first call, NaN when /proc/stat could never be read.
    double read_cpu_usage();

  private:
    struct Cpu {
        std::array<std::uint64_t, 10> previous{};
        std::array<std::uint64_t, 10> current{};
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
