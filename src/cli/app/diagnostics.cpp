/*
 * Runs the troubleshooting mode from the first banner to the upload of its log. A Diagnosis
 * carries the log and the temperature warnings through the run: first the hardware, tool and file
 * checks, then the idle temperatures, then the stress test and the reading after it. The idle
 * reading has to come before the stress, since the figures and verdicts compare the two. The
 * finished log is uploaded if there is an endpoint, and the closing line is printed either way.
 */
#include "cli/app/diagnostics.h"

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/app/closing.h"
#include "cli/app/diagnostics_log.h"
#include "cli/app/report.h"
#include "cli/app/stress_messages.h"
#include "cli/app/style.h"
#include "cli/hardware/temperatures.h"
#include "cli/hardware/vendor_tools.h"
#include "cli/submit/debug_log.h"

namespace calorimon {
namespace {

// The log heading in stress_test spells out "30-SECOND", so a change here needs a change there
// too.
constexpr std::uint64_t kStressSeconds = 30;
// Time between the end of the stress and the load reading; a longer pause lets the hardware cool
// further before it is measured.
constexpr std::chrono::milliseconds kSettlePause{500};

std::string opening_text(const Console& console, const Messages& messages) {
    return console.paint(Stream::Out, messages.debug_banner, styles::bold_yellow) + "\n" + "  " +
           console.paint(Stream::Out, messages.debug_troubleshooting, styles::yellow) + "\n" +
           "  " + console.paint(Stream::Out, kWarningSign, styles::bold_yellow) + " " +
           console.paint(Stream::Out, messages.debug_not_saved, styles::failure) + "\n\n";
}

std::string stress_start_text(const Console& console, const Messages& messages) {
    return "\n  " + console.paint(Stream::Out, "▸", styles::heading) + " " +
           console.paint(Stream::Out, messages.debug_stress_starting, styles::bold_yellow) + "\n" +
           "  " + console.paint(Stream::Out, kWarningSign, styles::bold_yellow) + " " +
           console.paint(Stream::Out, messages.debug_not_saved, styles::red) + "\n";
}

std::string upload_heading(const Console& console, const Messages& messages) {
    return "\n  " + console.paint(Stream::Out, "▸", styles::heading) + " " +
           std::string(messages.debug_log_submitting) + "\n";
}

// One diagnostic run: the platform it talks to and the log it grows.
class Diagnosis {
  public:
    // Messages and platform are kept as references and must outlive the object. The log's
    // timestamp is taken here, so it marks the start of the run.
    Diagnosis(const Messages& messages, const Platform& platform)
        : messages_(messages), platform_(platform), log_(platform.clock.local_timestamp()) {}

    // Each line goes to the screen and into the log in one step, which keeps the two in the same
    // order. Text written straight to the console, such as the banners, does not reach the log.
    void log(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            log_line(platform_.console, log_, line);
        }
    }

    std::optional<std::string> tool(const std::vector<std::string>& argv) {
        return tool_output(platform_.commands, argv);
    }

    // The output itself serves as the test for a tool: an empty optional is logged as the tool not
    // being found.
    void check_tools() {
        const std::optional<std::string> nvidia = tool(vendor_tools::kNvidiaSummary);
        const std::optional<std::string> rocm = tool(vendor_tools::kRocmTemp);
        log(driver_tools_log(nvidia, rocm, messages_));
    }

    // Logs the files the readings rely on that are there but cannot be read.
    void check_files() {
        // These two paths are fixed, while the thermal zones are looked up at run time and may add
        // none.
        std::vector<std::string> paths = {"/proc/cpuinfo", "/proc/stat"};
        for (std::string& zone_file : thermal_zone_files()) {
            paths.push_back(std::move(zone_file));
        }
        std::vector<std::pair<std::string, FileRead>> reads;
        for (std::string& path : paths) {
            // The read has to come before the next line, which moves the path away into the result
            // list.
            FileRead read = platform_.fs.read_file(path);
            reads.emplace_back(std::move(path), std::move(read));
        }
        log(blocking_factors_log(reads));
    }

    Temperatures test_temperature_methods() {
        log({"=== TEMPERATURE METHOD TESTING ===", "-- CPU Temperature Methods --",
             "-- GPU Temperature Methods --"});
        log(method_log("nvidia-smi (hotspot)", tool(vendor_tools::kNvidiaHotspot), messages_));
        log(method_log("nvidia-smi (core)", tool(vendor_tools::kNvidiaCoreTemp), messages_));
        log({"Method: Composite (normal code path)"});
        // This reading is both logged and returned, so the idle values in the log are the same
        // ones the verdicts are judged on later. It also records in warnings_ which warnings were
        // shown, for the stress run and the final reading to go on from.
        const Temperatures idle = read_temperatures(platform_, warnings_);
        log(composite_log(idle));
        return idle;
    }

    const DebugLog& debug_log() const { return log_; }
    // The temperature warnings shown so far in the run.
    TemperatureWarnings& warnings() { return warnings_; }

  private:
    const Messages& messages_;
    const Platform& platform_;
    DebugLog log_;
    TemperatureWarnings warnings_;
};

// The stress run's peaks and the load values they give with the reading after it.
struct StressOutcome {
    StressResult peaks;
    LoadValues load;
};

// Returns the peaks seen during the stress together with the load values, which combine_loads
// derives from those peaks and one more reading taken after the pause.
StressOutcome stress_test(const DiagnosticStress& stress, Diagnosis& diagnosis,
                          const Messages& messages, const Platform& platform) {
    diagnosis.log({"=== 30-SECOND DIAGNOSTIC STRESS TEST ==="});
    platform.console.out(stress_start_text(platform.console, messages));
    StressOutcome outcome;
    const NeverStop never;
    std::chrono::nanoseconds ran{0};
    // The context refers to local objects and to the diagnosis's warnings, so the stress step must
    // not keep it after returning. The time written to ran is not used afterwards.
    outcome.peaks = stress(kStressSeconds, TestType::Both, stress_messages(messages), platform,
                           {never, diagnosis.warnings(), ran});
    platform.sleeper.sleep_for(kSettlePause);
    outcome.load = combine_loads(read_temperatures(platform, diagnosis.warnings()), outcome.peaks);
    return outcome;
}

void upload(const std::optional<std::string>& api_url, const HardwareInfo& hardware,
            const DebugLog& log, const Messages& messages, const Platform& platform,
            HttpClient& http) {
    Console& console = platform.console;
    // Without an endpoint the run still counts as complete: the log has already been shown line by
    // line, and only the sending is left out.
    if (!api_url) {
        console.out("\n  " + console.paint(Stream::Out, messages.debug_log_skipped, styles::dim) +
                    "\n");
        return;
    }
    console.out(upload_heading(console, messages));
    const DebugLogPayload payload{log.text(), hardware.cpu_model, hardware.gpu_model, hardware.os};
    const std::optional<std::string> link =
        deliver_debug_log(http, console, messages, *api_url, payload);
    // A page is opened only when the delivery gave back a link; otherwise nothing more happens
    // here.
    if (link) {
        open_results_page(*link, messages, platform);
    }
}

}  // namespace

void run_diagnostics_with(const DiagnosticStress& stress, const std::optional<std::string>& api_url,
                          const HardwareInfo& hardware, const Messages& messages,
                          const Platform& platform, HttpClient& http) {
    Console& console = platform.console;
    console.out(opening_text(console, messages));
    Diagnosis diagnosis(messages, platform);
    diagnosis.log(hardware_log(hardware));
    diagnosis.log({"=== ADMINISTRATOR CHECK ===", ""});
    diagnosis.check_tools();
    diagnosis.check_files();
    const Temperatures idle = diagnosis.test_temperature_methods();

    const StressOutcome run = stress_test(stress, diagnosis, messages, platform);
    diagnosis.log(stress_figures_log(idle, run.load, run.peaks));
    diagnosis.log(verdicts_log(judge(idle, run.load, run.peaks)));
    // The box goes to the screen alone. The log already holds the same readings through
    // stress_figures_log.
    console.out(results_box(console, messages, idle, run.load, run.peaks));

    // Has to follow the last log call, because the payload is built from the log's text at this
    // point and later lines would not be sent.
    upload(api_url, hardware, diagnosis.debug_log(), messages, platform, http);
    console.out("\n" + console.paint(Stream::Out, messages.done, styles::success) + "\n");
}

void run_diagnostics(const std::optional<std::string>& api_url, const HardwareInfo& hardware,
                     const Messages& messages, const Platform& platform, HttpClient& http) {
    // Adapts run_stress_test to the DiagnosticStress signature by filling in default loads; the
    // other arguments pass through unchanged.
    const DiagnosticStress real = [](std::uint64_t duration_secs, TestType test_type,
                                     const StressMessages& texts, const Platform& on,
                                     const StressContext& context) {
        return run_stress_test(duration_secs, test_type, texts, on, StressLoads{}, context);
    };
    run_diagnostics_with(real, api_url, hardware, messages, platform, http);
}

}  // namespace calorimon
