/*
 * Runs deliver_results and deliver_debug_log through the real curl client against small HTTP
 * servers on loopback, then compares the console text, the returned link and the requests that
 * arrived. The ServiceEndpoints argument decides what counts as production: a failed delivery to
 * that URL may move on to the local endpoint, while one to another URL may not. Tests therefore
 * either pass the production URL itself to provoke the fallback, or a different server's URL with
 * production on a closed port. The built-in local endpoint needs a fixed port, so its two tests
 * skip when that port is taken.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>

#include "cli/i18n/catalog.h"
#include "cli/submit/curl_client.h"
#include "cli/submit/debug_log.h"
#include "cli/submit/delivery.h"
#include "support/http_server.h"
#include "support/recording_console.h"

namespace calorimon {
namespace {

using testing::HttpServerOptions;
using testing::TestHttpServer;
using Json = nlohmann::json;

// Has to equal the port in LOCAL_API_URL, because the built-in endpoint tests cannot choose
// another one.
constexpr int kLocalPort = 3000;

// The inner dump() makes the body a JSON string inside the route table, so the server sends that
// text as it stands. "createdAt" is an extra member that the reply reader has to skip.
Json created(const std::string& id) {
    return Json{{"status", 201}, {"body", Json{{"id", id}, {"createdAt", "now"}}.dump()}};
}

// Production pointed at a loopback port nothing listens on, the local server at `local`.
ServiceEndpoints unreachable_production(const std::string& local_api,
                                        const std::string& local_base) {
    // The production base names a different host from the API URL, so a link built from the wrong
    // base would show in the compared output.
    const std::string production =
        "http://127.0.0.1:" + std::to_string(testing::closed_loopback_port());
    return {production + "/api/submissions", "https://prod.example", local_api, local_base};
}

// A stand-in for the development server at LOCAL_BASE_URL, or nullptr when the port is taken.
std::unique_ptr<TestHttpServer> local_development_server(const Json& routes) {
    HttpServerOptions options{routes.dump()};
    options.port = kLocalPort;
    // The built-in endpoint uses the name localhost, which can resolve to ::1 as well as to the
    // IPv4 loopback address.
    options.ipv6_too = true;
    auto server = std::make_unique<TestHttpServer>(options);
    // Without std::move the conditional would have to copy the unique_ptr and would not compile. A
    // server that failed to start is destroyed on return, and the caller sees nullptr.
    return server->running() ? std::move(server) : nullptr;
}

// Replaces just the production API URL and keeps the built-in bases and local endpoint. A delivery
// to endpoints.production_api_url then fails on loopback instead of leaving the machine.
ServiceEndpoints with_unreachable_production() {
    ServiceEndpoints endpoints = default_endpoints();
    endpoints.production_api_url =
        "http://127.0.0.1:" + std::to_string(testing::closed_loopback_port()) + "/api/submissions";
    return endpoints;
}

// Has to return equal values on each call: tests send one payload() and build the expected body
// from another.
SubmissionPayload payload() {
    SubmissionPayload p;
    p.testType = "cpu";
    p.deviceType = "desktop";
    p.cpuTempIdle = 45.0;
    p.testDuration = 120;
    p.cliVersion = "1.2.6";
    p.sessionId = "cli-000000017c93ee25";
    return p;
}

// The line breaks and the non-ASCII dash in the log make the body comparison cover JSON escaping
// and UTF-8 as well.
DebugLogPayload log_payload() {
    DebugLogPayload p;
    p.log = "Calorimon CLI Debug Log — v1.2.6\nTimestamp: 2025-03-14 09:26:53\n\nCPU: x\n";
    p.cpuModel = "AMD Ryzen 7 5800X";
    p.os = "Debian GNU/Linux 12";
    return p;
}

class ResultsOverLoopback : public ::testing::Test {
  protected:
    // libcurl reads proxy settings from the environment, and a proxy would take the loopback
    // requests. As a member this is in place before the test body starts and lasts until it ends.
    testing::NoProxies no_proxies_;
};

// gtest takes the suite name from the fixture class, so debug uploads get their own suite although
// the setup is the same.
class DebugUploadOverLoopback : public ::testing::Test {
  protected:
    testing::NoProxies no_proxies_;
};

TEST_F(ResultsOverLoopback, UnreachableProductionFallsBackToTheLocalServer) {
    TestHttpServer local({Json{{"/api/submissions", created("loc-1")}}.dump()});
    ASSERT_TRUE(local.running());
    const auto endpoints =
        unreachable_production(local.url("/api/submissions"), "http://local.example");
    CurlHttpClient client;
    RecordingConsole console;
    const auto link = deliver_results(client, console, kEnglish, endpoints.production_api_url,
                                      payload(), endpoints)
                          .link;
    EXPECT_EQ(console.out_text(),
              "  ⚠ Production API unreachable, trying localhost...\n"
              "  ✓ Submitted to local server! View at:\n    http://local.example/results/loc-1\n");
    EXPECT_EQ(console.err_text(), "");
    EXPECT_EQ(link, "http://local.example/results/loc-1");
    const auto requests = local.requests();
    // ASSERT, not EXPECT, because requests[0] below would read past the end of an empty list.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].body, to_json(payload()));
}

// One server plays both kinds of service under two path prefixes. Neither URL is a known endpoint,
// so the link comes from cutting the suffix: /new/api/submissions gives /new/results/r-1, and the
// delete page adds "/delete" to that. The token is printed beside the link and is not part of it.
TEST_F(ResultsOverLoopback, PrintsTheDeleteLineOnlyWhenTheReplyHasAToken) {
    const Json with_token{{"status", 201},
                          {"body", Json{{"id", "r-1"}, {"deleteToken", "Tok_en-1"}}.dump()}};
    TestHttpServer server(
        {Json{{"/new/api/submissions", with_token}, {"/old/api/submissions", created("r-2")}}
             .dump()});
    ASSERT_TRUE(server.running());
    CurlHttpClient client;
    // Each delivery gets its own console, so the exact comparison is not mixed with the other's
    // output.
    RecordingConsole current;
    deliver_results(client, current, kEnglish, server.url("/new/api/submissions"), payload(),
                    with_unreachable_production());
    EXPECT_EQ(current.out_text(), "  ✓ Submitted! View at:\n    " + server.url("/new/results/r-1") +
                                      "\n    To delete it, open " +
                                      server.url("/new/results/r-1/delete") +
                                      " and enter this delete token: Tok_en-1\n");
    RecordingConsole older;
    deliver_results(client, older, kEnglish, server.url("/old/api/submissions"), payload(),
                    with_unreachable_production());
    EXPECT_EQ(older.out_text(),
              "  ✓ Submitted! View at:\n    " + server.url("/old/results/r-2") + "\n");
    EXPECT_EQ(current.err_text() + older.err_text(), "");
}

// An empty 200 from production counts as a failed delivery, just like a refused connection, and
// even prints the same warning. Production has already received the document by then, hence one
// request on both servers.
TEST_F(ResultsOverLoopback, UnreadableProductionReplyAlsoFallsBack) {
    TestHttpServer production({Json{{"/api/submissions", {{"status", 200}, {"body", ""}}}}.dump()});
    TestHttpServer local({Json{{"/api/submissions", created("loc-2")}}.dump()});
    ASSERT_TRUE(production.running() && local.running());
    const ServiceEndpoints endpoints{production.url("/api/submissions"), "https://prod.example",
                                     local.url("/api/submissions"), "http://local.example"};
    CurlHttpClient client;
    RecordingConsole console;
    deliver_results(client, console, kEnglish, endpoints.production_api_url, payload(), endpoints);
    EXPECT_EQ(console.out_text(),
              "  ⚠ Production API unreachable, trying localhost...\n"
              "  ✓ Submitted to local server! View at:\n    http://local.example/results/loc-2\n");
    EXPECT_EQ(production.requests().size(), 1u);
    EXPECT_EQ(local.requests().size(), 1u);
}

// The reply is the same empty 200 as in the test above, but this URL is not the production
// endpoint. The parse failure is therefore final: no warning, no second attempt and no link.
TEST_F(ResultsOverLoopback, OtherEndpointWithEmptySuccessDoesNotFallBack) {
    TestHttpServer server({Json{{"/api/submissions", {{"status", 200}, {"body", ""}}}}.dump()});
    ASSERT_TRUE(server.running());
    CurlHttpClient client;
    RecordingConsole console;
    const auto link = deliver_results(client, console, kEnglish, server.url("/api/submissions"),
                                      payload(), with_unreachable_production())
                          .link;
    EXPECT_EQ(link, std::nullopt);
    EXPECT_EQ(console.out_text(), "");
    // rfind with position 0 can match only at the start, so this is a prefix check. The parser's
    // own wording after it is left open.
    EXPECT_EQ(console.err_text().rfind("  ✗ Failed to submit: Failed to parse API response: ", 0),
              0u);
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(ResultsOverLoopback, BuiltInLocalEndpointOnPort3000) {
    const auto local = local_development_server(Json{{"/api/submissions", created("loc-3")}});
    // Whatever else holds the port could answer in the server's place, so the test skips instead
    // of failing.
    if (!local) {
        GTEST_SKIP() << "port 3000 is in use; the built-in local endpoint is not exercised";
    }
    CurlHttpClient client;
    RecordingConsole console;
    // Production is closed but the local endpoint is the built-in one, so the fallback has to
    // arrive at port 3000 by itself.
    const auto endpoints = with_unreachable_production();
    const auto link = deliver_results(client, console, kEnglish, endpoints.production_api_url,
                                      payload(), endpoints)
                          .link;
    EXPECT_EQ(console.out_text(),
              "  ⚠ Production API unreachable, trying localhost...\n"
              "  ✓ Submitted to local server! View at:\n    http://localhost:3000/results/loc-3\n");
    EXPECT_EQ(link, "http://localhost:3000/results/loc-3");
    const auto requests = local->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/api/submissions");
    EXPECT_EQ(requests[0].body, to_json(payload()));
}

// The warning goes to standard output before the second attempt, and the failure goes to the error
// stream after it. Two failed attempts still end in one report, followed by the hint that the
// results were not saved.
TEST_F(ResultsOverLoopback, BothUnreachableGivesOneFailureLine) {
    CurlHttpClient client;
    RecordingConsole console;
    const auto endpoints = unreachable_production(
        "http://127.0.0.1:" + std::to_string(testing::closed_loopback_port()) + "/api/submissions",
        "http://local.example");
    deliver_results(client, console, kEnglish, endpoints.production_api_url, payload(), endpoints);
    EXPECT_EQ(console.out_text(), "  ⚠ Production API unreachable, trying localhost...\n");
    // The port number changes from run to run and the rest of the sentence belongs to libcurl, so
    // the comparison stops at "port".
    EXPECT_EQ(console.err_text().rfind(
                  "  ✗ Failed to submit: Failed to connect to Calorimon API: Failed to connect to "
                  "127.0.0.1 port",
                  0),
              0u)
        << console.err_text();
    EXPECT_NE(console.err_text().find("\n  Results were displayed above but not saved online.\n"),
              std::string::npos);
}

// A service that redirects the POST (to a host that would answer a GET with an id): nothing is
// reported as sent, the result is worth keeping, the local server is not tried, and the document
// goes nowhere else.
TEST_F(ResultsOverLoopback, ARedirectIsReportedAndTheResultKept) {
    // Answers with a valid id, so a client that followed the redirect would report success with
    // "fromget" and fail the checks below.
    TestHttpServer other({Json{{"/y", created("fromget")}}.dump()});
    TestHttpServer local({Json{{"/api/submissions", created("loc")}}.dump()});
    ASSERT_TRUE(other.running() && local.running());
    // When libcurl follows a 302 it turns the POST into a GET, while 307 and 308 keep the method
    // and the body. The list covers both ways in which the document or a follow-up request could
    // reach the other host.
    for (const int status : {302, 307, 308}) {
        TestHttpServer service(
            {Json{{"/api/submissions", {{"status", status}, {"location", other.url("/y")}}}}
                 .dump()});
        ASSERT_TRUE(service.running());
        // The redirecting service is the production endpoint here, so the fallback would be open
        // to it; a redirect must not count as unreachable.
        const ServiceEndpoints endpoints{service.url("/api/submissions"), "https://prod.example",
                                         local.url("/api/submissions"), "http://local.example"};
        CurlHttpClient client;
        RecordingConsole console;
        const Delivery delivery = deliver_results(
            client, console, kEnglish, endpoints.production_api_url, payload(), endpoints);
        EXPECT_EQ(delivery.link, std::nullopt) << status;
        EXPECT_TRUE(delivery.worth_keeping) << status;
        EXPECT_EQ(console.out_text(), "") << status;
        EXPECT_EQ(console.err_text(),
                  "  ✗ Failed to submit: the service answered with a redirect to " +
                      other.url("/y") +
                      ": not sent\n  Results were displayed above but not "
                      "saved online.\n")
            << status;
        EXPECT_EQ(service.requests().size(), 1u) << status;
    }
    // Checked after the loop, so these cover all three statuses together.
    EXPECT_TRUE(other.requests().empty());
    EXPECT_TRUE(local.requests().empty());
}

// As for results, the target is named in the message and never contacted, but the debug upload
// prints one line without the hint about results.
TEST_F(DebugUploadOverLoopback, ARedirectIsReportedAndNotFollowed) {
    TestHttpServer other({Json{{"/y", created("fromget")}}.dump()});
    ASSERT_TRUE(other.running());
    TestHttpServer service(
        {Json{{"/api/debug-logs", {{"status", 307}, {"location", other.url("/y")}}}}.dump()});
    ASSERT_TRUE(service.running());
    CurlHttpClient client;
    RecordingConsole console;
    const auto link = deliver_debug_log(client, console, kEnglish, service.url("/api/submissions"),
                                        log_payload(), with_unreachable_production());
    EXPECT_EQ(link, std::nullopt);
    EXPECT_EQ(console.all_text(),
              "  ✗ Failed to submit debug log: the service answered with a redirect to " +
                  other.url("/y") + ": not sent\n");
    EXPECT_TRUE(other.requests().empty());
}

// The two URL rules differ and both show here. The request path has both "/api/submissions" parts
// replaced, giving /x/api/debug-logs/api/debug-logs, while the link has both cut, giving
// /x/debug/dbg-1.
TEST_F(DebugUploadOverLoopback, RewritesTheEndpointAndSendsTheDocument) {
    TestHttpServer server({Json{{"/x/api/debug-logs/api/debug-logs", created("dbg-1")}}.dump()});
    ASSERT_TRUE(server.running());
    CurlHttpClient client;
    RecordingConsole console;
    const auto link = deliver_debug_log(client, console, kEnglish,
                                        server.url("/x/api/submissions/api/submissions"),
                                        log_payload(), with_unreachable_production());
    EXPECT_EQ(console.all_text(),
              "  ✓ Debug log available at:\n    " + server.url("/x/debug/dbg-1") + "\n");
    EXPECT_EQ(link, server.url("/x/debug/dbg-1"));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/x/api/debug-logs/api/debug-logs");
    EXPECT_EQ(requests[0].body, to_json(log_payload()));
    EXPECT_EQ(requests[0].header("content-type"), "application/json");
    EXPECT_EQ(requests[0].header("user-agent"), "Calorimon-CLI/1.2.6");
    // Pins the order of the headers on the wire, not just their presence.
    EXPECT_LT(requests[0].header_index("content-type"), requests[0].header_index("user-agent"));
}

// Covers three sources for the end of the line: the "error" string of a JSON body, the whole body
// when it is not JSON, and the reader's complaint when a 201 carries no id. The single request
// shows that none of them is retried.
TEST_F(DebugUploadOverLoopback, RefusalsEndTheLineWithTheirDisplayForm) {
    const struct {
        Json route;
        std::string line_end;
    } cases[] = {
        {Json{{"status", 400}, {"body", R"({"error":"log too large"})"}},
         "HTTP 400: log too large"},
        {Json{{"status", 500}, {"body", "Internal Server Error"}},
         "HTTP 500: Internal Server Error"},
        {Json{{"status", 201}, {"body", R"({"stored":true})"}},
         "Failed to parse API response: missing field \"id\""},
    };
    for (const auto& c : cases) {
        TestHttpServer server({Json{{"/api/debug-logs", c.route}}.dump()});
        ASSERT_TRUE(server.running());
        CurlHttpClient client;
        RecordingConsole console;
        const auto link =
            deliver_debug_log(client, console, kEnglish, server.url("/api/submissions"),
                              log_payload(), with_unreachable_production());
        EXPECT_EQ(console.all_text(), "  ✗ Failed to submit debug log: " + c.line_end + "\n");
        EXPECT_EQ(link, std::nullopt);
        EXPECT_EQ(server.requests().size(), 1u);
    }
}

// Unlike deliver_results, the debug upload prints no warning before it tries the local server, so
// all_text() holds just the success lines. The local base is the test server's own root, which
// makes the link point back to it.
TEST_F(DebugUploadOverLoopback, UnreachableProductionFallsBackSilently) {
    TestHttpServer local({Json{{"/api/debug-logs", created("abc")}}.dump()});
    ASSERT_TRUE(local.running());
    const auto endpoints = unreachable_production(local.url("/api/submissions"), local.url(""));
    CurlHttpClient client;
    RecordingConsole console;
    deliver_debug_log(client, console, kEnglish, endpoints.production_api_url, log_payload(),
                      endpoints);
    EXPECT_EQ(console.all_text(),
              "  ✓ Debug log available at:\n    " + local.url("/debug/abc") + "\n");
    EXPECT_EQ(local.requests().size(), 1u);
}

// The built-in local API URL ends in /api/submissions, so the request path below also shows that
// the rewrite is applied to the fallback endpoint, not just to the URL passed in.
TEST_F(DebugUploadOverLoopback, BuiltInLocalEndpointOnPort3000) {
    const auto local = local_development_server(Json{{"/api/debug-logs", created("abc")}});
    if (!local) {
        GTEST_SKIP() << "port 3000 is in use; the built-in local endpoint is not exercised";
    }
    CurlHttpClient client;
    RecordingConsole console;
    const auto endpoints = with_unreachable_production();
    const auto link = deliver_debug_log(client, console, kEnglish, endpoints.production_api_url,
                                        log_payload(), endpoints);
    EXPECT_EQ(console.all_text(),
              "  ✓ Debug log available at:\n    http://localhost:3000/debug/abc\n");
    EXPECT_EQ(link, "http://localhost:3000/debug/abc");
    const auto requests = local->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/api/debug-logs");
}

}  // namespace
}  // namespace calorimon
