// The tool and the service, both as built, talking over loopback: what the tool printed is what
// the service stored, and what the service refuses the tool shows.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <regex>

#include "server/support/http_client.h"
#include "server/support/server_process.h"
#include "support/fixture.h"
#include "support/http_server.h"
#include "support/run_binary.h"

namespace calorimon::testing {
namespace {

using Json = nlohmann::json;

// Runs the built tool against a server started for the test, with scripts standing in for the GPU
// programs. The tests that expect success take an id from the link the tool printed and read the
// stored document back through the JSON API, so the printed text, the link and the storage are
// checked together. The refusal test reads the tool's error output and the server's log instead. A
// test starts its server first because the address goes into the tool's arguments or, for the
// local fallback, has to be listening already.
constexpr const char* kFakeNvidiaSmi = R"(case "$1" in
  --query-gpu=memory.total) echo 8192 ;;
  --query-gpu=name,driver_version,temperature.gpu) echo 'Fake GPU, 550.54, 52' ;;
  --query-gpu=temperature.gpu_hotspot) echo '[N/A]' ;;
  --query-gpu=temperature.gpu) echo 52 ;;
  --query-gpu=utilization.gpu) echo 37 ;;
  *) exit 9 ;;
esac
)";

// Fake GPU tools on PATH and no proxies, for a whole run of the tool.
struct ToolEnvironment {
    ToolEnvironment() {
        // The script answers by its first argument alone, and a query it does not list exits with
        // 9. The temperature is 52 whenever it is asked, so idle and load readings do not depend
        // on the machine.
        fakes.add("nvidia-smi", kFakeNvidiaSmi);
        fakes.add("rocm-smi", "exit 2\n");
        // This line's text after the colon, with its revision, is what the tests expect as the
        // stored gpuModel, not the shorter name that nvidia-smi prints.
        fakes.add_printing("lspci", "01:00.0 VGA compatible controller: Fake GPU (rev a1)\n");
        fakes.add("xdg-open", "exit 0\n");
    }
    FakePath fakes;
    NoProxies no_proxies;
};

// The address pair must stay last: the fallback test drops --api-url by cutting the final two of
// these twelve arguments.
std::vector<std::string> cpu_run(const std::string& api_url, const std::string& ambient,
                                 const std::string& cooler = "Tower x") {
    return {"--test",          "cpu",  "--duration",     "2",     "--cooling-type", "air",
            "--cooling-model", cooler, "--ambient-temp", ambient, "--api-url",      api_url};
}

// Returns the first capture of the pattern in the text, or an empty text.
std::string captured(const std::string& text, const std::string& pattern) {
    std::smatch match;
    // No match and an empty capture both give an empty text, so callers that need a value check
    // for emptiness themselves. The capture is copied out, as the match only points into the
    // searched text.
    return std::regex_search(text, match, std::regex(pattern)) ? match[1].str() : "";
}

std::string one_decimal(const Json& value) {
    char text[32];
    // Brings a stored number to the form the tool prints: 52 becomes "52.0" and 22.5 stays "22.5".
    // A JSON null would throw in get, so callers with an optional reading test for null first.
    std::snprintf(text, sizeof text, "%.1f", value.get<double>());
    return text;
}

TEST(ToolAndService, StoresWhatTheToolPrinted) {
    const TempDir dir;
    ServerProcess server(dir.path() + "/data", 0);
    ASSERT_GT(server.port(), 0) << server.log();
    const ToolEnvironment environment;
    const std::string base = "http://127.0.0.1:" + std::to_string(server.port());

    const BinaryRun run =
        run_calorimon(cpu_run(base + "/api/submissions", "22.5"), {Input::Closed, "", {}});

    ASSERT_EQ(run.status, 0) << run.err;
    // The capture runs to the end of the line, since \S+ stops at white space and the pattern
    // wants a newline right after it.
    const std::string id =
        captured(run.out, "Submitted! View at:\n    " + base + "/results/(\\S+)\n");
    ASSERT_FALSE(id.empty()) << run.out << run.err;
    const Reply reply = http_request(server.port(), "GET", "/api/results/" + id);
    ASSERT_EQ(reply.status, 200);
    const Json stored = Json::parse(reply.body);
    EXPECT_EQ(stored.at("testType"), "cpu");
    EXPECT_EQ(stored.at("testDuration"), 2);
    EXPECT_EQ(stored.at("coolingType"), "air");
    EXPECT_EQ(stored.at("coolingModel"), "Tower x");
    EXPECT_EQ(stored.at("gpuModel"), "Fake GPU (rev a1)");
    // The tool prints "Unknown" where the service stores null, so the two are matched up before
    // comparing.
    EXPECT_EQ(captured(run.out, "  CPU:  (.*)\n"), stored.at("cpuModel").is_null()
                                                       ? "Unknown"
                                                       : stored.at("cpuModel").get<std::string>());
    EXPECT_EQ(captured(run.out, "Ambient: (\\S+)°C"), one_decimal(stored.at("ambientTemp")));
    EXPECT_EQ(captured(run.out, "GPU Idle: (\\S+)°C"), one_decimal(stored.at("gpuTempIdle")));
    EXPECT_EQ(captured(run.out, "GPU Load: (\\S+)°C"), one_decimal(stored.at("gpuTempLoad")));
    for (const char* label : {"CPU Idle", "CPU Load"}) {
        // The label is compared as a std::string because comparing two char pointers would compare
        // addresses, not letters.
        const std::string member = label == std::string("CPU Idle") ? "cpuTempIdle" : "cpuTempLoad";
        const std::string printed = captured(run.out, std::string(label) + ": (\\S+)°C");
        // CPU sensors are not faked, so a machine may have none. Then the stored member is null
        // and the tool must have printed no figure, which captured returns as an empty text.
        EXPECT_EQ(printed, stored.at(member).is_null() ? "" : one_decimal(stored.at(member)));
    }
    // The session id must not show in the public answer.
    EXPECT_FALSE(stored.contains("sessionId"));
}

TEST(ToolAndService, StoresTheDebugLog) {
    const TempDir dir;
    ServerProcess server(dir.path() + "/data", 0);
    ASSERT_GT(server.port(), 0) << server.log();
    const ToolEnvironment environment;
    const std::string base = "http://127.0.0.1:" + std::to_string(server.port());

    const BinaryRun run = run_calorimon({"--test", "debug", "--api-url", base + "/api/submissions"},
                                        {Input::Closed, "", {"XDG_RUNTIME_DIR=" + dir.path()}});

    ASSERT_EQ(run.status, 0) << run.err;
    const std::string id =
        captured(run.out, "Debug log available at:\n    " + base + "/debug/(\\S+)\n");
    ASSERT_FALSE(id.empty()) << run.out << run.err;
    const Reply reply = http_request(server.port(), "GET", "/api/debug-logs/" + id);
    ASSERT_EQ(reply.status, 200);
    const Json stored = Json::parse(reply.body);
    const std::string log = stored.at("log");
    // rfind with position 0 can match only at the very start, so this checks that the log begins
    // with the heading.
    EXPECT_EQ(log.rfind("Calorimon CLI Debug Log — v1.2.6\nTimestamp: ", 0), 0u) << log;
    EXPECT_NE(log.find("nvidia-smi: FOUND"), std::string::npos) << log;
    EXPECT_EQ(stored.at("cliVersion"), "1.2.6");
    EXPECT_EQ(stored.at("gpuModel"), "Fake GPU (rev a1)");
}

TEST(ToolAndService, TheToolShowsWhyTheServiceRefused) {
    const TempDir dir;
    // With a limit of one upload, the order of the two runs matters: the first is refused for its
    // name with 400 but still uses up the allowance, so the second, valid one gets 429.
    ServerProcess server(dir.path() + "/data", 0, {"--rate-limit", "1"});
    ASSERT_GT(server.port(), 0) << server.log();
    const ToolEnvironment environment;
    const std::string api =
        "http://127.0.0.1:" + std::to_string(server.port()) + "/api/submissions";

    // The tool itself refuses room temperatures the service would; a cooler name of 201
    // characters is one thing only the service refuses.
    const BinaryRun long_name =
        run_calorimon(cpu_run(api, "21", std::string(201, 'x')), {Input::Closed, "", {}});
    EXPECT_NE(long_name.err.find("Submission rejected: member \"coolingModel\": expected a text "
                                 "of at most 200 characters or null (HTTP 400)"),
              std::string::npos)
        << long_name.err;

    const BinaryRun often = run_calorimon(cpu_run(api, "21"), {Input::Closed, "", {}});
    EXPECT_TRUE(std::regex_search(
        often.err,
        std::regex("Submission rejected: too many uploads, retry in \\d+ s \\(HTTP 429\\)")))
        << often.err;
    EXPECT_NE(server.log().find(" POST /api/submissions 429 "), std::string::npos);
    // The second run sent "Tower x" as its cooler, so this shows that the log names the request
    // and its status but not what was uploaded.
    EXPECT_EQ(server.log().find("Tower x"), std::string::npos);
}

TEST(ToolAndService, TheDefaultBuildFallsBackToTheLocalService) {
    const TempDir dir;
    ServerProcess server(dir.path() + "/data", 3000);
    // The fallback address has a fixed port, so a server on another port would leave nothing to
    // test.
    if (server.port() != 3000) {
        GTEST_SKIP() << "port 3000 is taken; the local fallback cannot be tried here";
    }
    const ToolEnvironment environment;
    // The empty address only fills the place that the next line cuts off.
    std::vector<std::string> args = cpu_run("", "22");
    args.resize(args.size() - 2);  // no --api-url: the production address, which reaches nobody

    const BinaryRun run = run_calorimon(args, {Input::Closed, "", {}});

    // The run counts as a success although the first address failed, because the local service
    // took the result.
    EXPECT_EQ(run.status, 0);
    const std::string id = captured(
        run.out, "Submitted to local server! View at:\n    http://localhost:3000/results/(\\S+)\n");
    ASSERT_FALSE(id.empty()) << run.out << run.err;
    EXPECT_EQ(http_request(3000, "GET", "/api/results/" + id).status, 200);
}

}  // namespace
}  // namespace calorimon::testing
