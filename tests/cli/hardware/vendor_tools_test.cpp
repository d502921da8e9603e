/*
 * Tests the helpers that turn vendor tool output into numbers, and the wrapper that stops calling
 * a program which hangs. Strict number parsers form the base; the line readers trim blanks and
 * pick the line, then expect a number with nothing around it. Failure is shown by an absent value
 * throughout, so callers can go on to another source. The wrapper keeps state between runs, so its
 * test depends on call order.
 */
#include "cli/hardware/vendor_tools.h"
#include "support/fake_command_runner.h"
#include "support/recording_console.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace calorimon {
namespace {

// Values too large for a double become infinity and values too small become 0 instead of being
// rejected, so a caller that needs a finite number has to check the range.
TEST(ParseDecimal, AcceptsSignedDecimalsWithFractionAndExponent) {
    const struct {
        std::string text;
        double value;
    } cases[] = {
        {"52", 52.0},        {"+52", 52.0},           {"-3.5", -3.5},   {"37.", 37.0},
        {".5", 0.5},         {"1e2", 100.0},          {"1.5E-1", 0.15}, {"0", 0.0},
        {"1e400", HUGE_VAL}, {"-1e400", -HUGE_VAL},   {"1e-400", 0.0},  {"0.00000000001e-400", 0.0},
        {"INF", HUGE_VAL},   {"-Infinity", -HUGE_VAL}};
    for (const auto& c : cases) {
        EXPECT_EQ(parse_decimal(c.text), c.value) << c.text;
    }
    // NaN compares unequal to itself and cannot be in the table. The fallback of 0.0 makes an
    // absent result fail.
    EXPECT_TRUE(std::isnan(parse_decimal("NaN").value_or(0.0)));
}

// Blanks are not trimmed at this level, and the last text has digits outside ASCII, which do not
// count as digits.
TEST(ParseDecimal, RejectsEverythingElse) {
    for (const std::string text :
         {"", "+", "-", ".", "e5", "1e", "1e+", "[N/A]", "64 %", " 64", "64 ", "0x10", "1,5", "--1",
          "+-1", "infinite", "nan(1)", "1.2.3", "١٢"}) {
        EXPECT_EQ(parse_decimal(text), std::nullopt) << text;
    }
}

TEST(ParseU64, AcceptsAPlusAndRejectsOverflow) {
    EXPECT_EQ(parse_u64("8573157376"), 8573157376U);
    EXPECT_EQ(parse_u64("+12"), 12U);
    EXPECT_EQ(parse_u64("18446744073709551615"), std::numeric_limits<std::uint64_t>::max());
    // The first text is one above the 64-bit maximum and must be refused, not wrapped to 0.
    for (const std::string text : {"18446744073709551616", "-1", "+-1", "", "+", "1 ", "1.0"}) {
        EXPECT_EQ(parse_u64(text), std::nullopt) << text;
    }
}

// Blank lines are skipped, but the first line with content decides alone: after "[N/A]" the 52 is
// not considered, since it belongs to another GPU.
TEST(FirstLineNumber, UsesTheFirstGpusLine) {
    EXPECT_EQ(first_line_number("37\n12\n"), 37.0);
    EXPECT_EQ(first_line_number("\n\n  37 \r\n12"), 37.0);
    EXPECT_EQ(first_line_number("52"), 52.0);
    EXPECT_EQ(first_line_number("[N/A]\n52\n"), std::nullopt);
    EXPECT_EQ(first_line_number(" \n "), std::nullopt);
    EXPECT_EQ(first_line_number("64 %"), std::nullopt);
}

// Unlike the first-line reader, this one goes on past a line whose value does not parse, so the
// second GPU can supply 12. A 7 without a colon before it is not taken.
TEST(RocmGpuUse, TakesTheFirstGpuUseLineThatParses) {
    EXPECT_EQ(rocm_gpu_use("=== ROCm ===\nGPU[0] : GPU use (%): 64\n"), 64.0);
    EXPECT_EQ(rocm_gpu_use("GPU[0] : GPU use (%): N/A\nGPU[1] : GPU use (%): 12\r\n"), 12.0);
    EXPECT_EQ(rocm_gpu_use("gpu use 7"), std::nullopt);
    EXPECT_EQ(rocm_gpu_use("GPU USE\n"), std::nullopt);
    EXPECT_EQ(rocm_gpu_use("Memory use (%): 30\n"), std::nullopt);
    EXPECT_EQ(rocm_gpu_use(""), std::nullopt);
}

// Letter case does not matter. A value of x is passed over, a number beyond 64 bits gives nothing,
// and GTT memory does not count as VRAM.
TEST(RocmVramBytes, TakesTheFirstTotalVramLineThatParses) {
    EXPECT_EQ(rocm_vram_bytes("GPU[0] : VRAM Total Memory (B): 8573157376\n"), 8573157376U);
    EXPECT_EQ(rocm_vram_bytes("GPU[0] : VRAM Total Used Memory (B): x\n"
                              "GPU[1] : vram total memory (B): +1024\n"),
              1024U);
    EXPECT_EQ(rocm_vram_bytes("GPU[0] : VRAM Total Memory (B): 99999999999999999999\n"),
              std::nullopt);
    EXPECT_EQ(rocm_vram_bytes("GPU[0] : GTT Total Memory (B): 1024\n"), std::nullopt);
}

// The failing and the hanging command print the same text as the good one, so status and exit code
// alone make the difference. The last command has no scripted reply.
TEST(ToolOutput, IsTheOutputOfASuccessfulRunOnly) {
    FakeCommandRunner commands;
    commands.set({"ok"}, {CommandResult::Status::Exited, 0, "out", ""});
    commands.set({"fails"}, {CommandResult::Status::Exited, 1, "out", ""});
    commands.set({"hangs"}, {CommandResult::Status::TimedOut, -1, "out", ""});
    EXPECT_EQ(tool_output(commands, {"ok"}), "out");
    EXPECT_EQ(tool_output(commands, {"fails"}), std::nullopt);
    EXPECT_EQ(tool_output(commands, {"hangs"}), std::nullopt);
    EXPECT_EQ(tool_output(commands, {"missing"}), std::nullopt);
}

TEST(GiveUpAfterTimeout, AProgramThatTimedOutIsNotStartedAgainAndSaysSoOnce) {
    FakeCommandRunner inner;
    RecordingConsole console;
    CommandResult timed_out;
    timed_out.status = CommandResult::Status::TimedOut;
    inner.set(vendor_tools::kNvidiaMemory, timed_out);
    inner.set(vendor_tools::kRocmUse, {CommandResult::Status::Exited, 0, "GPU use (%): 5\n", ""});
    GiveUpAfterTimeout tools(inner, console, "{} did not answer in time.");

    EXPECT_EQ(tools.run(vendor_tools::kNvidiaMemory).status, CommandResult::Status::TimedOut);
    // The block applies to the program, not to one argument list, so queries that were never tried
    // are refused too.
    for (const auto& argv : {vendor_tools::kNvidiaMemory, vendor_tools::kNvidiaHotspot,
                             vendor_tools::kNvidiaUtilisation}) {
        EXPECT_EQ(tools.run(argv).status, CommandResult::Status::NotStarted);
    }
    // A different program is not affected by the timeout.
    EXPECT_TRUE(tools.run(vendor_tools::kRocmUse).succeeded());
    // The inner runner sees just two calls; the three refused ones never reach it.
    EXPECT_EQ(inner.calls(), (std::vector<std::vector<std::string>>{vendor_tools::kNvidiaMemory,
                                                                    vendor_tools::kRocmUse}));
    // The placeholder takes the program name, and the notice appears once despite the refused
    // runs.
    EXPECT_EQ(console.out_text(), "  ⚠ nvidia-smi did not answer in time.\n");
}

}  // namespace
}  // namespace calorimon
