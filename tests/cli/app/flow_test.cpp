/*
 * Runs the command-line flow against fakes and checks what it shows and does: console text, exit
 * status, sleeps, commands, posts and kept files. The Flow fixture wires one set of fakes into a
 * World and swaps its stress, diagnose and deliver steps for recorders, so a test queues input or
 * sets an answer, calls run() and then reads the records. Unsent adds a state folder for kept
 * results. Settings and the plain tests call smaller pieces, such as settle_run_settings and
 * build_payload, directly.
 */
#include "cli/app/flow.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/text_checks.h"

#include "cli/app/session.h"
#include "cli/i18n/catalog.h"
#include "cli/submit/indented_json.h"
#include "cli/submit/unsent.h"
#include "common/util/text.h"
#include "support/fake_clock.h"
#include "support/fake_command_runner.h"
#include "support/fake_stop.h"
#include "support/fixture.h"
#include "support/map_environment.h"
#include "support/recording_console.h"

namespace calorimon {
namespace {

using testing::expect_in_order;
using testing::expect_none_of;

using std::chrono::milliseconds;
using std::chrono::seconds;

// Builds the closing countdown as printed. The carriage returns redraw one line on a terminal but
// stay in the recorded text, so the steps from 30 down to 1 appear in it one after another.
std::string countdown_text() {
    std::string text = "\n  Window will close in 30 seconds. Press Ctrl+C to exit now.\n";
    for (int n = 30; n >= 1; --n) {
        text += "\r  Closing in " + std::to_string(n) + "s...  ";
    }
    return text + "\r  Goodbye!\n";
}

// Takes the place of the network: it notes the address and body of a post and gives back the
// answer set beforehand. The default is a failure, so a test that expects acceptance has to set
// Accepted itself.
class RecordingHttp final : public HttpClient {
  public:
    SubmitOutcome post_document(const std::string& url, const std::string& body) override {
        posts.emplace_back(url, body);
        return answer;
    }
    std::vector<std::pair<std::string, std::string>> posts;
    SubmitOutcome answer = Failed{"unreachable"};
};

struct StressCall {
    std::uint64_t duration;
    TestType test_type;
};

struct DeliveryCall {
    std::string api_url;
    SubmissionPayload payload;
};

// Members are built in declaration order, so a fake that world is built from has to be declared
// above it. Tests assign to env and console after world exists, which works because world refers
// to these objects and not to copies.
class Flow : public ::testing::Test {
  protected:
    // The stress stub expects the English completion text, so a test that reaches the load in
    // another language has to put its own stub in world.stress.
    void SetUp() override {
        world.stress = [this](std::uint64_t duration, TestType type, const StressMessages& texts,
                              const Platform&, const StressContext&) {
            stress_calls.push_back({duration, type});
            EXPECT_EQ(texts.stress_complete, "Complete!");
            return stress_answer;
        };
        world.diagnose = [this](const std::optional<std::string>& api_url, const HardwareInfo&,
                                const Messages&, const Platform&, HttpClient&) {
            diagnosed.push_back(api_url.value_or("no upload"));
        };
        world.deliver = [this](HttpClient&, Console&, const Messages&, const std::string& api_url,
                               const SubmissionPayload& payload) {
            deliveries.push_back({api_url, payload});
            // Both values are read when the step is called, so a test may set them at any time
            // before run().
            return Delivery{delivered_link, keep_delivery};
        };
    }

    // The interrupt source shares the stop_given flag with the test. A stress stub can therefore
    // raise the flag in the middle of a run and have the flow see it as Ctrl+C.
    int run(std::vector<std::string> args) {
        world.catch_interrupts = [this] { return std::make_unique<FakeStop>(stop_given); };
        return run_flow(args, world);
    }

    // Output piles up during a test, so the figure covers all that was written to this console so
    // far.
    std::size_t count(std::string_view needle) const {
        std::size_t n = 0;
        const std::string& out = console.out_text();
        for (std::size_t at = out.find(needle); at != std::string::npos;
             at = out.find(needle, at + 1)) {
            ++n;
        }
        return n;
    }

    testing::TempDir root;
    Filesystem fs{root.path()};
    FakeCommandRunner commands;
    RecordingConsole console;
    FakeClock clock;
    MapEnvironment env;
    RecordingHttp http;
    // One fake clock fills both clock places. The host name goes into the session id, which tests
    // compute again from the same word.
    World world{Platform{fs, commands, console, clock, clock}, env, http, "testhost"};
    std::shared_ptr<std::atomic<bool>> stop_given = std::make_shared<std::atomic<bool>>(false);

    StressResult stress_answer;
    std::vector<StressCall> stress_calls;
    std::vector<std::string> diagnosed;
    std::optional<std::string> delivered_link;
    // True tells the flow that the result did not arrive and should be stored for a later resend;
    // with false no file is written.
    bool keep_delivery = false;
    std::vector<DeliveryCall> deliveries;
};

// Compared with the clock's full list of sleeps, so one extra wait or another length fails the
// test.
const std::vector<std::chrono::nanoseconds> kCountdownSleeps(30, seconds(1));

// Hardware detection meets the timeout first, through the memory query scripted here. The stress
// stub then calls the same tool with other arguments, and the fake runner must see no second call:
// the tool is given up by its name, not by its exact command line.
TEST_F(Flow, AToolThatTimesOutIsAskedOnceInTheWholeRun) {
    CommandResult timed_out;
    timed_out.status = CommandResult::Status::TimedOut;
    commands.set({"nvidia-smi", "--query-gpu=memory.total", "--format=csv,noheader,nounits"},
                 timed_out);
    world.stress = [](std::uint64_t, TestType, const StressMessages&, const Platform& platform,
                      const StressContext&) {
        platform.commands.run({"nvidia-smi", "--query-gpu=utilization.gpu"});
        return StressResult{};
    };
    EXPECT_EQ(run({"--test", "cpu", "--duration", "1", "--no-submit", "--cooling-type", "air",
                   "--cooling-model", "x", "--ambient-temp", "22"}),
              0);
    std::size_t nvidia_calls = 0;
    for (const auto& call : commands.calls()) {
        nvidia_calls += call.front() == "nvidia-smi" ? 1 : 0;
    }
    EXPECT_EQ(nvidia_calls, 1U);
    EXPECT_EQ(count("nvidia-smi did not answer in time and is not asked again in this run."), 1U);
}

// The queued answer is bait: if it can still be read at the end, no question consumed it. The
// duration option is accepted beside --detect-only but leads to no load.
TEST_F(Flow, DetectOnlyShowsBannerAndHardwareThenCountsDown) {
    console.add_input("1");
    EXPECT_EQ(run({"--detect-only", "--duration", "5", "--cooling-type", "air"}), 0);
    const std::string& out = console.out_text();
    expect_in_order(out, {"  Calorimon CLI v1.2.6\n\n", "\n▸ Detecting hardware...\n",
                          "  CPU:  ", "  Cores: ", "  GPU:  ", "  OS:   "});
    EXPECT_EQ(out.substr(out.size() - countdown_text().size()), countdown_text());
    expect_none_of(out, {kEnglish.test_question});
    EXPECT_EQ(console.read_line(), "1");  // nothing was read
    EXPECT_EQ(clock.sleeps(), kCountdownSleeps);
    EXPECT_TRUE(stress_calls.empty());
}

// Both options are wrong, yet the cooling error must not appear, since checking stops at the first
// fault with status 1. The countdown still runs, but no banner comes before it.
TEST_F(Flow, InvalidTestTypeIsReportedAloneBeforeAnythingElse) {
    EXPECT_EQ(run({"--test", "xyz", "--cooling-type", "foo"}), 1);
    EXPECT_EQ(console.err_text(), "Error: Invalid test type 'xyz'. Use: cpu, gpu, or both\n");
    EXPECT_EQ(console.out_text(), countdown_text());
    EXPECT_EQ(clock.sleeps(), kCountdownSleeps);
}

// Exact spelling counts: CPU and Air are refused where cpu and air pass. An empty cooling type is
// an error and not the same as a missing option, and --detect-only does not skip the check.
TEST_F(Flow, OptionChecksAreCaseSensitiveAndOrdered) {
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const std::vector<Case> cases = {
        {{"--test", "CPU"}, "Error: Invalid test type 'CPU'. Use: cpu, gpu, or both\n"},
        {{"--test", "cpu", "--cooling-type", "Air"},
         "Error: Invalid cooling type 'Air'. Use: stock, air, aio, custom_loop, passive, or "
         "other\n"},
        {{"--detect-only", "--cooling-type", ""},
         "Error: Invalid cooling type ''. Use: stock, air, aio, custom_loop, passive, or other\n"},
    };
    // Fresh consoles are needed because the exact comparisons would otherwise see the text of
    // earlier cases.
    for (const Case& c : cases) {
        RecordingConsole fresh;
        FakeClock time;
        World w{Platform{fs, commands, fresh, time, time}, env, http, "h"};
        EXPECT_EQ(run_flow(c.args, w), 1);
        EXPECT_EQ(fresh.err_text(), c.err);
        EXPECT_EQ(fresh.out_text(), countdown_text());
    }
}

// Searching backwards from position 0 can match at the very start only, so rfind works here as a
// starts-with test.
TEST_F(Flow, ErrorLineIsStyledOnStandardError) {
    console.colour_err = true;
    EXPECT_EQ(run({"--cooling-type", "water"}), 1);
    EXPECT_EQ(
        console.err_text().rfind("\x1b[1m\x1b[31mError:\x1b[0m Invalid cooling type 'water'", 0),
        0U);
}

// A text may name the value twice, and both places must be filled. The debug type passes although
// the message for a wrong type does not list it.
TEST_F(Flow, OptionErrorFillsEveryPlaceholder) {
    Messages texts = messages_for(Lang::En);
    texts.invalid_test_type = "{} is not a test ({})";
    Cli cli;
    cli.test = "x";
    EXPECT_EQ(option_error(cli, texts), "x is not a test (x)");
    cli.test = "debug";
    EXPECT_EQ(option_error(cli, texts), std::nullopt);
}

// The language has to be settled before the options are checked, or this error would come out in
// English. The prefix stays "Error: " in French too.
TEST_F(Flow, OptionErrorInTheChosenLanguage) {
    EXPECT_EQ(run({"--lang", "fr", "--test", "CPU"}), 1);
    const Messages& fr = messages_for(Lang::Fr);
    EXPECT_EQ(console.err_text(), "Error: " + fill_all(fr.invalid_test_type, "CPU") + "\n");
    EXPECT_NE(console.out_text().find(std::string(fr.goodbye)), std::string::npos);
}

// A duration that cannot be read is caught while parsing and gives status 2, unlike the 1 of the
// option checks. Neither this nor --help waits out the countdown; the shared clock lets the last
// check cover both runs.
TEST_F(Flow, ParserEndsTheRunWithoutCountdown) {
    EXPECT_EQ(run({"--duration", "2 weeks"}), 2);
    EXPECT_EQ(console.out_text(), "");
    EXPECT_NE(console.err_text().find("--duration"), std::string::npos);
    EXPECT_TRUE(clock.sleeps().empty());

    RecordingConsole help_console;
    World w{Platform{fs, commands, help_console, clock, clock}, env, http, "h"};
    EXPECT_EQ(run_flow({"--help"}, w), 0);
    EXPECT_NE(help_console.out_text().find("Usage: calorimon"), std::string::npos);
    EXPECT_TRUE(clock.sleeps().empty());
}

// Diagnostics ask none of the setup questions, run neither load nor delivery, and close with the
// countdown but without the Done line. The endpoint reaches the diagnostic step unchanged.
TEST_F(Flow, DebugOptionTakesTheDiagnosticRoad) {
    console.add_input("1");
    EXPECT_EQ(run({"--test", "debug", "--api-url", "http://127.0.0.1:1/api/submissions"}), 0);
    EXPECT_EQ(diagnosed, std::vector<std::string>{"http://127.0.0.1:1/api/submissions"});
    const std::string& out = console.out_text();
    expect_none_of(out,
                   {kEnglish.test_question, kEnglish.duration_question, kEnglish.cooling_question,
                    kEnglish.cooler_model_question, kEnglish.ambient_question, kEnglish.done});
    EXPECT_EQ(out.substr(out.size() - countdown_text().size()), countdown_text());
    EXPECT_TRUE(stress_calls.empty());
    EXPECT_TRUE(deliveries.empty());
}

TEST_F(Flow, DiagnosticRoadWithNoSubmitHasNoEndpoint) {
    EXPECT_EQ(run({"--test", "debug", "--no-submit"}), 0);
    EXPECT_EQ(diagnosed, std::vector<std::string>{"no upload"});
}

// The fourth menu entry does the same as --test debug. The second answer would go to the duration
// question if the flow went on to ask it, so it must still be unread afterwards.
TEST_F(Flow, FourthChoiceTakesTheDiagnosticRoad) {
    console.add_input("4");
    console.add_input("1");
    EXPECT_EQ(run({}), 0);
    EXPECT_EQ(diagnosed.size(), 1U);
    EXPECT_EQ(count(kEnglish.test_question), 1U);
    expect_none_of(console.out_text(), {kEnglish.duration_question});
    EXPECT_EQ(console.read_line(), "1");
}

// Follows a run from the idle reading to the countdown. The load reading finds no CPU temperature,
// so the 88.2 in the summary comes from the peak the stress step returned. Rounding is pinned too:
// 99.6 shows as 100%, and the ties 88.25 and 21.75 go to the even digit, giving 88.2 and 21.8.
TEST_F(Flow, CpuRunWithoutSubmission) {
    stress_answer.max_cpu_usage = 99.6;
    stress_answer.max_cpu_temp = 88.25;
    EXPECT_EQ(run({"--test", "cpu", "--duration", "5", "--no-submit", "--cooling-type", "air",
                   "--cooling-model", "Noctua NH-D15", "--ambient-temp", "21.75"}),
              0);
    ASSERT_EQ(stress_calls.size(), 1U);
    EXPECT_EQ(stress_calls[0].duration, 5U);
    EXPECT_EQ(stress_calls[0].test_type, TestType::Cpu);
    const std::string& out = console.out_text();
    // Every question was answered by options.
    expect_none_of(out, {kEnglish.test_question, kEnglish.duration_question,
                         kEnglish.laptop_model_question, kEnglish.cooling_question,
                         kEnglish.cooler_model_question, kEnglish.ambient_question});
    expect_in_order(out, {
                             "▸ Reading Idle\n",
                             "  CPU Idle: ",
                             "  GPU Idle: ",
                             "\n▸ Running CPU stress test for 5s...\n  Press Ctrl+C to stop "
                             "early.\n",
                             "\n▸ Reading Load\n",
                             "  CPU Load: Not available\n",
                             "  RESULTS SUMMARY\n",
                             "  CPU Load: 88.2°C\n",
                             "  CPU Max Usage: 100%\n",
                             "  Cooling: Aftermarket Air\n",
                             "  Cooler: Noctua NH-D15\n",
                             "  Ambient: 21.8°C\n",
                             "\n  Skipping submission (--no-submit flag).\n",
                             "\nDone!\n",
                             countdown_text(),
                         });
    expect_none_of(out, {kEnglish.submitting});
    EXPECT_TRUE(deliveries.empty());
    EXPECT_TRUE(http.posts.empty());
    // One half-second wait comes before the countdown; comparing the whole list shows that the
    // flow sleeps at no other time.
    std::vector<std::chrono::nanoseconds> sleeps{milliseconds(500)};
    sleeps.insert(sleeps.end(), kCountdownSleeps.begin(), kCountdownSleeps.end());
    EXPECT_EQ(clock.sleeps(), sleeps);
}

// Spells out the escape codes to pin where styling starts and ends: line breaks and indentation
// stay outside, and a styled piece is closed by its own reset.
TEST_F(Flow, StressAnnouncementInColour) {
    console.colour_out = true;
    EXPECT_EQ(run({"--test", "gpu", "--duration", "1", "--no-submit", "--cooling-type", "aio",
                   "--cooling-model", "x", "--ambient-temp", "20"}),
              0);
    EXPECT_NE(console.out_text().find("\n\x1b[1m\x1b[36m▸\x1b[0m \x1b[1m\x1b[33mRunning GPU stress "
                                      "test for 1s...\x1b[0m\n  \x1b[2mPress Ctrl+C to stop "
                                      "early.\x1b[0m\n"),
              std::string::npos);
}

// With no input queued, the questions meet end of input at once. Test type and duration take the
// choice in brackets, 3 for both and 2 for 120 seconds, while the optional details stay empty. The
// result is submitted all the same.
TEST_F(Flow, EndOfInputRunsOnDefaultsWithoutWaiting) {
    EXPECT_EQ(run({}), 0);
    const std::string& out = console.out_text();
    expect_in_order(out, {"What would you like to test?",
                          "Enter choice (1/2/3/4) [3]: ", "How long should the stress test run?",
                          "Enter choice (1-5) [2]: ", "What type of CPU cooling do you use?",
                          "What cooler model do you have? (optional)",
                          "What’s your ambient room temperature? (optional)",
                          "Room temp (Enter to skip): ", "▸ Reading Idle\n",
                          "Running BOTH stress test for 120s...", "\n▸ Submitting results...\n",
                          "\nDone!\n", countdown_text()});
    ASSERT_EQ(stress_calls.size(), 1U);
    EXPECT_EQ(stress_calls[0].duration, 120U);
    EXPECT_EQ(stress_calls[0].test_type, TestType::Both);
    ASSERT_EQ(deliveries.size(), 1U);
    const SubmissionPayload& p = deliveries[0].payload;
    EXPECT_EQ(p.testType, "both");
    EXPECT_EQ(p.coolingType, std::nullopt);
    EXPECT_EQ(p.coolingModel, std::nullopt);
    EXPECT_EQ(p.ambientTemp, std::nullopt);
    EXPECT_EQ(p.laptopModel, std::nullopt);
    expect_none_of(out, {kEnglish.summary_cooling});
}

// DISPLAY is set because the browser is opened only where there is a display. The returned link
// gets the language added before it goes to the detached command.
TEST_F(Flow, AcceptedSubmissionOpensTheReturnedLink) {
    env = MapEnvironment(std::map<std::string, std::string>{{"DISPLAY", ":0"}});
    delivered_link = "http://127.0.0.1:9/results/r1";
    stress_answer.max_gpu_temp = 71.0;
    stress_answer.max_gpu_usage = 93.0;
    EXPECT_EQ(run({"--test", "both", "--duration", "60", "--cooling-type", "stock",
                   "--cooling-model", "Wraith", "--ambient-temp", "21.75", "--api-url",
                   "http://127.0.0.1:9/api/submissions"}),
              0);
    ASSERT_EQ(deliveries.size(), 1U);
    EXPECT_EQ(deliveries[0].api_url, "http://127.0.0.1:9/api/submissions");
    const SubmissionPayload& p = deliveries[0].payload;
    EXPECT_EQ(p.testType, "both");
    EXPECT_EQ(p.stressMethod, "cli_tool");
    EXPECT_EQ(p.deviceType, "desktop");
    EXPECT_EQ(p.coolingType, "stock");
    EXPECT_EQ(p.coolingModel, "Wraith");
    // The payload carries the exact option value; rounding to 21.8 is for the screen only.
    EXPECT_EQ(p.ambientTemp, 21.75);
    // These two come from the stress peaks set above, not from a reading taken after the load.
    EXPECT_EQ(p.gpuTempLoad, 71.0);
    EXPECT_EQ(p.gpuUsageMax, 93.0);
    EXPECT_EQ(p.testDuration, 60);
    EXPECT_EQ(p.cliVersion, "1.2.6");
    EXPECT_EQ(p.cpuThreads, std::nullopt);
    // Without HOME or XDG_STATE_HOME there is no key: the host-and-CPU id, marked so.
    EXPECT_EQ(p.sessionId, compute_session_id("testhost", p.cpuModel));
    EXPECT_FALSE(p.sessionKeyed);
    EXPECT_EQ(commands.detached(), (std::vector<std::vector<std::string>>{
                                       {"xdg-open", "http://127.0.0.1:9/results/r1?lang=en"}}));
    expect_in_order(console.out_text(),
                    {"\n▸ Submitting results...\n", "  → Opening results in your browser...\n",
                     "\nDone!\n", countdown_text()});
}

// The cooler name ends in U+202E, which reverses the direction of the text after it on a screen.
// The preview has to show it as an escape and not print it raw.
const std::vector<std::string> kPreviewRun = {
    "--test",          "cpu",     "--duration",     "1",     "--cooling-type", "air",
    "--cooling-model", "x\u202e", "--ambient-temp", "21.75", "--preview"};

// The size is that of the compact document, so callers pass the to_json() text and not the
// indented layout.
std::string preview_heading(const std::string& body) {
    return "\n▸ The document that would be sent, " + std::to_string(body.size()) +
           " bytes (laid out here for reading; it is sent compact):\n";
}

// What was shown must be what is sent: the expected preview is built from the payload that reached
// the delivery step.
TEST_F(Flow, PreviewShowsTheDocumentAndSendsItAfterAYes) {
    console.add_input("y");
    stress_answer.max_cpu_temp = 80.0;
    EXPECT_EQ(run(kPreviewRun), 0);
    ASSERT_EQ(deliveries.size(), 1U);
    const std::string body = to_json(deliveries[0].payload);
    expect_in_order(console.out_text(),
                    {"  RESULTS SUMMARY\n", preview_heading(body), indented_json(body) + "\n",
                     "\n  Send this document? [y/N]: ", "\n▸ Submitting results...\n", "\nDone!\n",
                     countdown_text()});
    // In a raw string the backslash is literal, so this looks for the written escape and not for
    // the character itself.
    EXPECT_NE(console.out_text().find(R"("coolingModel": "x\u202e",)"), std::string::npos);
    expect_none_of(console.out_text(), {kEnglish.preview_not_sent});
}

// Sending needs a clear yes. A no, an empty line, an unknown word and end of input, for which
// nullptr stands, all end with status 0 and a message different from the --no-submit one.
TEST_F(Flow, PreviewSendsNothingWithoutAYes) {
    for (const char* answer : std::initializer_list<const char*>{"n", "", "maybe", nullptr}) {
        SetUp();
        // Assigning a new console clears the recorded text and unread input in place, so world
        // goes on using the same object.
        console = RecordingConsole();
        deliveries.clear();
        if (answer != nullptr) {
            console.add_input(answer);
        }
        EXPECT_EQ(run(kPreviewRun), 0);
        EXPECT_TRUE(deliveries.empty()) << (answer ? answer : "end of input");
        EXPECT_TRUE(http.posts.empty());
        expect_in_order(console.out_text(),
                        {"\n  Send this document? [y/N]: ", "  Nothing was sent.\n", "\nDone!\n",
                         countdown_text()});
        expect_none_of(console.out_text(), {kEnglish.submitting, kEnglish.skipped_no_submit});
    }
}

// The preview is still shown under --no-submit, but there is nothing to agree to, so the question
// is left out and the queued y stays unread.
TEST_F(Flow, PreviewWithNoSubmitShowsTheDocumentAndAsksNothing) {
    console.add_input("y");
    std::vector<std::string> args = kPreviewRun;
    args.push_back("--no-submit");
    EXPECT_EQ(run(args), 0);
    EXPECT_TRUE(deliveries.empty());
    EXPECT_TRUE(http.posts.empty());
    const std::string& out = console.out_text();
    expect_in_order(out, {"  RESULTS SUMMARY\n", "▸ The document that would be sent, ",
                          "\n{\n  \"testType\": \"cpu\",\n", "\n  \"sessionKeyed\": false\n}\n",
                          "\n  Skipping submission (--no-submit flag).\n", "\nDone!\n"});
    expect_none_of(out, {kEnglish.preview_question, kEnglish.preview_not_sent});
    EXPECT_EQ(console.read_line(), "y");  // the answer was never read
}

// Needs its own stress stub because the one from SetUp expects English text. The yes follows the
// language as well: Oui is accepted, capital letter included, where the prompt offers o.
TEST_F(Flow, PreviewAsksInTheChosenLanguage) {
    world.stress = [](std::uint64_t, TestType, const StressMessages&, const Platform&,
                      const StressContext&) { return StressResult{}; };
    console.add_input("Oui");
    std::vector<std::string> args = kPreviewRun;
    args.insert(args.end(), {"--lang", "fr"});
    EXPECT_EQ(run(args), 0);
    ASSERT_EQ(deliveries.size(), 1U);
    expect_in_order(console.out_text(),
                    {"▸ Le document qui serait envoyé, ", "\n  Envoyer ce document ? [o/N] : "});
}

// With delivered_link left empty, the flow has no page to open. That does not count as a failed
// run: the status is 0, and Done and the countdown follow as usual.
TEST_F(Flow, UnsuccessfulSubmissionStillEndsNormally) {
    EXPECT_EQ(run({"--test", "cpu", "--duration", "1", "--cooling-type", "stock", "--cooling-model",
                   "x", "--ambient-temp", "20"}),
              0);
    EXPECT_EQ(deliveries.size(), 1U);
    EXPECT_TRUE(commands.detached().empty());
    expect_none_of(console.out_text(), {kEnglish.opening_browser});
    expect_in_order(console.out_text(), {"\nDone!\n", countdown_text()});
}

// Joins the real delivery step to the flow: the id r1 from the answer becomes /results/r1 on the
// host of the API address.
TEST_F(Flow, RealDeliveryPostsToTheEndpointAndTheFlowOpensItsLink) {
    env = MapEnvironment(std::map<std::string, std::string>{{"WAYLAND_DISPLAY", "wayland-0"}});
    // Takes the default delivery step from a temporary World, replacing the stub. The empty host
    // name there does not reach the session id, which the flow makes from world and its testhost.
    world.deliver = World{Platform{fs, commands, console, clock, clock}, env, http, ""}.deliver;
    http.answer = Accepted{"r1"};
    EXPECT_EQ(run({"--test", "cpu", "--duration", "1", "--cooling-type", "stock", "--cooling-model",
                   "x", "--ambient-temp", "20", "--api-url", "http://127.0.0.1:9/api/submissions"}),
              0);
    ASSERT_EQ(http.posts.size(), 1U);
    EXPECT_EQ(http.posts[0].first, "http://127.0.0.1:9/api/submissions");
    EXPECT_NE(http.posts[0].second.find("\"sessionId\":\"" +
                                        compute_session_id("testhost", std::nullopt) + "\""),
              std::string::npos)
        << http.posts[0].second;
    EXPECT_EQ(commands.detached(), (std::vector<std::vector<std::string>>{
                                       {"xdg-open", "http://127.0.0.1:9/results/r1?lang=en"}}));
}

// Covers the option, the LANG variable with region and encoding, and an unknown option value. In
// the last case xx leads to English and does not fall back to the Korean of LANG.
TEST_F(Flow, TheResultPageOpensInTheToolsLanguage) {
    world.stress = [this](std::uint64_t, TestType, const StressMessages&, const Platform&,
                          const StressContext&) { return stress_answer; };
    const struct {
        std::vector<std::string> lang_option;
        std::map<std::string, std::string> env;
        const char* opened;
    } cases[] = {
        {{"--lang", "fr"}, {}, "http://127.0.0.1:9/results/r1?lang=fr"},
        {{}, {{"LANG", "ar_EG.UTF-8"}}, "http://127.0.0.1:9/results/r1?lang=ar"},
        {{"--lang", "xx"}, {{"LANG", "ko_KR.UTF-8"}}, "http://127.0.0.1:9/results/r1?lang=en"},
    };
    for (const auto& c : cases) {
        std::map<std::string, std::string> variables = c.env;
        variables["DISPLAY"] = ":0";
        env = MapEnvironment(variables);
        world.deliver = World{Platform{fs, commands, console, clock, clock}, env, http, ""}.deliver;
        http.answer = Accepted{"r1"};
        std::vector<std::string> args = {
            "--test",         "cpu",   "--duration",      "1",
            "--cooling-type", "stock", "--cooling-model", "x",
            "--ambient-temp", "20",    "--api-url",       "http://127.0.0.1:9/api/submissions"};
        args.insert(args.end(), c.lang_option.begin(), c.lang_option.end());
        EXPECT_EQ(run(args), 0);
        ASSERT_FALSE(commands.detached().empty()) << c.opened;
        // The runner keeps its records through the loop, so the page of the current case is the
        // last one.
        EXPECT_EQ(commands.detached().back(), (std::vector<std::string>{"xdg-open", c.opened}));
    }
}

// An empty DISPLAY counts as no display. There is a result page, so the user is told to open the
// link by hand and no command is started.
TEST_F(Flow, WithoutADisplayTheLinkIsLeftToTheUser) {
    env = MapEnvironment(std::map<std::string, std::string>{{"DISPLAY", ""}});
    delivered_link = "http://127.0.0.1:9/results/r1";
    EXPECT_EQ(run({"--test", "cpu", "--duration", "1", "--cooling-type", "stock", "--cooling-model",
                   "x", "--ambient-temp", "20"}),
              0);
    EXPECT_TRUE(commands.detached().empty());
    expect_none_of(console.out_text(), {kEnglish.opening_browser});
    expect_in_order(console.out_text(),
                    {"  → Open the link above in your browser to see the result.\n", "\nDone!\n"});
}

// Ctrl+C ends the load, not the run: the peaks gathered so far are still summarised and delivered,
// and the status is 0.
TEST_F(Flow, CtrlCDuringTheLoadSubmitsWhatRanWithTheSecondsRun) {
    world.stress = [this](std::uint64_t, TestType, const StressMessages& texts, const Platform&,
                          const StressContext& context) {
        EXPECT_EQ(texts.stress_stopped, "Stopped early.");
        EXPECT_FALSE(context.stop.requested());
        // The stress step reports its real running time through the context. Here 10.4 seconds
        // becomes 10, both in the payload and in the line that compares it with the planned 60.
        context.ran = milliseconds(10'400);
        stop_given->store(true);
        StressResult peaks;
        peaks.max_cpu_usage = 99.0;
        return peaks;
    };
    EXPECT_EQ(run({"--test", "cpu", "--duration", "60", "--cooling-type", "stock",
                   "--cooling-model", "x", "--ambient-temp", "20"}),
              0);
    ASSERT_EQ(deliveries.size(), 1U);
    EXPECT_EQ(deliveries[0].payload.testDuration, 10);
    EXPECT_EQ(deliveries[0].payload.cpuUsageMax, 99.0);
    expect_in_order(console.out_text(), {"Running CPU stress test for 60s...", "RESULTS SUMMARY",
                                         "  CPU Max Usage: 99%\n", "  Ambient: 20.0°C\n",
                                         "  Stopped early after 10s of 60s.\n", "\nDone!\n"});
}

TEST(SecondsRun, RoundedAndKeptWithinTheRangeAndThePlan) {
    EXPECT_EQ(seconds_run(milliseconds(10'400), 60), 10U);
    EXPECT_EQ(seconds_run(milliseconds(10'600), 60), 11U);
    EXPECT_EQ(seconds_run(milliseconds(200), 60), 1U);
    EXPECT_EQ(seconds_run(seconds(61), 60), 60U);
}

// Unlike a wrong test or cooling type, an unknown language does not stop the run: one warning goes
// to standard error and the status stays 0.
TEST_F(Flow, AnUnknownLanguageIsSaidOnceAndEnglishFollows) {
    EXPECT_EQ(run({"--lang", "xx", "--detect-only"}), 0);
    EXPECT_EQ(console.err_text(), "  ⚠ Unknown language 'xx', using English.\n");
    expect_in_order(console.out_text(), {"Detecting hardware...", "Goodbye!"});
}

// Letter case and a region suffix are tolerated, so EN_us passes without the warning.
TEST_F(Flow, KnownLanguagesAreTakenWithoutAWord) {
    for (const char* lang : {"en", "EN_us", "fr"}) {
        RecordingConsole quiet;
        World w{Platform{fs, commands, quiet, clock, clock}, env, http, "testhost"};
        EXPECT_EQ(run_flow({"--lang", lang, "--detect-only"}, w), 0);
        EXPECT_EQ(quiet.err_text(), "") << lang;
    }
}

// The stub asks for the warning lines with no temperatures given, and the flow's own readings find
// none either. The warnings object handed over in the context remembers what was said, so both
// sources together print a line once.
TEST_F(Flow, EachTemperatureWarningOnceInTheRun) {
    world.stress = [](std::uint64_t, TestType, const StressMessages&, const Platform& platform,
                      const StressContext& context) {
        platform.console.out(context.warnings.lines_for({}, platform.console));
        return StressResult{};
    };
    EXPECT_EQ(run({"--test", "cpu", "--duration", "1", "--no-submit", "--cooling-type", "air",
                   "--cooling-model", "x", "--ambient-temp", "22"}),
              0);
    EXPECT_EQ(count("Could not read CPU temperature"), 1U);
    EXPECT_EQ(count("Could not read GPU temperature"), 1U);
}

// Adds a state folder, taken from XDG_STATE_HOME although HOME is set too. kept() gives paths as
// fs sees them, while folder() gives the real place under the temporary root, as ::stat needs.
class Unsent : public Flow {
  protected:
    void SetUp() override {
        // This override hides the base version, so without the call the stubs would not be
        // installed.
        Flow::SetUp();
        env = MapEnvironment(
            std::map<std::string, std::string>{{"XDG_STATE_HOME", "/state"}, {"HOME", "/home/u"}});
    }
    std::string folder() const { return root.path() + "/state/calorimon/unsent"; }
    std::vector<std::string> kept() const {
        return UnsentResults(fs, "/state/calorimon/unsent").kept();
    }
};

// The file name is made from the fake clock's time, 2025-03-14 09:26:53, and a counter starting at
// 001. The bare address is completed to the submissions path before delivery, and the resend hint
// repeats the completed form in quotes for the shell.
TEST_F(Unsent, AResultThatCouldNotBeDeliveredIsKeptWithTheWayToSendIt) {
    keep_delivery = true;
    EXPECT_EQ(run({"--test", "cpu", "--duration", "5", "--cooling-type", "air", "--cooling-model",
                   "x", "--ambient-temp", "22", "--api-url", "http://127.0.0.1:9"}),
              0);
    ASSERT_EQ(deliveries.size(), 1U);
    EXPECT_EQ(deliveries[0].api_url, "http://127.0.0.1:9/api/submissions");
    const std::vector<std::string> files = kept();
    ASSERT_EQ(files.size(), 1U);
    EXPECT_EQ(files[0], "/state/calorimon/unsent/result-20250314-092653-001.json");
    EXPECT_EQ(fs.read(files[0]), to_json(deliveries[0].payload));
    struct stat st {};
    ASSERT_EQ(::stat(fs.resolve(files[0]).c_str(), &st), 0);
    // The mask drops the file type bits. With 0600 on the file and 0700 on the folder, other
    // ordinary users of the machine cannot read the results.
    EXPECT_EQ(st.st_mode & 0777, 0600U);
    ASSERT_EQ(::stat(folder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700U);
    expect_in_order(console.out_text(), {"  ℹ The result is kept in " + files[0] + "\n",
                                         "  ℹ Send it later with: calorimon --resend --api-url "
                                         "'http://127.0.0.1:9/api/submissions'\n",
                                         "\nDone!\n"});
}

TEST_F(Unsent, ARefusedResultIsNotKept) {
    EXPECT_EQ(run({"--test", "cpu", "--duration", "5", "--cooling-type", "air", "--cooling-model",
                   "x", "--ambient-temp", "22"}),
              0);
    EXPECT_TRUE(kept().empty());
    expect_none_of(console.out_text(), {"kept in"});
}

// Minutes 00 to 51 make 52 results for 50 places, so 09:00 and 09:01 are dropped and 09:02 is the
// oldest left. The list runs from oldest to newest, which front() and back() rely on.
TEST_F(Unsent, AtMostFiftyAreKeptTheOldestDropped) {
    const UnsentResults unsent(fs, "/state/calorimon/unsent");
    for (int i = 0; i < 52; ++i) {
        const std::string stamp = fmt::format("2025-03-14 09:{:02}:00", i);
        ASSERT_TRUE(std::holds_alternative<std::string>(unsent.keep("{}", stamp)));
    }
    const std::vector<std::string> files = kept();
    ASSERT_EQ(files.size(), 50U);
    EXPECT_EQ(files.front(), "/state/calorimon/unsent/result-20250314-090200-001.json");
    EXPECT_EQ(files.back(), "/state/calorimon/unsent/result-20250314-095100-001.json");
    // A second result with the same time must not overwrite the first, so its counter goes up to
    // 002.
    ASSERT_TRUE(std::holds_alternative<std::string>(unsent.keep("{}", "2025-03-14 09:51:00")));
    EXPECT_EQ(kept().back(), "/state/calorimon/unsent/result-20250314-095100-002.json");
}

// Stored text is posted unchanged, oldest first, and a file is removed once accepted. The output
// is compared whole, so a banner, Done line or countdown would fail the test. The slash at the end
// of the address must not be doubled in the path.
TEST_F(Unsent, ResendSendsEachAndRemovesWhatWasAccepted) {
    const UnsentResults unsent(fs, "/state/calorimon/unsent");
    unsent.keep("{\"a\":1}", "2025-03-14 09:00:00");
    unsent.keep("{\"b\":2}", "2025-03-14 09:00:01");
    http.answer = Accepted{"r9"};
    EXPECT_EQ(run({"--resend", "--api-url", "http://127.0.0.1:9/"}), 0);
    ASSERT_EQ(http.posts.size(), 2U);
    EXPECT_EQ(http.posts[0], std::make_pair(std::string("http://127.0.0.1:9/api/submissions"),
                                            std::string("{\"a\":1}")));
    EXPECT_EQ(http.posts[1].second, "{\"b\":2}");
    EXPECT_TRUE(kept().empty());
    EXPECT_EQ(console.out_text(),
              "  ✓ Sent result-20250314-090000-001.json. View at:\n"
              "    http://127.0.0.1:9/results/r9\n"
              "  ✓ Sent result-20250314-090001-001.json. View at:\n"
              "    http://127.0.0.1:9/results/r9\n");
}

// Results are agreed to one by one. The declined one stays on disk and makes the status 1,
// although no post failed. Sizes count the compact text: the first document has 7 bytes and the
// second 11, without the blanks added for reading.
TEST_F(Unsent, ResendWithPreviewShowsEachAndSendsOnlyWhatWasAgreed) {
    const UnsentResults unsent(fs, "/state/calorimon/unsent");
    unsent.keep("{\"a\":1}", "2025-03-14 09:00:00");
    unsent.keep("{\"b\":[2,3]}", "2025-03-14 09:00:01");
    console.add_input("y");
    console.add_input("n");
    http.answer = Accepted{"r9"};
    EXPECT_EQ(run({"--resend", "--preview", "--api-url", "http://127.0.0.1:9/"}), 1);
    ASSERT_EQ(http.posts.size(), 1U);
    EXPECT_EQ(http.posts[0].second, "{\"a\":1}");
    EXPECT_EQ(kept(),
              std::vector<std::string>{"/state/calorimon/unsent/result-20250314-090001-001.json"});
    expect_in_order(console.out_text(),
                    {"▸ The document that would be sent, 7 bytes (", "{\n  \"a\": 1\n}\n",
                     "Send this document? [y/N]: ", "  ✓ Sent result-20250314-090000-001.json.",
                     "▸ The document that would be sent, 11 bytes (", "{\n  \"b\": [2, 3]\n}\n",
                     "Send this document? [y/N]: ", "  Nothing was sent.\n"});
}

// The two kinds of failure differ: a failed connection leaves the file for another try and gives
// status 1, while a refusal removes it and gives 0. A resend with nothing kept also gives 0.
TEST_F(Unsent, ResendKeepsWhatCouldNotBeSentAndDropsWhatWasRefused) {
    const UnsentResults unsent(fs, "/state/calorimon/unsent");
    unsent.keep("{}", "2025-03-14 09:00:00");
    http.answer = Failed{"Failed to connect to Calorimon API: refused"};
    EXPECT_EQ(run({"--resend"}), 1);
    EXPECT_EQ(kept().size(), 1U);
    EXPECT_EQ(console.err_text(),
              "  ✗ Could not send result-20250314-090000-001.json, it stays "
              "kept: Failed to connect to Calorimon API: refused\n");
    http.answer = Rejected{"bad document", 400};
    EXPECT_EQ(run({"--resend"}), 0);
    EXPECT_TRUE(kept().empty());
    EXPECT_NE(console.err_text().find("  ✗ result-20250314-090000-001.json was refused and is "
                                      "removed: bad document (HTTP 400)\n"),
              std::string::npos);
    EXPECT_EQ(run({"--resend"}), 0);
    EXPECT_NE(console.out_text().find("  No kept results to send.\n"), std::string::npos);
}

// Calls settle_run_settings directly for a laptop and a desktop, so no World is needed. Queued
// input is used up in the order of the questions, so a question added or moved shifts the answers
// after it.
class Settings : public ::testing::Test {
  protected:
    RecordingConsole console;
    const Messages& en = messages_for(Lang::En);
    HardwareInfo laptop = [] {
        HardwareInfo hw;
        hw.is_laptop = true;
        return hw;
    }();
    HardwareInfo desktop;
};

// The answers go to the model and then the room temperature, since a laptop is not asked about
// cooling. Blanks are trimmed at the ends only; the double one inside stays. 72f is Fahrenheit:
// (72 - 32) * 5 / 9 = 22.22, stored as 22.2.
TEST_F(Settings, LaptopAsksForTheModelAndDefaultsToStockCooling) {
    console.add_input("  ASUS ROG  Zephyrus g14 ");
    console.add_input("72f");
    Cli cli;
    cli.duration = 30;
    const RunSettings s = settle_run_settings(cli, TestType::Cpu, laptop, en, console);
    EXPECT_EQ(s.laptop_model, "ASUS ROG  Zephyrus g14");
    EXPECT_EQ(s.cooling_type, CoolingType::Stock);
    EXPECT_EQ(s.cooler_model, std::nullopt);
    EXPECT_EQ(s.ambient_c, 22.2);
    expect_none_of(console.out_text(), {en.cooling_question, en.cooler_model_question});
}

// Given options replace the laptop's stock default. The model question is still asked, and end of
// input leaves it empty. Unlike the converted 72f, the option value 21.75 is not rounded.
TEST_F(Settings, LaptopTakesCoolingOptions) {
    Cli cli;
    cli.duration = 30;
    cli.cooling_type = "air";
    cli.cooling_model = "Cooler pad";
    cli.ambient_temp = 21.75;
    const RunSettings s = settle_run_settings(cli, TestType::Gpu, laptop, en, console);
    EXPECT_EQ(s.laptop_model, std::nullopt);
    EXPECT_EQ(s.cooling_type, CoolingType::Air);
    EXPECT_EQ(s.cooler_model, "Cooler pad");
    EXPECT_EQ(s.ambient_c, 21.75);
    EXPECT_NE(console.out_text().find(en.laptop_model_question), std::string::npos);
    expect_none_of(console.out_text(), {en.duration_question, en.cooling_question,
                                        en.cooler_model_question, en.ambient_question});
}

// Answers follow the questions: 1 picks 60 seconds, 5 picks passive cooling, then comes the cooler
// name, which is trimmed, and an empty line that skips the room temperature.
TEST_F(Settings, DesktopAsksForCoolingAndCooler) {
    console.add_input("1");
    console.add_input("5");
    console.add_input(" be quiet! Dark Rock Pro 4 ");
    console.add_input("");
    const RunSettings s = settle_run_settings(Cli{}, TestType::Both, desktop, en, console);
    EXPECT_EQ(s.duration_secs, 60U);
    EXPECT_EQ(s.laptop_model, std::nullopt);
    EXPECT_EQ(s.cooling_type, CoolingType::Passive);
    EXPECT_EQ(s.cooler_model, "be quiet! Dark Rock Pro 4");
    EXPECT_EQ(s.ambient_c, std::nullopt);
    expect_none_of(console.out_text(), {en.laptop_model_question});
}

// What counts is whether an option is present, not its value: a duration of 0 must not be taken
// for a missing one. No range check is made at this point, so 0 passes through.
TEST_F(Settings, DesktopOptionsSkipTheirQuestions) {
    Cli cli;
    cli.duration = 0;
    cli.cooling_type = "other";
    cli.cooling_model = "Mine";
    cli.ambient_temp = -3.0;
    const RunSettings s = settle_run_settings(cli, TestType::Cpu, desktop, en, console);
    EXPECT_EQ(s.duration_secs, 0U);
    EXPECT_EQ(s.cooling_type, CoolingType::Other);
    EXPECT_EQ(s.cooler_model, "Mine");
    EXPECT_EQ(s.ambient_c, -3.0);
    EXPECT_EQ(console.out_text(), "");
}

// The first pair holds the idle temperatures and the second those under load, CPU before GPU. As
// the stress result has no temperature peaks here, the load readings are used. A usage that was
// not measured stays empty and does not become 0.
TEST(Payload, CarriesHardwareAndReadings) {
    HardwareInfo hw;
    hw.cpu_model = "Intel Core i7";
    hw.cpu_cores = 6;
    hw.gpu_model = "Intel UHD";
    hw.gpu_vram = "Shared";
    hw.os = "Ubuntu 24.04";
    hw.is_laptop = true;
    RunSettings s;
    s.test_type = TestType::Gpu;
    // The largest unsigned 64-bit value does not fit the signed testDuration field. It has to be
    // cut to the signed maximum, since a plain cast would give -1.
    s.duration_secs = 18446744073709551615U;
    s.laptop_model = "ThinkPad";
    s.cooling_type = CoolingType::Stock;
    StressResult stress;
    stress.max_cpu_usage = 12.0;
    const SubmissionPayload p =
        build_payload(s, hw, {41.0, 39.0}, {77.0, 65.0}, stress, Session{"cli-x", true});
    EXPECT_EQ(p.cpuModel, "Intel Core i7");
    EXPECT_EQ(p.cpuCores, 6);
    EXPECT_EQ(p.gpuModel, "Intel UHD");
    EXPECT_EQ(p.gpuVram, "Shared");
    EXPECT_EQ(p.os, "Ubuntu 24.04");
    EXPECT_EQ(p.deviceType, "laptop");
    EXPECT_EQ(p.laptopModel, "ThinkPad");
    EXPECT_EQ(p.cpuTempIdle, 41.0);
    EXPECT_EQ(p.gpuTempIdle, 39.0);
    EXPECT_EQ(p.cpuTempLoad, 77.0);
    EXPECT_EQ(p.gpuTempLoad, 65.0);
    EXPECT_EQ(p.cpuUsageMax, 12.0);
    EXPECT_EQ(p.gpuUsageMax, std::nullopt);
    EXPECT_EQ(p.testDuration, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(p.sessionId, "cli-x");
    EXPECT_TRUE(p.sessionKeyed);
}

}  // namespace
}  // namespace calorimon
