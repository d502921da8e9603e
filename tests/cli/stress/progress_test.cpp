/*
 * Checks the progress display from its pure formatting functions up to the bar that draws on
 * standard error. The format functions turn position, length, elapsed time and readings into text,
 * and the fitting functions shrink that text to the terminal's width. ProgressBar decides when to
 * redraw, and BarSafeConsole erases and redraws it around ordinary output. A fake clock moves only
 * when a test advances it, and a recording console keeps the exact bytes, escapes included.
 */
#include "cli/stress/progress.h"
#include "support/fake_clock.h"
#include "support/map_environment.h"
#include "support/recording_console.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <string>

namespace calorimon {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// Takes a string rather than a char because a bar cell such as █ is three bytes in UTF-8.
std::string repeat(std::string_view cell, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        out += cell;
    }
    return out;
}

TEST(ProgressFormat, WholeNumbersRoundTiesToEven) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // 72.5 and 73.5 are both ties and go to the even neighbours 72 and 74; values off the tie go
    // to the nearest number.
    const std::pair<double, const char*> cases[] = {
        {72.5, "72"},   {73.5, "74"}, {72.49, "72"}, {72.51, "73"}, {0.0, "0"},
        {100.0, "100"}, {-3.6, "-4"}, {nan, "NaN"},  {inf, "inf"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(format_whole(value), text) << value;
    }
}

TEST(ProgressFormat, ElapsedHasTwoDigitFields) {
    EXPECT_EQ(format_elapsed(milliseconds(0)), "00:00:00");
    // Fractions of a second are cut, not rounded: 59.999 s still shows 59.
    EXPECT_EQ(format_elapsed(milliseconds(59'999)), "00:00:59");
    EXPECT_EQ(format_elapsed(seconds(3'725)), "01:02:05");
    // Two digits are a minimum, so the hours field grows past 99 instead of wrapping.
    EXPECT_EQ(format_elapsed(seconds(100 * 3600 + 1)), "100:00:01");
}

TEST(ProgressFormat, BarCells) {
    struct Case {
        std::uint64_t position;
        std::uint64_t length;
        std::size_t filled;
        std::size_t current;
    };
    const Case cases[] = {
        {0, 60, 0, 0},  // nothing done yet: no current cell
        {1, 60, 0, 1},  // floor(40/60) = 0 filled, the current cell shows progress
        {30, 60, 20, 1},
        {59, 60, 39, 1},
        {60, 60, 40, 0},
        {1, 3, 13, 1},
        {2, 3, 26, 1},
        {0, 0, 40, 0},                    // an empty run counts as complete
        {1ULL << 62, 1ULL << 63, 20, 1},  // too long for 40 · p in 64 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.position) + "/" + std::to_string(c.length));
        // Filled cells are floor(40 · position / length): 2 of 3 gives 26.67, so 26. One current
        // cell follows while the run is partly done, and the empty cells make up the rest of the
        // 40.
        const BarCells cells = bar_cells(c.position, c.length);
        EXPECT_EQ(cells.filled, c.filled);
        EXPECT_EQ(cells.current, c.current);
        EXPECT_EQ(cells.filled + cells.current + cells.empty, kBarCells);
    }
}

TEST(ProgressFormat, LineWithoutColour) {
    RecordingConsole console;
    // 30 of 60 gives 20 filled cells plus the current one, drawn with the same glyph: 21 full and
    // 19 light.
    const ProgressView view{seconds(61) + milliseconds(700), 30, 60, "CPU: 97% 78°C"};
    EXPECT_EQ(format_progress_line(view, console),
              "  [00:01:01] " + repeat("█", 21) + repeat("░", 19) + " 30/60s CPU: 97% 78°C");

    // With an empty message the space after the count stays.
    const ProgressView empty{seconds(0), 0, 60, ""};
    EXPECT_EQ(format_progress_line(empty, console), "  [00:00:00] " + repeat("░", 40) + " 0/60s ");
}

TEST(ProgressFormat, LineColoursFilledCyanAndRestBlue) {
    RecordingConsole console;
    // The line goes to standard error, so that stream's colour setting decides.
    console.colour_err = true;
    const ProgressView view{seconds(2), 1, 2, "m"};
    EXPECT_EQ(format_progress_line(view, console), "  [00:00:02] \x1b[36m" + repeat("█", 21) +
                                                       "\x1b[0m\x1b[34m" + repeat("░", 19) +
                                                       "\x1b[0m 1/2s m");
}

TEST(ProgressFormat, BarMessage) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(format_bar_message(97.2, 78.4, 99.0, 66.0), "CPU: 97% 78°C | GPU: 99% 66°C");
    EXPECT_EQ(format_bar_message(97.2, 78.4, std::nullopt, std::nullopt), "CPU: 97% 78°C");
    // Without a GPU load its label and separator go too, and the GPU temperature simply follows
    // the CPU's.
    EXPECT_EQ(format_bar_message(97.2, 78.4, std::nullopt, 66.0), "CPU: 97% 78°C 66°C");
    EXPECT_EQ(format_bar_message(72.5, std::nullopt, 40.0, std::nullopt), "CPU: 72% | GPU: 40%");
    // A NaN reading is still printed, whereas an absent one is left out.
    EXPECT_EQ(format_bar_message(nan, std::nullopt, 0.0, 73.5), "CPU: NaN% | GPU: 0% 74°C");
}

struct BarFixture : ::testing::Test {
    // The bar draws only on a terminal, so the fixture makes standard error one; the first test
    // turns it off again.
    BarFixture() { console.terminal_err = true; }
    RecordingConsole console;
    FakeClock clock;
};

TEST_F(BarFixture, NotDrawnWhenStandardErrorIsNoTerminal) {
    console.terminal_err = false;
    ProgressBar bar(10, console, clock);
    bar.update(1, "CPU: 5%");
    bar.finish("Complete!");
    EXPECT_EQ(console.all_text(), "");
}

TEST_F(BarFixture, DrawsOnChangeAndLeavesTheFinishedLine) {
    ProgressBar bar(2, console, clock);
    // Creating the bar draws nothing; the first update does.
    EXPECT_EQ(console.err_text(), "");
    clock.advance(seconds(1));
    bar.update(1, "CPU: 5%");
    clock.advance(seconds(1));
    // The clock has moved from 1 s to 2 s, yet elapsed time alone does not trigger a drawing.
    bar.update(1, "CPU: 5%");  // nothing changed: no redraw
    // Finishing moves the position to the full length itself, so the line shows 2/2s though the
    // last update said 1, and ends with a line break.
    bar.finish("Complete!");
    EXPECT_EQ(console.err_text(), "\r  [00:00:01] " + repeat("█", 21) + repeat("░", 19) +
                                      " 1/2s CPU: 5%\x1b[K" + "\r  [00:00:02] " + repeat("█", 40) +
                                      " 2/2s Complete!\x1b[K\n");
    EXPECT_FALSE(bar.on_screen());
}

TEST_F(BarFixture, AtMostTwentyDrawingsASecond) {
    ProgressBar bar(100, console, clock);
    bar.update(1, "a");
    clock.advance(milliseconds(20));
    bar.update(2, "b");  // too soon: held back
    EXPECT_EQ(console.err_text().find("2/100s"), std::string::npos);
    clock.advance(milliseconds(30));
    // These arguments repeat the held-back call. Changes must be judged against what was last
    // drawn; judged against the last call, this state would never appear.
    bar.update(2, "b");  // 50 ms after the last drawing: the held-back state is drawn
    EXPECT_NE(console.err_text().find("2/100s b"), std::string::npos);
    clock.advance(milliseconds(10));
    bar.finish("done");  // finishing always draws
    EXPECT_NE(console.err_text().find("100/100s done\x1b[K\n"), std::string::npos);
}

TEST_F(BarFixture, ZeroLengthFinishesFull) {
    ProgressBar bar(0, console, clock);
    bar.finish("Complete!");
    EXPECT_EQ(console.err_text(), "\r  [00:00:00] " + repeat("█", 40) + " 0/0s Complete!\x1b[K\n");
}

TEST_F(BarFixture, LinesWrittenDuringTheBarGoAroundIt) {
    ProgressBar bar(10, console, clock);
    // The wrapper shares the console with the bar, since it must know whether a bar line is on
    // screen before it writes.
    BarSafeConsole safe(console, bar);
    safe.out("before the bar\n");
    EXPECT_EQ(console.all_text(), "before the bar\n");

    bar.update(1, "x");
    const std::string drawn = console.err_text();
    safe.out("  ⚠ Could not read");  // a line written in pieces waits for its end
    EXPECT_EQ(console.out_text(), "before the bar\n");
    safe.out(" CPU temperature.\n");
    const std::string after = console.all_text().substr(std::string("before the bar\n").size());
    // The order matters: erase the bar, write the whole line, then draw the same bar again below
    // it. The clock has not moved since the last drawing, so this redraw is not held back by the
    // 50 ms spacing.
    EXPECT_EQ(after, drawn + "\r\x1b[K" + "  ⚠ Could not read CPU temperature.\n" + drawn);

    bar.finish("Complete!");
    // After finishing there is no bar to protect, so the text passes straight through.
    safe.out("after\n");
    EXPECT_EQ(console.out_text(), "before the bar\n  ⚠ Could not read CPU temperature.\nafter\n");
}

TEST(ProgressFit, DropsTheElapsedTimeThenShortensAndCutsTheMessage) {
    RecordingConsole console;
    const ProgressView view{seconds(5), 5, 60, "CPU: 97% 78°C | GPU: 99% 66°C"};
    const std::string cells = repeat("█", 4) + repeat("░", 36);
    // A line must stay below the width. In full it takes 2 + 11 + 40 + 7 + 29 = 89 columns and
    // needs a width of 90. Without the elapsed time it takes 78 and fits 79. At 78 the colons and
    // the C go, and below that the message is cut: width 70 leaves 69 - 49 = 20 columns for it. At
    // 49 the cells are dropped, which makes room for the long message again.
    const struct {
        std::size_t width;
        std::string line;
    } cases[] = {
        {200, "  [00:00:05] " + cells + " 5/60s CPU: 97% 78°C | GPU: 99% 66°C"},
        {90, "  [00:00:05] " + cells + " 5/60s CPU: 97% 78°C | GPU: 99% 66°C"},
        {89, "  " + cells + " 5/60s CPU: 97% 78°C | GPU: 99% 66°C"},
        {80, "  " + cells + " 5/60s CPU: 97% 78°C | GPU: 99% 66°C"},
        {79, "  " + cells + " 5/60s CPU: 97% 78°C | GPU: 99% 66°C"},
        {78, "  " + cells + " 5/60s CPU 97% 78° | GPU 99% 66°"},
        {70, "  " + cells + " 5/60s CPU 97% 78° | GPU 99"},
        {52, "  " + cells + " 5/60s CP"},
        {49, "  5/60s CPU: 97% 78°C | GPU: 99% 66°C"},
        {20, "  5/60s CPU: 97% 78"},
        {1, ""},
        {0, ""},
    };
    for (const auto& c : cases) {
        const std::string line = fit_progress_line(view, console, c.width);
        EXPECT_EQ(line, c.line) << c.width;
        // At width 0 the empty line has 0 columns, and 0 < 0 would fail; hence the lower bound of
        // 1.
        EXPECT_LT(display_columns(line), std::max<std::size_t>(c.width, 1)) << c.width;
    }
}

TEST(ProgressFit, EveryTestKindKeepsItsCellsAndCountAtEightyColumns) {
    RecordingConsole console;
    const std::string full = format_bar_message(100.0, 71.0, 100.0, 100.0);
    const std::string hot = format_bar_message(100.0, 105.0, 100.0, 104.0);
    for (const std::string& message : {full, hot, format_bar_message(100.0, 71.0, {}, {})}) {
        for (const std::uint64_t length : {std::uint64_t{60}, std::uint64_t{86400}}) {
            // One second before the end gives 39 filled cells and the current one, so all 40 look
            // full for both lengths.
            const ProgressView view{std::chrono::hours(23), length - 1, length, message};
            const std::string line = fit_progress_line(view, console, 80);
            const std::string count =
                std::to_string(length - 1) + "/" + std::to_string(length) + "s";
            // The search starts at the cells and stops before the colon, so it matches with or
            // without the elapsed time and with the long or the short message.
            EXPECT_NE(line.find(repeat("█", 40) + " " + count + " CPU"), std::string::npos) << line;
            EXPECT_LT(display_columns(line), 80U) << line;
        }
    }
}

TEST(ProgressFit, CountsWideCharactersAndSkipsEscapes) {
    // Each Hangul syllable takes two columns: 2 + 2 + 1 = 5.
    EXPECT_EQ(display_columns("완료!"), 5U);
    EXPECT_EQ(display_columns("\x1b[32mOK\x1b[0m"), 2U);
    // 완 fills two columns and 료 would reach four, so the cut falls between them. The closing
    // escape is kept, or the colour would run on into later text.
    EXPECT_EQ(cut_to_columns("\x1b[32m완료!\x1b[0m", 3), "\x1b[32m완\x1b[0m");
    // The cut ends the text at the first character that does not fit; the narrow c after it is not
    // pulled forward.
    EXPECT_EQ(cut_to_columns("ab완c", 3), "ab");
}

TEST(ProgressFit, TheBarNeverOutgrowsANarrowTerminal) {
    RecordingConsole console;
    console.terminal_err = true;
    console.width = 40;
    FakeClock clock;
    ProgressBar bar(120, console, clock);
    clock.advance(seconds(65));
    bar.update(65, "CPU: 100% 95°C | GPU: 100% 83°C");
    bar.finish("완료!");
    const std::string& err = console.err_text();
    std::size_t drawings = 0;
    // Each drawing runs from a carriage return to the erase sequence; the text between them is
    // what takes up columns.
    for (std::size_t at = err.find('\r'); at != std::string::npos; at = err.find('\r', at + 1)) {
        const std::size_t end = err.find("\x1b[K", at);
        ASSERT_NE(end, std::string::npos);
        // A line that wrapped would leave its first row behind, because the carriage return goes
        // back only to the start of the current row.
        EXPECT_LT(display_columns(err.substr(at + 1, end - at - 1)), 40U);
        ++drawings;
    }
    // Finishing draws even though no time has passed since the update.
    EXPECT_EQ(drawings, 2U);
    EXPECT_NE(err.find("  120/120s 완료!"), std::string::npos) << err;
}

TEST(StdConsoleColumns, TakesColumnsWhenStandardErrorIsNoTerminal) {
    // COLUMNS is checked here only for a standard error that is no terminal, so a run from a
    // terminal skips the test.
    if (::isatty(STDERR_FILENO) == 1) {
        GTEST_SKIP() << "standard error is a terminal";
    }
    EXPECT_EQ(StdConsole(MapEnvironment(std::map<std::string, std::string>{{"COLUMNS", "132"}}))
                  .columns(Stream::Err),
              132U);
    // A value that is no number gives the same 80 columns as an unset variable.
    EXPECT_EQ(StdConsole(MapEnvironment(std::map<std::string, std::string>{{"COLUMNS", "wide"}}))
                  .columns(Stream::Err),
              80U);
    EXPECT_EQ(StdConsole(MapEnvironment()).columns(Stream::Err), 80U);
}

}  // namespace
}  // namespace calorimon
