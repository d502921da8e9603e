#pragma once

#include <fmt/color.h>

#include <optional>
#include <string>
#include <string_view>

#include "cli/app/settings.h"
#include "cli/hardware/hardware.h"
#include "cli/hardware/temperatures.h"
#include "cli/i18n/messages.h"
#include "cli/stress/controller.h"
#include "common/platform/console.h"
#include "common/steady/steady.h"

namespace calorimon {

// Returns the colour of a reading: red above 85 °C, yellow above 70 °C, else green (also NaN).
fmt::terminal_color temperature_colour(double celsius);

// Returns the banner: the name in five lines of art (cyan, between blank lines) and the version
// line.
std::string banner_text(const Console& console);

// Returns the hardware lines; VRAM only when known, the laptop line only on a laptop.
std::string hardware_text(const Console& console, const HardwareInfo& hardware,
                          const Messages& messages);

// Returns the two reading lines "  CPU {label}: ..." and "  GPU {label}: ...".
std::string temperatures_text(const Console& console, const Temperatures& reading,
                              std::string_view label, std::string_view absent);

// The combined load temperatures: each the larger of the post-run reading and the run's peak.
struct LoadValues {
    std::optional<double> cpu;
    std::optional<double> gpu;
};

// Returns the larger of the two when both are present (NaN on one side yields the other), else the
// one that is present.
std::optional<double> combine_load(std::optional<double> reading, std::optional<double> peak);

// Returns the load values of the post-run reading and the run's peaks.
LoadValues combine_loads(const Temperatures& post, const StressResult& stress);

// How a value that is not a number is written: as fmt writes it ("nan", "-nan") or as "NaN".
enum class NanText { Fmt, Capital };

// Returns the value with the given number of decimals, halves to even as fmt rounds them.
std::string fixed_text(double value, int decimals, NanText nan = NanText::Fmt);

// Returns the value with one decimal and "°C".
std::string celsius_text(double value, NanText nan = NanText::Fmt);

// Returns the result lines "  {label} {value}\n" of the summary and the diagnostic box, each only
// when its value is present: CPU and GPU idle and load in °C, then CPU and GPU peak usage in whole
// percent.
std::string result_lines(const Messages& messages, const Temperatures& idle, const LoadValues& load,
                         const StressResult& stress, NanText nan);

// Returns the summary lines of a run's record, each only when its figure is present: plateaus,
// steady state (with the fitted time still needed when not), the fitted plateau, powers, thermal
// resistance, peak clock, throttling and fan.
std::string record_lines(const Messages& messages, const RecordFigures& figures);

// Returns the summary display name of a cooling type.
std::string_view cooling_display_name(CoolingType cooling_type, const Messages& messages);

// Returns the summary line of a run until steady: how long it took, or that it was still rising
// when its time ran out.
std::string until_steady_text(const Messages& messages, bool steady, std::uint64_t ran_secs);

// Returns the results summary block; each value line only when its value is present, and a line
// with the seconds run when the load was stopped early.
std::string summary_text(const Console& console, const Messages& messages, const Temperatures& idle,
                         const LoadValues& load, const StressResult& stress,
                         const RunSettings& settings);

// Prints the banner.
void print_banner(Console& console);

// Prints the hardware lines.
void print_hardware(Console& console, const HardwareInfo& hardware, const Messages& messages);

// Prints the two reading lines.
void print_temperatures(Console& console, const Temperatures& reading, std::string_view label,
                        std::string_view absent);

// Prints the results summary block.
void print_results_summary(Console& console, const Messages& messages, const Temperatures& idle,
                           const LoadValues& load, const StressResult& stress,
                           const RunSettings& settings);

}  // namespace calorimon
