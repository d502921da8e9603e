/*
 * Checks how CPU load is worked out from successive snapshots of proc/stat, and how GPU load is
 * taken from the vendor tools. The parser and the arithmetic between two snapshots are tested
 * alone first. The sampler tests then combine them: they rewrite the file, advance a fake clock
 * and read again, so the order of these calls decides the result. The GPU tests use scripted
 * replies and then real processes.
 */
#include "cli/hardware/usage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>

#include "cli/hardware/vendor_tools.h"
#include "support/fake_clock.h"
#include "support/fake_command_runner.h"
#include "support/fixture.h"

namespace calorimon {
namespace {

using std::chrono::milliseconds;
using Status = CommandResult::Status;

// Sets the first and fourth columns and leaves the others zero, so work equals user time and total
// is user plus idle.
CpuCounters counters(std::uint64_t user, std::uint64_t idle) {
    return {user, 0, 0, idle, 0, 0, 0, 0, 0, 0};
}

// Columns missing from a line count as zero. The first line that is not a CPU line ends the list,
// so the cpu2 after intr is not taken.
TEST(ParseProcStat, TakesThePerCpuLinesAfterTheAggregate) {
    const auto cpus = parse_proc_stat(
        "cpu  10 20 30 40 50 60 70 80 90 100\n"
        "cpu0 1 2 3 4 5 6 7 8 9 10\n"
        "cpu1 11 12 13\n"
        "intr 1 2 3\n"
        "cpu2 5 5 5 5\n");
    ASSERT_EQ(cpus.size(), 2U);
    EXPECT_EQ(cpus[0], (CpuCounters{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(cpus[1], (CpuCounters{11, 12, 13, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(ParseProcStat, ToleratesGarbage) {
    EXPECT_TRUE(parse_proc_stat("").empty());
    // The first line is skipped whatever it holds, so a lone cpu0 line gives nothing.
    EXPECT_TRUE(parse_proc_stat("cpu0 1 2 3\n").empty());
    // A column that does not parse or overflows becomes 0 and keeps its place, so 7 stays the
    // fourth. The columns after the tenth are dropped.
    const auto cpus = parse_proc_stat("x\ncpu0 -1 abc 99999999999999999999999 7 1 2 3 4 5 6 7 8\n");
    ASSERT_EQ(cpus.size(), 1U);
    EXPECT_EQ(cpus[0], (CpuCounters{0, 0, 0, 7, 1, 2, 3, 4, 5, 6}));
}

TEST(CpuUsageBetween, IsWorkOverTotal) {
    // Work grows by 50 and total by 100, hence 50 percent.
    EXPECT_FLOAT_EQ(cpu_usage_between(counters(100, 100), counters(150, 150)), 50.0F);
    // Nothing changed, so the total grows by 0; the result must be 0 and not the outcome of a
    // division by zero.
    EXPECT_FLOAT_EQ(cpu_usage_between(counters(100, 100), counters(100, 100)), 0.0F);
    // User time went backwards, which counts as no work instead of wrapping to a huge unsigned
    // number.
    EXPECT_FLOAT_EQ(cpu_usage_between(counters(100, 100), counters(50, 300)), 0.0F);
    // Guest time is already in user time: it is not counted twice as work.
    const CpuCounters before{100, 0, 0, 100, 0, 0, 0, 0, 0, 0};
    // User and guest both grow by 100, so user time less guest time is unchanged.
    const CpuCounters after{200, 0, 0, 100, 0, 0, 0, 0, 100, 0};
    EXPECT_FLOAT_EQ(cpu_usage_between(before, after), 0.0F);
}

TEST(CpuUsageBetween, SaturatesAndCapsAtOneHundred) {
    const std::uint64_t max = ~0ULL;
    // Adding these columns would wrap around in 64 bits, so the sums have to stop at the maximum.
    const CpuCounters huge{max, max, max, max, max, max, max, max, 0, 0};
    EXPECT_FLOAT_EQ(cpu_usage_between(counters(0, 0), huge), 100.0F);
    // Work grows while idle goes backwards by more: total falls, replaced by 1.
    EXPECT_FLOAT_EQ(cpu_usage_between(counters(0, 1000), counters(10, 0)), 100.0F);
}

class Sampler : public ::testing::Test {
  protected:
    // The aggregate line stays at zero, so a figure taken from it by mistake would show up.
    void stat(const std::string& cpu0, const std::string& cpu1) {
        root.write("proc/stat", "cpu  0 0 0 0\ncpu0 " + cpu0 + "\ncpu1 " + cpu1 + "\nintr 0\n");
    }

    // The order of these members matters: the filesystem is built from the root, and the sampler
    // from the filesystem and the clock.
    testing::TempDir root;
    Filesystem fs{root.path()};
    FakeClock clock;
    UsageSampler sampler{fs, clock};
};

// Load needs two snapshots, so the first reading only sets the baseline, however busy the counters
// look.
TEST_F(Sampler, FirstReadingIsZero) {
    stat("900 0 0 100", "500 0 0 500");
    EXPECT_EQ(read_cpu_usage(sampler), 0.0);
}

TEST_F(Sampler, AveragesThePerCpuFiguresSinceTheLastRefresh) {
    stat("0 0 0 0", "0 0 0 0");
    read_cpu_usage(sampler);
    clock.advance(milliseconds(1000));
    // The first CPU was busy for 100 of 100 ticks and the second for 25 of 100, so the mean is
    // 62.5.
    stat("100 0 0 0", "25 0 0 75");
    EXPECT_DOUBLE_EQ(read_cpu_usage(sampler), 62.5);
    clock.advance(milliseconds(1000));
    stat("100 0 0 0", "25 0 0 75");
    EXPECT_DOUBLE_EQ(read_cpu_usage(sampler), 0.0);
}

TEST_F(Sampler, RefreshesAtMostEvery200Milliseconds) {
    stat("0 0 0 0", "0 0 0 0");
    read_cpu_usage(sampler);
    clock.advance(milliseconds(500));
    stat("50 0 0 50", "50 0 0 50");
    EXPECT_DOUBLE_EQ(read_cpu_usage(sampler), 50.0);

    // The new counters mean 100 percent, but the old 50 is returned at 100 and at exactly 200
    // milliseconds after the last refresh. Only at 201 is the file used again.
    stat("150 0 0 50", "150 0 0 50");
    clock.advance(milliseconds(100));
    EXPECT_DOUBLE_EQ(read_cpu_usage(sampler), 50.0);
    clock.advance(milliseconds(100));
    EXPECT_DOUBLE_EQ(read_cpu_usage(sampler), 50.0);
    clock.advance(milliseconds(1));
    EXPECT_DOUBLE_EQ(read_cpu_usage(sampler), 100.0);
}

TEST_F(Sampler, KeepsTheFiguresWhenTheFileVanishes) {
    stat("0 0 0 0", "0 0 0 0");
    read_cpu_usage(sampler);
    clock.advance(milliseconds(1000));
    stat("25 0 0 75", "75 0 0 25");
    EXPECT_DOUBLE_EQ(read_cpu_usage(sampler), 50.0);
    // A failed read must not turn the last good figures into zero.
    std::filesystem::remove(root.path() + "/proc/stat");
    clock.advance(milliseconds(1000));
    EXPECT_DOUBLE_EQ(read_cpu_usage(sampler), 50.0);
}

TEST_F(Sampler, IgnoresCpusThatAppearLater) {
    root.write("proc/stat", "cpu 0\ncpu0 0 0 0 0\n");
    read_cpu_usage(sampler);
    clock.advance(milliseconds(1000));
    // The second CPU was not in the first snapshot. If it were counted, the mean would be 55
    // instead of 10.
    stat("10 0 0 90", "100 0 0 0");
    EXPECT_DOUBLE_EQ(read_cpu_usage(sampler), 10.0);
}

TEST_F(Sampler, IsNanWhenProcStatWasNeverRead) {
    // NaN keeps "no data" apart from an idle machine, and it needs isnan because it equals
    // nothing. The first successful read then becomes the baseline and gives 0.
    EXPECT_TRUE(std::isnan(read_cpu_usage(sampler)));
    clock.advance(milliseconds(1000));
    stat("10 0 0 90", "10 0 0 90");
    EXPECT_EQ(read_cpu_usage(sampler), 0.0);
}

TEST(RealSampler, ReadsThisMachinesProcStat) {
    const Filesystem fs("/");
    SystemClock clock;
    UsageSampler sampler(fs, clock);
    // On a real machine only the first reading is predictable.
    EXPECT_EQ(sampler.read_cpu_usage(), 0.0);
}

TEST(ReadGpuUsage, TakesNvidiaThenRocm) {
    FakeCommandRunner commands;
    EXPECT_EQ(read_gpu_usage(commands), std::nullopt);
    commands.set(vendor_tools::kRocmUse, {Status::Exited, 0, "GPU[0] : GPU use (%): 64\n", ""});
    EXPECT_EQ(read_gpu_usage(commands), 64.0);
    commands.set(vendor_tools::kNvidiaUtilisation, {Status::Exited, 0, "[N/A]\n", ""});
    EXPECT_EQ(read_gpu_usage(commands), 64.0);
    commands.set(vendor_tools::kNvidiaUtilisation, {Status::Exited, 0, "37\n12\n", ""});
    EXPECT_EQ(read_gpu_usage(commands), 37.0);
    // Both tools print usable numbers here, but their exit statuses make the result absent.
    commands.set(vendor_tools::kNvidiaUtilisation, {Status::Exited, 1, "37\n", ""});
    commands.set(vendor_tools::kRocmUse, {Status::Exited, 2, "GPU[0] : GPU use (%): 64\n", ""});
    EXPECT_EQ(read_gpu_usage(commands), std::nullopt);
}

TEST(ReadGpuUsage, RunsTheRealTools) {
    testing::FakePath path;
    // The tool prints a byte that is not valid UTF-8, which must lead on to the next tool and not
    // to an error.
    path.add("nvidia-smi", "printf '\\377\\n'");
    path.add_printing("rocm-smi", "GPU[0] : GPU use (%): N/A\nGPU[1] : GPU use (%): 12\n");
    ProcessRunner commands;
    EXPECT_EQ(read_gpu_usage(commands), 12.0);
}

}  // namespace
}  // namespace calorimon
