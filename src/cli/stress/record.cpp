/*
 * Condenses timed samples into evenly spaced points per channel, few enough to stay within a fixed
 * maximum. Each sample falls into one interval's bucket, and each bucket then yields one value or
 * a gap. Channels without a finite reading are left unset.
 */
#include "cli/stress/record.h"

#include <algorithm>
#include <cmath>

namespace calorimon {
namespace {

// The running sums of one channel in one interval.
struct Bucket {
    double sum = 0.0;
    double weight = 0.0;
    std::optional<double> latest;
};

// Power readings count by the span they cover: 10 over 1 second and 40 over 2 average to (10 + 80)
// / 3 = 30.
double weight_of(const RecordSample& sample, Channel channel) {
    return channel == Channel::CpuPower ? sample.cpu_power_span : 1.0;
}

std::optional<double> value_of(const Bucket& bucket, Channel channel) {
    if (channel == Channel::CpuThrottle) {
        return bucket.latest;
    }
    // Written as a negation so that a NaN weight also gives a gap.
    if (!(bucket.weight > 0.0)) {
        return std::nullopt;
    }
    return bucket.sum / bucket.weight;
}

}  // namespace

std::int64_t record_interval(std::uint64_t duration_secs) {
    const std::uint64_t points = RECORD_MAX_POINTS;
    // Rounds up, so the points never exceed the maximum.
    return static_cast<std::int64_t>(
        std::max<std::uint64_t>(1, (duration_secs + points - 1) / points));
}

std::optional<LoadRecord> build_record(const std::vector<RecordSample>& samples,
                                       std::uint64_t duration_secs) {
    if (duration_secs == 0 || samples.empty()) {
        return std::nullopt;
    }
    const std::int64_t interval = record_interval(duration_secs);
    const auto seconds = static_cast<double>(interval);
    const auto points =
        static_cast<std::size_t>((duration_secs + static_cast<std::uint64_t>(interval) - 1) /
                                 static_cast<std::uint64_t>(interval));
    std::vector<std::array<Bucket, kChannelCount>> buckets(points);
    std::array<bool, kChannelCount> sampled{};
    for (const RecordSample& sample : samples) {
        // The half-second shift puts a sample at 5.0 with interval 5 into slot 0, since floor(4.5
        // / 5) is 0.
        const double slot = std::floor((sample.at - 0.5) / seconds);
        // Early and late samples land in the first or last bucket.
        const auto index =
            static_cast<std::size_t>(std::clamp(slot, 0.0, static_cast<double>(points - 1)));
        for (std::size_t c = 0; c < kChannelCount; ++c) {
            const auto channel = static_cast<Channel>(c);
            const std::optional<double>& value = sample[channel];
            if (!value || !std::isfinite(*value)) {
                continue;
            }
            Bucket& bucket = buckets[index][c];
            const double weight = weight_of(sample, channel);
            bucket.sum += *value * weight;
            bucket.weight += weight;
            bucket.latest = value;
            sampled[c] = true;
        }
    }
    if (std::none_of(sampled.begin(), sampled.end(), [](bool b) { return b; })) {
        return std::nullopt;
    }
    LoadRecord record;
    record.interval = interval;
    // Relies on the visit order matching the Channel values.
    std::size_t c = 0;
    visit_record_channels(record, [&](std::string_view, RecordChannel& channel) {
        if (sampled[c]) {
            channel.emplace();
            for (const auto& point : buckets) {
                channel->push_back(value_of(point[c], static_cast<Channel>(c)));
            }
        }
        ++c;
    });
    return record;
}

}  // namespace calorimon
