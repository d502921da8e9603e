/*
 * Builds the text of a diagnostic run: the log that can be uploaded, the sections that go into it
 * and the results box for the screen. The section functions take readings and return lines without
 * printing anything; log_line then shows a line and appends it to the DebugLog. Sections end with
 * an empty line, which separates them in the log. judge and board_sensor_delta hold the rules that
 * turn readings into verdicts and a warning, and both need the idle values as well as those under
 * load.
 */
#include "cli/app/diagnostics_log.h"

#include <cmath>

#include "cli/app/style.h"
#include "cli/submit/endpoints.h"
#include "common/util/terminal_text.h"
#include "common/util/text.h"

namespace calorimon {
namespace {

constexpr std::string_view kAbsent = "N/A";
constexpr std::size_t kRocmLines = 5;
// In degrees Celsius; the two limits below are percentages. All three are compared strictly, so a
// value equal to its limit does not pass.
constexpr double kBoardSensorDelta = 3.0;
constexpr double kHighCpuUsage = 80.0;
constexpr double kWorkingCpuUsage = 50.0;

// The log writes a value that is not a number as "NaN".
std::string celsius(double value) {
    return celsius_text(value, NanText::Capital);
}

std::string text_or_na(const std::optional<std::string>& value) {
    return value ? *value : std::string(kAbsent);
}

// Keeps at most count lines and indents the later ones by two spaces. With a count of 5, a
// seven-line text loses its last two lines; a shorter text is kept whole.
std::string first_lines_joined(std::string_view text, std::size_t count) {
    std::string joined;
    const std::vector<std::string_view> lines = split_lines(text);
    for (std::size_t i = 0; i < lines.size() && i < count; ++i) {
        if (i > 0) {
            joined += "\n  ";
        }
        joined += lines[i];
    }
    return joined;
}

std::string verdict(std::string_view label, bool working, std::string_view otherwise) {
    return std::string(label) + (working ? std::string("WORKING") : std::string(otherwise));
}

std::string not_saved_warning(const Console& console, const Messages& messages) {
    return console.paint(Stream::Out, kWarningSign, styles::bold_yellow) + " " +
           console.paint(Stream::Out, messages.debug_not_saved, styles::failure);
}

}  // namespace

DebugLog::DebugLog(std::string_view timestamp)
    : text_("Calorimon CLI Debug Log — v" + std::string(CLI_VERSION) + "\n" +
            "Timestamp: " + std::string(timestamp) + "\n\n") {}

// Adds the line break itself, so callers pass the text without one. An empty line gives a blank
// line in the log.
void DebugLog::append(std::string_view line) {
    // Other programs' output may hold NUL, which no text the service keeps can carry.
    for (char c : line) {
        // One NUL byte becomes the three bytes of the U+FFFD replacement character, so the log can
        // be longer than the text it was given.
        text_ += c == '\0' ? std::string_view("\xEF\xBF\xBD") : std::string_view(&c, 1);
    }
    text_ += '\n';
}

void log_line(Console& console, DebugLog& log, std::string_view text) {
    // Tool output keeps its line breaks on the screen; the log keeps the text as it came.
    std::string shown;
    for (std::size_t start = 0;;) {
        // For the last piece, end is npos and substr stops at the end of the text. If the text
        // ends in a line break, start equals its size, which substr allows, and the last piece is
        // empty.
        const std::size_t end = text.find('\n', start);
        // Cleaning piece by piece keeps the line breaks out of terminal_text; they are put back by
        // hand below.
        shown += terminal_text(text.substr(start, end - start));
        if (end == std::string_view::npos) {
            break;
        }
        shown += '\n';
        start = end + 1;
    }
    console.out("  " + shown + "\n");
    log.append(text);
}

// Keeps two cases apart: a missing reading is "N/A", while a reading that is not a number shows as
// "NaN".
std::string celsius_or_na(std::optional<double> value) {
    return value ? celsius(*value) : std::string(kAbsent);
}

std::string percent_or_na(std::optional<double> value) {
    return value ? fixed_text(*value, 1, NanText::Capital) + "%" : std::string(kAbsent);
}

std::vector<std::string> hardware_log(const HardwareInfo& hardware) {
    const std::string cores =
        hardware.cpu_cores ? std::to_string(*hardware.cpu_cores) : std::string(kAbsent);
    return {"=== HARDWARE DETECTION ===",
            "CPU Model: " + text_or_na(hardware.cpu_model),
            "CPU Cores: " + cores,
            "GPU Model: " + text_or_na(hardware.gpu_model),
            "GPU VRAM: " + text_or_na(hardware.gpu_vram),
            "OS: " + text_or_na(hardware.os),
            std::string("Device Type: ") + (hardware.is_laptop ? "Laptop" : "Desktop"),
            ""};
}

std::vector<std::string> driver_tools_log(const std::optional<std::string>& nvidia_summary,
                                          const std::optional<std::string>& rocm_temperatures,
                                          const Messages& messages) {
    std::vector<std::string> lines = {"=== GPU DRIVER TOOLS ==="};
    if (nvidia_summary) {
        lines.emplace_back(messages.debug_nvidia_smi_found);
        lines.push_back("  Output: " + std::string(trim(*nvidia_summary)));
    } else {
        lines.emplace_back(messages.debug_nvidia_smi_missing);
    }
    if (rocm_temperatures) {
        lines.emplace_back("rocm-smi: FOUND");
        // Trimming first keeps leading blank lines from using up the five lines allowed.
        lines.push_back("  Output: " + first_lines_joined(trim(*rocm_temperatures), kRocmLines));
    } else {
        lines.emplace_back("rocm-smi: NOT FOUND");
    }
    lines.emplace_back("");
    return lines;
}

std::vector<std::string> blocking_factors_log(
    const std::vector<std::pair<std::string, FileRead>>& reads) {
    std::vector<std::string> lines = {"=== POTENTIAL BLOCKING FACTORS ==="};
    for (const auto& [path, read] : reads) {
        // Only a failed read is listed; any other status passes silently. The heading is written
        // in any case, so a section without entries means that no read failed.
        if (read.status == ReadStatus::Failed) {
            lines.push_back("Cannot read " + path + ": " + read.error);
        }
    }
    lines.emplace_back("");
    return lines;
}

std::vector<std::string> method_log(std::string_view method,
                                    const std::optional<std::string>& output,
                                    const Messages& messages) {
    const std::string result = output ? "  Result: " + std::string(trim(*output)) + "°C"
                                      : "  " + std::string(messages.debug_method_failed);
    return {"Method: " + std::string(method), result};
}

std::vector<std::string> composite_log(const Temperatures& idle) {
    return {"  CPU: " + celsius_or_na(idle.cpu_temp), "  GPU: " + celsius_or_na(idle.gpu_temp),
            "  CPU sensor: " + idle.cpu_sensor.value_or("N/A"),
            "  GPU sensor: " + idle.gpu_sensor.value_or("N/A"), ""};
}

// Gives the temperature change when it is too small for the load, and nothing otherwise. Idle
// 41.0, load 43.5 and a peak usage of 95 give 2.5, since 2.5 is below 3 and 95 is above 80. A load
// of 44.0 gives exactly 3.0 and therefore nothing.
std::optional<double> board_sensor_delta(const Temperatures& idle, const LoadValues& load,
                                         const StressResult& stress) {
    // All three values are needed; the checks also guard the dereferences below.
    if (!idle.cpu_temp || !load.cpu || !stress.max_cpu_usage) {
        return std::nullopt;
    }
    // The absolute value makes a small drop count like a small rise.
    const double delta = std::fabs(*load.cpu - *idle.cpu_temp);
    if (delta<kBoardSensorDelta&& * stress.max_cpu_usage> kHighCpuUsage) {
        return delta;
    }
    return std::nullopt;
}

std::vector<std::string> stress_figures_log(const Temperatures& idle, const LoadValues& load,
                                            const StressResult& stress) {
    std::vector<std::string> lines = {
        "Stress test complete.",
        "Pre-stress (idle) temps — CPU: " + celsius_or_na(idle.cpu_temp) +
            " | GPU: " + celsius_or_na(idle.gpu_temp),
        "Post-stress (load) temps — CPU: " + celsius_or_na(load.cpu) +
            " | GPU: " + celsius_or_na(load.gpu),
        "Peak CPU temp during stress: " + celsius_or_na(stress.max_cpu_temp),
        "Peak GPU temp during stress: " + celsius_or_na(stress.max_gpu_temp),
        "Max CPU usage: " + percent_or_na(stress.max_cpu_usage),
        "Max GPU usage: " + percent_or_na(stress.max_gpu_usage),
    };
    // The warning is added only when a delta comes back, so the number of lines in this section
    // varies.
    if (const std::optional<double> delta = board_sensor_delta(idle, load, stress)) {
        lines.push_back("WARNING: CPU temp delta (" + celsius(*delta) +
                        ") is very small despite high usage — likely reading board sensor, not "
                        "CPU die.");
    }
    lines.emplace_back("");
    return lines;
}

Verdicts judge(const Temperatures& idle, const LoadValues& load, const StressResult& stress) {
    Verdicts v;
    // The CPU sensor has to show a change: 40.0 both idle and under load counts as not working.
    // The presence checks come first because the comparison reads both values.
    v.cpu_sensor_working = idle.cpu_temp && load.cpu && *idle.cpu_temp != *load.cpu;
    // Unlike the CPU rule, this one asks only that both readings exist; equal values pass.
    v.gpu_sensor_working = idle.gpu_temp && load.gpu;
    // A peak of exactly 50 is not enough, and a missing one counts as not working.
    v.cpu_threads_working = stress.max_cpu_usage && *stress.max_cpu_usage > kWorkingCpuUsage;
    v.gpu_stress_working = stress.max_gpu_usage.has_value();
    return v;
}

std::vector<std::string> verdicts_log(const Verdicts& verdicts) {
    return {"=== VALIDATION SUMMARY ===",
            verdict("CPU temperature sensor: ", verdicts.cpu_sensor_working, "ISSUE DETECTED"),
            verdict("GPU temperature sensor: ", verdicts.gpu_sensor_working, "ISSUE DETECTED"),
            verdict("CPU stress threads: ", verdicts.cpu_threads_working, "LOW USAGE"),
            verdict("GPU stress: ", verdicts.gpu_stress_working, "NOT DETECTED"),
            ""};
}

std::string results_box(const Console& console, const Messages& messages, const Temperatures& idle,
                        const LoadValues& load, const StressResult& stress) {
    const std::string rule = rule_text(console);
    // No line break is added between result_lines and the closing rule, so result_lines has to end
    // with its own.
    return "\n" + rule + "\n" + "  " +
           console.paint(Stream::Out, messages.debug_results_title, styles::success) + "\n" + rule +
           "\n" + result_lines(messages, idle, load, stress, NanText::Capital) + rule + "\n" +
           "\n  " + not_saved_warning(console, messages) + "\n";
}

}  // namespace calorimon
