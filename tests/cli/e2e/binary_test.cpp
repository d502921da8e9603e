/*
 * Runs the calorimon program from the outside and judges it by its exit status and by what it
 * wrote to standard output and standard error. Most cases hand over arguments and input at once
 * through run_calorimon and inspect the finished BinaryRun, while the last keeps a Conversation
 * open and replies to each prompt as it arrives. Runs that reach a normal end are also matched
 * against the closing countdown, so text printed after the farewell would fail them.
 */
#include <gtest/gtest.h>

#include "support/text_checks.h"

#include "support/run_binary.h"

namespace calorimon::testing {
namespace {

// The countdown redraws one line with carriage returns, so the capture holds its last step and the
// farewell side by side. This is the form without colour codes.
constexpr const char* kGoodbye = "\r  Closing in 1s...  \r  Goodbye!\n";

bool has(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

bool ends_with(const std::string& text, const std::string& tail) {
    // The length test must come first: with a tail of 3 characters and a text of 2, the unsigned
    // subtraction would wrap round and compare would throw std::out_of_range.
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(Binary, HelpAndVersion) {
    const BinaryRun help = run_calorimon({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(has(help.out, "Usage: calorimon")) << help.out;
    EXPECT_TRUE(has(help.out, "--ambient-temp AMBIENT_TEMP"));
    EXPECT_EQ(help.err, "");

    const BinaryRun version = run_calorimon({"-V"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "calorimon 1.2.6\n");
}

TEST(Binary, UsageErrorsEndAtOnceWithStatusTwo) {
    // A negative number, a hexadecimal one, a temperature with a unit and an unknown option. The
    // unit is refused here although the room temperature prompt takes "72f".
    const std::vector<std::vector<std::string>> cases = {
        {"--duration", "-5"}, {"--duration", "0x10"}, {"--ambient-temp", "72f"}, {"--bogus"}};
    for (const auto& args : cases) {
        const BinaryRun run = run_calorimon(args);
        EXPECT_EQ(run.status, 2) << args[0];
        EXPECT_EQ(run.out, "") << args[0];
        EXPECT_FALSE(run.err.empty()) << args[0];
    }
}

TEST(Binary, InvalidTestTypeCountsDownAndEndsWithStatusOne) {
    // Captured output is no terminal, so colour has to be forced for the escape sequences below to
    // appear.
    const BinaryRun run = run_calorimon({"--test", "xyz", "--cooling-type", "foo"},
                                        {Input::Text, "", {"CLICOLOR_FORCE=1"}});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "\x1b[1m\x1b[31mError:\x1b[0m Invalid test type 'xyz'. Use: cpu, gpu, or both\n");
    // The test type is refused before any hardware is looked at.
    EXPECT_FALSE(has(run.out, "Detecting hardware"));
    EXPECT_TRUE(has(run.out, "\x1b[2mWindow will close in 30 seconds."));
    // kGoodbye cannot be used here, because the colour code sits between the spaces and the word.
    EXPECT_TRUE(ends_with(run.out, "\r  Closing in 1s...  \r  \x1b[32mGoodbye!\x1b[0m\n"));
}

TEST(Binary, DetectOnlyShowsTheHardwareAndAsksNothing) {
    // The "1" is there for a menu to consume; the check for "What would you like" shows that none
    // was opened.
    const BinaryRun run = run_calorimon({"--detect-only"}, {Input::Text, "1\n", {}});
    EXPECT_EQ(run.status, 0);
    expect_in_order(run.out, {"  Calorimon CLI v1.2.6\n", "▸ Detecting hardware...\n",
                              "  CPU:  ", "  OS:   ", "Window will close in 30 seconds."});
    EXPECT_FALSE(has(run.out, "What would you like"));
    EXPECT_FALSE(has(run.out, "\x1b["));  // a file gets no colour
    EXPECT_TRUE(ends_with(run.out, kGoodbye));
}

TEST(Binary, ShortCpuRunWithStandardInputClosed) {
    // With no input to read, each question is still printed but counts as skipped, so the run must
    // go on and the summary has no cooling line.
    const BinaryRun run =
        run_calorimon({"--test", "cpu", "--duration", "2", "--no-submit"}, {Input::Closed, "", {}});
    EXPECT_EQ(run.status, 0);
    expect_in_order(
        run.out,
        {"What type of CPU cooling do you use?", "What cooler model do you have? (optional)",
         "Room temp (Enter to skip): ", "▸ Reading Idle\n", "▸ Running CPU stress test for 2s...\n",
         "▸ Reading Load\n", "  RESULTS SUMMARY\n", "  Skipping submission (--no-submit flag).\n",
         "\nDone!\n", "Window will close in 30 seconds."});
    // The options already settle the test type and the duration, so these two questions must not
    // appear.
    EXPECT_FALSE(has(run.out, "What would you like"));
    EXPECT_FALSE(has(run.out, "How long"));
    EXPECT_FALSE(has(run.out, "Cooling:"));
    EXPECT_TRUE(ends_with(run.out, kGoodbye));
}

TEST(Binary, EndlessInputWithoutLineBreaksEndsTheAnswers) {
    // A reader that waits for a line break would never return on this input; the program has to
    // give up by itself and go on as if nothing had been answered.
    const BinaryRun run =
        run_calorimon({"--test", "cpu", "--duration", "1", "--no-submit"}, {Input::Zeros, "", {}});
    EXPECT_EQ(run.status, 0) << run.err;
    expect_in_order(run.out, {"What type of CPU cooling do you use?",
                              "Room temp (Enter to skip): ", "  RESULTS SUMMARY\n", "\nDone!\n"});
    EXPECT_FALSE(has(run.out, "Cooling:"));
    EXPECT_TRUE(ends_with(run.out, kGoodbye));
}

TEST(Binary, FullDiskOnStandardOutputIsReportedWithAFailureStatus) {
    RunOptions options;
    options.full_output = true;
    // Only the first element spells out its type: the plain braced ones give the compiler nothing
    // to deduce from and take theirs from it.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--detect-only"}, {"--help"}, {"--version"}}) {
        const BinaryRun run = run_calorimon(args, options);
        // Even the short texts of --help and --version must not report success when they could not
        // be written.
        EXPECT_NE(run.status, 0) << args[0];
        EXPECT_TRUE(has(run.err, "calorimon: write error: No space left on device\n"))
            << args[0] << run.err;
    }
}

TEST(Binary, AnswersTypedOneAtATime) {
    // Each answer is written only once its question has arrived, so every prompt must reach the
    // pipe before the program waits for input.
    Conversation talk({"--duration", "2", "--no-submit"});
    // Each wait is an ASSERT because an answer sent after a missed prompt would land on the wrong
    // question.
    ASSERT_TRUE(talk.wait_for("Enter choice (1/2/3/4) [3]: "));
    talk.answer("1");
    ASSERT_TRUE(talk.wait_for("Enter choice (1-6) or Enter to skip: "));
    talk.answer("3");
    ASSERT_TRUE(talk.wait_for("Cooler model (Enter to skip): "));
    // The surrounding spaces are trimmed: the summary shows "Noctua NH-D15".
    talk.answer("  Noctua NH-D15 ");
    ASSERT_TRUE(talk.wait_for("Room temp (Enter to skip): "));
    // (72 - 32) * 5 / 9 gives 22.2, the figure that is echoed and then shown as the ambient
    // temperature.
    talk.answer("72f");
    const BinaryRun run = talk.finish();
    EXPECT_EQ(run.status, 0);
    expect_in_order(run.out, {"  → 72.0°F → 22.2°C\n", "▸ Running CPU stress test for 2s...",
                              "  Cooling: AIO Liquid\n", "  Cooler: Noctua NH-D15\n",
                              "  Ambient: 22.2°C\n", "\nDone!\n"});
    EXPECT_TRUE(ends_with(run.out, kGoodbye));
}

}  // namespace
}  // namespace calorimon::testing
