// The tool as a person uses it on a terminal: answers typed into the menus, the bar on an
// 80-column terminal, Ctrl+C during the load, and a result kept while the service is down.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <regex>
#include <sstream>

#include "cli/stress/progress.h"
#include "support/fixture.h"
#include "support/http_server.h"
#include "support/pty_run.h"
#include "support/run_binary.h"

namespace calorimon::testing {
namespace {

constexpr const char* kAccepting =
    R"({"/api/submissions": {"status": 201, "body": "{\"id\": \"r-7\"}", "repeat": true}})";

bool has(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Types the answer once the question has appeared after `from`; returns where the output ended.
std::size_t answer(PtyRun& run, const std::string& question, const std::string& text,
                   std::size_t from) {
    // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns one.
    EXPECT_TRUE(run.wait_for(question, from)) << "no question " << question << " in\n"
                                              << run.output();
    // Taken before typing, so the next search starts behind this question. Without it, a question
    // asked a second time would be matched by its first appearance.
    const std::size_t at = run.output().size();
    run.type(text);
    return at;
}

TEST(TerminalRun, MenusTakeWordsAndSecondsAndAskAgain) {
    PtyRun run({"--no-submit"}, {"NO_COLOR=1"});
    // Refused with a message, after which the same menu is shown again; the next call answers that
    // second appearance.
    std::size_t at = answer(run, "Enter choice (1/2/3/4) [3]: ", "xyz", 0);
    ASSERT_TRUE(run.wait_for("'xyz' is not one of the choices. Type its number or its name.", at));
    at = answer(run, "Enter choice (1/2/3/4) [3]: ", "cpu", at);
    // 45 is no menu number from 1 to 6 and is taken as a duration in seconds, as the "for 45s"
    // line confirms.
    at = answer(run, "Enter choice (1-6) [2]: ", "45", at);
    at = answer(run, "Enter choice (1-6) or Enter to skip: ", "aio", at);
    at = answer(run, "Cooler model (Enter to skip): ", "", at);
    // A bare number is read as Celsius, so 72 lies above the limit of 50 and the question is
    // repeated.
    at = answer(run, "Room temp (Enter to skip): ", "72", at);
    ASSERT_TRUE(run.wait_for("72.0°C is outside the accepted range of 0 to 50°C.", at));
    // A decimal comma is accepted: "22,5" becomes 22.5.
    answer(run, "Room temp (Enter to skip): ", "22,5", at);
    EXPECT_EQ(run.finish(), 0) << run.output();
    const std::string& out = run.output();
    EXPECT_TRUE(has(out, "Running CPU stress test for 45s...")) << out;
    // The terminal turns each line feed into a carriage return and a line feed, hence the "\r\n".
    EXPECT_TRUE(has(out, "  Cooling: AIO Liquid\r\n")) << out;
    EXPECT_TRUE(has(out, "  Ambient: 22.5°C\r\n")) << out;
    // The model was skipped with an empty answer, so the summary has no line for it.
    EXPECT_FALSE(has(out, "Cooler:")) << out;
}

// Returns every drawing of the bar in the terminal output.
std::vector<std::string> bar_drawings(const std::string& out) {
    std::vector<std::string> drawings;
    std::size_t start = 0;
    // The bar redraws itself after a carriage return, so the output is cut at each one. Text after
    // the last carriage return is not looked at.
    for (std::size_t cr = out.find('\r'); cr != std::string::npos; cr = out.find('\r', start)) {
        std::string piece = out.substr(start, cr - start);
        start = cr + 1;
        const std::size_t clear = piece.find("\x1b[K");
        // A piece counts as a drawing only if it has both a bar cell and the code that clears the
        // rest of the line. From "█░ 1/12s \x1b[K" the part before the code is kept.
        if (clear != std::string::npos && (has(piece, "░") || has(piece, "█"))) {
            drawings.push_back(piece.substr(0, clear));
        }
    }
    return drawings;
}

TEST(TerminalRun, TheBarKeepsItsCellsAndCountAtEightyColumns) {
    const FakePath fakes;
    // Three-digit readings make the GPU part of the line as wide as it gets for such values, which
    // is what strains the 80 columns.
    fakes.add("nvidia-smi", R"(case "$1" in
  --query-gpu=temperature.gpu) echo 104 ;;
  --query-gpu=utilization.gpu) echo 100 ;;
  *) exit 9 ;;
esac
)");
    // The GPU figures come from the tools for every test kind; the CPU run starts its ticks at
    // once, where setting up a WebGPU device may take a minute of the sped-up clock.
    PtyRun run({"--test", "cpu", "--duration", "12", "--no-submit", "--cooling-type", "air",
                "--cooling-model", "x", "--ambient-temp", "22"},
               {"NO_COLOR=1"});
    EXPECT_EQ(run.finish(), 0) << run.output();
    const std::vector<std::string> drawings = bar_drawings(run.output());
    // Without any drawing the loop below would check nothing and pass.
    ASSERT_FALSE(drawings.empty()) << run.output();
    const std::regex count(" [0-9]+/12s ");
    bool gpu_shown = false;
    for (const std::string& line : drawings) {
        // Columns are counted, not bytes, since each block character takes three bytes in UTF-8.
        // Staying under 80 leaves the last column free.
        EXPECT_LT(display_columns(line), 80U) << line;
        EXPECT_TRUE(std::regex_search(line, count)) << line;
        std::size_t cells = 0;
        for (const char* cell : {"█", "░"}) {
            for (std::size_t at = line.find(cell); at != std::string::npos;
                 at = line.find(cell, at + 1)) {
                ++cells;
            }
        }
        // Filled and empty cells together must make 40 at every position, so the bar never shrinks
        // to make room for the figures.
        EXPECT_EQ(cells, 40U) << line;
        // Single drawings may lack the GPU figures, but at least one has to show them.
        gpu_shown = gpu_shown || has(line, "GPU");
    }
    EXPECT_TRUE(gpu_shown) << run.output();
}

// Returns the last position the bar drew ("12" of " 12/60s").
int last_position(const std::string& out) {
    // Searches from the end for the latest drawing, then back to the space before the number. In "
    // 12/60s" the space is at 0 and the slash at 3, so two characters from 1 are read. The caller
    // must have waited for a position first, or stoi has nothing to convert.
    const std::size_t slash = out.rfind("/60s");
    const std::size_t space = out.rfind(' ', slash);
    return std::stoi(out.substr(space + 1, slash - space - 1));
}

TEST(TerminalRun, CtrlCEndsTheLoadEarlyAndSendsTheSecondsRun) {
    const NoProxies direct;
    const TestHttpServer server({kAccepting});
    ASSERT_TRUE(server.running());
    PtyRun run({"--test", "cpu", "--duration", "60", "--cooling-type", "air", "--cooling-model",
                "x", "--ambient-temp", "22", "--api-url", server.url("/api/submissions")},
               {"NO_COLOR=1"});
    // A busy machine skips drawings: any position near 10 s will do.
    std::vector<std::string> near_ten;
    // The leading space keeps " 8/60s" from matching inside "58/60s".
    for (int second = 8; second <= 14; ++second) {
        near_ten.push_back(" " + std::to_string(second) + "/60s");
    }
    ASSERT_TRUE(run.wait_for_any(near_ten)) << run.output();
    run.interrupt();
    const int shown = last_position(run.output());
    EXPECT_EQ(run.finish(), 0) << run.output();
    const std::string& out = run.output();
    EXPECT_TRUE(has(out, "Stopped early.")) << out;
    EXPECT_TRUE(has(out, "RESULTS SUMMARY")) << out;
    EXPECT_TRUE(has(out, "Goodbye!")) << out;
    const std::vector<RecordedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 1U);
    const int sent = nlohmann::json::parse(requests[0].body)["testDuration"].get<int>();
    // The load may run on between the last drawing and the stop, so up to four more seconds are
    // allowed: with 10 shown, 10 to 14 may be sent.
    EXPECT_GE(sent, shown);
    EXPECT_LE(sent, shown + 4);
    // The screen must name the same number of seconds as the document.
    EXPECT_TRUE(has(out, "Stopped early after " + std::to_string(sent) + "s of 60s.")) << out;
}

TEST(TerminalRun, ASecondCtrlCEndsAtOnceWithStatus130) {
    PtyRun run({"--test", "cpu", "--duration", "60", "--no-submit", "--cooling-type", "air",
                "--cooling-model", "x", "--ambient-temp", "22"},
               {"NO_COLOR=1"});
    ASSERT_TRUE(run.wait_for("/60s")) << run.output();
    run.interrupt();
    // The first Ctrl+C only ends the load. The second is held back until the closing countdown has
    // begun, which it must cut short.
    ASSERT_TRUE(run.wait_for("Window will close in 30 seconds.")) << run.output();
    run.interrupt();
    // 130 is 128 plus 2, the number of SIGINT, as shells report it.
    EXPECT_EQ(run.finish(), 130) << run.output();
    EXPECT_FALSE(has(run.output(), "Goodbye!"));
}

TEST(OfflineRun, AResultKeptWhileTheServiceIsDownIsSentLater) {
    const NoProxies direct;
    const TempDir state;
    // Nothing listens on this port during the first run, so sending fails. The server started
    // later takes the same port, which makes the address valid again.
    const int port = closed_loopback_port();
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    const std::vector<std::string> env = {"XDG_STATE_HOME=" + state.path()};
    const BinaryRun down =
        run_calorimon({"--test", "cpu", "--duration", "1", "--cooling-type", "air",
                       "--cooling-model", "x", "--ambient-temp", "22", "--api-url", base},
                      {Input::Closed, "", env});
    EXPECT_EQ(down.status, 0) << down.err;
    const std::string folder = state.path() + "/calorimon/unsent";
    const std::regex kept_line("The result is kept in (" + folder + "/result-[0-9-]+\\.json)\n");
    std::smatch kept;
    // The match refers into down.out, so that text has to outlive kept.
    ASSERT_TRUE(std::regex_search(down.out, kept, kept_line)) << down.out;
    EXPECT_TRUE(has(down.out, "Send it later with: calorimon --resend --api-url '" + base +
                                  "/api/submissions'"))
        << down.out;
    // Read now, because a successful resend removes the file.
    const std::string document = slurp(kept[1]);
    EXPECT_TRUE(has(document, "\"testType\":\"cpu\"")) << document;
    struct stat st {};
    ASSERT_EQ(::stat(std::string(kept[1]).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600U);

    HttpServerOptions options{kAccepting};
    options.port = port;
    const TestHttpServer server(options);
    ASSERT_TRUE(server.running());
    const BinaryRun up = run_calorimon({"--resend", "--api-url", base}, {Input::Closed, "", env});
    EXPECT_EQ(up.status, 0) << up.err;
    const std::vector<RecordedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 1U);
    // A resent document goes out with the language in the query, while its body must equal the
    // kept file byte for byte.
    EXPECT_EQ(requests[0].path, "/api/submissions?lang=en");
    EXPECT_EQ(requests[0].body, document);
    EXPECT_TRUE(has(up.out, "View at:\n    " + base + "/results/r-7\n")) << up.out;
    // The stream cannot open the file any more: once accepted, the result is deleted.
    EXPECT_FALSE(std::ifstream(std::string(kept[1])).good());

    // With nothing left to send, the command says so and still counts as a success.
    const BinaryRun again = run_calorimon({"--resend"}, {Input::Closed, "", env});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, "  No kept results to send.\n");
}

}  // namespace
}  // namespace calorimon::testing
