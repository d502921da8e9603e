/*
 * Checks how the graphics card's name and memory are taken from the output of lspci, nvidia-smi
 * and rocm-smi, and how a machine is judged to be a laptop. The parsers are tested on plain text
 * first; the detect functions then run them on scripted command results, which shows when a result
 * is used and when the next source is tried. The laptop check goes by the GPU and CPU names and
 * turns to a battery entry in the file system when they do not settle it.
 */
#include "cli/hardware/gpu_info.h"

#include <gtest/gtest.h>

#include <string>

#include "cli/hardware/vendor_tools.h"
#include "support/fake_command_runner.h"
#include "support/fixture.h"

namespace calorimon {
namespace {

using Status = CommandResult::Status;

constexpr const char* kIntelVga = "00:02.0 VGA compatible controller: Intel Corporation UHD 630\n";
constexpr const char* kNvidiaVga =
    "01:00.0 VGA compatible controller: NVIDIA Corporation TU106 [GeForce RTX 2060]\n";

TEST(GpuModelFromLspci, PrefersNvidiaOrAmdOverEarlierLines) {
    EXPECT_EQ(gpu_model_from_lspci(std::string(kIntelVga) + kNvidiaVga),
              "NVIDIA Corporation TU106 [GeForce RTX 2060]");
    // A "3D controller" line counts for this vendor. The carriage return is cut off but the
    // revision stays, and laptop_by_name has to cope with that suffix.
    EXPECT_EQ(gpu_model_from_lspci("00:02.0 VGA compatible controller: Intel Iris Xe\n"
                                   "03:00.0 3D controller: AMD Radeon 680M (rev c1)\r\n"),
              "AMD Radeon 680M (rev c1)");
}

TEST(GpuModelFromLspci, FallsBackToAnyVgaLine) {
    EXPECT_EQ(gpu_model_from_lspci("00:02.0 VGA compatible controller: Intel Corporation Iris Xe "
                                   "Graphics"),
              "Intel Corporation Iris Xe Graphics");
}

TEST(GpuModelFromLspci, SkipsLinesItCannotUse) {
    // A 3D controller of another vendor never counts; a candidate without ": " is passed over.
    EXPECT_EQ(gpu_model_from_lspci("00:03.0 3D controller: Matrox G200\n"), std::nullopt);
    EXPECT_EQ(gpu_model_from_lspci("01:00.0 NVIDIA VGA\n00:02.0 VGA compatible controller: "
                                   "Intel UHD\n"),
              "Intel UHD");
    // A preferred vendor's name is not enough: the line must also describe a display device.
    EXPECT_EQ(gpu_model_from_lspci("00:1f.3 Audio device: NVIDIA HDMI\n"), std::nullopt);
    EXPECT_EQ(gpu_model_from_lspci(""), std::nullopt);
}

TEST(VramText, RoundsToWholeGigabytesOrMegabytes) {
    EXPECT_EQ(vram_text_from_mib(8192), "8 GB");
    EXPECT_EQ(vram_text_from_mib(6144), "6 GB");
    EXPECT_EQ(vram_text_from_mib(512), "512 MB");
    // The unit is chosen before rounding: 1023.6 is below 1024, so it stays in megabytes and
    // rounds to "1024 MB", while 1024 itself becomes "1 GB".
    EXPECT_EQ(vram_text_from_mib(1023.6), "1024 MB");
    EXPECT_EQ(vram_text_from_mib(1024), "1 GB");
    // 8573157376 bytes are 8176 MiB, or about 7.98 GB, which rounds to 8.
    EXPECT_EQ(vram_text_from_bytes(8573157376U), "8 GB");
    EXPECT_EQ(vram_text_from_bytes(536870912U), "512 MB");
    EXPECT_EQ(vram_text_from_bytes(0), "0 MB");
}

TEST(VramFromTools, ParsesEachToolsOutput) {
    // With two cards only the first line counts; the sizes are not added up.
    EXPECT_EQ(vram_from_nvidia("8192\n4096\n"), "8 GB");
    EXPECT_EQ(vram_from_nvidia("[N/A]"), std::nullopt);
    // Floating-point parsers commonly accept "nan", so it has to be turned away separately, as do
    // negative sizes.
    EXPECT_EQ(vram_from_nvidia("nan"), std::nullopt);
    EXPECT_EQ(vram_from_nvidia("-5"), std::nullopt);
    EXPECT_EQ(vram_from_rocm("GPU[0] : VRAM Total Memory (B): 8573157376\n"), "8 GB");
    EXPECT_EQ(vram_from_rocm("nothing"), std::nullopt);
}

TEST(DetectGpuVram, TriesNvidiaThenRocm) {
    FakeCommandRunner commands;
    EXPECT_EQ(detect_gpu_vram(commands), std::nullopt);
    // Both tools were tried, one call each, before giving up.
    EXPECT_EQ(commands.calls().size(), 2U);

    commands.set(vendor_tools::kRocmMemory,
                 {Status::Exited, 0, "GPU[0] : VRAM Total Memory (B): 17163091968\n", ""});
    EXPECT_EQ(detect_gpu_vram(commands), "16 GB");
    // The output looks valid, but the exit status of 9 rules it out, so the answer still comes
    // from rocm-smi.
    commands.set(vendor_tools::kNvidiaMemory, {Status::Exited, 9, "8192\n", ""});
    EXPECT_EQ(detect_gpu_vram(commands), "16 GB");
    commands.set(vendor_tools::kNvidiaMemory, {Status::Exited, 0, "8192\n", ""});
    EXPECT_EQ(detect_gpu_vram(commands), "8 GB");
}

TEST(DetectGpuModel, UsesLspciOutputWhateverItsStatus) {
    FakeCommandRunner commands;
    EXPECT_EQ(detect_gpu_model(commands), std::nullopt);
    commands.set({"lspci"}, {Status::Exited, 1, kNvidiaVga, ""});
    EXPECT_EQ(detect_gpu_model(commands), "NVIDIA Corporation TU106 [GeForce RTX 2060]");
    // A nonzero exit status is tolerated for lspci, but a timeout is not: the same text is now
    // ignored.
    commands.set({"lspci"}, {Status::TimedOut, -1, kNvidiaVga, ""});
    EXPECT_EQ(detect_gpu_model(commands), std::nullopt);
}

// One row of the name rules: std::nullopt stands for a name that could not be found, and laptop is
// the expected verdict.
struct NameCase {
    std::optional<std::string> gpu;
    std::optional<std::string> cpu;
    bool laptop;
};

TEST(LaptopByName, FollowsTheGpuAndCpuNameRules) {
    // Near misses sit among the matches to pin down each rule: "680M" counts but "68M" and "68A0M"
    // do not, "6800S" needs the right vendor before it, and a suffix such as "HXHS" without digits
    // is no match. Letter case matters too, as the "ryzen" row shows.
    const NameCase cases[] = {
        {"NVIDIA Corporation GA107M [GeForce RTX 3050 Ti Laptop GPU]", std::nullopt, true},
        {"NVIDIA Corporation GA106M [GeForce RTX 3060 Mobile / Max-Q]", std::nullopt, false},
        {"AMD Radeon 680M", std::nullopt, true},
        // Only "," and ")" are stripped: lspci's "[Radeon 680M]" is left to the battery rule.
        {"Advanced Micro Devices [AMD/ATI] Rembrandt [Radeon 680M]", std::nullopt, false},
        {"AMD Radeon 780M (rev c1)", std::nullopt, true},
        {"AMD Radeon 680M, x", std::nullopt, true},
        {"AMD Radeon RX 6800S", std::nullopt, true},
        {"AMD Radeon 68M", std::nullopt, false},
        {"AMD Radeon RX 6800XT", std::nullopt, false},
        {"AMD Radeon RX 68A0M", std::nullopt, false},
        {"NVIDIA 6800S", std::nullopt, false},
        {std::nullopt, "AMD Ryzen 7 5800H", true},
        {std::nullopt, "AMD Ryzen 9 7940HS", true},
        {std::nullopt, "AMD Ryzen 9 6900HX", true},
        {std::nullopt, "AMD Ryzen 7 5800U", true},
        {std::nullopt, "AMD Ryzen 7 5800X", false},
        {std::nullopt, "AMD Ryzen 5 HXHS", false},
        {std::nullopt, "Intel Core i7-12700H", true},
        {std::nullopt, "Intel Core i9-13980HX", true},
        {std::nullopt, "Intel Core i9-8950HK", true},
        {std::nullopt, "Intel Core i5-1135G7", false},
        {std::nullopt, "Intel Xeon 5800H", false},
        {std::nullopt, "Intel Core Ultra 7 155H", true},
        {std::nullopt, "Ultra 7 15H", true},
        {std::nullopt, "Ultra 7 1A5H", false},
        {std::nullopt, "ryzen 7 5800H", false},
        {"Intel Corporation Iris Xe Graphics", "Intel Core i5-1135G7", false},
        {std::nullopt, std::nullopt, false},
        {"", "", false},
    };
    for (const NameCase& c : cases) {
        // The "-" tells an absent name from an empty one in a failure message.
        EXPECT_EQ(laptop_by_name(c.gpu, c.cpu), c.laptop)
            << c.gpu.value_or("-") << " / " << c.cpu.value_or("-");
    }
}

TEST(DetectLaptop, FallsBackToABattery) {
    testing::TempDir root;
    const Filesystem fs(root.path());
    EXPECT_FALSE(detect_laptop(fs, std::string("NVIDIA RTX 3070"), std::string("AMD Ryzen 5")));
    // The tree is still without a battery, so the CPU name is enough by itself.
    EXPECT_TRUE(detect_laptop(fs, std::nullopt, std::string("Intel Core i7-12700H")));

    // This link leads nowhere, so an entry called BAT0 is not enough: its target has to exist.
    root.symlink("/nonexistent/BAT0", "sys/class/power_supply/BAT0");
    EXPECT_FALSE(detect_laptop(fs, std::nullopt, std::nullopt));
    root.mkdir("sys/devices/battery");
    // Entries in the real power_supply directory are links into the device tree, so a link that
    // resolves must count as a battery.
    root.symlink(root.path() + "/sys/devices/battery", "sys/class/power_supply/BAT1");
    EXPECT_TRUE(detect_laptop(fs, std::nullopt, std::nullopt));
}

}  // namespace
}  // namespace calorimon
