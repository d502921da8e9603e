/*
 * Tests how CPU and GPU temperatures are found, from the parsing of one sysfs value up to a
 * complete reading with its warnings. A fixture writes small sysfs trees below its root and
 * scripts the replies of the vendor tools, then calls either the sysfs functions or the whole
 * reading. Many tests set up several competing sources and check which one wins. Files and replies
 * stay in place until they are overwritten or removed, so later steps of a test build on earlier
 * ones. The last test runs real processes instead of scripted replies.
 */
#include <gtest/gtest.h>

#include "support/fake_machine.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/hardware/temperatures.h"
#include "cli/hardware/vendor_tools.h"
#include "support/fake_clock.h"
#include "support/fixture.h"
#include "support/recording_console.h"

namespace calorimon {
namespace {

using Status = CommandResult::Status;

// Surrounding blanks and an explicit plus are accepted, and so are both ends of the signed 64-bit
// range. The comparison is exact: 45123 has to give the very double that 45.123 denotes, so a
// scaling that rounds twice could fail here.
TEST(ParseMillidegrees, AcceptsSignedIntegers) {
    const struct {
        std::string text;
        double celsius;
    } cases[] = {{"45000\n", 45.0},
                 {"45123", 45.123},
                 {"  +61250\r\n", 61.25},
                 {"-5000", -5.0},
                 {"0", 0.0},
                 {"9223372036854775807", 9223372036854775.807},
                 {"-9223372036854775808", -9223372036854775.808}};
    for (const auto& c : cases) {
        EXPECT_EQ(parse_millidegrees(c.text), c.celsius) << c.text;
    }
}

TEST(ParseMillidegrees, RejectsEverythingElse) {
    // The string holding a 4 and a null byte needs its explicit length, since a plain literal
    // would stop at the null and be a valid 4. Numbers one past either end of the 64-bit range are
    // rejected, not clamped.
    for (const std::string& text : std::vector<std::string>{
             "", "  \n", "abc", "45.5", "45000 1", "+-5", "-+5", "+", "-", "9223372036854775808",
             "-9223372036854775809", "0x10", std::string("4\0", 2), "\xff\xfe"}) {
        EXPECT_EQ(parse_millidegrees(text), std::nullopt) << text;
    }
}

// A machine below a fixture root, with scripted vendor tools.
class Sensors : public ::testing::Test, protected testing::FakeMachine {
  protected:
    // Only the type gets a newline added. The temperature is written as given, so that tests
    // decide about line ends and broken content.
    void zone(int n, const std::string& type, const std::string& temp) {
        const std::string dir = "sys/class/thermal/thermal_zone" + std::to_string(n);
        root.write(dir + "/type", type + "\n");
        root.write(dir + "/temp", temp);
    }
    // Fills only the first input, without a label. Tests that need labels, limits or further
    // inputs write those files themselves.
    void hwmon(const std::string& entry, const std::string& name, const std::string& temp) {
        root.write("sys/class/hwmon/" + entry + "/name", name + "\n");
        root.write("sys/class/hwmon/" + entry + "/temp1_input", temp);
    }
    // The reply holds for exactly this argument list, and a later call with the same list replaces
    // it. A status other than 0 makes a run that printed something but failed.
    void nvidia(const std::vector<std::string>& argv, const std::string& out, int status = 0) {
        commands.set(argv, {Status::Exited, status, out, ""});
    }
    // Each call does the complete reading again, so it sees files and replies changed since the
    // last one.
    Temperatures read() { return read_temperatures(platform); }
};

TEST_F(Sensors, TypedZoneWinsOverZoneZero) {
    zone(0, "acpitz", "27800\n");
    zone(1, "x86_pkg_temp", "45000\n");
    EXPECT_EQ(cpu_temp_from_sysfs(fs), 45.0);
}

TEST_F(Sensors, ZoneTypeIsLowerCasedAndTrimmed) {
    zone(3, "  SOC_THERMAL ", "51000");
    EXPECT_EQ(cpu_temp_from_sysfs(fs), 51.0);
}

// Zones 0 to 2 have a temperature that does not parse, and one of them is empty. None of them ends
// the search, which goes on to the hwmon chip and its 50 degrees.
TEST_F(Sensors, PassesOverBadZonesAndNeverLooksPastNine) {
    zone(0, "acpitz", "abc");
    zone(1, "cpu-thermal", "");
    zone(2, "cpu-thermal", "garbage");
    // This zone has a type that names the CPU but no temperature file.
    root.write("sys/class/thermal/thermal_zone4/type", "cpu\n");
    // Zone 10 is readable and has a matching type, so a result of 70 would show that the scan went
    // past zone 9.
    zone(10, "cpu-thermal", "70000");
    hwmon("hwmon0", "coretemp", "50000");
    EXPECT_EQ(cpu_temp_from_sysfs(fs), 50.0);
}

// The ACPI board sensor in zone 0 no longer wins over a named CPU chip: it is the last resort.
TEST_F(Sensors, NamedHwmonChipWinsOverZoneZeroWhichIsABoardSensor) {
    zone(0, "acpitz", "27800");
    hwmon("hwmon0", "coretemp", "50000");
    const auto sensor = cpu_sensor_from_sysfs(fs);
    ASSERT_TRUE(sensor);
    EXPECT_EQ(sensor->celsius, 50.0);
    // An input without a label is named after its file, here temp1.
    EXPECT_EQ(sensor->sensor, "hwmon:coretemp temp1");
    // With the hwmon tree gone, zone 0 is the only source left, and the prefix of the sensor name
    // changes from hwmon to board.
    std::filesystem::remove_all(root.path() + "/sys/class/hwmon");
    const auto board = cpu_sensor_from_sysfs(fs);
    ASSERT_TRUE(board);
    EXPECT_EQ(board->celsius, 27.8);
    EXPECT_EQ(board->sensor, "board:acpitz");
}

// Three readable values compete: 27.8 from the board, 71 from Tctl and 61 from Tdie. Tctl can
// include an offset on some AMD processors, so the lower Tdie is the one expected.
TEST_F(Sensors, ZoneZeroBesideK10tempGivesWayToTheDie) {
    zone(0, "acpitz", "27800");
    hwmon("hwmon1", "k10temp", "71000");
    root.write("sys/class/hwmon/hwmon1/temp1_label", "Tctl\n");
    root.write("sys/class/hwmon/hwmon1/temp2_label", "Tdie\n");
    root.write("sys/class/hwmon/hwmon1/temp2_input", "61000\n");
    const Temperatures reading = read();
    EXPECT_EQ(reading.cpu_temp, 61.0);
    EXPECT_EQ(reading.cpu_sensor, "hwmon:k10temp Tdie");
}

TEST_F(Sensors, TheCpuChipsLimitIsItsCrit) {
    EXPECT_EQ(cpu_limit_from_sysfs(fs), std::nullopt);
    // A drive has a critical limit too, but 84.85 must not be taken for the limit of the CPU.
    hwmon("hwmon0", "nvme", "40000");
    root.write("sys/class/hwmon/hwmon0/temp1_crit", "84850\n");
    hwmon("hwmon1", "k10temp", "71000");
    EXPECT_EQ(cpu_limit_from_sysfs(fs), std::nullopt);
    // The max file does not stand in for a missing crit file; the limit stays absent until the
    // latter is written.
    root.write("sys/class/hwmon/hwmon1/temp1_max", "70000\n");
    EXPECT_EQ(cpu_limit_from_sysfs(fs), std::nullopt);
    root.write("sys/class/hwmon/hwmon1/temp1_crit", "95000\n");
    EXPECT_EQ(cpu_limit_from_sysfs(fs), 95.0);
}

TEST_F(Sensors, ChipsAreReadAtTheirLabelledInput) {
    // The label decides, not its position: Tdie wins as the second entry for k10temp and as the
    // first for zenpower. Tctl is used when there is no Tdie, and Tccd1 is not used at all.
    const struct {
        std::string chip;
        std::vector<std::pair<std::string, std::string>> labels;  // label, millidegrees
        double celsius;
        std::string sensor;
    } cases[] = {
        {"coretemp",
         {{"Core 0", "40000"}, {"Package id 0", "55000"}},
         55.0,
         "hwmon:coretemp Package id 0"},
        {"k10temp", {{"Tctl", "72000"}, {"Tccd1", "60000"}}, 72.0, "hwmon:k10temp Tctl"},
        {"k10temp", {{"Tctl", "72000"}, {"Tdie", "62000"}}, 62.0, "hwmon:k10temp Tdie"},
        {"zenpower", {{"Tdie", "58000"}, {"Tctl", "68000"}}, 58.0, "hwmon:zenpower Tdie"},
        {"k10temp", {{"Tccd1", "60000"}}, 30.0, "hwmon:k10temp temp1"},  // no wanted label
    };
    for (const auto& c : cases) {
        // Inputs of the previous case would otherwise remain. The last case has one label, so it
        // would still find temp3 labelled Tctl from the zenpower case and read 68 instead of 30.
        std::filesystem::remove_all(root.path() + "/sys/class/hwmon");
        // The unlabelled temp1 holds 30 degrees, a value no label carries, so reading 30 means
        // that no label matched.
        hwmon("hwmon2", c.chip, "30000");
        for (std::size_t i = 0; i < c.labels.size(); ++i) {
            // Labelled inputs start at temp2, because temp1 is already taken by the fallback
            // value.
            const std::string at = "sys/class/hwmon/hwmon2/temp" + std::to_string(i + 2);
            root.write(at + "_label", c.labels[i].first + "\n");
            root.write(at + "_input", c.labels[i].second + "\n");
        }
        const auto sensor = cpu_sensor_from_sysfs(fs);
        ASSERT_TRUE(sensor) << c.sensor;
        EXPECT_EQ(sensor->celsius, c.celsius) << c.sensor;
        EXPECT_EQ(sensor->sensor, c.sensor);
    }
}

TEST_F(Sensors, EveryReadingNamesItsSensors) {
    zone(1, "x86_pkg_temp", "45000");
    nvidia(vendor_tools::kNvidiaHotspot, "71");
    EXPECT_EQ(read().cpu_sensor, "zone:x86_pkg_temp");
    EXPECT_EQ(read().gpu_sensor, "nvidia-smi:temperature.gpu_hotspot");
    // The tool ran but gave no number, so the core temperature is asked for next.
    nvidia(vendor_tools::kNvidiaHotspot, "[N/A]");
    nvidia(vendor_tools::kNvidiaCoreTemp, "52");
    EXPECT_EQ(read().gpu_sensor, "nvidia-smi:temperature.gpu");
    // Exit status 9 rules out the second query as well, which leaves the hwmon directory of the
    // graphics card.
    nvidia(vendor_tools::kNvidiaCoreTemp, "", 9);
    // Without a name file the sensor is called after the card directory; the name written below
    // then replaces it.
    root.write("sys/class/drm/card0/device/hwmon/hwmon3/temp1_input", "48000\n");
    EXPECT_EQ(read().gpu_sensor, "drm:card0");
    root.write("sys/class/drm/card0/device/hwmon/hwmon3/name", "amdgpu\n");
    EXPECT_EQ(read().gpu_sensor, "drm:amdgpu");
}

TEST_F(Sensors, NamedHwmonChipsOnly) {
    // A chip that is not known as a CPU sensor is ignored even when it is the only one.
    hwmon("hwmon0", "nct6775", "30000");
    EXPECT_EQ(cpu_temp_from_sysfs(fs), std::nullopt);
    hwmon("hwmon1", " k10temp ", "61250\n");
    EXPECT_EQ(cpu_temp_from_sysfs(fs), 61.25);
}

// A value below zero is a real reading and must not be treated as missing: -1500 gives -1.5.
TEST_F(Sensors, NegativeAndZeroCpuValuesCount) {
    zone(0, "cpu", "-1500");
    EXPECT_EQ(cpu_temp_from_sysfs(fs), -1.5);
}

TEST_F(Sensors, ValuesNoSensorCanGiveAreAbsent) {
    // The accepted range is -50 to 200 degrees with both ends included: 200000 is kept and 200001
    // is dropped.
    const struct {
        std::string millidegrees;
        std::optional<double> celsius;
    } cases[] = {{"9223372036854775807", std::nullopt},
                 {"1000000000", std::nullopt},
                 {"200001", std::nullopt},
                 {"-50001", std::nullopt},
                 {"-273150", std::nullopt},
                 {"200000", 200.0},
                 {"-50000", -50.0}};
    for (const auto& c : cases) {
        // All three sources get the same value, so a fallback cannot hide a wrong acceptance. No
        // vendor tool is scripted, so the GPU value comes from the card.
        zone(0, "x86_pkg_temp", c.millidegrees);
        hwmon("hwmon0", "coretemp", c.millidegrees);
        root.write("sys/class/drm/card0/device/hwmon/hwmon3/temp1_input", c.millidegrees);
        const Temperatures reading = read();
        EXPECT_EQ(reading.cpu_temp, c.celsius) << c.millidegrees;
        EXPECT_EQ(reading.gpu_temp, c.celsius) << c.millidegrees;
    }
}

TEST_F(Sensors, NvidiaValuesNoSensorCanGiveFallThroughToTheCard) {
    root.write("sys/class/drm/card0/device/hwmon/hwmon3/temp1_input", "48000\n");
    nvidia(vendor_tools::kNvidiaHotspot, "[N/A]");
    // The decimal parser accepts nan, inf and 1e308 as numbers, so the range check has to drop
    // them. 201 and -51 lie just outside its ends.
    for (const char* core : {"nan", "inf", "-inf", "1e308", "9223372036854776.0", "201", "-51"}) {
        nvidia(vendor_tools::kNvidiaCoreTemp, core);
        EXPECT_EQ(read().gpu_temp, 48.0) << core;
    }
}

TEST_F(Sensors, NvidiaHotspotThenCore) {
    nvidia(vendor_tools::kNvidiaHotspot, "[N/A]\n");
    nvidia(vendor_tools::kNvidiaCoreTemp, "52\n");
    EXPECT_EQ(read().gpu_temp, 52.0);
    // Two lines stand for two GPUs, and the first counts. The core reply of 52 is still scripted
    // but no longer used.
    nvidia(vendor_tools::kNvidiaHotspot, "61\n48\n");
    EXPECT_EQ(read().gpu_temp, 61.0);
}

TEST_F(Sensors, HotspotOutsideItsRangeFallsThroughToCore) {
    // The core may report 0, so a result of 0.0 shows that the core query answered.
    nvidia(vendor_tools::kNvidiaCoreTemp, "0\n");
    // The hotspot has a narrower range than the core: 150 and 0 are refused here, though both lie
    // within -50 to 200.
    for (const char* hotspot : {"150", "0", "-3", "nan"}) {
        nvidia(vendor_tools::kNvidiaHotspot, hotspot);
        EXPECT_EQ(read().gpu_temp, 0.0) << hotspot;
    }
    // 70 would be a good hotspot value, but the failed exit status discards it.
    nvidia(vendor_tools::kNvidiaHotspot, "70", 1);
    EXPECT_EQ(read().gpu_temp, 0.0);
}

TEST_F(Sensors, DrmHwmonWhenNvidiaSmiIsMissing) {
    root.write("sys/class/drm/card0/device/hwmon/hwmon3/temp1_input", "48000\n");
    // An entry beside the card that has no hwmon directory must not disturb the search.
    root.write("sys/class/drm/renderD128/dev", "226:128\n");
    EXPECT_EQ(read().gpu_temp, 48.0);
    // If the program cannot be started, the core query would fail in the same way, so only the
    // hotspot query is made.
    ASSERT_EQ(commands.calls().size(), 1U);
    EXPECT_EQ(commands.calls()[0], vendor_tools::kNvidiaHotspot);
}

TEST_F(Sensors, DrmHwmonWhenNvidiaGivesNothing) {
    root.write("sys/class/drm/card0/device/hwmon/hwmon3/temp1_input", "48000\n");
    nvidia(vendor_tools::kNvidiaHotspot, "[N/A]");
    nvidia(vendor_tools::kNvidiaCoreTemp, "[N/A]");
    EXPECT_EQ(read().gpu_temp, 48.0);
}

TEST_F(Sensors, NothingFoundPrintsBothWarningsInOrder) {
    const Temperatures reading = read();
    EXPECT_EQ(reading.cpu_temp, std::nullopt);
    EXPECT_EQ(reading.gpu_temp, std::nullopt);
    // The CPU warning comes before the GPU warning, and both go to standard output.
    EXPECT_EQ(console.out_text(),
              "  ⚠ Could not read CPU temperature. Try installing lm-sensors.\n"
              "  ⚠ Could not read GPU temperature. Ensure GPU drivers are installed.\n");
    EXPECT_EQ(console.err_text(), "");
}

TEST_F(Sensors, FoundValuesPrintNothing) {
    zone(0, "cpu", "40000");
    nvidia(vendor_tools::kNvidiaHotspot, "55");
    const Temperatures reading = read();
    EXPECT_EQ(reading.cpu_temp, 40.0);
    EXPECT_EQ(reading.gpu_temp, 55.0);
    EXPECT_EQ(console.all_text(), "");
}

TEST(TemperatureWarnings, AreColouredWhenTheConsoleTakesColour) {
    RecordingConsole console;
    // Colour is wrapped around the warning sign and the package name only, and each is reset
    // straight after, so the rest of the line stays plain.
    console.colour_out = true;
    EXPECT_EQ(cpu_temp_warning(console),
              "  \x1b[33m⚠\x1b[0m Could not read CPU temperature. Try installing "
              "\x1b[36mlm-sensors\x1b[0m.\n");
    EXPECT_EQ(gpu_temp_warning(console),
              "  \x1b[33m⚠\x1b[0m Could not read GPU temperature. Ensure GPU drivers are "
              "installed.\n");
}

TEST(TemperaturesWithRealPrograms, ReadsAFakeNvidiaSmiOnPath) {
    testing::FakePath path;
    // The script looks at its first argument only, so the query option has to come first. The
    // carriage return in the reply checks that line ends are trimmed.
    path.add("nvidia-smi",
             "case \"$1\" in\n"
             "  --query-gpu=temperature.gpu_hotspot) echo '[N/A]' ;;\n"
             "  --query-gpu=temperature.gpu) printf '52\\r\\n' ;;\n"
             "  *) exit 2 ;;\n"
             "esac");
    testing::TempDir root;
    root.write("sys/class/thermal/thermal_zone0/type", "x86_pkg_temp\n");
    root.write("sys/class/thermal/thermal_zone0/temp", "45000\n");
    const Filesystem fs(root.path());
    ProcessRunner commands;
    RecordingConsole console;
    FakeClock clock;
    // One fake clock fills both of the last two places.
    const Temperatures reading = read_temperatures({fs, commands, console, clock, clock});
    EXPECT_EQ(reading.cpu_temp, 45.0);
    EXPECT_EQ(reading.gpu_temp, 52.0);
}

}  // namespace
}  // namespace calorimon
