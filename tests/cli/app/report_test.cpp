/*
 * Pins the exact text of the terminal report: rounded figures, coloured temperatures, hardware
 * lines, the banner and the results summary. Single decisions come first, such as picking a
 * colour, merging a load reading with a recorded peak and turning a number into text, and then
 * whole blocks of output. Measurements are optional values: an empty one drops its line or shows a
 * fallback text, while NaN is a present value that can be printed. Styled output depends on the
 * console's colour_out flag, so a test sets it before asking for the text.
 */
#include "cli/app/report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cli/i18n/catalog.h"
#include "common/util/text.h"
#include "support/recording_console.h"

namespace calorimon {
namespace {

// Unlike an empty optional this is a present value. It is unequal even to itself, so EXPECT_EQ
// cannot match it and the tests look at its text or use std::isnan.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(TemperatureColour, Thresholds) {
    using fmt::terminal_color;
    // Both limits are strict: 85.1 is red but 85.0 still yellow, 70.1 is yellow but 70.0 green.
    // NaN compares false with any limit and so ends up green, while infinity exceeds both.
    const std::vector<std::pair<double, terminal_color>> cases = {
        {85.1, terminal_color::red},
        {85.0, terminal_color::yellow},
        {70.1, terminal_color::yellow},
        {70.0, terminal_color::green},
        {-5.0, terminal_color::green},
        {kNaN, terminal_color::green},
        {std::numeric_limits<double>::infinity(), terminal_color::red},
    };
    for (const auto& [celsius, colour] : cases) {
        EXPECT_EQ(temperature_colour(celsius), colour) << celsius;
    }
}

TEST(CombineLoad, LargerOfPresentValues) {
    struct Case {
        std::optional<double> reading;
        std::optional<double> peak;
        std::optional<double> load;
    };
    // An absent side gives way to the other, and so does NaN on either side: NaN with 72.5 gives
    // 72.5, and 61.0 with NaN gives 61.0. A bare std::max would return NaN when it comes first.
    const std::vector<Case> cases = {
        {60.0, 72.5, 72.5},
        {75.0, 72.5, 75.0},
        {std::nullopt, 72.5, 72.5},
        {61.0, std::nullopt, 61.0},
        {std::nullopt, std::nullopt, std::nullopt},
        {kNaN, 72.5, 72.5},
        {61.0, kNaN, 61.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(combine_load(c.reading, c.peak), c.load);
    }
    // Two NaNs give a present NaN, not an empty optional. This needs its own check because a table
    // row expecting NaN would fail the equality test.
    const auto both_nan = combine_load(kNaN, kNaN);
    ASSERT_TRUE(both_nan);
    EXPECT_TRUE(std::isnan(*both_nan));
}

TEST(ResultNumbers, FmtRoundingWithEitherNanText) {
    struct Case {
        double value;
        int decimals;
        NanText nan;
        std::string text;
    };
    // 81.35 has no exact binary form and lies just below the tie, hence 81.3, while 72.5 is an
    // exact tie and goes to the even 72. Fmt keeps the sign of a NaN, whereas Capital writes the
    // same text for both signs.
    const Case cases[] = {
        {81.35, 1, NanText::Fmt, "81.3"},    {72.5, 0, NanText::Capital, "72"},
        {-3.0, 1, NanText::Fmt, "-3.0"},     {kNaN, 1, NanText::Fmt, "nan"},
        {-kNaN, 0, NanText::Fmt, "-nan"},    {kNaN, 1, NanText::Capital, "NaN"},
        {-kNaN, 0, NanText::Capital, "NaN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fixed_text(c.value, c.decimals, c.nan), c.text) << c.value;
    }
    EXPECT_EQ(celsius_text(kNaN), "nan°C");
    // 40.25 is an exact tie and goes to the even digit, 40.2. The NaN style has no effect on
    // ordinary numbers.
    EXPECT_EQ(celsius_text(40.25, NanText::Capital), "40.2°C");
}

TEST(ResultLines, OnlyPresentValuesInTheirOrder) {
    StressResult stress;
    // NaN still earns the GPU usage its line, while the CPU usage, left unset, gets none.
    stress.max_gpu_usage = kNaN;
    // In each pair the CPU value comes first and the GPU value second, so one idle line and one
    // load line are left here.
    EXPECT_EQ(
        result_lines(kEnglish, {40.0, std::nullopt}, {std::nullopt, 66.0}, stress, NanText::Fmt),
        "  CPU Idle: 40.0°C\n  GPU Load: 66.0°C\n  GPU Max Usage: nan%\n");
    EXPECT_EQ(result_lines(kEnglish, {}, {}, stress, NanText::Capital), "  GPU Max Usage: NaN%\n");
}

TEST(CombineLoad, EachSideFromItsOwnPair) {
    StressResult stress;
    stress.max_cpu_temp = 88.0;
    stress.max_gpu_temp = 70.0;
    // The CPU takes the larger of 80.0 and 88.0, and the GPU, having no reading, takes its peak of
    // 70.0. Crossed peaks would give 80.0 and 88.0 instead.
    const LoadValues load = combine_loads({80.0, std::nullopt}, stress);
    EXPECT_EQ(load.cpu, 88.0);
    EXPECT_EQ(load.gpu, 70.0);
}

TEST(TemperatureLines, PresentAndAbsentValues) {
    RecordingConsole console;
    // An absent value keeps its line and shows the caller's text, unlike result_lines, which
    // leaves the line out.
    EXPECT_EQ(temperatures_text(console, {45.25, std::nullopt}, "Idle", "Not available"),
              "  CPU Idle: 45.2°C\n  GPU Idle: Not available\n");
    console.colour_out = true;
    // The codes follow the temperature limits, 31 for red and 32 for green. They enclose the
    // number and its unit but not the label, and the reset before the newline keeps the colour
    // from running on.
    EXPECT_EQ(temperatures_text(console, {85.1, 70.0}, "Load", "Not available"),
              "  CPU Load: \x1b[31m85.1°C\x1b[0m\n  GPU Load: \x1b[32m70.0°C\x1b[0m\n");
    // The fallback text is dimmed with code 2 instead of getting a temperature colour, and 85.0,
    // right on the limit, stays yellow with code 33.
    EXPECT_EQ(temperatures_text(console, {std::nullopt, 85.0}, "Load", "Not available"),
              "  CPU Load: \x1b[2mNot available\x1b[0m\n  GPU Load: \x1b[33m85.0°C\x1b[0m\n");
}

TEST(HardwareLines, AllKnownOnALaptop) {
    RecordingConsole console;
    HardwareInfo hw;
    hw.cpu_model = "AMD Ryzen 7 5800X";
    hw.cpu_cores = 8;
    hw.gpu_model = "NVIDIA GeForce RTX 3070";
    hw.gpu_vram = "8 GB";
    hw.os = "Debian GNU/Linux 12";
    hw.is_laptop = true;
    EXPECT_EQ(hardware_text(console, hw, messages_for(Lang::En)),
              "  CPU:  AMD Ryzen 7 5800X\n"
              "  Cores: 8\n"
              "  GPU:  NVIDIA GeForce RTX 3070\n"
              "  VRAM: 8 GB\n"
              "  OS:   Debian GNU/Linux 12\n"
              "  💻 Laptop detected\n");
}

TEST(HardwareLines, NothingKnown) {
    RecordingConsole console;
    console.colour_out = true;
    // Four lines remain when nothing is known, while the VRAM line and the laptop note disappear.
    // Even with colour on, the fallback is yellow for the CPU and GPU but plain for cores and OS.
    EXPECT_EQ(hardware_text(console, {}, messages_for(Lang::En)),
              "  CPU:  \x1b[33mUnknown\x1b[0m\n"
              "  Cores: Unknown\n"
              "  GPU:  \x1b[33mUnknown\x1b[0m\n"
              "  OS:   Unknown\n");
}

TEST(HardwareLines, MachineTextsAreShownAsForeignText) {
    RecordingConsole console;
    HardwareInfo hw;
    // Printed raw, the escape sequence would clear the screen and U+202E would reverse the
    // direction of the text after it. Both must come out as visible escapes, with lower-case hex
    // digits.
    hw.cpu_model = "Evil\x1b[2J CPU\u202Egnp.exe";
    // Longer than the limit: 300 characters are kept and an ellipsis marks the cut.
    hw.gpu_model = std::string(400, 'G');
    // U+2028 is a line separator and could break the one-line OS entry, so it is spelled out as
    // well.
    hw.os = "OS\u2028line";
    EXPECT_EQ(hardware_text(console, hw, messages_for(Lang::En)),
              "  CPU:  Evil\\x1b[2J CPU\\u202egnp.exe\n"
              "  Cores: Unknown\n"
              "  GPU:  " +
                  std::string(300, 'G') +
                  "…\n"
                  "  OS:   OS\\u2028line\n");
}

TEST(Banner, FiveLinesOfArtBetweenBlankLinesThenTheVersion) {
    RecordingConsole console;
    const std::string banner = banner_text(console);
    const std::vector<std::string_view> lines = split_lines(banner);
    // blank, five art lines, blank, version line, blank
    ASSERT_EQ(lines.size(), 9U) << banner;
    EXPECT_EQ(lines[0], "");
    for (std::size_t i = 1; i <= 5; ++i) {
        EXPECT_FALSE(lines[i].empty());
        // The search returns npos when the line holds nothing outside this set, so the drawing may
        // change as long as it keeps to these characters.
        EXPECT_EQ(lines[i].find_first_not_of(" _|/\\()`',."), std::string_view::npos) << lines[i];
    }
    EXPECT_EQ(lines[6], "");
    // The version is written out here and in the coloured check below, so both must change along
    // with it.
    EXPECT_EQ(lines[7], "  Calorimon CLI v1.2.6");
    EXPECT_EQ(lines[8], "");

    console.colour_out = true;
    const std::string coloured = banner_text(console);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test: cyan is switched on before the first blank line.
    EXPECT_EQ(coloured.rfind("\x1b[36m\n", 0), 0U);
    EXPECT_NE(coloured.find("  \x1b[1mCalorimon CLI\x1b[0m v1.2.6\n\n"), std::string::npos);
}

// GoogleTest builds a new fixture object for each test, so colour_out set in one test does not
// reach the next.
class Summary : public ::testing::Test {
  protected:
    RecordingConsole console;
    const Messages& en = messages_for(Lang::En);
    // The bar character takes three bytes in UTF-8, so the count-and-char constructor of
    // std::string cannot repeat it. Fifty appends give 50 columns but 150 bytes.
    const std::string rule = [] {
        std::string r;
        for (int i = 0; i < 50; ++i) {
            r += "━";
        }
        return r;
    }();
};

TEST_F(Summary, EveryLinePresent) {
    StressResult stress;
    stress.max_cpu_usage = 99.6;
    stress.max_gpu_usage = 72.5;
    RunSettings settings;
    settings.cooling_type = CoolingType::CustomLoop;
    settings.laptop_model = "Dell XPS 15";
    settings.cooler_model = "Noctua NH-D15";
    settings.ambient_c = 21.75;
    const std::string text =
        summary_text(console, en, {40.0, 35.25}, {81.35, 66.0}, stress, settings);
    // The whole text is compared, so a moved line or a lost newline fails too. Ties go to the even
    // digit in both directions: 35.25 becomes 35.2 but 21.75 becomes 21.8.
    EXPECT_EQ(text, "\n" + rule + "\n" + "  RESULTS SUMMARY\n" + rule + "\n" +
                        "  CPU Idle: 40.0°C\n"
                        "  CPU Load: 81.3°C\n"
                        "  GPU Idle: 35.2°C\n"
                        "  GPU Load: 66.0°C\n"
                        "  CPU Max Usage: 100%\n"
                        "  GPU Max Usage: 72%\n"
                        "  Cooling: Custom Loop\n"
                        "  Laptop: Dell XPS 15\n"
                        "  Cooler: Noctua NH-D15\n"
                        "  Ambient: 21.8°C\n" +
                        rule + "\n");
}

TEST_F(Summary, NothingMeasuredLeavesOnlyTheFrame) {
    // Absent values leave no fallback text here, unlike in the hardware lines, so the last two
    // rules meet.
    EXPECT_EQ(summary_text(console, en, {}, {}, {}, {}),
              "\n" + rule + "\n  RESULTS SUMMARY\n" + rule + "\n" + rule + "\n");
}

TEST_F(Summary, UsagesRoundTiesToEven) {
    // 72.5 tells the rounding modes apart, since rounding half up would show 73%. A small usage of
    // 0.4 still gets its line, as 0%.
    const std::vector<std::pair<double, std::string>> cases = {
        {72.5, "72%"}, {73.5, "74%"}, {99.6, "100%"}, {0.4, "0%"}};
    for (const auto& [usage, shown] : cases) {
        StressResult stress;
        stress.max_cpu_usage = usage;
        const std::string text = summary_text(console, en, {}, {}, stress, {});
        // The label and the newline make the match exact; a search for "0%" alone would also
        // succeed inside "100%".
        EXPECT_NE(text.find("  CPU Max Usage: " + shown + "\n"), std::string::npos) << usage;
    }
}

TEST_F(Summary, CoolingDisplayNames) {
    // The table is kept by hand, so a new cooling type is not covered until it gets a row.
    const std::vector<std::pair<CoolingType, std::string>> cases = {
        {CoolingType::Stock, "Stock Cooler"},
        {CoolingType::Air, "Aftermarket Air"},
        {CoolingType::Aio, "AIO Liquid"},
        {CoolingType::CustomLoop, "Custom Loop"},
        {CoolingType::Passive, "Passive / Fanless"},
        {CoolingType::Other, "Other"},
    };
    for (const auto& [type, name] : cases) {
        EXPECT_EQ(cooling_display_name(type, en), name);
    }
}

TEST_F(Summary, StylesOnlyTheTitleAndRules) {
    console.colour_out = true;
    // 90.0 would be red in temperatures_text, yet the summary prints it plain even with colour on.
    const std::string text = summary_text(console, en, {90.0, std::nullopt}, {}, {}, {});
    EXPECT_NE(text.find("  \x1b[1m\x1b[32mRESULTS SUMMARY\x1b[0m\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\x1b[2m" + rule + "\x1b[0m"), std::string::npos);
    EXPECT_NE(text.find("  CPU Idle: 90.0°C\n"), std::string::npos);
}

TEST_F(Summary, RecordLinesFollowTheAmbientLine) {
    RecordFigures f;
    f.cpu_plateau = 70.04;
    f.gpu_plateau = 61.0;
    f.steady = true;
    f.cpu_power = 65.04;
    f.gpu_power = 180.26;
    f.resistance = 45.0 / 65.0;
    f.peak_clock = 4523.4;
    f.throttle_events = 3.0;
    f.gpu_throttle = 12.5;
    f.fan = 1850.0;
    // Temperatures and power get one decimal, resistance two and the rest none: 45.0 / 65.0 is
    // 0.692 and shows as 0.69, and the tie 12.5 goes to 12%.
    EXPECT_EQ(record_lines(en, f),
              "  CPU Plateau: 70.0°C\n"
              "  GPU Plateau: 61.0°C\n"
              "  Steady State: reached\n"
              "  CPU Power: 65.0 W\n"
              "  GPU Power: 180.3 W\n"
              "  Thermal Resistance: 0.69 °C/W\n"
              "  CPU Peak Clock: 4523 MHz\n"
              "  CPU Throttle Events: 3\n"
              "  GPU Thermal Throttling: 12%\n"
              "  Fan (max): 1850 RPM\n");
    StressResult stress;
    stress.record = LoadRecord{};
    // Thirty equal CPU readings give a plateau of 55.0 but do not count as a steady state.
    stress.record->cpuTemp = std::vector<std::optional<double>>(30, 55.0);
    RunSettings settings;
    settings.ambient_c = 21.0;
    // With the closing rule in the search text, the match also proves that no further record line
    // follows.
    EXPECT_NE(
        summary_text(console, en, {}, {}, stress, settings)
            .find("  Ambient: 21.0°C\n  CPU Plateau: 55.0°C\n  Steady State: not reached\n" + rule),
        std::string::npos);
}

TEST_F(Summary, ARunNotYetSteadySaysHowMuchLongerAsAnEstimate) {
    RecordFigures f;
    f.cpu_plateau = 62.0;
    // The seconds are rounded up, so 241.2 shows as 242, where rounding to nearest would give 241.
    f.more_seconds = 241.2;
    f.estimated_plateau = 74.25;
    f.plateau_uncertainty = 1.26;
    f.cpu_power = 100.0;
    f.resistance = 0.37;
    f.estimated_resistance = 0.4925;
    f.resistance_uncertainty = 0.0126;
    // The measured figures stay beside the estimates, which have their own label and a margin:
    // 74.25 with 1.26 becomes 74.2 ± 1.3.
    EXPECT_EQ(record_lines(en, f),
              "  CPU Plateau: 62.0°C\n"
              "  Steady State: not reached, about 242 more seconds likely needed (estimate)\n"
              "  CPU Plateau (estimate): 74.2 ± 1.3°C\n"
              "  CPU Power: 100.0 W\n"
              "  Thermal Resistance: 0.37 °C/W\n"
              "  Thermal Resistance (estimate): 0.49 ± 0.01 °C/W\n");
}

TEST_F(Summary, AfterARunUntilSteadySaysHowLongItTookOrThatItWasStillRising) {
    // 754 seconds are 12 * 60 + 34. The message for a run still rising gives whole minutes
    // instead, 1800 / 60 = 30.
    EXPECT_EQ(until_steady_text(en, true, 754), "Steady after 12 min 34 s.");
    EXPECT_EQ(until_steady_text(en, false, 1800), "Still rising when the 30 minutes ran out.");
}

TEST_F(Summary, FrenchLabels) {
    const Messages& fr = messages_for(Lang::Fr);
    StressResult stress;
    stress.max_cpu_usage = 50.0;
    const std::string text = summary_text(console, fr, {40.0, std::nullopt}, {}, stress, {});
    // The expected text is built from the catalog's own labels, so rewording the French does not
    // break this test. Only a space joins label and value, so any colon must be part of the label.
    EXPECT_NE(text.find("  " + std::string(fr.summary_title) + "\n"), std::string::npos);
    EXPECT_NE(text.find("  " + std::string(fr.summary_cpu_idle) + " 40.0°C\n"), std::string::npos);
    EXPECT_NE(text.find("  " + std::string(fr.summary_cpu_max_usage) + " 50%\n"),
              std::string::npos);
}

}  // namespace
}  // namespace calorimon
