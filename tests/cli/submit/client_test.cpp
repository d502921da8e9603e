/*
 * Posts a document with CurlHttpClient to a real server run by the test and checks which
 * SubmitOutcome comes back and what went over the wire. Each server is scripted with a JSON table
 * from path to reply, passed in as text, and records the requests it gets. The parameterised suite
 * covers plain replies by status and body; the Client tests cover headers, redirects, timeouts,
 * cut bodies, TLS, refused connections, bad URLs and proxies. Many tests also look at the recorded
 * requests, because a right outcome alone would not show a retry or a followed redirect.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/submit/curl_client.h"
#include "cli/submit/outcome.h"
#include "support/http_server.h"

namespace calorimon {
namespace {

using testing::HttpServerOptions;
using testing::RecordedRequest;
using testing::TestHttpServer;
using Json = nlohmann::json;

// The dash and the escaped quotes make the body more than plain ASCII text, so a change of
// encoding or escaping on the way would show in the body comparison.
const std::string kDocument = R"({"testType":"cpu","laptopModel":"Zephyrus — \"G14\""})";

// Returns a plain JSON object, so a test can add further keys to the reply before it is dumped, as
// the truncation test does.
Json route(int status, std::string body) {
    return Json{{"status", status}, {"body", std::move(body)}};
}

struct ReplyCase {
    // Becomes the last part of the test's name, so it must be unique in the suite and made of
    // characters GoogleTest accepts in names.
    const char* name;
    Json route;
    SubmitOutcome outcome;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReplyCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const ReplyCase& c, std::ostream* os) {
    *os << c.name;
}

class ClientReplies : public ::testing::TestWithParam<ReplyCase> {
  protected:
    // A member rather than a local, so it is constructed before the test body runs and lives until
    // that body is done.
    testing::NoProxies no_proxies_;
};

TEST_P(ClientReplies, TurnEachReplyIntoItsOutcome) {
    TestHttpServer server({Json{{"/api/submissions", GetParam().route}}.dump()});
    ASSERT_TRUE(server.running());
    const SubmitOutcome outcome =
        CurlHttpClient().post_document(server.url("/api/submissions"), kDocument);
    EXPECT_TRUE(outcome == SubmitOutcome(GetParam().outcome)) << display_form(outcome);
    // One request in total, also for 500 and 503: the client itself does not try again.
    EXPECT_EQ(server.requests().size(), 1u);
}

const std::string kHtml =
    "<!DOCTYPE html>\n<html><body><h1>Internal Server Error</h1></body></html>\n";
// One byte more than the 1048576 that the client accepts for a reply body.
const std::string kBig(1024 * 1024 + 1, 'x');

// A 200 or 201 must carry parseable JSON with an id, or the outcome is Failed. The error statuses
// give Rejected with the "error" member if it is a string, otherwise with the body as received. In
// OkTrailingText the object fills columns 1 to 10 and a space column 11, so the parser stops at
// column 12. In OkBodyAtTheBound the text around the padding takes 19 + 2 = 21 bytes, which is why
// 21 is taken off to land exactly on the bound. An oversized body fails a success but merely
// empties the text of a refusal.
INSTANTIATE_TEST_SUITE_P(
    Replies, ClientReplies,
    ::testing::Values(
        ReplyCase{"CreatedWithId",
                  route(201, R"({"id":"r-42","createdAt":"2025-03-14","rank":{"of":[1,2]}})"),
                  Accepted{"r-42"}},
        ReplyCase{"BadRequestWithError", route(400, R"({"error":"Invalid payload"})"),
                  Rejected{"Invalid payload", 400}},
        ReplyCase{"ServerErrorHtml", route(500, kHtml), Rejected{kHtml, 500}},
        ReplyCase{"UnavailableEmpty", route(503, ""), Rejected{"", 503}},
        ReplyCase{"ErrorIsAnObject", route(422, R"({"error":{"field":"os"}})"),
                  Rejected{R"({"error":{"field":"os"}})", 422}},
        ReplyCase{"OkEmpty", route(200, ""),
                  Failed{"Failed to parse API response: parse error at line 1, column 1: syntax "
                         "error while parsing value - unexpected end of input; expected '[', '{', "
                         "or a literal"}},
        ReplyCase{
            "OkTrailingText", route(200, R"({"id":"a"} and more)"),
            Failed{"Failed to parse API response: parse error at line 1, column 12: syntax "
                   "error while parsing value - invalid literal; last read: '\"a\"} a'; expected "
                   "end of input"}},
        ReplyCase{"OkBodyOverTheBound", route(200, kBig),
                  Failed{"Failed to parse API response: reply body larger than 1048576 bytes"}},
        ReplyCase{"RefusalBodyOverTheBound", route(500, kBig), Rejected{"", 500}},
        ReplyCase{"OkBodyAtTheBound",
                  route(201, R"({"id":"big","pad":")" + std::string(1024 * 1024 - 21, 'p') + "\"}"),
                  Accepted{"big"}},
        ReplyCase{"OddStatus", route(599, "x"), Rejected{"x", 599}}),
    [](const auto& info) { return std::string(info.param.name); });

class Client : public ::testing::Test {
  protected:
    testing::NoProxies no_proxies_;
};

TEST_F(Client, SendsTheDocumentWithItsHeadersInOrder) {
    TestHttpServer server({Json{{"/api/submissions", route(201, R"({"id":"a"})")}}.dump()});
    ASSERT_TRUE(server.running());
    CurlHttpClient().post_document(server.url("/api/submissions"), kDocument);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const RecordedRequest& r = requests[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.version, "HTTP/1.1");
    EXPECT_EQ(r.path, "/api/submissions");
    EXPECT_EQ(r.body, kDocument);
    EXPECT_EQ(r.header("content-type"), "application/json");
    // The version is spelled out here, so a change of the version the client sends needs a change
    // of this line too.
    EXPECT_EQ(r.header("user-agent"), "Calorimon-CLI/1.2.6");
    EXPECT_EQ(r.header("accept"), "*/*");
    // The length is in bytes, as size() counts them: the dash in the document counts as three.
    EXPECT_EQ(r.header("content-length"), std::to_string(kDocument.size()));
    EXPECT_LT(r.header_index("content-type"), r.header_index("user-agent"));
    // An index of -1 means that the header was not sent at all.
    EXPECT_EQ(r.header_index("expect"), -1);
    EXPECT_EQ(r.header_index("cookie"), -1);
    EXPECT_EQ(r.header_index("authorization"), -1);
}

// A redirect is the service's answer: never followed, so nothing reaches the host it names.
TEST_F(Client, ReturnsEachRedirectAsItsAnswer) {
    // This server would answer a followed redirect with a valid id, so following one would show
    // both in the outcome and in the requests recorded here.
    TestHttpServer other({Json{{"/y", route(200, R"({"id":"fromget"})")}}.dump()});
    ASSERT_TRUE(other.running());
    const std::string elsewhere = other.url("/y");
    struct Case {
        int status;
        std::string location;
        Redirected outcome;
    };
    // The five statuses differ in how a following client would repeat the request, but here they
    // must all give the same kind of outcome. The last case names a local file, and its location
    // too comes back as mere text.
    const Case cases[] = {
        {301, elsewhere, {elsewhere, 301}},
        {302, elsewhere, {elsewhere, 302}},
        {303, elsewhere, {elsewhere, 303}},
        {307, elsewhere, {elsewhere, 307}},
        {308, elsewhere, {elsewhere, 308}},
        {302, "file:///etc/passwd", {"file:///etc/passwd", 302}},
    };
    for (const Case& c : cases) {
        // A new server for each case keeps the request count at one per case.
        TestHttpServer server(
            {Json{{"/api/submissions", {{"status", c.status}, {"location", c.location}}}}.dump()});
        ASSERT_TRUE(server.running());
        const SubmitOutcome outcome =
            CurlHttpClient().post_document(server.url("/api/submissions"), kDocument);
        EXPECT_TRUE(outcome == SubmitOutcome(c.outcome))
            << c.status << " " << display_form(outcome);
        EXPECT_EQ(server.requests().size(), 1u) << c.status;
    }
    // Checked after the loop, so it covers all the cases that point to this server.
    EXPECT_TRUE(other.requests().empty());
}

// The status alone makes this a redirect. With an empty location the display form puts the status
// where the target would stand, so it appears twice, and the body "choose" is not shown.
TEST_F(Client, RedirectWithoutALocationNamesItsStatus) {
    TestHttpServer server({Json{{"/api/submissions", route(300, "choose")}}.dump()});
    ASSERT_TRUE(server.running());
    const SubmitOutcome outcome =
        CurlHttpClient().post_document(server.url("/api/submissions"), kDocument);
    EXPECT_TRUE(outcome == SubmitOutcome(Redirected{"", 300})) << display_form(outcome);
    EXPECT_EQ(display_form(outcome), "redirect to HTTP 300 (HTTP 300)");
}

TEST_F(Client, GivesUpOnAServerThatNeverAnswers) {
    TestHttpServer server({Json{{"/api/submissions", {{"hang", 20}}}}.dump()});
    ASSERT_TRUE(server.running());
    HttpLimits limits;
    // Ends the wait after half a second, so the test does not have to sit out the server's hang.
    limits.overall = std::chrono::milliseconds(500);
    const SubmitOutcome outcome =
        CurlHttpClient(limits).post_document(server.url("/api/submissions"), kDocument);
    ASSERT_TRUE(std::holds_alternative<Failed>(outcome));
    // rfind with position 0 is a prefix test. The rest of curl's message holds timings that change
    // from run to run.
    EXPECT_EQ(
        display_form(outcome).rfind("Failed to connect to Calorimon API: Operation timed out", 0),
        0u)
        << display_form(outcome);
}

TEST_F(Client, BodyCutShortOnSuccessIsAParseFailure) {
    Json cut = route(201, R"({"id":"never-complete"})");
    // The full body has 23 bytes and 5 are sent, which leaves the 18 in the expected message. As
    // the status line had already arrived as 201, the fault is reported as a parse failure and not
    // as a connect failure.
    cut["truncate"] = 5;
    TestHttpServer server({Json{{"/api/submissions", cut}}.dump()});
    ASSERT_TRUE(server.running());
    const SubmitOutcome outcome =
        CurlHttpClient().post_document(server.url("/api/submissions"), kDocument);
    EXPECT_TRUE(outcome ==
                SubmitOutcome(Failed{"Failed to parse API response: transfer closed with 18 bytes "
                                     "remaining to read"}))
        << display_form(outcome);
}

TEST_F(Client, RejectsASelfSignedCertificate) {
    HttpServerOptions options{Json{{"/api/submissions", route(201, R"({"id":"a"})")}}.dump()};
    options.tls = true;
    TestHttpServer server(options);
    ASSERT_TRUE(server.running());
    const SubmitOutcome outcome =
        CurlHttpClient().post_document(server.url("/api/submissions"), kDocument);
    ASSERT_TRUE(std::holds_alternative<Failed>(outcome));
    EXPECT_EQ(display_form(outcome).rfind(
                  "Failed to connect to Calorimon API: SSL certificate problem", 0),
              0u)
        << display_form(outcome);
    // The handshake fails before any HTTP is sent, so the document does not reach a server whose
    // certificate did not verify.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(Client, ConnectionRefusedIsAConnectFailure) {
    const int port = testing::closed_loopback_port();
    // Without a usable port the URL below would test something else, so the test stops here.
    ASSERT_GT(port, 0);
    const SubmitOutcome outcome = CurlHttpClient().post_document(
        "http://127.0.0.1:" + std::to_string(port) + "/api/submissions", kDocument);
    ASSERT_TRUE(std::holds_alternative<Failed>(outcome));
    EXPECT_EQ(
        display_form(outcome).rfind("Failed to connect to Calorimon API: Failed to connect to "
                                    "127.0.0.1 port " +
                                        std::to_string(port),
                                    0),
        0u)
        << display_form(outcome);
}

TEST_F(Client, UnusableUrlsSendNothing) {
    TestHttpServer server({Json{{"/api/submissions", route(201, R"({"id":"a"})")}}.dump()});
    ASSERT_TRUE(server.running());
    // Two of the bad URLs carry the port of the running server. If the client guessed a scheme or
    // sent HTTP regardless, the request would arrive there and break the last check.
    const std::string port = std::to_string(server.port());
    const struct {
        std::string url;
        std::string text;
    } cases[] = {
        {"127.0.0.1:" + port + "/api/submissions",
         "Failed to connect to Calorimon API: URL rejected: Unsupported URL scheme"},
        {"localhost/api/submissions",
         "Failed to connect to Calorimon API: URL rejected: Bad scheme"},
        {"ftp://127.0.0.1:" + port + "/api/submissions",
         "Failed to connect to Calorimon API: URL rejected: unsupported scheme \"ftp\""},
        {"http://", "Failed to connect to Calorimon API: URL rejected: No host part in the URL"},
        {"", "Failed to connect to Calorimon API: URL rejected: Bad scheme"},
    };
    // The whole outcome is compared, not a prefix, since these messages hold no timing or port.
    // curl knows FTP, so that refusal is the client's own rule.
    for (const auto& c : cases) {
        EXPECT_TRUE(CurlHttpClient().post_document(c.url, kDocument) ==
                    SubmitOutcome(Failed{c.text}))
            << c.url;
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(Client, GoesThroughTheProxyTheEnvironmentNames) {
    // The .invalid domain is reserved and does not resolve, so an answer can come only through the
    // proxy. A client sends a proxy the full URL as its request target, which is why the route is
    // keyed by the whole URL and the recorded path equals it.
    const std::string target = "http://calorimon-service.invalid/api/submissions";
    TestHttpServer proxy({Json{{target, route(201, R"({"id":"via-proxy"})")}}.dump()});
    ASSERT_TRUE(proxy.running());
    ::setenv("http_proxy", proxy.url("").c_str(), 1);
    EXPECT_TRUE(CurlHttpClient().post_document(target, kDocument) ==
                SubmitOutcome(Accepted{"via-proxy"}));
    const auto requests = proxy.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, target);
    EXPECT_EQ(requests[0].body, kDocument);
}

}  // namespace
}  // namespace calorimon
