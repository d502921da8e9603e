/*
 * Runs detect_hardware as a whole against a temporary directory tree and fake command-line tools,
 * and checks the combined HardwareInfo. Each test first plants the files and tools it needs and
 * then calls detect(), so whatever was not planted plays the part of a missing source. The cases
 * cover a full machine, an empty one, and those where one source has to stand in for another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/hardware/hardware.h"
#include "support/fake_clock.h"
#include "support/fixture.h"
#include "support/isolated_path.h"
#include "support/recording_console.h"

namespace calorimon {
namespace {

// A machine below a fixture root, with fake tools run as real child processes.
class DetectHardware : public ::testing::Test {
  protected:
    HardwareInfo detect() { return detect_hardware({fs, commands, console, clock, clock}); }

    // Members are built in the order of declaration: isolated needs path and fs needs root, so
    // each must follow the one it uses.
    testing::TempDir root;
    testing::FakePath path;
    testing::IsolatedPath isolated{path};
    Filesystem fs{root.path()};
    ProcessRunner commands;
    RecordingConsole console;
    FakeClock clock;
};

TEST_F(DetectHardware, ReadsEverySource) {
    std::string cpuinfo;
    for (int i = 0; i < 4; ++i) {
        // Four logical CPUs share one package of 2 cores, so the expected 2 shows that physical
        // cores are reported.
        cpuinfo += "processor\t: " + std::to_string(i) +
                   "\nmodel name\t: Intel(R) Core(TM) i7-8700K CPU @ 3.70GHz\n"
                   "physical id\t: 0\ncpu cores\t: 2\n\n";
    }
    root.write("proc/cpuinfo", cpuinfo);
    root.write("etc/os-release", "NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n");
    path.add_printing("lspci",
                      "00:02.0 VGA compatible controller: Intel Corporation UHD Graphics 630\n"
                      "01:00.0 VGA compatible controller: NVIDIA Corporation GA104 [GeForce RTX "
                      "3070] (rev a1)\n",
                      1);
    path.add_printing("nvidia-smi", "8192\n");

    const HardwareInfo info = detect();
    EXPECT_EQ(info.cpu_model, "Intel Core i7-8700K");
    EXPECT_EQ(info.cpu_cores, 2);
    EXPECT_EQ(info.os, "Debian GNU/Linux 12");
    EXPECT_EQ(info.gpu_model, "NVIDIA Corporation GA104 [GeForce RTX 3070] (rev a1)");
    EXPECT_EQ(info.gpu_vram, "8 GB");
    EXPECT_FALSE(info.is_laptop);
    // Detection must not write anything to the console.
    EXPECT_EQ(console.all_text(), "");
}

TEST_F(DetectHardware, LeavesHiddenCharactersOutOfNames) {
    // The literal is split before "7700X" because a hex escape takes in every hex digit that
    // follows it, and would swallow the digits of the model.
    root.write("proc/cpuinfo",
               "processor\t: 0\nmodel name\t: AMD\xe2\x80\x8b Ryzen 7 \xe2\x80\xae"
               "7700X\n\n");
    root.write("etc/os-release", "NAME=\"Debian\xef\xbb\xbf GNU/Linux\"\nVERSION_ID=\"12\"\n");
    path.add_printing("lspci", "01:00.0 VGA compatible controller: Vendor\x07 GPU\xc2\x85X\n", 1);

    const HardwareInfo info = detect();
    EXPECT_EQ(info.cpu_model, "AMD Ryzen 7 7700X");
    EXPECT_EQ(info.os, "Debian GNU/Linux 12");
    EXPECT_EQ(info.gpu_model, "Vendor GPUX");
}

TEST_F(DetectHardware, CompletesWithNothingToRead) {
    const HardwareInfo info = detect();
    EXPECT_EQ(info.cpu_model, std::nullopt);
    ASSERT_TRUE(info.cpu_cores);
    // Without cpuinfo the count comes from the CPUs available to the process, which is at least 1.
    EXPECT_GE(*info.cpu_cores, 1);
    EXPECT_EQ(info.os, " ");
    EXPECT_EQ(info.gpu_model, std::nullopt);
    EXPECT_EQ(info.gpu_vram, std::nullopt);
    EXPECT_FALSE(info.is_laptop);
}

TEST_F(DetectHardware, FallsBackToRocmAndTheAvailableCpus) {
    // No package or core lines are given, so the physical count is 0 and the quota below decides:
    // 100000 / 100000 is 1 CPU.
    root.write("proc/cpuinfo", "processor : 0\nmodel name : AMD Ryzen 7 5800H with Radeon\n");
    root.write("proc/self/cgroup", "0::/\n");
    root.write("sys/fs/cgroup/cpu.max", "100000 100000\n");
    root.write("etc/lsb-release", "DISTRIB_ID=Ubuntu\nDISTRIB_RELEASE=22.04\n");
    path.add("nvidia-smi", "echo 'NVIDIA-SMI has failed'; exit 9");
    path.add_printing("rocm-smi", "GPU[0]\t\t: VRAM Total Memory (B): 8573157376\n");
    // The shell's printf turns \377 into a byte that is never valid in UTF-8; it must come out as
    // the replacement character.
    path.add("lspci", "printf '03:00.0 VGA compatible controller: AMD \\377 Cezanne\\n'");

    const HardwareInfo info = detect();
    EXPECT_EQ(info.cpu_model, "AMD Ryzen 7 5800H");
    EXPECT_EQ(info.cpu_cores, 1);
    EXPECT_EQ(info.os, "Ubuntu 22.04");
    EXPECT_EQ(info.gpu_model, "AMD \xEF\xBF\xBD Cezanne");
    EXPECT_EQ(info.gpu_vram, "8 GB");
    // The tree holds no battery, so this follows from the "5800H" in the CPU name.
    EXPECT_TRUE(info.is_laptop);
}

TEST_F(DetectHardware, ProcessorWithoutAUsableModelNameHasNoModel) {
    const std::vector<std::string> cpuinfos = {
        "processor : 0\nBogoMIPS : 50.00\nCPU implementer : 0x41\nCPU part : 0xd0b\n",
        "processor : 0\nmodel name :   \n",
        "processor : 0\nmodel name : (R)(TM)\n",
    };
    // With no CPU model to go by, the battery alone makes each of these machines a laptop.
    root.write("sys/class/power_supply/BAT0/capacity", "80\n");
    for (const std::string& cpuinfo : cpuinfos) {
        root.write("proc/cpuinfo", cpuinfo);
        const HardwareInfo info = detect();
        EXPECT_EQ(info.cpu_model, std::nullopt) << cpuinfo;
        EXPECT_TRUE(info.is_laptop) << cpuinfo;
    }
}

}  // namespace
}  // namespace calorimon
