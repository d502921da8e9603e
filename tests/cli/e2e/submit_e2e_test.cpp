// A whole `--test cpu` run that posts its result to a loopback server: the document must arrive
// byte for byte as the serialiser writes it, with the values this run measured and was told.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "cli/app/session.h"
#include "cli/submit/payload.h"
#include "common/protocol/document_reader.h"
#include "support/fixture.h"
#include "support/http_server.h"
#include "support/run_binary.h"

namespace calorimon::testing {
namespace {

constexpr const char* kFakeNvidiaSmi = R"(case "$1" in
  --query-gpu=memory.total) echo 8192 ;;
  --query-gpu=temperature.gpu_hotspot) echo '[N/A]' ;;
  --query-gpu=temperature.gpu) echo 52 ;;
  --query-gpu=utilization.gpu) printf '37\n12\n' ;;
  *) exit 9 ;;
esac
)";

// Keeps a null apart from a reading of 0. A value that is neither null nor a number makes get
// throw and so fails the test.
std::optional<double> number_or_absent(const nlohmann::ordered_json& value) {
    if (value.is_null()) {
        return std::nullopt;
    }
    return value.get<double>();
}

// The same for strings: a null stays absent and does not become an empty text.
std::optional<std::string> text_or_absent(const nlohmann::ordered_json& value) {
    if (value.is_null()) {
        return std::nullopt;
    }
    return value.get<std::string>();
}

// Returns an empty string when the file cannot be opened, so a browser that was never started
// shows up as a failed comparison.
std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SubmitBinary, PostsTheDocumentAndOpensTheResultPage) {
    // The reply carries an array besides the id, and the id must still be found to build the
    // result link.
    const TestHttpServer server(
        {R"({"/api/submissions": {"status": 201, "body": "{\"id\": \"r-42\", \"rank\": [1, 2]}"}})"});
    ASSERT_TRUE(server.running());
    const TempDir scratch;
    const FakePath fakes;
    fakes.add("nvidia-smi", kFakeNvidiaSmi);
    fakes.add("rocm-smi", "exit 2\n");
    // The expected GPU model is the part of this line after "VGA compatible controller: ",
    // revision included.
    fakes.add_printing("lspci",
                       "01:00.0 VGA compatible controller: NVIDIA Corporation GA104 "
                       "[GeForce RTX 3070] (rev a1)\n");
    // The fake browser writes to both streams before it records its arguments; the checks for
    // "opener-" then show that its chatter does not reach the program's own output.
    fakes.add("xdg-open", "echo opener-out; echo opener-err >&2\nprintf '%s' \"$*\" > '" +
                              scratch.path() + "/opened'\n");
    const std::string api_url = server.url("/api/submissions");

    // The model holds quotes, a backslash and a non-ASCII letter to exercise the JSON escaping.
    // 21.75 has an exact binary form, so it comes back from the document unchanged.
    const BinaryRun run = run_calorimon(
        {"--test", "cpu", "--duration", "1", "--api-url", api_url, "--cooling-type", "air",
         "--cooling-model", "Noctua \"NH-D15\" \\ Ü", "--ambient-temp", "21.75"},
        {Input::Closed, "", {"DISPLAY=:99"}});

    EXPECT_EQ(run.status, 0) << run.err;
    const std::string link = server.url("/results/r-42");
    EXPECT_NE(run.out.find("\n▸ Submitting results...\n  ✓ Submitted! View at:\n    " + link +
                           "\n  → Opening results in your browser...\n\nDone!\n"),
              std::string::npos)
        << run.out;
    // The printed link is the page's own; the browser is asked for it in the tool's language.
    EXPECT_EQ(slurp(scratch.path() + "/opened"), link + "?lang=en");
    EXPECT_EQ(run.out.find("opener-"), std::string::npos);
    EXPECT_EQ(run.err.find("opener-"), std::string::npos);

    const std::vector<RecordedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/api/submissions");
    EXPECT_EQ(requests[0].version, "HTTP/1.1");
    EXPECT_EQ(requests[0].header("content-type"), "application/json");
    EXPECT_EQ(requests[0].header("user-agent"), "Calorimon-CLI/1.2.6");
    // The order of the two headers is checked as well as their values.
    EXPECT_LT(requests[0].header_index("content-type"), requests[0].header_index("user-agent"));

    // What the machine itself gave (CPU, OS, CPU temperatures, usage) is taken from the body;
    // everything else is what the options and the fake tools fixed.
    const std::string& body = requests[0].body;
    const auto sent = nlohmann::ordered_json::parse(body);
    SubmissionPayload expected;
    expected.testType = "cpu";
    // For values copied back from the body, the final comparison checks their place and spelling,
    // not whether the reading was right.
    expected.cpuModel = text_or_absent(sent["cpuModel"]);
    // get throws on a null, so the core count must be present. The thread count is left unset here
    // and is expected as null.
    expected.cpuCores = sent["cpuCores"].get<std::int32_t>();
    expected.gpuModel = "NVIDIA Corporation GA104 [GeForce RTX 3070] (rev a1)";
    expected.gpuVram = "8 GB";
    expected.os = text_or_absent(sent["os"]);
    expected.deviceType = "desktop";
    expected.coolingType = "air";
    expected.coolingModel = "Noctua \"NH-D15\" \\ Ü";
    expected.ambientTemp = 21.75;
    expected.cpuTempIdle = number_or_absent(sent["cpuTempIdle"]);
    expected.cpuTempLoad = number_or_absent(sent["cpuTempLoad"]);
    // The fake tool gives the same temperature each time, so idle and load are equal.
    expected.gpuTempIdle = 52.0;
    expected.gpuTempLoad = 52.0;
    expected.cpuUsageMax = number_or_absent(sent["cpuUsageMax"]);
    expected.gpuUsageMax = 37.0;
    expected.testDuration = 1;
    expected.cliVersion = "1.2.6";
    // The id is recomputed here from the host name and the CPU model and must equal the one the
    // program sent. This run is passed no XDG_STATE_HOME; the next test passes one and expects a
    // different id.
    expected.sessionId = compute_session_id(system_host_name(), expected.cpuModel);
    expected.cpuSensor = text_or_absent(sent["cpuSensor"]);
    expected.gpuSensor = "nvidia-smi:temperature.gpu";
    // The record's machine channels come from the body; its GPU ones are what the fake tool said.
    const auto read = read_submission(body);
    // The variant and the optional record are both asserted before they are read, since the lines
    // below dereference the record.
    ASSERT_TRUE(std::holds_alternative<SubmissionPayload>(read)) << body;
    expected.record = std::get<SubmissionPayload>(read).record;
    ASSERT_TRUE(expected.record) << body;
    expected.record->interval = 1;
    // A run of one second leaves one sample in each channel, hence vectors of a single element.
    expected.record->gpuTemp = std::vector<std::optional<double>>{52.0};
    expected.record->gpuUsage = std::vector<std::optional<double>>{37.0};
    expected.record->gpuPower.reset();     // nvidia-smi refuses power.draw
    expected.record->gpuThrottle.reset();  // and the clock event reasons
    // Compares text, not parsed values, so member order, spacing and number format all count.
    EXPECT_EQ(body, to_json(expected));
    // The serialiser stands on both sides of the comparison above, so a change in it could go
    // unnoticed there. These literals pin the escaping, the written-out null and the ".0" of a
    // whole number independently.
    EXPECT_NE(body.find(R"("coolingModel":"Noctua \"NH-D15\" \\ Ü")"), std::string::npos);
    EXPECT_NE(body.find(R"("cpuThreads":null,)"), std::string::npos);
    EXPECT_NE(body.find(R"("gpuTempIdle":52.0,)"), std::string::npos);
}

TEST(SubmitBinary, KeepsOneKeyInTheStateFolderForEveryRun) {
    const TestHttpServer server(
        {R"({"/api/submissions": {"status": 201, "body": "{\"id\": \"r\"}"}})"});
    ASSERT_TRUE(server.running());
    // The folder starts empty: the first run has to create the key and the second has to find it.
    const TempDir state;
    const FakePath fakes;
    fakes.add("nvidia-smi", "exit 2\n");
    fakes.add("rocm-smi", "exit 2\n");
    fakes.add_printing("lspci", "");
    fakes.add("xdg-open", "exit 0\n");
    const std::vector<std::string> args = {"--test",          "cpu",
                                           "--duration",      "1",
                                           "--api-url",       server.url("/api/submissions"),
                                           "--cooling-type",  "air",
                                           "--cooling-model", "x",
                                           "--ambient-temp",  "20"};
    // Both runs share these options, so the key file is the link between them.
    const RunOptions options{Input::Closed, "", {"XDG_STATE_HOME=" + state.path()}};

    ASSERT_EQ(run_calorimon(args, options).status, 0);
    ASSERT_EQ(run_calorimon(args, options).status, 0);

    const std::string key_file = state.path() + "/calorimon/session-key";
    struct stat st {};
    ASSERT_EQ(::stat(key_file.c_str(), &st), 0);
    // The mask drops the file type bits. What remains must be read and write for the owner and
    // nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::vector<RecordedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    const auto first = nlohmann::ordered_json::parse(requests[0].body);
    const auto second = nlohmann::ordered_json::parse(requests[1].body);
    // The flag is the last member of the document; ordered_json keeps that position visible.
    EXPECT_EQ(std::prev(first.end()).key(), "sessionKeyed");
    EXPECT_EQ(first["sessionKeyed"], true);
    EXPECT_EQ(second["sessionKeyed"], true);
    // Equal ids show that the key was reused, and the next check shows that it really enters the
    // id, which would otherwise match the one made from host name and CPU model alone.
    EXPECT_EQ(first["sessionId"], second["sessionId"]);
    EXPECT_NE(first["sessionId"],
              compute_session_id(system_host_name(), text_or_absent(first["cpuModel"])));
    EXPECT_EQ(first["sessionId"].get<std::string>().size(), 20u);
}

// The preview run's arguments against the given endpoint, with its fake tools set up for the
// object's life.
struct PreviewRun {
    FakePath fakes;
    // Left open to change, so that a test can append a further option before the run.
    std::vector<std::string> args;

    explicit PreviewRun(const std::string& api_url) {
        fakes.add("nvidia-smi", kFakeNvidiaSmi);
        fakes.add("rocm-smi", "exit 2\n");
        fakes.add_printing("lspci", "01:00.0 VGA compatible controller: NVIDIA GA104\n");
        fakes.add("xdg-open", "exit 0\n");
        // The model ends in a space and U+202E, the right-to-left override. Both are expected to
        // be gone from the preview and from the sent document.
        args = {"--test",          "cpu",
                "--duration",      "1",
                "--api-url",       api_url,
                "--cooling-type",  "air",
                "--cooling-model", "Noctua \"NH-D15\" \u202e",
                "--ambient-temp",  "21.75",
                "--preview"};
    }
};

// Stops right before the byte count, so the count begins where this text ends.
constexpr const char* kPreviewHeading = "The document that would be sent, ";

// Returns the document the run printed after its preview heading, and the byte count the heading
// gave; an empty document when there is none.
std::pair<std::string, std::string> printed_preview(const std::string& out) {
    const std::size_t heading = out.find(kPreviewHeading);
    if (heading == std::string::npos) {
        return {};
    }
    // Position of the first digit of the byte count; the number runs up to the next space.
    const std::size_t count = heading + std::string_view(kPreviewHeading).size();
    const std::size_t start = out.find('\n', heading) + 1;
    // Only the outermost closing brace stands at the start of a line. Those of nested objects are
    // indented and do not match.
    const std::size_t end = out.find("\n}\n", start);
    if (end == std::string::npos) {
        return {};
    }
    // The + 2 takes in the line break and the brace: with start at 100 and end at 150, 52
    // characters are copied and the last one is the brace.
    return {out.substr(start, end + 2 - start), out.substr(count, out.find(' ', count) - count)};
}

TEST(SubmitBinary, PreviewPrintsExactlyTheDocumentThatIsSentAfterAYes) {
    const TestHttpServer server(
        {R"({"/api/submissions": {"status": 201, "body": "{\"id\": \"r-7\"}"}})"});
    ASSERT_TRUE(server.running());
    const TempDir state;
    const PreviewRun preview(server.url("/api/submissions"));

    const BinaryRun run =
        run_calorimon(preview.args, {Input::Text, "y\n", {"XDG_STATE_HOME=" + state.path()}});

    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<RecordedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto [document, byte_count] = printed_preview(run.out);
    ASSERT_FALSE(document.empty()) << run.out;
    // Compared after parsing because the preview is spread over lines while the body is compact.
    EXPECT_EQ(nlohmann::ordered_json::parse(document),
              nlohmann::ordered_json::parse(requests[0].body));
    // The heading gives the size of the body as sent, not of the longer text printed for reading.
    EXPECT_EQ(byte_count, std::to_string(requests[0].body.size()));
    // Laid out for reading; the direction override typed with the option is left out of both.
    EXPECT_NE(document.find("\n  \"coolingModel\": \"Noctua \\\"NH-D15\\\"\",\n"),
              std::string::npos)
        << document;
    EXPECT_NE(requests[0].body.find("\"coolingModel\":\"Noctua \\\"NH-D15\\\"\","),
              std::string::npos);
    // The question has to come before the sending. If it were missing, find would return npos, the
    // largest value, and the check would fail.
    EXPECT_LT(run.out.find("Send this document? [y/N]: "), run.out.find("Submitting results..."));
}

TEST(SubmitBinary, PreviewSendsNothingAfterANo) {
    const TestHttpServer server({R"({"/api/submissions": {"status": 201, "body": "{}"}})"});
    ASSERT_TRUE(server.running());
    const TempDir state;
    const PreviewRun preview(server.url("/api/submissions"));

    const BinaryRun run =
        run_calorimon(preview.args, {Input::Text, "n\n", {"XDG_STATE_HOME=" + state.path()}});

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(printed_preview(run.out).first.empty()) << run.out;
    // The typed "n" and its line break belong to the input and are not in the captured output, so
    // the notice follows the question on the same line.
    EXPECT_NE(run.out.find("Send this document? [y/N]:   Nothing was sent.\n"), std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("Submitting results..."), std::string::npos);
    // Nothing is kept for a later --resend either.
    struct stat st {};
    // stat must fail here: the folder for unsent results was not even created.
    EXPECT_NE(::stat((state.path() + "/calorimon/unsent").c_str(), &st), 0);
}

TEST(SubmitBinary, PreviewWithNoSubmitPrintsTheDocumentAndAsksNothing) {
    const TestHttpServer server({R"({"/api/submissions": {"status": 201, "body": "{}"}})"});
    ASSERT_TRUE(server.running());
    const TempDir state;
    PreviewRun preview(server.url("/api/submissions"));
    preview.args.push_back("--no-submit");

    // A "y" lies ready, so if the question were asked after all, the document would be sent and
    // the check for no requests would fail.
    const BinaryRun run =
        run_calorimon(preview.args, {Input::Text, "y\n", {"XDG_STATE_HOME=" + state.path()}});

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(server.requests().empty());
    const auto [document, byte_count] = printed_preview(run.out);
    ASSERT_FALSE(document.empty()) << run.out;
    EXPECT_EQ(nlohmann::ordered_json::parse(document)["testType"], "cpu");
    EXPECT_EQ(run.out.find("Send this document?"), std::string::npos);
    // The document is still shown, but the run ends with the same skip notice as without a
    // preview.
    EXPECT_NE(run.out.find("\n  Skipping submission (--no-submit flag).\n"), std::string::npos);
}

}  // namespace
}  // namespace calorimon::testing
