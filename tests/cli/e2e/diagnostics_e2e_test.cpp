// A whole `calorimon --test debug` run: the real 30-second CPU and GPU test and the closing
// countdown, sped up from outside by libfaketime, with fake vendor tools on PATH and the log
// uploaded to a loopback server.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include "support/text_checks.h"

#include <fstream>
#include <regex>
#include <sstream>

#include "cli/i18n/catalog.h"
#include "support/fixture.h"
#include "support/http_server.h"
#include "support/run_binary.h"

namespace calorimon::testing {
namespace {

// Shell script body that picks its reply by the first argument. The hotspot query answers "[N/A]",
// so the core query has to supply the temperature, and the spaces around 61 must be trimmed before
// it is shown as "61°C". Other queries fail with status 9.
constexpr const char* kFakeNvidiaSmi = R"(case "$1" in
  --query-gpu=name,driver_version,temperature.gpu) printf 'Fake GPU A, 550.54, 61\nFake GPU B, 550.54, 58\n' ;;
  --query-gpu=temperature.gpu_hotspot) echo '[N/A]' ;;
  --query-gpu=temperature.gpu) echo ' 61 ' ;;
  *) exit 9 ;;
esac
)";

// The search resumes one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
std::size_t count(const std::string& text, const std::string& piece) {
    std::size_t n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos;
         at = text.find(piece, at + 1)) {
        ++n;
    }
    return n;
}

// A file that cannot be opened yields an empty string, so a comparison fails with a readable
// message instead of an exception.
std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DiagnosticBinary, RunsTheChecksAndUploadsTheLog) {
    const TestHttpServer server(
        {R"({"/api/debug-logs": {"status": 201, "body": "{\"id\": \"log-7\"}"}})"});
    ASSERT_TRUE(server.running());
    const TempDir scratch;
    const FakePath fakes;
    fakes.add("nvidia-smi", kFakeNvidiaSmi);
    fakes.add("rocm-smi", "exit 2\n");
    fakes.add("lspci", "exit 1\n");
    // The fake browser writes its arguments without a line break, so the file can be compared with
    // the bare link.
    fakes.add("xdg-open", "printf '%s' \"$*\" > '" + scratch.path() + "/opened'\n");

    // The address names the submissions endpoint, yet the log is expected at /api/debug-logs and
    // its page at /debug/ on the same server, so both are derived from this one option.
    const BinaryRun run =
        run_calorimon({"--test", "debug", "--api-url", server.url("/api/submissions")},
                      {Input::Closed, "", {"XDG_RUNTIME_DIR=" + scratch.path()}});

    EXPECT_EQ(run.status, 0);
    // The last part is the id from the server's canned reply.
    const std::string link = server.url("/debug/log-7");
    // Tool output is passed on as it came: only the first of the two GPU lines is indented, and
    // the hotspot result is shown as "[N/A]" although it is no number.
    expect_in_order(
        run.out,
        {"  ==================== DEBUG MODE ====================\n",
         "  === HARDWARE DETECTION ===\n",
         "  === GPU DRIVER TOOLS ===\n  nvidia-smi: FOUND\n"
         "    Output: Fake GPU A, 550.54, 61\nFake GPU B, 550.54, 58\n  rocm-smi: NOT FOUND\n",
         "  Method: nvidia-smi (hotspot)\n    Result: [N/A]°C\n"
         "  Method: nvidia-smi (core)\n    Result: 61°C\n",
         "    GPU: 61.0°C\n", "  ▸ Starting 30-second diagnostic stress test...\n", "  ✓ Spawned ",
         "  Stress test complete.\n", "  === VALIDATION SUMMARY ===\n",
         "  GPU temperature sensor: WORKING\n",
         "  DIAGNOSTIC RESULTS (not saved to main database)\n", "  GPU Idle: 61.0°C\n",
         "\n  ▸ Submitting debug log...\n  ✓ Debug log available at:\n    " + link +
             "\n  → Opening results in your browser...\n\nDone!\n",
         "\r  Closing in 1s...  \r  Goodbye!\n"});
    // The ordered search above would not notice a second "Done!", so the occurrences are counted.
    EXPECT_EQ(count(run.out, "Done!"), 1u);
    expect_none_of(run.err, {kEnglish.debug_log_failed});
    EXPECT_EQ(slurp(scratch.path() + "/opened"), link);

    const std::vector<RecordedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/api/debug-logs");
    EXPECT_EQ(requests[0].header("content-type"), "application/json");
    EXPECT_EQ(requests[0].header("user-agent"), "Calorimon-CLI/1.2.6");

    // ordered_json keeps the members in the order they were sent, where the plain json type would
    // sort them; the key list below therefore checks the order as well.
    const auto body = nlohmann::ordered_json::parse(requests[0].body);
    std::vector<std::string> keys;
    for (const auto& member : body.items()) {
        keys.push_back(member.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"log", "cpuModel", "gpuModel", "os", "cliVersion"}));
    EXPECT_EQ(body["cliVersion"], "1.2.6");
    // nvidia-smi names two GPUs, but the lspci fake fails and the model stays null.
    EXPECT_TRUE(body["gpuModel"].is_null());
    EXPECT_TRUE(body["os"].is_string());
    const std::string log = body["log"].get<std::string>();
    // The time differs from run to run, so only its shape is matched. Section titles stand at the
    // start of the line here, while the screen output indents them by two spaces.
    EXPECT_TRUE(std::regex_search(log, std::regex("^Calorimon CLI Debug Log — v1\\.2\\.6\n"
                                                  "Timestamp: \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:"
                                                  "\\d\\d\n\n=== HARDWARE DETECTION ===\n")))
        << log;
    // Every file the readings rely on could be read: the blocking factors section is empty.
    expect_in_order(log, {"nvidia-smi: FOUND\n  Output: Fake GPU A, 550.54, 61\nFake GPU B",
                          "=== POTENTIAL BLOCKING FACTORS ===\n\n",
                          "=== 30-SECOND DIAGNOSTIC STRESS TEST ===\nStress test complete.\n",
                          "GPU temperature sensor: WORKING\n"});
    // The stress run's own lines go to the screen only.
    expect_none_of(log, {before_placeholder(kEnglish.cpu_threads_spawned)});
}

TEST(DiagnosticBinary, NoSubmitSendsNothing) {
    // The server would accept a log, so an empty request list means that none was sent, not that
    // sending failed.
    const TestHttpServer server(
        {R"({"/api/debug-logs": {"status": 201, "body": "{\"id\": \"log-7\"}"}})"});
    ASSERT_TRUE(server.running());
    const FakePath fakes;
    // These tools can be started but fail at once, and the run must still reach its results and
    // end with status 0.
    fakes.add("nvidia-smi", "exit 9\n");
    fakes.add("rocm-smi", "exit 2\n");
    fakes.add("lspci", "exit 1\n");
    const BinaryRun run = run_calorimon(
        {"--test", "debug", "--no-submit", "--api-url", server.url("/api/submissions")},
        {Input::Closed, "", {}});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(server.requests().empty());
    expect_in_order(run.out, {"DIAGNOSTIC RESULTS",
                              "  Debug log upload skipped (--no-submit flag).\n", "\nDone!\n"});
    // The announcement of an upload has to be absent too, not just the request.
    expect_none_of(run.out, {kEnglish.debug_log_submitting});
}

}  // namespace
}  // namespace calorimon::testing
