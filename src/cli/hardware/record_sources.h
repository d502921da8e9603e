#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform/clock.h"
#include "common/platform/filesystem.h"
#include "common/platform/process_runner.h"

namespace calorimon {

// The nvidia-smi fields a record may ask for, each probed alone once: an unknown field fails a
// whole query.
namespace nvidia_fields {
inline constexpr std::string_view kPowerDraw = "power.draw";
inline constexpr std::string_view kEventReasons = "clocks_event_reasons.active";
inline constexpr std::string_view kThrottleReasons = "clocks_throttle_reasons.active";
}  // namespace nvidia_fields

// The clock event reason bits that mean thermal slowdown (software and hardware).
inline constexpr std::uint64_t kThermalReasonBits = 0x20 | 0x40;

// One RAPL package zone: its energy counter and the range after which the counter wraps.
struct RaplZone {
    std::string energy_file;
    std::uint64_t max_range_uj = 0;
};

// Where the record's extra channels are read on this machine, found once as the load starts.
struct RecordSources {
    std::vector<RaplZone> rapl;                 // package zones only: not psys, not sub-zones
    bool rapl_root_only = false;                // package zones whose counter only root may read
    std::optional<std::string> gpu_power_file;  // DRM hwmon power1_average, else power1_input (µW)
    std::vector<std::string> cpufreq_files;     // scaling_cur_freq of every CPU (kHz)
    std::vector<std::string> throttle_files;    // package_throttle_count, one CPU per package
    std::vector<std::string> fan_files;         // every hwmon fan*_input
    std::vector<std::string> nvidia_fields;     // the fields that answered alone, in query order
};

// Returns the sources found below the filesystem's root and the nvidia-smi fields that answer.
RecordSources find_record_sources(const Filesystem& fs, CommandRunner& commands);

// Returns the nvidia-smi fields that each answer a query of their own with a value: power.draw,
// then the first of clocks_event_reasons.active and clocks_throttle_reasons.active; none, after
// one try, when nvidia-smi cannot be started.
std::vector<std::string> probe_nvidia_fields(CommandRunner& commands);

// Returns the value of a hexadecimal bit mask such as "0x0000000000000040"; nullopt otherwise.
std::optional<std::uint64_t> parse_hex_mask(std::string_view text);

// Returns the energy used between two readings of a counter, in µJ: when the counter went down it
// wrapped, and the range is added (0 when the range is unknown or smaller than the first reading).
std::uint64_t energy_between(std::uint64_t before, std::uint64_t after, std::uint64_t range);

// The extra channels of one sample; each absent when its source gave nothing.
struct ExtraSample {
    std::optional<double> cpu_power;  // W, over cpu_power_span seconds before the sample
    double cpu_power_span = 0.0;
    std::optional<double> gpu_power;     // W
    std::optional<double> cpu_clock;     // MHz, the mean over the CPUs
    std::optional<double> cpu_throttle;  // throttle events since the first sample
    std::optional<double> gpu_throttle;  // 100 while a thermal slowdown is active, else 0
    std::optional<double> fan;           // RPM of the fastest turning fan
};

// Reads the extra channels sample by sample; keeps the counters power and throttling need. Power
// is timed by the clock as the counters are read, so a late sample does not skew it.
class RecordReader {
  public:
    RecordReader(const Filesystem& fs, CommandRunner& commands, const Clock& clock,
                 RecordSources sources);

    // Returns one sample.
    ExtraSample read();

    // Returns whether the package power counter can only be read by root.
    bool power_root_only() const { return sources_.rapl_root_only; }

  private:
    std::optional<double> cpu_power(double& span);
    std::optional<double> cpu_throttle();
    void read_nvidia(ExtraSample& sample);

    const Filesystem& fs_;
    CommandRunner& commands_;
    const Clock& clock_;
    RecordSources sources_;
    std::vector<std::optional<std::uint64_t>> last_energy_;
    std::optional<SteadyTime> last_energy_at_;
    std::vector<std::optional<std::uint64_t>> throttle_base_;
};

}  // namespace calorimon
