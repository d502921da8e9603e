// A run's samples put into the points of its record.
#include "cli/stress/record.h"

#include <gtest/gtest.h>

namespace calorimon {
namespace {

using Points = std::vector<std::optional<double>>;

// The span defaults to zero, so a test has to pass one only where the time weight of a power value
// matters.
RecordSample sample(double at, Channel channel, double value, double span = 0.0) {
    RecordSample s;
    s.at = at;
    s[channel] = value;
    s.cpu_power_span = span;
    return s;
}

// The interval is the duration divided by 1800 and rounded up, with one second as its least value.
// So 1800 seconds still fit one point a second, 1801 need two-second points, and 86400 / 1800
// gives 48.
TEST(RecordInterval, WidensPastThirtyMinutes) {
    EXPECT_EQ(record_interval(0), 1);
    EXPECT_EQ(record_interval(1800), 1);
    EXPECT_EQ(record_interval(1801), 2);
    EXPECT_EQ(record_interval(3600), 2);
    EXPECT_EQ(record_interval(86400), 48);
}

TEST(BuildRecord, OnePointASecondWithGapsAsNull) {
    const std::vector<RecordSample> samples = {
        sample(1.02, Channel::CpuTemp, 50.0), sample(1.02, Channel::CpuUsage, 97.0),
        sample(3.05, Channel::CpuTemp, 52.0),  // the second tick's sample was lost
        sample(4.7, Channel::CpuTemp, 53.0),   // the last tick, just after the duration
    };
    // Second 1.02 falls in point 0 and 3.05 in point 2, which leaves point 1 null. The sample at
    // 4.7 lies past the four seconds but is kept in the last point instead of adding a fifth.
    const auto record = build_record(samples, 4);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->interval, 1);
    EXPECT_EQ(record->cpuTemp, (Points{50.0, std::nullopt, 52.0, 53.0}));
    EXPECT_EQ(record->cpuUsage, (Points{97.0, std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_FALSE(record->gpuTemp || record->cpuPower || record->fan);
}

TEST(BuildRecord, LongRunsAverageIntoWiderPoints) {
    std::vector<RecordSample> samples;
    for (int t = 1; t <= 3600; ++t) {
        samples.push_back(sample(t + 0.01, Channel::CpuTemp, t % 2 == 0 ? 60.0 : 61.0));
        // Power over unequal spans: the point holds the energy over its time.
        samples.push_back(
            sample(t + 0.01, Channel::CpuPower, t % 2 == 0 ? 100.0 : 40.0, t % 2 == 0 ? 0.5 : 1.5));
        samples.push_back(sample(t + 0.01, Channel::CpuThrottle, t));
    }
    const auto record = build_record(samples, 3600);
    ASSERT_TRUE(record && record->cpuTemp && record->cpuPower && record->cpuThrottle);
    EXPECT_EQ(record->interval, 2);
    ASSERT_EQ(record->cpuTemp->size(), RECORD_MAX_POINTS);
    // With two-second points, point 10 holds ticks 21 and 22, so its temperature is (61 + 60) / 2.
    EXPECT_EQ(record->cpuTemp->at(10), 60.5);
    // The weighted power is (50 + 60) / 2 = 55, where a plain mean would give 70.
    EXPECT_EQ(record->cpuPower->at(10), (100.0 * 0.5 + 40.0 * 1.5) / 2.0);
    EXPECT_EQ(record->cpuThrottle->at(10), 22.0);  // the count at the end of the point
    EXPECT_EQ(record->cpuThrottle->back(), 3600.0);
}

TEST(BuildRecord, NoRecordWithoutTimeOrSamples) {
    EXPECT_FALSE(build_record({sample(1.0, Channel::Fan, 900.0)}, 0));
    EXPECT_FALSE(build_record({}, 10));
    // This sample has a time but no channel set, which must count the same as no samples.
    RecordSample empty;
    empty.at = 1.0;
    EXPECT_FALSE(build_record({empty}, 10));
}

}  // namespace
}  // namespace calorimon
