#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/protocol/documents.h"

namespace calorimon {

// The channels of a record, in the order the document writes them.
enum class Channel {
    CpuTemp,
    GpuTemp,
    CpuUsage,
    GpuUsage,
    CpuPower,
    GpuPower,
    CpuClock,
    CpuThrottle,
    GpuThrottle,
    Fan,
};
inline constexpr std::size_t kChannelCount = 10;

// One sample of every channel, taken `at` seconds after the load began.
struct RecordSample {
    double at = 0.0;
    std::array<std::optional<double>, kChannelCount> values;
    double cpu_power_span = 0.0;  // the seconds the CPU power was measured over

    // Returns the channel's value.
    std::optional<double>& operator[](Channel channel) {
        return values[static_cast<std::size_t>(channel)];
    }
    const std::optional<double>& operator[](Channel channel) const {
        return values[static_cast<std::size_t>(channel)];
    }
};

// Returns the seconds per point for a run: ceil(duration / 1800), at least 1.
std::int64_t record_interval(std::uint64_t duration_secs);

// Returns the record of a run's samples: one point per interval, a sample counted in the interval
// that holds the second before it was taken; several samples in one interval are averaged (the
// CPU power as energy over their time, the throttle count as its latest value). nullopt for a run
// of 0 seconds or without any sample.
std::optional<LoadRecord> build_record(const std::vector<RecordSample>& samples,
                                       std::uint64_t duration_secs);

}  // namespace calorimon
