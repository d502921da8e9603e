#include "cli/app/report.h"

#include <fmt/format.h>

#include <cmath>

#include "cli/app/style.h"
#include "cli/submit/endpoints.h"
#include "common/util/terminal_text.h"
#include "common/util/text.h"

namespace calorimon {
namespace {

// The art begins and ends with a line break; banner_text adds one more after it, which makes the
// blank line above the version line.
constexpr std::string_view kBannerArt =
    "\n"
    "   ____      _            _\n"
    "  / ___|__ _| | ___  _ __(_)_ __ ___   ___  _ __\n"
    " | |   / _` | |/ _ \\| '__| | '_ ` _ \\ / _ \\| '_ \\\n"
    " | |__| (_| | | (_) | |  | | | | | | | (_) | | | |\n"
    "  \\____\\__,_|_|\\___/|_|  |_|_| |_| |_|\\___/|_| |_|\n";

// The colour follows the unrounded value, so 85.04 reads "85.0°C" but is red. An absent value is
// replaced by the caller's text, dimmed.
std::string reading_value(const Console& console, std::optional<double> value,
                          std::string_view absent) {
    if (!value) {
        return console.paint(Stream::Out, absent, styles::dim);
    }
    return console.paint(Stream::Out, celsius_text(*value), fmt::fg(temperature_colour(*value)));
}

// Leaves the block as it is when the value is absent, so callers can pass optional figures without
// testing them first. A present but empty string still makes a line.
void add_line(std::string& block, std::string_view label, const std::optional<std::string>& value) {
    if (value) {
        block += "  " + std::string(label) + " " + *value + "\n";
    }
}

// Passes absence on instead of formatting it, so that add_line can drop the line.
std::optional<std::string> as_celsius(std::optional<double> value) {
    if (!value) {
        return std::nullopt;
    }
    return celsius_text(*value);
}

}  // namespace

fmt::terminal_color temperature_colour(double celsius) {
    // The higher limit is tested first because 90 exceeds both and would otherwise come out
    // yellow. Both limits are exclusive: 85.0 is yellow and 70.0 is green.
    if (celsius > 85.0) {
        return fmt::terminal_color::red;
    }
    if (celsius > 70.0) {
        return fmt::terminal_color::yellow;
    }
    return fmt::terminal_color::green;
}

std::string banner_text(const Console& console) {
    return console.paint(Stream::Out, kBannerArt, styles::cyan) + "\n" + "  " +
           console.paint(Stream::Out, "Calorimon CLI", styles::bold) + " v" +
           std::string(CLI_VERSION) + "\n\n";
}

std::string hardware_text(const Console& console, const HardwareInfo& hardware,
                          const Messages& messages) {
    const auto yellow = [&console](std::string_view text) {
        return console.paint(Stream::Out, text, styles::yellow);
    };
    const std::string unknown(messages.unknown);
    // What the machine reports is shown as foreign text; the document keeps it as it is.
    const auto shown = [&unknown](const std::optional<std::string>& value) {
        // Only the reported value goes through terminal_text; the fallback is the catalog's own
        // word.
        return value ? terminal_text(*value) : unknown;
    };
    std::string text = "  CPU:  " + yellow(shown(hardware.cpu_model)) + "\n";
    text +=
        "  Cores: " + (hardware.cpu_cores ? std::to_string(*hardware.cpu_cores) : unknown) + "\n";
    text += "  GPU:  " + yellow(shown(hardware.gpu_model)) + "\n";
    // An unknown VRAM size drops its line, whereas the CPU, cores, GPU and OS lines stay and show
    // the word for unknown.
    if (hardware.gpu_vram) {
        text += "  VRAM: " + shown(hardware.gpu_vram) + "\n";
    }
    text += "  OS:   " + shown(hardware.os) + "\n";
    if (hardware.is_laptop) {
        text += "  " + std::string(kLaptopSign) + " " +
                console.paint(Stream::Out, messages.laptop_detected, styles::heading) + "\n";
    }
    return text;
}

// Both lines appear even without readings; reading_value then fills in the absent text.
std::string temperatures_text(const Console& console, const Temperatures& reading,
                              std::string_view label, std::string_view absent) {
    return "  CPU " + std::string(label) + ": " + reading_value(console, reading.cpu_temp, absent) +
           "\n" + "  GPU " + std::string(label) + ": " +
           reading_value(console, reading.gpu_temp, absent) + "\n";
}

std::optional<double> combine_load(std::optional<double> reading, std::optional<double> peak) {
    if (reading && peak) {
        // fmax ignores a NaN on one side: NaN and 80 give 80. std::max would return the NaN here,
        // since comparing it with 80 is false.
        return std::fmax(*reading, *peak);
    }
    // At most one side is present here; with neither, the result stays empty and its line is later
    // left out.
    return reading ? reading : peak;
}

// CPU and GPU are combined separately. A post-run reading of 71 with a peak of 83 gives 83, so
// cooling after the load does not lower the result.
LoadValues combine_loads(const Temperatures& post, const StressResult& stress) {
    return {combine_load(post.cpu_temp, stress.max_cpu_temp),
            combine_load(post.gpu_temp, stress.max_gpu_temp)};
}

std::string fixed_text(double value, int decimals, NanText nan) {
    // Only the Capital form is handled here; with Fmt a NaN goes on to fmt, which writes it and
    // its sign itself. Infinities go to fmt either way.
    if (nan == NanText::Capital && std::isnan(value)) {
        return "NaN";
    }
    // The inner braces take the precision from decimals, which must not be negative. With one
    // decimal 71.26 becomes "71.3"; with none 2.5 becomes "2" and 3.5 becomes "4".
    return fmt::format("{:.{}f}", value, decimals);
}

std::string celsius_text(double value, NanText nan) {
    return fixed_text(value, 1, nan) + "°C";
}

std::string result_lines(const Messages& messages, const Temperatures& idle, const LoadValues& load,
                         const StressResult& stress, NanText nan) {
    // The order of the array is the order of the lines.
    const std::pair<std::string_view, std::optional<double>> temperatures[] = {
        {messages.summary_cpu_idle, idle.cpu_temp},
        {messages.summary_cpu_load, load.cpu},
        {messages.summary_gpu_idle, idle.gpu_temp},
        {messages.summary_gpu_load, load.gpu},
    };
    // Kept apart from the temperatures because usage is written without decimals and with a
    // percent sign: 87.6 becomes "88%".
    const std::pair<std::string_view, std::optional<double>> usages[] = {
        {messages.summary_cpu_max_usage, stress.max_cpu_usage},
        {messages.summary_gpu_max_usage, stress.max_gpu_usage},
    };
    std::string lines;
    for (const auto& [label, value] : temperatures) {
        if (value) {
            // Presence alone decides, so a NaN still gets a line, written in the form the caller
            // chose.
            add_line(lines, label, celsius_text(*value, nan));
        }
    }
    for (const auto& [label, value] : usages) {
        if (value) {
            add_line(lines, label, fixed_text(*value, 0, nan) + "%");
        }
    }
    return lines;
}

std::string record_lines(const Messages& messages, const RecordFigures& f) {
    // The unit brings its own leading space where one is wanted. A present zero is still shown,
    // for example "0 RPM".
    const auto with_unit = [](std::optional<double> value, int decimals, std::string_view unit) {
        return value ? std::optional<std::string>(fixed_text(*value, decimals) + std::string(unit))
                     : std::nullopt;
    };
    std::string lines;
    add_line(lines, messages.summary_cpu_plateau, as_celsius(f.cpu_plateau));
    add_line(lines, messages.summary_gpu_plateau, as_celsius(f.gpu_plateau));
    // Without a plateau for either part there is no steady-state line at all, rather than one
    // saying it was not reached.
    if (f.cpu_plateau || f.gpu_plateau) {
        std::string steady(f.steady ? messages.steady_reached : messages.steady_not_reached);
        // The remaining time is rounded up so that it is not understated: 41.2 seconds become 42,
        // where plain formatting would give 41. Once steady, more_seconds is ignored.
        if (!f.steady && f.more_seconds) {
            steady = fill_all(messages.steady_more_time, fixed_text(std::ceil(*f.more_seconds), 0));
        }
        add_line(lines, messages.summary_steady, steady);
    }
    // Needs both the value and its spread; an estimate without an uncertainty gets no line. The
    // unit is written once, after the spread, as in "82.4 ± 1.3°C".
    const auto give_or_take = [](std::optional<double> value, std::optional<double> spread,
                                 int decimals, std::string_view unit) {
        return value && spread
                   ? std::optional<std::string>(fixed_text(*value, decimals) + " ± " +
                                                fixed_text(*spread, decimals) + std::string(unit))
                   : std::nullopt;
    };
    add_line(lines, messages.summary_cpu_estimate,
             give_or_take(f.estimated_plateau, f.plateau_uncertainty, 1, "°C"));
    add_line(lines, messages.summary_cpu_power, with_unit(f.cpu_power, 1, " W"));
    add_line(lines, messages.summary_gpu_power, with_unit(f.gpu_power, 1, " W"));
    // Two decimals keep small resistances apart: 0.36 and 0.42 would both read 0.4 with one.
    add_line(lines, messages.summary_resistance, with_unit(f.resistance, 2, " °C/W"));
    add_line(lines, messages.summary_resistance_estimate,
             give_or_take(f.estimated_resistance, f.resistance_uncertainty, 2, " °C/W"));
    add_line(lines, messages.summary_peak_clock, with_unit(f.peak_clock, 0, " MHz"));
    add_line(lines, messages.summary_cpu_throttle, with_unit(f.throttle_events, 0, ""));
    add_line(lines, messages.summary_gpu_throttle, with_unit(f.gpu_throttle, 0, "%"));
    add_line(lines, messages.summary_fan, with_unit(f.fan, 0, " RPM"));
    return lines;
}

std::string_view cooling_display_name(CoolingType cooling_type, const Messages& messages) {
    // There is no default case, so compilers that check enum switches can warn when a cooling type
    // is added without a name.
    switch (cooling_type) {
        case CoolingType::Stock:
            return messages.cooling_name_stock;
        case CoolingType::Air:
            return messages.cooling_name_air;
        case CoolingType::Aio:
            return messages.cooling_name_aio;
        case CoolingType::CustomLoop:
            return messages.cooling_name_custom_loop;
        case CoolingType::Passive:
            return messages.cooling_name_passive;
        case CoolingType::Other:
            return messages.cooling_name_other;
    }
    // Reached only by a value that matches none of the cases; the name is then empty.
    return {};
}

std::string until_steady_text(const Messages& messages, bool steady, std::uint64_t ran_secs) {
    if (steady) {
        // The inner call runs first and puts in the minutes, then the outer one puts in the
        // seconds, so the catalog text must name them in that order. A run of 754 seconds gives 12
        // and 34.
        return fill_first(fill_first(messages.summary_steady_after, std::to_string(ran_secs / 60)),
                          std::to_string(ran_secs % 60));
    }
    // Names the longest time such a run may take, in whole minutes, and not the time it ran.
    return fill_all(messages.summary_still_rising, std::to_string(kUntilSteadyMostSecs / 60));
}

// The caller combines the load values beforehand, for example with combine_loads. Lines for absent
// settings drop out, while the title and the three rules stay.
std::string summary_text(const Console& console, const Messages& messages, const Temperatures& idle,
                         const LoadValues& load, const StressResult& stress,
                         const RunSettings& settings) {
    const std::string rule = rule_text(console);
    std::string block = "\n" + rule + "\n";
    block += "  " + console.paint(Stream::Out, messages.summary_title, styles::success) + "\n";
    block += rule + "\n";
    block += result_lines(messages, idle, load, stress, NanText::Fmt);
    if (settings.cooling_type) {
        add_line(block, messages.summary_cooling,
                 std::string(cooling_display_name(*settings.cooling_type, messages)));
    }
    add_line(block, messages.summary_laptop, settings.laptop_model);
    add_line(block, messages.summary_cooler, settings.cooler_model);
    add_line(block, messages.summary_ambient, as_celsius(settings.ambient_c));
    // planned_secs is set only for a load stopped early. The time run goes in first and the time
    // asked for second, for example 90 and then 300.
    if (settings.planned_secs) {
        block += "  " +
                 fill_first(fill_first(messages.summary_stopped_early,
                                       std::to_string(settings.duration_secs)),
                            std::to_string(*settings.planned_secs)) +
                 "\n";
    }
    if (stress.record) {
        // Computed once, so the until-steady line and the record lines rest on the same steady
        // verdict.
        const RecordFigures figures = record_figures(*stress.record, settings.ambient_c);
        // A run stopped early gets no until-steady line: it did not use up its time, which is what
        // the text for a run still rising says.
        if (settings.until_steady && !settings.planned_secs) {
            block +=
                "  " + until_steady_text(messages, figures.steady, settings.duration_secs) + "\n";
        }
        block += record_lines(messages, figures);
    }
    block += rule + "\n";
    return block;
}

void print_banner(Console& console) {
    console.out(banner_text(console));
}

void print_hardware(Console& console, const HardwareInfo& hardware, const Messages& messages) {
    console.out(hardware_text(console, hardware, messages));
}

void print_temperatures(Console& console, const Temperatures& reading, std::string_view label,
                        std::string_view absent) {
    console.out(temperatures_text(console, reading, label, absent));
}

// Hands the whole block to console.out in one call.
void print_results_summary(Console& console, const Messages& messages, const Temperatures& idle,
                           const LoadValues& load, const StressResult& stress,
                           const RunSettings& settings) {
    console.out(summary_text(console, messages, idle, load, stress, settings));
}

}  // namespace calorimon
