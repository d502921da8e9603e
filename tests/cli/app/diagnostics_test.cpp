/*
 * Checks the diagnostic run from end to end and then its log builders one by one. DiagnosticRun
 * supplies a fake machine, a scripted stress step and a scripted HTTP client: a test sets the
 * sensor, peaks and answers, calls run(), and then reads the posts, the console and the recorded
 * commands. Whatever the run should see must be set before run(). The later tests need no machine;
 * they pass values straight to the functions that build log lines, verdicts and the results box.
 */
#include "cli/app/diagnostics.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include "support/fake_machine.h"

#include <cmath>
#include <map>

#include "cli/app/diagnostics_log.h"
#include "cli/hardware/vendor_tools.h"
#include "cli/i18n/catalog.h"
#include "cli/submit/debug_log.h"
#include "cli/submit/endpoints.h"
#include "support/fixture.h"
#include "support/recording_console.h"

namespace calorimon {
namespace {

using std::chrono::milliseconds;

// Nothing connects to this address, because ScriptedHttp answers from a map; the run derives its
// debug-log URL from it.
constexpr const char* kApiUrl = "http://127.0.0.1:9/api/submissions";
// Kept out of kWholeLog because the warning goes to the screen and not into the uploaded log.
constexpr const char* kGpuWarning =
    "  ⚠ Could not read GPU temperature. Ensure GPU drivers are installed.\n";

// Answers each URL as told (Failed for any other) and records every post.
class ScriptedHttp final : public HttpClient {
  public:
    SubmitOutcome post_document(const std::string& url, const std::string& body) override {
        // Recorded before the lookup, so refused posts count too and a retry shows up as a second
        // entry.
        posts.emplace_back(url, body);
        const auto answer = answers.find(url);
        return answer != answers.end() ? answer->second : SubmitOutcome{Failed{"refused"}};
    }
    FormOutcome post_form(const std::string&, const std::string&) override {
        return Failed{"no forms here"};
    }
    // Keyed by the exact URL posted to, which ends in /api/debug-logs; an answer filed under the
    // submissions URL is not found.
    std::map<std::string, SubmitOutcome> answers;
    std::vector<std::pair<std::string, std::string>> posts;
};

struct StressCall {
    std::uint64_t duration = 0;
    TestType test_type = TestType::Cpu;
    // An owned copy, since StressMessages holds only views of its texts.
    std::string complete_text;
};

HardwareInfo desktop_without_gpu() {
    HardwareInfo hardware;
    hardware.cpu_model = "AMD Ryzen 7 5800X";
    hardware.cpu_cores = 8;
    hardware.os = "Debian GNU/Linux 12";
    return hardware;
}

// A machine without vendor tools whose only sensor is a CPU thermal zone.
class DiagnosticRun : public ::testing::Test, protected testing::FakeMachine {
  protected:
    void SetUp() override {
        // The zone reports thousandths of a degree, so 45000 is read as 45.0°C.
        root.write("sys/class/thermal/thermal_zone0/type", "x86_pkg_temp\n");
        set_cpu_millidegrees("45000");
    }

    void set_cpu_millidegrees(std::string_view value) {
        root.write("sys/class/thermal/thermal_zone0/temp", std::string(value) + "\n");
    }

    // Runs the diagnosis; the stress step returns `peaks` after writing `post_cpu` to the sensor.
    void run(const std::optional<std::string>& api_url = kApiUrl) {
        // Takes the place of the load and starts no threads. The sensor changes inside this step,
        // after the idle reading and before the later one, so a post_cpu of 47000 gives 45.0 idle
        // and 47.0 afterwards. Without post_cpu both readings are the same.
        const DiagnosticStress stress = [this](std::uint64_t duration, TestType type,
                                               const StressMessages& texts, const Platform&,
                                               const StressContext&) {
            stress_calls.push_back({duration, type, std::string(texts.stress_complete)});
            if (post_cpu) {
                set_cpu_millidegrees(*post_cpu);
            }
            return peaks;
        };
        run_diagnostics_with(stress, api_url, hardware, kEnglish, platform, http);
    }

    nlohmann::json posted() const {
        // A count other than one is reported but does not stop the test; with no post at all,
        // at(0) throws instead of reading past the end.
        EXPECT_EQ(http.posts.size(), 1u);
        return nlohmann::json::parse(http.posts.at(0).second);
    }

    ScriptedHttp http;
    HardwareInfo hardware = desktop_without_gpu();
    StressResult peaks;
    std::optional<std::string> post_cpu;
    std::vector<StressCall> stress_calls;
};

// The log of the first test below, with idle 45.0, a later reading of 47.0 and a peak of 46.5. The
// delta is 47.0 - 45.0 = 2.0, which together with 97.3% usage brings the board sensor warning. GPU
// stress counts as working at 0.0% because a usage value is there, while the GPU sensor fails for
// want of readings. The first test cuts sections out of this text by their wording, so a changed
// line may also move a cut.
const std::string kWholeLog =
    "Calorimon CLI Debug Log — v1.2.6\n"
    "Timestamp: 2025-03-14 09:26:53\n"
    "\n"
    "=== HARDWARE DETECTION ===\n"
    "CPU Model: AMD Ryzen 7 5800X\n"
    "CPU Cores: 8\n"
    "GPU Model: N/A\n"
    "GPU VRAM: N/A\n"
    "OS: Debian GNU/Linux 12\n"
    "Device Type: Desktop\n"
    "\n"
    "=== ADMINISTRATOR CHECK ===\n"
    "\n"
    "=== GPU DRIVER TOOLS ===\n"
    "nvidia-smi: NOT FOUND (NVIDIA GPU temp reading unavailable)\n"
    "rocm-smi: NOT FOUND\n"
    "\n"
    "=== POTENTIAL BLOCKING FACTORS ===\n"
    "\n"
    "=== TEMPERATURE METHOD TESTING ===\n"
    "-- CPU Temperature Methods --\n"
    "-- GPU Temperature Methods --\n"
    "Method: nvidia-smi (hotspot)\n"
    "  Failed/unavailable\n"
    "Method: nvidia-smi (core)\n"
    "  Failed/unavailable\n"
    "Method: Composite (normal code path)\n"
    "  CPU: 45.0°C\n"
    "  GPU: N/A\n"
    "  CPU sensor: zone:x86_pkg_temp\n"
    "  GPU sensor: N/A\n"
    "\n"
    "=== 30-SECOND DIAGNOSTIC STRESS TEST ===\n"
    "Stress test complete.\n"
    "Pre-stress (idle) temps — CPU: 45.0°C | GPU: N/A\n"
    "Post-stress (load) temps — CPU: 47.0°C | GPU: N/A\n"
    "Peak CPU temp during stress: 46.5°C\n"
    "Peak GPU temp during stress: N/A\n"
    "Max CPU usage: 97.3%\n"
    "Max GPU usage: 0.0%\n"
    "WARNING: CPU temp delta (2.0°C) is very small despite high usage — likely reading board "
    "sensor, not CPU die.\n"
    "\n"
    "=== VALIDATION SUMMARY ===\n"
    "CPU temperature sensor: WORKING\n"
    "GPU temperature sensor: ISSUE DETECTED\n"
    "CPU stress threads: WORKING\n"
    "GPU stress: WORKING\n"
    "\n";

std::string rule() {
    std::string r;
    // The bar takes three bytes in UTF-8, so the line is joined from strings and not filled with a
    // single char.
    for (int i = 0; i < 50; ++i) {
        r += "━";
    }
    return r;
}

// Returns each log line as printed: two spaces before it.
std::string on_screen(std::string_view log_lines) {
    std::string out;
    for (std::size_t start = 0; start < log_lines.size();) {
        // Every line must end in a newline, because the next start is counted from it. An empty
        // line still gets its two spaces.
        const std::size_t nl = log_lines.find('\n', start);
        out += "  " + std::string(log_lines.substr(start, nl + 1 - start));
        start = nl + 1;
    }
    return out;
}

// Returns the log from the first `from` up to the first `to` after it (to the end when empty).
std::string section(std::string_view log, std::string_view from, std::string_view to) {
    const std::size_t begin = log.find(from);
    // The cut falls just before the end marker, so two sections that share a marker join with no
    // gap or overlap.
    const std::size_t end = to.empty() ? log.size() : log.find(to, begin);
    return std::string(log.substr(begin, end - begin));
}

TEST_F(DiagnosticRun, LogsEverythingItSawOnAMachineWithoutVendorTools) {
    peaks = {97.3, 0.0, 46.5, std::nullopt};
    post_cpu = "47000";
    http.answers["http://127.0.0.1:9/api/debug-logs"] = Accepted{"d-42"};
    run();

    const nlohmann::json body = posted();
    EXPECT_EQ(http.posts[0].first, "http://127.0.0.1:9/api/debug-logs");
    EXPECT_EQ(body["log"], kWholeLog);
    // Comparing the raw body as well fixes the field order, which the parsed JSON would not show.
    EXPECT_EQ(http.posts[0].second,
              to_json({kWholeLog, hardware.cpu_model, std::nullopt, hardware.os, "1.2.6"}));

    // The screen shows the log indented, with extra lines that are not logged. The GPU warning
    // lands between the composite heading and its CPU line because the idle reading is taken
    // there. The results box rounds usage to whole percent, so 97.3% shows as 97%.
    const std::string expected_out =
        "\n  ==================== DEBUG MODE ====================\n"
        "    This is a diagnostic run for troubleshooting only.\n"
        "  ⚠ Results will NOT be saved to the main database.\n\n" +
        on_screen(section(kWholeLog, "=== HARDWARE", "  CPU: 45.0")) + kGpuWarning +
        on_screen(section(kWholeLog, "  CPU: 45.0", "Stress test complete.")) +
        "\n  ▸ Starting 30-second diagnostic stress test...\n"
        "  ⚠ Results will NOT be saved to the main database.\n" +
        // The warning of the idle reading is not repeated after the load.
        on_screen(section(kWholeLog, "Stress test complete.", "")) + "\n" + rule() +
        "\n  DIAGNOSTIC RESULTS (not saved to main database)\n" + rule() +
        "\n  CPU Idle: 45.0°C\n  CPU Load: 47.0°C\n  CPU Max Usage: 97%\n  GPU Max Usage: 0%\n" +
        rule() + "\n\n  ⚠ Results will NOT be saved to the main database.\n" +
        "\n  ▸ Submitting debug log...\n" +
        "  ✓ Debug log available at:\n    http://127.0.0.1:9/debug/d-42\n" +
        "  → Opening results in your browser...\n" + "\nDone!\n";
    EXPECT_EQ(console.out_text(), expected_out);
    EXPECT_EQ(console.err_text(), "");

    ASSERT_EQ(stress_calls.size(), 1u);
    EXPECT_EQ(stress_calls[0].duration, 30u);
    EXPECT_EQ(stress_calls[0].test_type, TestType::Both);
    EXPECT_EQ(stress_calls[0].complete_text, "Complete!");
    EXPECT_EQ(clock.sleeps(), std::vector<std::chrono::nanoseconds>{milliseconds(500)});
    EXPECT_EQ(
        commands.detached(),
        (std::vector<std::vector<std::string>>{{"xdg-open", "http://127.0.0.1:9/debug/d-42"}}));
}

// A file that is there but cannot be read is a blocking factor; a missing one is not. Reading
// /proc/self/mem at offset 0 fails with an I/O error for every user, root included.
TEST_F(DiagnosticRun, LogsFilesThatAreThereButCannotBeRead) {
    // The second zone exists but fails on reading; the log names it by its path on the machine,
    // without the directory that serves as the fake root.
    root.symlink("/proc/self/mem", "sys/class/thermal/thermal_zone1/temp");
    root.write("sys/class/thermal/thermal_zone1/type", "acpitz\n");
    run();
    EXPECT_EQ(section(posted()["log"].get<std::string>(), "=== POTENTIAL", "=== TEMPERATURE"),
              "=== POTENTIAL BLOCKING FACTORS ===\n"
              "Cannot read /sys/class/thermal/thermal_zone1/temp: Input/output error\n"
              "\n");
}

TEST_F(DiagnosticRun, AsksTheVendorToolsWithTheirFixedArguments) {
    run();
    // The order is part of the check: first the two driver lookups, then the two method tests,
    // then the readings. The hotspot is queried three times because no earlier answer is reused;
    // the core query comes once.
    const std::vector<std::vector<std::string>> expected = {
        vendor_tools::kNvidiaSummary, vendor_tools::kRocmTemp,
        vendor_tools::kNvidiaHotspot, vendor_tools::kNvidiaCoreTemp,
        vendor_tools::kNvidiaHotspot,  // the idle reading
        vendor_tools::kNvidiaHotspot,  // the reading after the stress test
    };
    EXPECT_EQ(commands.calls(), expected);
}

TEST_F(DiagnosticRun, TheLoadIsThePeakOrTheLaterReadingWhicheverIsHigher) {
    struct Case {
        std::optional<std::string> post_cpu;
        std::optional<double> peak;
        std::string line;
    };
    // The first row takes the later reading, 47.0 over 46.5; the second takes the peak, 48.5 over
    // 46.0. In the third the sensor is untouched and there is no peak, so the load equals the idle
    // 45.0.
    const std::vector<Case> cases = {
        {"47000", 46.5, "Post-stress (load) temps — CPU: 47.0°C | GPU: N/A\n"},
        {"46000", 48.5, "Post-stress (load) temps — CPU: 48.5°C | GPU: N/A\n"},
        {std::nullopt, std::nullopt, "Post-stress (load) temps — CPU: 45.0°C | GPU: N/A\n"},
    };
    for (const Case& c : cases) {
        // The stress step of the row before may have moved the sensor, and posted() expects a
        // single post, so both are reset for each row.
        set_cpu_millidegrees("45000");
        http.posts.clear();
        post_cpu = c.post_cpu;
        peaks.max_cpu_temp = c.peak;
        run();
        EXPECT_NE(posted()["log"].get<std::string>().find(c.line), std::string::npos) << c.line;
    }
}

TEST_F(DiagnosticRun, UploadsToTheLocalServerWhenProductionCannotBeReached) {
    // The production URL has no answer here and so fails, which sends the same body to the local
    // server. The link then uses the local base, and standard error stays empty as the first
    // failure is not reported.
    http.answers["http://localhost:3000/api/debug-logs"] = Accepted{"abc"};
    run(PRODUCTION_API_URL);
    ASSERT_EQ(http.posts.size(), 2u);
    EXPECT_EQ(http.posts[0].first, PRODUCTION_BASE_URL + "/api/debug-logs");
    EXPECT_EQ(http.posts[1].second, http.posts[0].second);
    const std::string& out = console.out_text();
    EXPECT_NE(out.find("  ▸ Submitting debug log...\n"
                       "  ✓ Debug log available at:\n    http://localhost:3000/debug/abc\n"
                       "  → Opening results in your browser...\n\nDone!\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(console.err_text(), "");
    EXPECT_EQ(
        commands.detached(),
        (std::vector<std::vector<std::string>>{{"xdg-open", "http://localhost:3000/debug/abc"}}));
}

TEST_F(DiagnosticRun, AFailedUploadIsReportedAndNothingIsOpened) {
    // Here the server did answer and refused, so its status and text go into the error line.
    http.answers["http://127.0.0.1:9/api/debug-logs"] = Rejected{"log too large", 400};
    run();
    EXPECT_EQ(console.err_text(), "  ✗ Failed to submit debug log: HTTP 400: log too large\n");
    EXPECT_TRUE(commands.detached().empty());
    const std::string& out = console.out_text();
    const std::string tail = "\n  ▸ Submitting debug log...\n\nDone!\n";
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
    // The first and last match coincide only if the closing line is printed once.
    EXPECT_EQ(out.find("Done!"), out.rfind("Done!"));
}

TEST_F(DiagnosticRun, WithoutAnEndpointNothingIsSentAndTheUploadIsSkipped) {
    // Without an endpoint the closing line still comes, with a notice in place of the upload.
    run(std::nullopt);
    EXPECT_TRUE(http.posts.empty());
    EXPECT_TRUE(commands.detached().empty());
    const std::string& out = console.out_text();
    const std::string tail = "\n  Debug log upload skipped (--no-submit flag).\n\nDone!\n";
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
    EXPECT_EQ(out.find(kEnglish.debug_log_submitting), std::string::npos);
}

TEST_F(DiagnosticRun, PaintsTheOpeningWhenTheTerminalTakesColour) {
    console.colour_out = true;
    run();
    const std::string bold_yellow = "\x1b[1m\x1b[33m";
    const std::string bold_red = "\x1b[1m\x1b[31m";
    const std::string reset = "\x1b[0m";
    const std::string opening = bold_yellow +
                                "\n  ==================== DEBUG MODE ====================" + reset +
                                "\n  \x1b[33m  This is a diagnostic run for troubleshooting only." +
                                reset + "\n  " + bold_yellow + "⚠" + reset + " " + bold_red +
                                "Results will NOT be saved to the main database." + reset + "\n\n";
    EXPECT_EQ(console.out_text().substr(0, opening.size()), opening);
    // This second warning is plain red while the one in the opening is bold red, so the two cannot
    // share one painted string.
    EXPECT_NE(console.out_text().find("\n  \x1b[1m\x1b[36m▸" + reset + " " + bold_yellow +
                                      "Starting 30-second diagnostic stress test..." + reset +
                                      "\n  " + bold_yellow + "⚠" + reset +
                                      " \x1b[31mResults will NOT be saved to the main database." +
                                      reset + "\n"),
              std::string::npos);
}

TEST(DiagnosticLog, DriverToolsKeepTheWholeNvidiaOutputAndFiveRocmLines) {
    // The leading blank lines and the carriage return are dropped, then five lines are kept from
    // the first one with text, so line six and line seven go. The rocm lines are indented one by
    // one; the nvidia text is only trimmed at its ends, so its second line stays unindented.
    const std::string rocm =
        "\n\n===== ROCm System Management Interface =====\r\n"
        "== Temperature ==\nGPU[0] : Temperature (Sensor edge) (C): 41.0\n"
        "GPU[0] : Temperature (Sensor junction) (C): 43.0\n"
        "GPU[0] : Temperature (Sensor memory) (C): 50.0\nline six\nline seven\n";
    EXPECT_EQ(driver_tools_log(" RTX 3080, 550.54, 61\nRTX 3070, 550.54, 58\n\n", rocm, kEnglish),
              (std::vector<std::string>{
                  "=== GPU DRIVER TOOLS ===", "nvidia-smi: FOUND",
                  "  Output: RTX 3080, 550.54, 61\nRTX 3070, 550.54, 58", "rocm-smi: FOUND",
                  "  Output: ===== ROCm System Management Interface =====\n  == Temperature ==\n"
                  "  GPU[0] : Temperature (Sensor edge) (C): 41.0\n"
                  "  GPU[0] : Temperature (Sensor junction) (C): 43.0\n"
                  "  GPU[0] : Temperature (Sensor memory) (C): 50.0",
                  ""}));
    EXPECT_EQ(driver_tools_log(std::nullopt, std::nullopt, messages_for(Lang::Fr))[1],
              messages_for(Lang::Fr).debug_nvidia_smi_missing);
}

TEST(DiagnosticLog, MethodResultsAreLoggedUnparsed) {
    // The surrounding blanks are trimmed and °C is added without checking for a number.
    EXPECT_EQ(method_log("nvidia-smi (hotspot)", " [N/A] \n", kEnglish),
              (std::vector<std::string>{"Method: nvidia-smi (hotspot)", "  Result: [N/A]°C"}));
    EXPECT_EQ(method_log("nvidia-smi (core)", std::nullopt, kEnglish),
              (std::vector<std::string>{"Method: nvidia-smi (core)", "  Failed/unavailable"}));
}

TEST(DiagnosticLog, LogLinePrintsIndentedAndLogsBare) {
    RecordingConsole console;
    DebugLog log("2024-01-02 03:04:05");
    // One call feeds both places: the screen gets two spaces before the line, even an empty one,
    // while the log keeps it bare after its header.
    log_line(console, log, "=== X ===");
    log_line(console, log, "");
    EXPECT_EQ(console.out_text(), "  === X ===\n  \n");
    EXPECT_EQ(log.text(),
              "Calorimon CLI Debug Log — v1.2.6\nTimestamp: 2024-01-02 03:04:05\n\n=== X ===\n\n");
}

TEST(DiagnosticLog, HardwareOfALaptopWithEverythingKnown) {
    HardwareInfo hardware{"Intel Core i7-1185G7", 4, "Intel Iris Xe", "8 GB", "Ubuntu 24.04", true};
    // Index 0 is the section heading, so the cores are at 2, the VRAM at 4 and the device type at
    // 6.
    const std::vector<std::string> lines = hardware_log(hardware);
    EXPECT_EQ(lines[2], "CPU Cores: 4");
    EXPECT_EQ(lines[4], "GPU VRAM: 8 GB");
    EXPECT_EQ(lines[6], "Device Type: Laptop");
    EXPECT_EQ(hardware_log(HardwareInfo{})[2], "CPU Cores: N/A");
}

// One row feeds both judge and stress_figures_log. The verdict words run in log order: CPU sensor,
// GPU sensor, CPU threads, GPU stress.
struct VerdictCase {
    const char* name;
    Temperatures idle;
    LoadValues load;
    StressResult stress;
    std::vector<std::string> verdicts;  // the four verdict words
    std::optional<std::string> warning;
};

TEST(DiagnosticVerdicts, EdgeCases) {
    const std::string working = "WORKING";
    const std::string issue = "ISSUE DETECTED";
    // The CPU sensor passes when idle and load are both present and differ, in either direction;
    // the GPU sensor needs both readings but may stay level, as with 35.0 and 35.0. CPU threads
    // need more than 50% usage, so 50.0 is low and 50.1 works. GPU stress needs only a sampled
    // value, even 0. The warning asks for usage above 80% and an absolute delta below 3.0: 45.0 to
    // 42.5 gives 2.5 and warns, 45.0 to 48.0 gives 3.0 and does not.
    const std::vector<VerdictCase> cases = {
        {"delta 1.5 with high usage",
         {45.0, 40.0},
         {46.5, 55.0},
         {97.3, 12.0, 46.5, 55.0},
         {working, working, working, working},
         "WARNING: CPU temp delta (1.5°C) is very small despite high usage — likely reading board "
         "sensor, not CPU die."},
        {"equal temperatures, high usage",
         {45.0, std::nullopt},
         {45.0, std::nullopt},
         {80.1, std::nullopt, std::nullopt, std::nullopt},
         {issue, issue, working, "NOT DETECTED"},
         "WARNING: CPU temp delta (0.0°C) is very small despite high usage — likely reading board "
         "sensor, not CPU die."},
        {"equal temperatures, usage exactly 80",
         {45.0, std::nullopt},
         {45.0, std::nullopt},
         {80.0, std::nullopt, std::nullopt, std::nullopt},
         {issue, issue, working, "NOT DETECTED"},
         std::nullopt},
        {"usage exactly 50.0",
         {40.0, std::nullopt},
         {70.0, std::nullopt},
         {50.0, std::nullopt, std::nullopt, std::nullopt},
         {working, issue, "LOW USAGE", "NOT DETECTED"},
         std::nullopt},
        {"usage 50.1",
         {40.0, std::nullopt},
         {70.0, std::nullopt},
         {50.1, std::nullopt, std::nullopt, std::nullopt},
         {working, issue, working, "NOT DETECTED"},
         std::nullopt},
        {"GPU usage sampled at 0",
         {std::nullopt, 35.0},
         {std::nullopt, 35.0},
         {std::nullopt, 0.0, std::nullopt, std::nullopt},
         {issue, working, "LOW USAGE", working},
         std::nullopt},
        {"GPU idle without load",
         {std::nullopt, 35.0},
         {std::nullopt, std::nullopt},
         {},
         {issue, issue, "LOW USAGE", "NOT DETECTED"},
         std::nullopt},
        {"delta exactly 3.0",
         {45.0, std::nullopt},
         {48.0, std::nullopt},
         {99.0, std::nullopt, std::nullopt, std::nullopt},
         {working, issue, working, "NOT DETECTED"},
         std::nullopt},
        {"cooler under load, delta 2.5",
         {45.0, std::nullopt},
         {42.5, std::nullopt},
         {99.0, std::nullopt, std::nullopt, std::nullopt},
         {working, issue, working, "NOT DETECTED"},
         "WARNING: CPU temp delta (2.5°C) is very small despite high usage — likely reading board "
         "sensor, not CPU die."},
    };
    for (const VerdictCase& c : cases) {
        EXPECT_EQ(verdicts_log(judge(c.idle, c.load, c.stress)),
                  (std::vector<std::string>{
                      "=== VALIDATION SUMMARY ===", "CPU temperature sensor: " + c.verdicts[0],
                      "GPU temperature sensor: " + c.verdicts[1],
                      "CPU stress threads: " + c.verdicts[2], "GPU stress: " + c.verdicts[3], ""}))
            << c.name;
        const std::vector<std::string> figures = stress_figures_log(c.idle, c.load, c.stress);
        // Seven lines of text and a closing empty line make eight; a warning goes in between at
        // index 7 and makes nine.
        EXPECT_EQ(figures.size(), c.warning ? 9u : 8u) << c.name;
        if (c.warning) {
            EXPECT_EQ(figures[7], *c.warning) << c.name;
        }
        EXPECT_EQ(figures.back(), "") << c.name;
    }
}

TEST(DiagnosticFigures, AbsentValuesAreNA) {
    // With no usage and no temperatures there is no delta to judge, so no warning appears either.
    EXPECT_EQ(
        stress_figures_log({}, {}, {}),
        (std::vector<std::string>{
            "Stress test complete.", "Pre-stress (idle) temps — CPU: N/A | GPU: N/A",
            "Post-stress (load) temps — CPU: N/A | GPU: N/A", "Peak CPU temp during stress: N/A",
            "Peak GPU temp during stress: N/A", "Max CPU usage: N/A", "Max GPU usage: N/A", ""}));
}

TEST(DiagnosticFigures, AReadingThatIsNotANumberShowsAsNaN) {
    // A NaN is a present value, so it must not turn into N/A, which means no reading at all.
    const double nan = std::nan("");
    EXPECT_EQ(composite_log({nan, 61.0})[0], "  CPU: NaN°C");
    EXPECT_EQ(stress_figures_log({}, {}, {nan, std::nullopt, std::nullopt, nan})[5],
              "Max CPU usage: NaN%");
}

TEST(DiagnosticResultsBox, WithEveryValueAbsentHoldsOnlyTheTitleAndRules) {
    const RecordingConsole console;
    // Rows without a value are left out and not shown as N/A, so the second rule follows directly
    // on the one under the title.
    EXPECT_EQ(results_box(console, kEnglish, {}, {}, {}),
              "\n" + rule() + "\n  DIAGNOSTIC RESULTS (not saved to main database)\n" + rule() +
                  "\n" + rule() + "\n\n  ⚠ Results will NOT be saved to the main database.\n");
}

TEST(DiagnosticResultsBox, RoundsTheExactValueTiesToEven) {
    const RecordingConsole console;
    // 45.25 is exact in binary and a true tie, so it goes to the even 45.2, and 50.5 goes to 50.
    // The nearest double to 38.05 lies just below it and gives 38.0, while 71.96 and 99.6 simply
    // round up.
    const std::string box =
        results_box(console, kEnglish, {45.25, 38.05}, {71.96, 64.0}, {99.6, 50.5, 0.0, 0.0});
    EXPECT_NE(box.find(rule() +
                       "\n  CPU Idle: 45.2°C\n  CPU Load: 72.0°C\n  GPU Idle: 38.0°C\n"
                       "  GPU Load: 64.0°C\n  CPU Max Usage: 100%\n  GPU Max Usage: 50%\n" +
                       rule() + "\n"),
              std::string::npos)
        << box;
}

TEST(LogLine, ShowsToolOutputAsForeignTextAndLogsItAsItCame) {
    RecordingConsole console;
    DebugLog log("2025-03-14 09:26:53");
    // Control and direction characters in tool output could change what the terminal shows, so the
    // screen gets them spelled out while line breaks stay. The log keeps these characters
    // unchanged.
    const std::string line = "  Output: GPU A\x1b[2J\n  GPU B\u202E";
    log_line(console, log, line);
    EXPECT_EQ(console.out_text(), "    Output: GPU A\\x1b[2J\n  GPU B\\u202e\n");
    const std::string& logged = log.text();
    EXPECT_EQ(logged.substr(logged.size() - line.size() - 1), line + "\n");
}

TEST(LogLine, ANulFromAToolBecomesAReplacementCharacter) {
    using namespace std::string_literals;
    RecordingConsole console;
    DebugLog log("2025-03-14 09:26:53");
    // The s suffix keeps the full length; a plain literal would end at the zero byte and pass just
    // the a.
    log_line(console, log, "a\0b"s);
    const std::string& logged = log.text();
    // Six bytes: a, three for U+FFFD, b and the newline. The literal is split because b is a hex
    // digit and would otherwise be read as part of the last escape.
    EXPECT_EQ(logged.substr(logged.size() - 6),
              "a\xEF\xBF\xBD"
              "b\n");
    EXPECT_EQ(logged.find('\0'), std::string::npos);
}

}  // namespace
}  // namespace calorimon
