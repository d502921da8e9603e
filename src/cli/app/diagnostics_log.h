#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/app/report.h"
#include "cli/hardware/hardware.h"
#include "cli/hardware/temperatures.h"
#include "cli/i18n/messages.h"
#include "cli/stress/controller.h"
#include "common/platform/console.h"
#include "common/platform/filesystem.h"

namespace calorimon {

// The diagnostic run's text log: two header lines, then every logged line in order.
class DebugLog {
  public:
    // Starts the log with the version line, the timestamp line and an empty line.
    explicit DebugLog(std::string_view timestamp);
    // Appends the line, any NUL replaced by U+FFFD, and a line break.
    void append(std::string_view line);
    // Returns the whole log so far.
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

// Prints "  {text}\n" on standard output and appends the text as one line of the log.
void log_line(Console& console, DebugLog& log, std::string_view text);

// Returns "{:.1}°C" of the value, or "N/A" when it is absent.
std::string celsius_or_na(std::optional<double> value);

// Returns "{:.1}%" of the value, or "N/A" when it is absent.
std::string percent_or_na(std::optional<double> value);

// Returns the hardware section: its heading, the six fact lines and an empty line.
std::vector<std::string> hardware_log(const HardwareInfo& hardware);

// Returns the GPU driver tools section from the two tools' outputs (nullopt when a tool failed):
// its heading, the nvidia-smi lines, the rocm-smi lines (at most five output lines) and an empty
// line.
std::vector<std::string> driver_tools_log(const std::optional<std::string>& nvidia_summary,
                                          const std::optional<std::string>& rocm_temperatures,
                                          const Messages& messages);

// Returns the blocking factors section: its heading, "Cannot read {path}: {error}" for each file
// that is there but could not be read (a missing file is none) and an empty line.
std::vector<std::string> blocking_factors_log(
    const std::vector<std::pair<std::string, FileRead>>& reads);

// Returns the two lines of one temperature method: its name and its unparsed result, or the
// catalog's failure text when the tool failed.
std::vector<std::string> method_log(std::string_view method,
                                    const std::optional<std::string>& output,
                                    const Messages& messages);

// Returns the composite reading's CPU and GPU lines, the names of their sensors and an empty line.
std::vector<std::string> composite_log(const Temperatures& idle);

// Returns the CPU temperature change behind the board-sensor warning: the absolute load minus idle
// difference when it is below 3.0 °C while the CPU usage peaked above 80 %; nullopt otherwise.
std::optional<double> board_sensor_delta(const Temperatures& idle, const LoadValues& load,
                                         const StressResult& stress);

// Returns the stress figures: the completion line, the six figure lines, the board-sensor warning
// when it applies and an empty line.
std::vector<std::string> stress_figures_log(const Temperatures& idle, const LoadValues& load,
                                            const StressResult& stress);

// What the diagnostic run concludes about sensors and load.
struct Verdicts {
    bool cpu_sensor_working = false;   // idle and load CPU present and different
    bool gpu_sensor_working = false;   // idle and load GPU present
    bool cpu_threads_working = false;  // CPU usage peaked above 50 %
    bool gpu_stress_working = false;   // a GPU usage was sampled at all
};

// Returns the verdicts on the readings and the stress peaks.
Verdicts judge(const Temperatures& idle, const LoadValues& load, const StressResult& stress);

// Returns the validation summary: its heading, the four verdict lines and an empty line.
std::vector<std::string> verdicts_log(const Verdicts& verdicts);

// Returns the printed results box: rules, title, the value lines that are present and the
// not-saved warning.
std::string results_box(const Console& console, const Messages& messages, const Temperatures& idle,
                        const LoadValues& load, const StressResult& stress);

}  // namespace calorimon
