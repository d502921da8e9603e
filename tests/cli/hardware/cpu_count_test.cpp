/*
 * Checks how the number of usable CPUs is worked out from cgroup quotas, the affinity count and
 * the online count. The parsers turn file text into a quota and period or into nothing,
 * cpus_for_quota makes whole CPUs of that pair, and available_cpus applies the result to files
 * below a temporary root. The last test reads the real machine instead, so it can only check
 * bounds.
 */
#include "cli/hardware/cpu_count.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "cli/hardware/hardware.h"
#include "support/fixture.h"

namespace calorimon {
namespace {

TEST(ParseCpuMax, ReadsQuotaAndPeriod) {
    const auto quota = parse_cpu_max("150000 100000\n");
    ASSERT_TRUE(quota);
    EXPECT_EQ(quota->quota, 150000U);
    EXPECT_EQ(quota->period, 100000U);
    // Each text fails in its own way: no limit, nothing at all, a missing period, a zero period, a
    // negative quota, a third field, and words in place of numbers.
    for (const char* text : {"max 100000\n", "", "100000", "1 0", "-1 100000", "1 2 3", "a b"}) {
        EXPECT_FALSE(parse_cpu_max(text)) << text;
    }
}

TEST(ParseCfsQuota, TreatsMinusOneAsNoLimit) {
    const auto quota = parse_cfs_quota("50000\n", "100000\n");
    ASSERT_TRUE(quota);
    EXPECT_EQ(quota->quota, 50000U);
    EXPECT_FALSE(parse_cfs_quota("-1\n", "100000\n"));
    EXPECT_FALSE(parse_cfs_quota("50000", "0"));
    EXPECT_FALSE(parse_cfs_quota("x", "100000"));
}

TEST(CpusForQuota, RoundsUpAndCaps) {
    EXPECT_EQ(cpus_for_quota({150000, 100000}, 8), 2U);
    EXPECT_EQ(cpus_for_quota({200000, 100000}, 8), 2U);
    // 1000 / 100000 is a hundredth of a CPU and still rounds up to 1; a quota of 0 gives 1 as
    // well.
    EXPECT_EQ(cpus_for_quota({1000, 100000}, 8), 1U);
    EXPECT_EQ(cpus_for_quota({0, 100000}, 8), 1U);
    EXPECT_EQ(cpus_for_quota({1600000, 100000}, 8), 8U);
    // The floor of one CPU wins even over a cap of 0.
    EXPECT_EQ(cpus_for_quota({~0ULL, 1}, 0), 1U);
}

class AvailableCpus : public ::testing::Test {
  protected:
    testing::TempDir root;
    Filesystem fs{root.path()};
};

TEST_F(AvailableCpus, UsesAffinityThenOnlineCountWithoutAQuota) {
    EXPECT_EQ(available_cpus(fs, 6U, 12), 6U);
    EXPECT_EQ(available_cpus(fs, std::nullopt, 12), 12U);
    EXPECT_EQ(available_cpus(fs, std::nullopt, 0), 1U);
    root.write("proc/self/cgroup", "0::/user.slice\n");
    root.write("sys/fs/cgroup/user.slice/cpu.max", "max 100000\n");
    EXPECT_EQ(available_cpus(fs, 6U, 12), 6U);
}

TEST_F(AvailableCpus, TakesTheTightestV2LimitOnTheWayUp) {
    root.write("proc/self/cgroup", "0::/a/b\n");
    root.write("sys/fs/cgroup/a/b/cpu.max", "max 100000\n");
    root.write("sys/fs/cgroup/a/cpu.max", "250000 100000\n");
    root.write("sys/fs/cgroup/cpu.max", "400000 100000\n");
    // Group b has no limit, a allows 2.5 CPUs, rounded up to 3, and the root allows 4, so 3 is the
    // tightest.
    EXPECT_EQ(available_cpus(fs, 8U, 8), 3U);
    EXPECT_EQ(available_cpus(fs, 2U, 8), 2U);
}

TEST_F(AvailableCpus, UsesTheMountRootWhenTheGroupIsNotVisible) {
    // Inside a container the group path names the host's hierarchy.
    root.write("proc/self/cgroup", "0::/../docker-1234.scope\n");
    root.write("sys/fs/cgroup/cpu.max", "100000 100000\n");
    EXPECT_EQ(available_cpus(fs, 4U, 4), 1U);
}

TEST_F(AvailableCpus, ReadsTheV1CpuController) {
    root.write("proc/self/cgroup",
               "12:memory:/docker/abc\n4:cpu,cpuacct:/docker/abc\n0::/system.slice\n");
    // The directory carries the controller list from the cgroup line, "cpu,cpuacct". 350000 /
    // 100000 is 3.5, which rounds up to 4.
    root.write("sys/fs/cgroup/cpu,cpuacct/docker/abc/cpu.cfs_quota_us", "350000\n");
    root.write("sys/fs/cgroup/cpu,cpuacct/docker/abc/cpu.cfs_period_us", "100000\n");
    EXPECT_EQ(available_cpus(fs, 16U, 16), 4U);
    root.write("sys/fs/cgroup/cpu,cpuacct/docker/abc/cpu.cfs_quota_us", "-1\n");
    EXPECT_EQ(available_cpus(fs, 16U, 16), 16U);
}

TEST_F(AvailableCpus, IgnoresUnreadableOrMalformedFiles) {
    root.write("proc/self/cgroup", "garbage\n::\n0::\n");
    root.write("sys/fs/cgroup/cpu.max", "\xff\xfe");
    EXPECT_EQ(available_cpus(fs, 3U, 8), 3U);
}

TEST(AvailableCpusOfThisProcess, IsBetweenOneAndTheOnlineCount) {
    const unsigned cpus = available_cpus(Filesystem("/"));
    EXPECT_GE(cpus, 1U);
    EXPECT_LE(cpus, static_cast<unsigned>(::sysconf(_SC_NPROCESSORS_ONLN)));
    const auto affinity = affinity_cpu_count();
    ASSERT_TRUE(affinity);
    EXPECT_LE(cpus, *affinity);
}

}  // namespace
}  // namespace calorimon
