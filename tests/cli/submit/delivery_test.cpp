/*
 * Drives deliver_results and deliver_debug_log with a scripted client and a recording console,
 * without any network. The helpers deliver() and upload() run one delivery each and hand back what
 * was printed, posted and returned, and the tests compare these to the exact text. Between them
 * the tests fix the rules of delivery: when a failed post is tried again at the local server,
 * which link is built from the endpoint and the id, what goes to which stream, and whether a
 * result is worth keeping. Results and debug logs share the fallback but differ in what they
 * print.
 */
#include <gtest/gtest.h>

#include <deque>

#include "cli/i18n/catalog.h"
#include "cli/submit/debug_log.h"
#include "cli/submit/delivery.h"
#include "cli/submit/outcome.h"
#include "cli/submit/outcome_lines.h"
#include "support/recording_console.h"

namespace calorimon {
namespace {

// Answers each post with the next scripted outcome and remembers what was posted.
class ScriptedClient final : public HttpClient {
  public:
    explicit ScriptedClient(std::deque<SubmitOutcome> outcomes) : outcomes_(std::move(outcomes)) {}
    SubmitOutcome post_document(const std::string& url, const std::string& body) override {
        // Recorded before the script is looked at, so a post beyond the script still counts in the
        // size of posts.
        posts.push_back({url, body});
        // A post that the test did not expect gets a Failed with a text of its own, which then
        // shows up in the printed output.
        if (outcomes_.empty()) {
            return Failed{"no more scripted outcomes"};
        }
        // The outcome has to be moved out before pop_front destroys the element.
        SubmitOutcome next = std::move(outcomes_.front());
        outcomes_.pop_front();
        return next;
    }
    std::vector<std::pair<std::string, std::string>> posts;

  private:
    std::deque<SubmitOutcome> outcomes_;
};

const std::string kCustom = "http://127.0.0.1:9/api/submissions";
// Follows the error line of each failed result delivery on standard error. Failed debug logs do
// not print it.
const std::string kNotSaved = "  Results were displayed above but not saved online.\n";

// Builds an equal payload on each call, so a test can compare a posted body with
// to_json(payload()) without keeping the original.
SubmissionPayload payload() {
    SubmissionPayload p;
    p.testType = "cpu";
    p.testDuration = 60;
    return p;
}

// Holds what a test needs after deliver() returns, as the client that recorded the posts is local
// to that function.
struct Delivered {
    RecordingConsole console;
    std::optional<std::string> link;
    bool worth_keeping = false;
    std::vector<std::pair<std::string, std::string>> posts;
};

Delivered deliver(const std::string& api_url, std::deque<SubmitOutcome> outcomes) {
    ScriptedClient client(std::move(outcomes));
    Delivered run;
    // The outcomes are used up in order: the first answers the post to api_url, the second a
    // possible fallback.
    const Delivery delivery = deliver_results(client, run.console, kEnglish, api_url, payload());
    run.link = delivery.link;
    run.worth_keeping = delivery.worth_keeping;
    run.posts = client.posts;
    return run;
}

// The link is the endpoint with "/api/submissions" replaced by "/results/" and the id. The
// returned link and the printed one must agree.
TEST(DeliverResults, AcceptedPrintsAndReturnsTheLink) {
    const Delivered run = deliver(kCustom, {Accepted{"abc"}});
    EXPECT_EQ(run.console.out_text(),
              "  ✓ Submitted! View at:\n    http://127.0.0.1:9/results/abc\n");
    EXPECT_EQ(run.console.err_text(), "");
    EXPECT_EQ(run.link, "http://127.0.0.1:9/results/abc");
    ASSERT_EQ(run.posts.size(), 1u);
    EXPECT_EQ(run.posts[0].first, kCustom);
    EXPECT_EQ(run.posts[0].second, to_json(payload()));
}

// The delete page is the result link plus "/delete", while the returned link stays the plain one.
// The token is printed but is not part of either address.
TEST(DeliverResults, AcceptedWithATokenAddsTheDeleteLineAfterTheLink) {
    const Delivered run = deliver(kCustom, {Accepted{"abc", "T0k3n"}});
    EXPECT_EQ(run.console.out_text(),
              "  ✓ Submitted! View at:\n    http://127.0.0.1:9/results/abc\n"
              "    To delete it, open http://127.0.0.1:9/results/abc/delete and enter this delete "
              "token: T0k3n\n");
    EXPECT_EQ(run.link, "http://127.0.0.1:9/results/abc");
}

TEST(DeleteLine, PutsTheLinkAndTheTokenEachInItsOwnPlace) {
    // Both places must be filled from the original pattern. Filling one after the other would let
    // the token land in the "{}" of the link and leave the real place empty.
    RecordingConsole plain;
    // a "{}" inside the link is not a place for the token
    EXPECT_EQ(delete_line(plain, "open {} then type {}.", "http://h/{}/delete", "tok"),
              "    open http://h/{}/delete then type tok.\n");
    // The escape byte in the token is printed as the four characters \x1b, so the terminal does
    // not act on it.
    EXPECT_EQ(delete_line(plain, "{} {}", "http://h/x", "a\x1b[2Jb"),
              "    http://h/x a\\x1b[2Jb\n");
    RecordingConsole coloured;
    coloured.colour_out = true;
    const std::string line = delete_line(coloured, "open {} then type {}", "http://h/x", "tok");
    // An escape sequence right behind the link ends its colour. The token is followed directly by
    // the newline, so no colour code can get into a copied token.
    EXPECT_NE(line.find("http://h/x\x1b["), std::string::npos) << line;  // the link in colour
    EXPECT_NE(line.find("then type tok\n"), std::string::npos) << line;  // the token not
}

TEST(DeliverResults, AcceptedByProductionLinksToTheProductionBase) {
    const Delivered run = deliver(PRODUCTION_API_URL, {Accepted{"abc"}});
    EXPECT_EQ(run.link, PRODUCTION_BASE_URL + "/results/abc");
    EXPECT_EQ(run.posts.size(), 1u);
}

// A refusal shows that the service was reached and gave its answer, so there is no second post to
// the local server, unlike after a Failed.
TEST(DeliverResults, RejectedIsFinalEvenFromProduction) {
    const Delivered run = deliver(PRODUCTION_API_URL, {Rejected{"Invalid payload", 400}});
    EXPECT_EQ(run.console.out_text(), "");
    EXPECT_EQ(run.console.err_text(),
              "  ✗ Submission rejected: Invalid payload (HTTP 400)\n" + kNotSaved);
    EXPECT_EQ(run.link, std::nullopt);
    EXPECT_EQ(run.posts.size(), 1u);
}

TEST(DeliverResults, FailedAtAnotherEndpointIsReportedAtOnce) {
    // The fallback depends on the exact production URL: one more slash at the end already counts
    // as another endpoint. The local server is not tried a second time when it was the first
    // choice.
    for (const std::string& url : {kCustom, PRODUCTION_API_URL + "/", std::string(LOCAL_API_URL)}) {
        const Delivered run = deliver(url, {Failed{"Failed to connect to Calorimon API: refused"}});
        EXPECT_EQ(run.console.out_text(), "") << url;
        EXPECT_EQ(
            run.console.err_text(),
            "  ✗ Failed to submit: Failed to connect to Calorimon API: refused\n" + kNotSaved);
        EXPECT_EQ(run.posts.size(), 1u) << url;
    }
}

// The warning goes to standard output, and the first failure leaves nothing on standard error once
// the local server accepts. The link is built from the local address, because that is where the
// result now lies.
TEST(DeliverResults, FailedAtProductionTriesTheLocalServerOnce) {
    const Delivered run = deliver(PRODUCTION_API_URL, {Failed{"down"}, Accepted{"xyz"}});
    EXPECT_EQ(run.console.out_text(),
              "  ⚠ Production API unreachable, trying localhost...\n"
              "  ✓ Submitted to local server! View at:\n    http://localhost:3000/results/xyz\n");
    EXPECT_EQ(run.console.err_text(), "");
    EXPECT_EQ(run.link, "http://localhost:3000/results/xyz");
    ASSERT_EQ(run.posts.size(), 2u);
    EXPECT_EQ(run.posts[1].first, LOCAL_API_URL);
    // The fallback must send the same body, not one built anew that could differ.
    EXPECT_EQ(run.posts[1].second, run.posts[0].second);
}

// A refusal by the local server reads "Failed to submit: HTTP 422: bad", not "Submission rejected"
// as on a first attempt. When both fail, the second failure is the one shown, and a third post is
// not made.
TEST(DeliverResults, SecondAttemptFailureShowsItsDisplayForm) {
    const Delivered rejected = deliver(PRODUCTION_API_URL, {Failed{"down"}, Rejected{"bad", 422}});
    EXPECT_EQ(rejected.console.err_text(), "  ✗ Failed to submit: HTTP 422: bad\n" + kNotSaved);
    const Delivered failed = deliver(PRODUCTION_API_URL, {Failed{"down"}, Failed{"also down"}});
    EXPECT_EQ(failed.console.out_text(), "  ⚠ Production API unreachable, trying localhost...\n");
    EXPECT_EQ(failed.console.err_text(), "  ✗ Failed to submit: also down\n" + kNotSaved);
    EXPECT_EQ(failed.posts.size(), 2u);
    EXPECT_EQ(failed.link, std::nullopt);
}

// Statuses 400 and 422 would meet the same document again with the same answer, so keeping it
// gains nothing. 408, 429 and the 5xx statuses may pass, and after a Failed or a redirect the
// service has not judged the document.
TEST(DeliverResults, OnlyWhatTheServiceDidNotRefuseIsWorthKeeping) {
    const std::vector<std::pair<SubmitOutcome, bool>> cases = {
        {Accepted{"a"}, false},
        {Rejected{"bad", 400}, false},
        {Rejected{"bad", 422}, false},
        {Rejected{"slow down", 429}, true},
        {Rejected{"late", 408}, true},
        {Rejected{"oops", 500}, true},
        {Rejected{"", 503}, true},
        {Failed{"refused"}, true},
        {Redirected{"http://other/y", 302}, true},
    };
    for (const auto& [outcome, keep] : cases) {
        EXPECT_EQ(deliver(kCustom, {outcome}).worth_keeping, keep) << display_form(outcome);
    }
    // With a fallback the last outcome decides: a local 400 after a production failure makes the
    // result not worth keeping.
    EXPECT_TRUE(deliver(PRODUCTION_API_URL, {Failed{"down"}, Failed{"down"}}).worth_keeping);
    EXPECT_FALSE(deliver(PRODUCTION_API_URL, {Failed{"down"}, Rejected{"no", 400}}).worth_keeping);
}

TEST(DeliverResults, PaintsEachPieceForItsStream) {
    const auto bold_green = fmt::emphasis::bold | fmt::fg(fmt::terminal_color::green);
    const auto bold_red = fmt::emphasis::bold | fmt::fg(fmt::terminal_color::red);
    const auto cyan = fmt::fg(fmt::terminal_color::cyan);
    // One script serves both deliveries below: the first uses up Failed and Accepted, the second
    // gets Rejected.
    ScriptedClient client({Failed{"down"}, Accepted{"x"}, Rejected{"no", 400}});
    RecordingConsole console;
    // Colour is set for each stream on its own, as one may be a terminal while the other goes to a
    // file.
    console.colour_out = true;
    console.colour_err = true;
    deliver_results(client, console, kEnglish, PRODUCTION_API_URL, payload());
    deliver_results(client, console, kEnglish, kCustom, payload());
    EXPECT_EQ(console.out_text(), "  " + fmt::format(fmt::fg(fmt::terminal_color::yellow), "⚠") +
                                      " Production API unreachable, trying localhost...\n  " +
                                      fmt::format(bold_green, "✓") +
                                      " Submitted to local server! View at:\n    " +
                                      fmt::format(cyan, "http://localhost:3000/results/x") + "\n");
    EXPECT_EQ(console.err_text(),
              "  " + fmt::format(bold_red, "✗") + " Submission rejected: no (HTTP 400)\n  " +
                  fmt::format(fmt::emphasis::faint,
                              "Results were displayed above but not saved online.") +
                  "\n");
}

// Text from the server is made visible for printing, while the returned link keeps its raw bytes.
// The carriage return and newline of a refusal are spelled out too, so the message stays on one
// line. A lone \x9b is not valid UTF-8 and is printed as the replacement character U+FFFD.
TEST(DeliverResults, ServerTextReachesTheTerminalWithControlsVisible) {
    const Delivered accepted = deliver(kCustom, {Accepted{"a\x1b]8;;evil\x07"}});
    EXPECT_EQ(accepted.console.out_text(),
              "  ✓ Submitted! View at:\n    http://127.0.0.1:9/results/a\\x1b]8;;evil\\x07\n");
    EXPECT_EQ(accepted.link, "http://127.0.0.1:9/results/a\x1b]8;;evil\x07");
    const Delivered rejected = deliver(kCustom, {Rejected{"\x1b[2Jgone\r\n", 400}});
    EXPECT_EQ(rejected.console.err_text(),
              "  ✗ Submission rejected: \\x1b[2Jgone\\x0d\\x0a (HTTP 400)\n" + kNotSaved);
    const Delivered failed = deliver(kCustom, {Failed{"Failed to parse API response: \x9b"}});
    EXPECT_EQ(failed.console.err_text(),
              "  ✗ Failed to submit: Failed to parse API response: \xEF\xBF\xBD\n" + kNotSaved);
}

DebugLogPayload log_payload() {
    DebugLogPayload p;
    p.log = "Calorimon CLI Debug Log — v1.2.6\n";
    p.os = "Debian GNU/Linux 12";
    return p;
}

struct Uploaded {
    RecordingConsole console;
    std::optional<std::string> link;
    bool worth_keeping = false;
    std::vector<std::pair<std::string, std::string>> posts;
};

Uploaded upload(const std::string& api_url, std::deque<SubmitOutcome> outcomes) {
    ScriptedClient client(std::move(outcomes));
    Uploaded run;
    // Unlike deliver_results, this returns the link alone, and an empty optional stands for a
    // failure.
    run.link = deliver_debug_log(client, run.console, kEnglish, api_url, log_payload());
    run.posts = client.posts;
    return run;
}

TEST(DeliverDebugLog, PostsToTheRewrittenEndpointAndLinksToTheLogPage) {
    const Uploaded run =
        upload("http://localhost:8080/x/api/submissions/api/submissions", {Accepted{"d1"}});
    ASSERT_EQ(run.posts.size(), 1u);
    EXPECT_EQ(run.posts[0].first, "http://localhost:8080/x/api/debug-logs/api/debug-logs");
    EXPECT_EQ(run.posts[0].second, to_json(log_payload()));
    EXPECT_EQ(run.console.out_text(),
              "  ✓ Debug log available at:\n    http://localhost:8080/x/debug/d1\n");
    EXPECT_EQ(run.link, "http://localhost:8080/x/debug/d1");
}

TEST(DeliverDebugLog, AcceptedWithATokenAddsTheDeleteLineAfterTheLink) {
    const Uploaded run =
        upload("http://localhost:8080/x/api/submissions/api/submissions", {Accepted{"d1", "tok"}});
    EXPECT_EQ(
        run.console.out_text(),
        "  ✓ Debug log available at:\n    http://localhost:8080/x/debug/d1\n"
        "    To delete it, open http://localhost:8080/x/debug/d1/delete and enter this delete "
        "token: tok\n");
}

TEST(DeliverDebugLog, ProductionFailureFallsBackSilently) {
    const Uploaded run = upload(PRODUCTION_API_URL, {Failed{"down"}, Accepted{"abc"}});
    // Reads both streams together, so a warning on either one would fail the test. Result
    // deliveries do print one at this point.
    EXPECT_EQ(run.console.all_text(),
              "  ✓ Debug log available at:\n    http://localhost:3000/debug/abc\n");
    ASSERT_EQ(run.posts.size(), 2u);
    EXPECT_EQ(run.posts[0].first, PRODUCTION_BASE_URL + "/api/debug-logs");
    EXPECT_EQ(run.posts[1].first, "http://localhost:3000/api/debug-logs");
    EXPECT_EQ(run.link, "http://localhost:3000/debug/abc");
}

TEST(DeliverDebugLog, AcceptedByProductionLinksToTheProductionBase) {
    const Uploaded run = upload(PRODUCTION_API_URL, {Accepted{"p"}});
    EXPECT_EQ(run.link, PRODUCTION_BASE_URL + "/debug/p");
}

// Refusals and failures share one wording here, with the status in front for a refusal. A refusal
// or a failure at the local address ends after one post; a production failure is followed by one
// more, and its own text "down" is not printed.
TEST(DeliverDebugLog, FinalFailuresPrintOneLineOnStandardError) {
    const Uploaded rejected = upload(PRODUCTION_API_URL, {Rejected{"log too large", 400}});
    EXPECT_EQ(rejected.console.err_text(),
              "  ✗ Failed to submit debug log: HTTP 400: log too large\n");
    EXPECT_EQ(rejected.posts.size(), 1u);
    const Uploaded local = upload(std::string(LOCAL_API_URL), {Failed{"refused"}});
    EXPECT_EQ(local.console.err_text(), "  ✗ Failed to submit debug log: refused\n");
    EXPECT_EQ(local.posts.size(), 1u);
    const Uploaded both = upload(PRODUCTION_API_URL, {Failed{"down"}, Failed{"also down"}});
    EXPECT_EQ(both.console.all_text(), "  ✗ Failed to submit debug log: also down\n");
    EXPECT_EQ(both.link, std::nullopt);
}

}  // namespace
}  // namespace calorimon
