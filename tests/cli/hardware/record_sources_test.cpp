// The record's extra channels read from a fixture tree and a scripted nvidia-smi.
#include "cli/hardware/record_sources.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/fake_machine.h"

namespace calorimon {
namespace {

using Status = CommandResult::Status;

// Builds the whole argument list, which is also the key under which the fake runner finds its
// scripted result. It must match the command issued by the tested code word for word, and a query
// for two fields is a different key from two queries for one.
std::vector<std::string> query(const std::string& fields) {
    return {"nvidia-smi", "--query-gpu=" + fields, "--format=csv,noheader,nounits"};
}

// The fake machine supplies the file tree, the scripted commands and the clock. A test plants its
// sources, calls reader() to have them discovered, and then changes files, answers or time between
// reads.
class RecordSourcesTest : public ::testing::Test, protected testing::FakeMachine {
  protected:
    // Writes one energy zone with its counter and range in microjoules. Calling it again for the
    // same zone replaces the counter, which is how a test lets energy be used.
    void rapl(const std::string& zone, const std::string& name, const std::string& energy,
              const std::string& range = "262143328850") {
        const std::string dir = "sys/class/powercap/" + zone;
        root.write(dir + "/name", name + "\n");
        root.write(dir + "/energy_uj", energy + "\n");
        root.write(dir + "/max_energy_range_uj", range + "\n");
    }
    void answer(const std::string& fields, const std::string& out, int status = 0) {
        commands.set(query(fields), {Status::Exited, status, out, ""});
    }
    // Discovery happens here, so files and single-field answers must be in place before the call;
    // values may change afterwards.
    RecordReader reader() {
        return RecordReader(fs, commands, clock, find_record_sources(fs, commands));
    }
};

TEST(EnergyBetween, AddsTheRangeWhenTheCounterWrapped) {
    EXPECT_EQ(energy_between(1000, 66000, 262143328850), 65000u);
    // From 262143300000 to the end of the range is 28850, and 36150 more after the wrap makes
    // 65000.
    EXPECT_EQ(energy_between(262143300000, 36150, 262143328850), 65000u);
    EXPECT_EQ(energy_between(5000, 1000, 0), 0u);  // no range known: nothing counted
}

TEST_F(RecordSourcesTest, PackagePowerIsSummedOverPackagesAcrossAWrap) {
    rapl("intel-rapl:0", "package-0", "262143300000", "262143328850");
    rapl("intel-rapl:1", "package-1", "1000000");
    rapl("intel-rapl:0:0", "core", "5");  // a sub-zone
    rapl("intel-rapl:2", "psys", "7");    // the platform zone
    // This zone repeats the name of package 0 under another prefix and has no counter. It must
    // neither add to the sum nor make power_root_only() true.
    root.write("sys/class/powercap/intel-rapl-mmio:0/name", "package-0\n");
    RecordReader r = reader();
    EXPECT_EQ(r.read().cpu_power, std::nullopt);  // the first reading only starts the count
    // Power is energy divided by the time between two reads, so the clock has to move.
    clock.advance(std::chrono::seconds(2));
    rapl("intel-rapl:0", "package-0", "64971150", "262143328850");  // wrapped: 65 J
    rapl("intel-rapl:1", "package-1", "66000000");                  // 65 J
    // Almost 500 J more in the sub-zone: if it were counted, the result would be about 250 W
    // higher.
    rapl("intel-rapl:0:0", "core", "500000000");
    const ExtraSample sample = r.read();
    ASSERT_TRUE(sample.cpu_power);
    EXPECT_DOUBLE_EQ(*sample.cpu_power, 65.0);  // 130 J over 2 s
    EXPECT_EQ(sample.cpu_power_span, 2.0);
    EXPECT_FALSE(r.power_root_only());
}

TEST_F(RecordSourcesTest, ACounterOnlyRootMayReadLeavesPowerAbsentAndSaysSo) {
    root.write("sys/class/powercap/intel-rapl:0/name", "package-0\n");
    // Reading /proc/self/mem fails for every user: it stands in for a counter kept from us.
    root.symlink("/proc/self/mem", "sys/class/powercap/intel-rapl:0/energy_uj");
    RecordReader r = reader();
    // The flag is known from discovery, before anything has been read.
    EXPECT_TRUE(r.power_root_only());
    // A first read never reports power, so only the second one shows that the counter is the
    // cause.
    r.read();
    EXPECT_EQ(r.read().cpu_power, std::nullopt);
}

TEST_F(RecordSourcesTest, ClockThrottleAndFans) {
    for (int cpu = 0; cpu < 4; ++cpu) {
        const std::string dir = "sys/devices/system/cpu/cpu" + std::to_string(cpu);
        // The files hold kHz: 3000000, 3200000, 3400000 and 3600000 average to the 3300 MHz
        // expected below.
        root.write(dir + "/cpufreq/scaling_cur_freq", std::to_string(3000000 + cpu * 200000));
        // Two packages: each CPU shows its package's count.
        root.write(dir + "/topology/physical_package_id", cpu < 2 ? "0\n" : "1\n");
        root.write(dir + "/thermal_throttle/package_throttle_count", cpu < 2 ? "10\n" : "4\n");
    }
    // The same file name under a policy directory; counting its value of 1 would pull the average
    // down.
    root.write("sys/devices/system/cpu/cpufreq/policy0/scaling_cur_freq", "1\n");
    root.write("sys/class/hwmon/hwmon0/fan1_input", "0\n");
    root.write("sys/class/hwmon/hwmon0/fan2_input", "1250\n");
    root.write("sys/class/hwmon/hwmon4/fan1_input", "1830\n");
    // A limit, not a speed: taking it for a reading would make 9000 the fastest fan.
    root.write("sys/class/hwmon/hwmon4/fan1_min", "9000\n");
    RecordReader r = reader();
    ExtraSample first = r.read();
    EXPECT_EQ(first.cpu_clock, 3300.0);
    // The counts of 10 and 4 were there before the first read, so they only serve as a baseline.
    EXPECT_EQ(first.cpu_throttle, 0.0);
    EXPECT_EQ(first.fan, 1830.0);
    for (int cpu = 0; cpu < 2; ++cpu) {
        root.write("sys/devices/system/cpu/cpu" + std::to_string(cpu) +
                       "/thermal_throttle/package_throttle_count",
                   "13\n");
    }
    root.write("sys/devices/system/cpu/cpu3/thermal_throttle/package_throttle_count", "6\n");
    root.write("sys/devices/system/cpu/cpu2/thermal_throttle/package_throttle_count", "6\n");
    // The fastest fan stops, so the highest speed now comes from the other hwmon directory.
    root.write("sys/class/hwmon/hwmon4/fan1_input", "0\n");
    const ExtraSample later = r.read();
    // Each package counts once, although two CPUs show its count; adding up all four CPUs would
    // give 10.
    EXPECT_EQ(later.cpu_throttle, 5.0);  // 3 on package 0, 2 on package 1
    EXPECT_EQ(later.fan, 1250.0);
}

TEST_F(RecordSourcesTest, NothingToReadLeavesEveryChannelAbsent) {
    const ExtraSample sample = reader().read();
    EXPECT_FALSE(sample.cpu_power || sample.gpu_power || sample.cpu_clock || sample.cpu_throttle ||
                 sample.gpu_throttle || sample.fan);
}

TEST_F(RecordSourcesTest, DrmPowerAverageElseInput) {
    root.write("sys/class/drm/card1/device/hwmon/hwmon5/power1_input", "95000000\n");
    // The files hold microwatts, so 95000000 is 95 W. Each reader() call discovers the sources
    // afresh, which lets the average file added next take over.
    EXPECT_EQ(reader().read().gpu_power, 95.0);
    root.write("sys/class/drm/card1/device/hwmon/hwmon5/power1_average", "87500000\n");
    EXPECT_EQ(reader().read().gpu_power, 87.5);
}

// One unknown field fails a whole query, so each is probed alone and only those that answer are
// asked for.
TEST_F(RecordSourcesTest, NvidiaFieldsThatFailAreLeftOutOneAtATime) {
    // The fields column is the expected result, in order. The first row leaves out the older name
    // although it would answer, because the newer one already did.
    const struct {
        bool power;
        bool events;
        bool throttle;  // the older name of the event reasons
        std::vector<std::string> fields;
    } cases[] = {
        {true, true, true, {"power.draw", "clocks_event_reasons.active"}},
        {false, true, false, {"clocks_event_reasons.active"}},
        {true, false, true, {"power.draw", "clocks_throttle_reasons.active"}},
        {true, false, false, {"power.draw"}},
        {false, false, false, {}},
    };
    for (const auto& c : cases) {
        // A fresh runner drops the answers and calls of the previous row.
        commands = FakeCommandRunner();
        // Here the command succeeds but gives no value, which must count as a field that does not
        // answer.
        answer("power.draw", c.power ? "212.48\n" : "[N/A]\n");
        answer("clocks_event_reasons.active", c.events ? "0x0000000000000000\n" : "",
               c.events ? 0 : 2);
        answer("clocks_throttle_reasons.active", c.throttle ? "0x0000000000000001\n" : "",
               c.throttle ? 0 : 2);
        EXPECT_EQ(probe_nvidia_fields(commands), c.fields);
    }
}

TEST_F(RecordSourcesTest, WithoutNvidiaSmiOneProbeIsEnough) {
    EXPECT_TRUE(probe_nvidia_fields(commands).empty());
    // When the tool cannot be run at all, asking for the other fields is pointless, so probing
    // ends after one call.
    EXPECT_EQ(commands.calls().size(), 1u);
}

TEST_F(RecordSourcesTest, NvidiaPowerAndThermalSlowdownInOneQuery) {
    answer("power.draw", "212.48\n");
    answer("clocks_event_reasons.active", "0x0000000000000000\n");
    RecordReader r = reader();
    // Reads join the fields found into one query, so this needs an answer of its own besides the
    // probes. Of the two cards only the first line is used: 212.48 W, and a mask of 0x40 that
    // gives 100.
    answer("power.draw,clocks_event_reasons.active", "212.48, 0x0000000000000040\n180.0, 0x0\n");
    ExtraSample sample = r.read();
    EXPECT_EQ(sample.gpu_power, 212.48);
    EXPECT_EQ(sample.gpu_throttle, 100.0);
    answer("power.draw,clocks_event_reasons.active", "199.5, 0x0000000000000004\n");
    sample = r.read();
    EXPECT_EQ(sample.gpu_power, 199.5);
    EXPECT_EQ(sample.gpu_throttle, 0.0);  // a power cap is not a thermal slowdown
}

TEST(HexMask, ReadsNvidiaSmiBitMasks) {
    EXPECT_EQ(parse_hex_mask("0x0000000000000040"), 0x40u);
    EXPECT_EQ(parse_hex_mask("0X1"), 1u);
    // The prefix is required, at least one digit must follow it, and nothing but hex digits may
    // come after, so "40", "0x" and "0x4g" all fail.
    for (const char* bad : {"", "0x", "40", "0x4g", "[N/A]", "0x 1"}) {
        EXPECT_EQ(parse_hex_mask(bad), std::nullopt) << bad;
    }
}

}  // namespace
}  // namespace calorimon
