// The service started in this process on a loopback port, spoken to over HTTP.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <future>
#include <thread>

#include "server/support/fake_store.h"
#include "server/support/gunzip.h"
#include "server/support/http_client.h"
#include "server/support/test_service.h"
#include "support/documents.h"

namespace calorimon::testing {
namespace {

using Json = nlohmann::json;

// Parses the body as JSON and takes its "id". Both steps throw when the body is not JSON or has no
// such member, so tests that care about a clear message check the status first.
std::string id_of(const Reply& reply) {
    return Json::parse(reply.body).at("id");
}

// Works on error answers of the JSON routes. An HTML error page, as the page routes give, would
// make the parse throw.
std::string error_of(const Reply& reply) {
    return Json::parse(reply.body).at("error");
}

// Gives a submission that differs from the sample in one number. Tests that upload several times
// vary it, because a body sent again within ten minutes is answered as a retry with the first id
// instead of being stored.
std::string with_ambient(double ambient) {
    SubmissionPayload p = sample_submission();
    p.ambientTemp = ambient;
    return to_json(p);
}

TEST(Service, StoresAResultAndAnswersItWithoutTheSessionId) {
    TestService service;
    SubmissionPayload sent = sample_submission();
    sent.cpuTempIdle = 85.0;  // above load: stored, but marked
    const Reply posted = post_json(service.port(), "/api/submissions", to_json(sent));
    ASSERT_EQ(posted.status, 201) << posted.body;
    EXPECT_EQ(posted.header("content-type"), "application/json");
    const std::string id = id_of(posted);
    // The length is part of the contract: the made-up ids used for lookups further down have the
    // same form, so that they count as ids nobody has and not as malformed ones.
    EXPECT_EQ(id.size(), 22u);

    const Reply got = http_request(service.port(), "GET", "/api/results/" + id);
    ASSERT_EQ(got.status, 200);
    const Json result = Json::parse(got.body);
    EXPECT_EQ(result.at("id"), id);
    EXPECT_EQ(result.at("coolingModel"), *sent.coolingModel);
    EXPECT_EQ(result.at("cpuTempIdle"), 85.0);
    // A temperature that was not measured is answered as an explicit null. Were the member left
    // out, at() would throw here.
    EXPECT_TRUE(result.at("gpuTempIdle").is_null());
    EXPECT_EQ(result.at("testDuration"), 120);
    EXPECT_FALSE(result.contains("sessionId"));
    // Searches the raw text too, so that the session id is also noticed when it turns up under
    // another member name or inside another value.
    EXPECT_EQ(got.body.find("cli-000000017c93ee25"), std::string::npos);
    // An odd reading does not cause a refusal. The answer keeps the value 85.0 as sent and adds
    // the flag with its list of reasons, here exactly one.
    EXPECT_EQ(result.at("implausible"), true);
    EXPECT_EQ(result.at("implausibleReasons"),
              Json::array({"CPU idle temperature above load temperature"}));
}

TEST(Service, AcceptsTheDocumentOfAThirtyMinuteRunWithEveryChannelRecorded) {
    TestService service;
    SubmissionPayload sent = sample_submission();
    sent.testDuration = 1800;
    sent.cpuSensor = "hwmon:coretemp Package id 0";
    sent.gpuSensor = "nvidia-smi:temperature.gpu";
    sent.record = sample_record(RECORD_MAX_POINTS);
    sent.sessionKeyed = true;
    const std::string body = to_json(sent);
    // Guards the test itself: if the sample record shrank, a small body would be accepted and
    // prove nothing about long runs. The body must pass 64 KiB and still stay within the 256 KiB
    // that a submission may have.
    ASSERT_GT(body.size(), 64u * 1024u);
    const Reply posted = post_json(service.port(), "/api/submissions", body);
    EXPECT_EQ(posted.status, 201) << posted.body;
}

TEST(Service, AnswersARetriedUploadWithTheFirstIdForTenMinutes) {
    TestService service;
    const std::string body = to_json(sample_submission());
    const Reply first = post_json(service.port(), "/api/submissions", body);
    ASSERT_EQ(first.status, 201);
    // The window includes its end. At 600,000 ms after the first upload the same body is still a
    // retry; the one millisecond added further down puts it outside, and the body is stored as
    // new.
    service.clock().advance(10 * 60 * 1000);
    const Reply retry = post_json(service.port(), "/api/submissions", body);
    // The status tells the two outcomes apart: 201 for a row that was stored, 200 for an upload
    // already known, which gets the id of the first.
    EXPECT_EQ(retry.status, 200);
    EXPECT_EQ(id_of(retry), id_of(first));
    service.clock().advance(1);
    const Reply later = post_json(service.port(), "/api/submissions", body);
    EXPECT_EQ(later.status, 201);
    EXPECT_NE(id_of(later), id_of(first));
    const Reply metrics = http_request(service.port(), "GET", "/metrics");
    // Three uploads leave two rows, the first and the late one. The line break in the searched
    // text ends the number, so that 20 or 21 would not match.
    EXPECT_NE(metrics.body.find("calorimon_stored_rows{table=\"submissions\"} 2\n"),
              std::string::npos)
        << metrics.body;
}

TEST(Service, StoresADebugLog) {
    TestService service;
    const Reply posted = post_json(service.port(), "/api/debug-logs", to_json(sample_debug_log()));
    ASSERT_EQ(posted.status, 201) << posted.body;
    // The id comes from the upload's answer, so this also shows that an id given out by the upload
    // route works on the read route.
    const Reply got = http_request(service.port(), "GET", "/api/debug-logs/" + id_of(posted));
    ASSERT_EQ(got.status, 200);
    EXPECT_EQ(Json::parse(got.body).at("log"), sample_debug_log().log);
}

TEST(Service, RefusesWhatItCannotTake) {
    TestService service;
    const int port = service.port();
    const std::string good = to_json(sample_submission());
    // The requests run while this array is being filled, in the order written, all against one
    // service. The loop below only compares the replies kept here. The oversized body is one byte
    // above the limit, 262,145 spaces, and is refused for its size although it is not JSON either.
    const struct {
        Reply reply;
        int status;
        std::string error;
    } cases[] = {
        {post_json(port, "/api/submissions", with_ambient(151)), 400,
         R"(member "ambientTemp": expected a temperature from -50 to 150, or null)"},
        {post_json(port, "/api/submissions", "{\"testType\":\"cpu\"}"), 400,
         R"(missing member "stressMethod")"},
        {post_json(port, "/api/debug-logs", good), 400, R"(missing member "log")"},
        {http_request(port, "POST", "/api/submissions", good, "text/plain"), 415,
         "content type must be application/json"},
        {http_request(port, "POST", "/api/submissions", good), 415,
         "content type must be application/json"},
        {post_json(port, "/api/submissions", std::string(256 * 1024 + 1, ' ')), 413,
         "body larger than 262144 bytes"},
        {http_request(port, "GET", "/api/results/AAAAAAAAAAAAAAAAAAAAAA"), 404,
         "no result has this id"},
        {http_request(port, "GET", "/api/results/x'%3B%20DROP%20TABLE%20submissions"), 404,
         "no result has this id"},
        {http_request(port, "GET", "/api/nothing/AAAAAAAAAAAAAAAAAAAAAA"), 404, "no such path"},
        {http_request(port, "DELETE", "/api/submissions"), 405, "method not allowed, use POST"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.reply.status, c.status) << c.error;
        // Reading the message through error_of also requires each refusal to have a JSON body,
        // whatever stage of the request handling refused it.
        EXPECT_EQ(error_of(c.reply), c.error);
    }
    // A 405 has to name the methods that do work in its Allow header. The GET here and the DELETE
    // above are refused on the same path.
    EXPECT_EQ(http_request(port, "GET", "/api/submissions").header("allow"), "POST");
    // Parameters after the media type must not matter: with a charset the body is taken as JSON,
    // while text/plain or no type at all got a 415 above.
    EXPECT_EQ(http_request(port, "POST", "/api/submissions", with_ambient(20),
                           "application/json; charset=utf-8")
                  .status,
              201);
}

TEST(Service, ShowsTwoToFourResultsSideBySide) {
    TestService service;
    const int port = service.port();
    std::vector<std::string> ids;
    for (int i = 0; i < 4; ++i) {
        SubmissionPayload p = sample_submission();
        // Loads of 70, 71, 72 and 73 degrees make four different bodies. Equal ones would be
        // answered as retries with status 200 and one shared id.
        p.cpuTempLoad = 70.0 + i;
        const Reply posted = post_json(port, "/api/submissions", to_json(p));
        ASSERT_EQ(posted.status, 201) << posted.body;
        ids.push_back(id_of(posted));
    }
    // These references point into the vector, which is complete by now. Adding another id after
    // this line could move the strings and leave them dangling.
    const std::string& a = ids[0];
    const std::string& b = ids[1];
    // Has the form of an id but belongs to no result, so the answer is 404. A segment that cannot
    // be an id at all, such as "not an id", gives 400 instead.
    const std::string unknown = "AAAAAAAAAAAAAAAAAAAAAA";
    // The rows also fix the order of the checks. Five ids with one repeated are refused for their
    // number, not for the repetition. A slash after two ids opens an empty third segment, which is
    // refused as not being an id. When several ids are unknown the page names them together,
    // leaving out the known one between them.
    const struct {
        std::string target;
        int status;
        std::string says;
    } cases[] = {
        {"/compare/" + a + "/" + b, 200, "2 results side by side"},
        {"/compare/" + ids[3] + "/" + ids[2] + "/" + b + "/" + a, 200, "4 results side by side"},
        {"/compare/" + a, 400, "two to four results"},
        {"/compare/", 400, "two to four results"},
        {"/compare/" + a + "/" + b + "/" + ids[2] + "/" + ids[3] + "/" + a, 400,
         "two to four results"},
        {"/compare/" + a + "/not%20an%20id", 400, "Segment 2 of the address is not a result id."},
        {"/compare/" + a + "/" + b + "/", 400, "Segment 3 of the address is not a result id."},
        {"/compare/" + a + "/" + a, 400, "Result " + a + " is named twice"},
        {"/compare/" + a + "/" + unknown, 404, "No result has the id " + unknown + "."},
        {"/compare/" + unknown + "/" + b + "/BBBBBBBBBBBBBBBBBBBBBB", 404,
         "No result has the ids " + unknown + ", BBBBBBBBBBBBBBBBBBBBBB."},
    };
    for (const auto& c : cases) {
        const Reply page = http_request(port, "GET", c.target);
        EXPECT_EQ(page.status, c.status) << c.target << "\n" << page.body;
        EXPECT_NE(page.body.find(c.says), std::string::npos) << c.target << "\n" << page.body;
        // Refusals on this route are pages as well, so the HTML type and the content security
        // policy are required for 400 and 404 just as for 200.
        EXPECT_EQ(page.header("content-type"), "text/html; charset=utf-8") << c.target;
        EXPECT_FALSE(page.header("content-security-policy").empty()) << c.target;
    }
    const Reply four =
        http_request(port, "GET", "/compare/" + ids[3] + "/" + ids[2] + "/" + b + "/" + a);
    // The results appear in the order of the address, not of upload: the fourth upload is named
    // first here, so its link must come before that of the first upload.
    const auto first = four.body.find("/results/" + ids[3]);
    const auto last = four.body.find("/results/" + a);
    ASSERT_NE(first, std::string::npos);
    EXPECT_LT(first, last);
}

TEST(Service, CompressesTextAnswersForClientsThatTakeGzip) {
    TestService service;
    const int port = service.port();
    const std::string id = id_of(post_json(port, "/api/submissions", to_json(sample_submission())));
    // One page made from stored data and one static file, since the two differ in what their
    // answers vary on.
    for (const std::string& target : {"/results/" + id, std::string("/static/style.css")}) {
        const Reply plain = http_request(port, "GET", target);
        const Reply packed =
            http_request(port, "GET", target, "", "", {{"Accept-Encoding", "gzip"}});
        ASSERT_EQ(plain.status, 200) << target;
        ASSERT_EQ(packed.status, 200) << target;
        // Without an Accept-Encoding header in the request the text goes out as it is. The same
        // target is fetched both ways so that the two answers can be compared.
        EXPECT_EQ(plain.header("content-encoding"), "") << target;
        EXPECT_EQ(packed.header("content-encoding"), "gzip") << target;
        // a page's language comes from Accept-Language when its address names none
        const std::string vary =
            target == "/results/" + id ? "Accept-Language, Accept-Encoding" : "Accept-Encoding";
        // Both forms carry the same Vary header. If the uncompressed answer lacked it, a cache
        // could hand that one to clients of either kind.
        EXPECT_EQ(packed.header("vary"), vary) << target;
        EXPECT_EQ(plain.header("vary"), vary) << target;
        // The two bytes that open each gzip stream. This catches a header that claims gzip over a
        // body left uncompressed.
        EXPECT_EQ(packed.body.substr(0, 2), "\x1f\x8b") << target;
        // Doubling the packed size on the left asks for less than half the original: a page of
        // 10,000 bytes has to shrink below 5,000.
        EXPECT_LT(packed.body.size() * 2, plain.body.size()) << target;
        // The length must be that of the compressed bytes on the wire. With the length of the
        // original the client would wait for bytes that do not come.
        EXPECT_EQ(packed.header("content-length"), std::to_string(packed.body.size())) << target;
    }
    // The health answer is only 15 bytes long, and compressing so little would make it longer. It
    // stays uncompressed even for a client that takes gzip.
    const Reply small =
        http_request(port, "GET", "/healthz", "", "", {{"Accept-Encoding", "gzip"}});
    EXPECT_EQ(small.header("content-encoding"), "");
}

TEST(Service, KeepsAPageInBothFormsAndAnswers304ToTheTagOfEach) {
    TestService service;
    const int port = service.port();
    const std::string id = id_of(post_json(port, "/api/submissions", to_json(sample_submission())));
    using Header = std::pair<std::string, std::string>;
    // Kept in a variable because the same header goes into the plain gzip request, the matching
    // conditional request and the mixed one below.
    const Header gzip{"Accept-Encoding", "gzip"};
    for (const std::string& target : {"/results/" + id, std::string("/")}) {
        // the first request makes and keeps the page; the second is answered from memory
        for (int round = 0; round < 2; ++round) {
            const Reply plain = http_request(port, "GET", target);
            const Reply packed = http_request(port, "GET", target, "", "", {gzip});
            ASSERT_EQ(plain.status, 200) << target;
            ASSERT_EQ(packed.header("content-encoding"), "gzip") << target;
            // A body that cannot be unpacked becomes an empty string here, which differs from the
            // page and so fails the check instead of ending the test with an exception.
            EXPECT_EQ(gunzip(packed.body).value_or(""), plain.body) << target;
            const std::string tag = plain.header("etag");
            // A tag is 32 characters between two quotes, 34 in all. The next check relies on this
            // length when it cuts off the closing quote.
            ASSERT_EQ(tag.size(), 34u) << target;
            // The first 33 characters are the opening quote and the 32 characters of the tag; the
            // suffix brings its own closing quote. So "abc" would become "abc-gzip", still one
            // quoted tag.
            EXPECT_EQ(packed.header("etag"), tag.substr(0, 33) + "-gzip\"") << target;
            // Walks over pointers so that the address tells which form is in hand: the request for
            // the packed form has to repeat Accept-Encoding, or it would ask about the plain one.
            for (const Reply* sent : {&plain, &packed}) {
                std::vector<Header> asked = {{"If-None-Match", sent->header("etag")}};
                if (sent == &packed) {
                    asked.push_back(gzip);
                }
                // A 304 has no body but repeats the tag and the Vary header, by which a client
                // matches it to the copy it holds.
                const Reply same = http_request(port, "GET", target, "", "", asked);
                EXPECT_EQ(same.status, 304) << target;
                EXPECT_EQ(same.body, "") << target;
                EXPECT_EQ(same.header("etag"), sent->header("etag")) << target;
                EXPECT_EQ(same.header("vary"), sent->header("vary")) << target;
            }
            // a tag of the other form is not this form's
            const Reply other =
                http_request(port, "GET", target, "", "", {{"If-None-Match", tag}, gzip});
            // The tag of the plain form sent along with Accept-Encoding: gzip must yield a full
            // answer. A 304 would confirm a copy in an encoding other than the one now chosen.
            EXPECT_EQ(other.status, 200) << target;
        }
    }
    const std::string before = http_request(port, "GET", "/").header("etag");
    post_json(port, "/api/submissions", with_ambient(23.0));
    // Goes one millisecond past the age up to which a kept page is used. Without this step the
    // front page could still be answered from memory, with the old tag and without the new upload.
    service.clock().advance(server::PAGE_MAX_AGE_MS + 1);
    // The old tag is sent along, so a 200 with another tag shows that the page was compared after
    // being made again.
    const Reply changed = http_request(port, "GET", "/", "", "", {{"If-None-Match", before}});
    EXPECT_EQ(changed.status, 200);
    EXPECT_NE(changed.header("etag"), before);
}

TEST(Service, AnswersHealthAndMetrics) {
    TestService service;
    // Has to be asked exactly once and before the metrics, because the counts checked below come
    // from this request.
    const Reply health = http_request(service.port(), "GET", "/healthz");
    EXPECT_EQ(health.status, 200);
    EXPECT_EQ(health.body, R"({"status":"ok"})");
    const Reply metrics = http_request(service.port(), "GET", "/metrics");
    EXPECT_EQ(metrics.status, 200);
    EXPECT_EQ(metrics.header("content-type"), "text/plain; version=0.0.4");
    EXPECT_NE(
        metrics.body.find("calorimon_http_requests_total{route=\"/healthz\",status=\"200\"} 1"),
        std::string::npos)
        << metrics.body;
    // One, not two: the request for the metrics is not yet counted in the answer that it gets
    // itself.
    EXPECT_NE(metrics.body.find("calorimon_http_request_duration_seconds_count 1\n"),
              std::string::npos);
}

TEST(Service, LimitsUploadsPerClientAddress) {
    server::ServiceOptions options = TestService::quiet();
    options.rate_limit_per_minute = 2;
    // The test's own connections come from loopback, so this makes the test client the proxy whose
    // X-Forwarded-For is believed.
    options.trusted_proxy = "127.0.0.1";
    TestService service(options);
    const int port = service.port();
    const auto post_from = [&](const std::string& client, double ambient) {
        return http_request(port, "POST", "/api/submissions", with_ambient(ambient),
                            "application/json", {{"X-Forwarded-For", "6.6.6.6, " + client}});
    };
    EXPECT_EQ(post_from("1.1.1.1", 20).status, 201);
    EXPECT_EQ(post_from("1.1.1.1", 21).status, 201);
    const Reply limited = post_from("1.1.1.1", 22);
    EXPECT_EQ(limited.status, 429);
    // Two uploads a minute means one becomes free every 60 / 2 = 30 seconds. The clock of the
    // service stands still between the uploads, so the full 30 seconds are left.
    EXPECT_EQ(limited.header("retry-after"), "30");
    EXPECT_EQ(error_of(limited), "too many uploads, retry in 30 s");
    EXPECT_EQ(post_from("2.2.2.2", 23).status, 201);
    // Requests that upload nothing are answered even though an upload limit has been reached.
    EXPECT_EQ(http_request(port, "GET", "/healthz").status, 200);
    // After exactly the announced 30 seconds one more upload passes, so a client that follows
    // Retry-After is not refused again.
    service.clock().advance(30'000);
    EXPECT_EQ(post_from("1.1.1.1", 24).status, 201);
}

TEST(Service, LimitsIpv6ClientsPerSlash64NetworkAndIpv4ClientsPerAddress) {
    server::ServiceOptions options = TestService::quiet();
    options.rate_limit_per_minute = 1;
    options.trusted_proxy = "127.0.0.1";
    TestService service(options);
    // The order of the rows matters. With one upload a minute and a clock that is not moved, the
    // first row of a network or address uses up its allowance, and the later rows that fall under
    // it get 429.
    const struct {
        const char* client;
        int status;
    } uploads[] = {
        {"2001:db8:1:2::1", 201},
        {"2001:db8:1:2::2", 429},                   // same /64
        {"2001:db8:1:2:ffff:ffff:ffff:ffff", 429},  // same /64
        {"2001:db8:1:3::1", 201},                   // the next /64
        {"2001:db8:1:3:0:0:0:1", 429},              // written otherwise
        {"1.2.3.4", 201},
        {"::ffff:1.2.3.4", 429},  // the same IPv4 address
        {"1.2.3.5", 201},         // the next IPv4 address
    };
    // Rises by one per row, from 20 to 27, so that the bodies differ and no row is answered as a
    // retry of an earlier one.
    double ambient = 20;
    for (const auto& upload : uploads) {
        const Reply reply =
            http_request(service.port(), "POST", "/api/submissions", with_ambient(ambient++),
                         "application/json", {{"X-Forwarded-For", upload.client}});
        EXPECT_EQ(reply.status, upload.status) << upload.client << ": " << reply.body;
    }
}

TEST(Service, IgnoresForwardedForFromUntrustedPeers) {
    server::ServiceOptions options = TestService::quiet();
    options.rate_limit_per_minute = 1;
    // No trusted proxy is set in this test, so the header is ignored and both uploads count for
    // the loopback address they come from. Otherwise a client could escape the limit by naming a
    // new address each time.
    TestService service(options);
    const auto post_from = [&](const std::string& client, double ambient) {
        return http_request(service.port(), "POST", "/api/submissions", with_ambient(ambient),
                            "application/json", {{"X-Forwarded-For", client}});
    };
    EXPECT_EQ(post_from("1.1.1.1", 20).status, 201);
    EXPECT_EQ(post_from("2.2.2.2", 21).status, 429);
}

TEST(Connections, CutsOffAClientThatSendsItsHeadOneBytePerSecond) {
    server::ConnectionLimits limits;
    // Short enough to keep the test quick, yet longer than the pause between two bytes. A limit
    // that started again with each byte would therefore not cut this client off; only one on the
    // whole head does.
    limits.header_time = std::chrono::milliseconds(1500);
    TestService service(TestService::quiet(), limits);
    RawConnection slow(service.port());
    ASSERT_TRUE(slow.open());
    const std::string head = "GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n";
    const auto start = std::chrono::steady_clock::now();
    bool cut = false;
    for (std::size_t i = 0; i < 6 && !cut; ++i) {
        // A failed send counts as cut off too, since the service may have closed the connection
        // already. Otherwise the wait for the close, up to 1000 ms, also serves as the pause
        // before the next byte. With a limit of 1500 ms the cut is expected during the second
        // wait.
        cut = !slow.send(head.substr(i, 1)) || slow.closed_within(1000);
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(cut);
    // Six bytes would take about six seconds. The bound of four leaves room for a slow machine and
    // still tells a cut by the time limit from one that came late.
    EXPECT_LT(took.count(), 4.0);
    // Cutting off one client must leave the service able to answer others.
    EXPECT_EQ(http_request(service.port(), "GET", "/healthz").status, 200);
}

TEST(Connections, RefusesAnOversizedBodyBeforeItIsSent) {
    TestService service;
    RawConnection upload(service.port());
    ASSERT_TRUE(upload.open());
    // Announces 5,000,000 bytes but sends 1000 and then nothing more. The answer has to come from
    // the Content-Length alone; a service that read the body first would wait for the rest.
    ASSERT_TRUE(
        upload.send("POST /api/debug-logs HTTP/1.1\r\nHost: x\r\n"
                    "Content-Type: application/json\r\nContent-Length: 5000000\r\n\r\n" +
                    std::string(1000, ' ')));
    const std::string answer = upload.receive(5000);
    EXPECT_EQ(answer.rfind("HTTP/1.1 413 ", 0), 0u) << answer;
    // The limit named is 1 MiB, that of the debug logs, where submissions have 256 KiB. So the
    // limit of the route is already known when the head has been read.
    EXPECT_NE(answer.find(R"({"error":"body larger than 1048576 bytes"})"), std::string::npos);
}

TEST(Connections, RefusesAnOversizedChunkedBodyWhileItArrives) {
    TestService service;
    RawConnection upload(service.port());
    ASSERT_TRUE(upload.open());
    ASSERT_TRUE(
        upload.send("POST /api/submissions HTTP/1.1\r\nHost: x\r\n"
                    "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n"));
    // A chunk states its size in hexadecimal: 8000 is 32,768 bytes, the same number as the 0x8000
    // spaces that follow.
    const std::string chunk = "8000\r\n" + std::string(0x8000, ' ') + "\r\n";
    // Nine chunks of 32 KiB pass the 256 KiB a result document may hold.
    bool sent = true;
    // Eight chunks make 262,144 bytes, exactly the limit, and the ninth exceeds it. The closing
    // chunk of size zero is not sent, so the refusal cannot wait for the end of the body. A failed
    // send ends the loop without failing the test, because the service may answer and close early;
    // the reply decides.
    for (int i = 0; i < 9 && sent; ++i) {
        sent = upload.send(chunk);
    }
    const std::string answer = upload.receive(5000);
    EXPECT_EQ(answer.rfind("HTTP/1.1 413 ", 0), 0u) << answer;
}

TEST(Connections, StopsPromptlyWithAnIdleKeptAliveConnection) {
    auto service = std::make_unique<TestService>();
    RawConnection idle(service->port());
    // HTTP/1.1 keeps a connection open unless told otherwise, so after the answer this one stays
    // open with no request under way.
    ASSERT_TRUE(idle.send("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n"));
    EXPECT_NE(idle.receive(5000).find("200 OK"), std::string::npos);
    const auto start = std::chrono::steady_clock::now();
    service->stop(std::chrono::milliseconds(4000));
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    // The four seconds given to stop are for requests still being answered. An idle connection
    // must not use them up, hence the much lower bound of one second.
    EXPECT_LT(took.count(), 1.0);
    EXPECT_TRUE(idle.closed_within(1000));
}

// The service over a fake store: what the store is asked, and how the service answers while the
// store is slow or in trouble.

using server::ModelKind;
using server::StoreFailure;

// Service options with `threads` store threads, `queue` reads waiting at most, and no access log.
server::ServiceOptions store_threads(std::size_t threads, std::size_t queue) {
    server::ServiceOptions options = TestService::quiet();
    options.store_threads = threads;
    options.store_queue = queue;
    return options;
}

// Connection limits with a single network thread, so that a read held on it would hold every
// other request.
server::ConnectionLimits one_network_thread() {
    server::ConnectionLimits limits;
    limits.threads = 1;
    return limits;
}

// Opens the store's gate when it goes, so that a failed check never leaves requests waiting.
struct OpenGateAtEnd {
    // Has to be declared after the futures from std::async that depend on the gate. Locals are
    // destroyed in reverse order and such a future waits in its destructor for its request, so the
    // gate must open before that. The store itself has to outlive this object.
    FakeStore& store;
    ~OpenGateAtEnd() { store.open_gate(); }
};

// Returns the path with the first letter of its last segment written as %XX.
std::string percent_spelled(const std::string& path) {
    // Turns "/results/abc" into "/results/%61bc", another spelling of the same address. The last
    // segment must not be empty: for a path that ends in a slash the final substr would start
    // beyond the end and throw.
    const std::size_t at = path.rfind('/') + 1;
    // Room for the percent sign, two hexadecimal digits and the terminating zero. The cast to
    // unsigned char below keeps the number within two digits where char is signed.
    char escaped[4];
    std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(path[at]));
    return path.substr(0, at) + escaped + path.substr(at + 1);
}

std::string posted_id(int port, const std::string& target, const std::string& body) {
    const Reply posted = post_json(port, target, body);
    // An ASSERT cannot be used in a function that returns a value, so a failure is only recorded
    // here. The empty id returned then spares the caller an exception from an error body without
    // "id".
    EXPECT_EQ(posted.status, 201) << posted.body;
    return posted.status == 201 ? id_of(posted) : "";
}

TEST(ServiceOverItsStore, AnswersHealthAndMetricsWhileAStoreReadIsSlow) {
    FakeStore store;
    TestService service(store_threads(1, 4), one_network_thread(), &store);
    const int port = service.port();
    const std::string id = posted_id(port, "/api/submissions", to_json(sample_submission()));
    // Closed only after the upload, which reads the store as well for its headline and would
    // itself get stuck at the gate.
    store.close_gate();
    auto slow =
        std::async(std::launch::async, [&] { return http_request(port, "GET", "/results/" + id); });
    const OpenGateAtEnd opener{store};  // before the future waits for its answer
    // Makes sure that the slow read has really reached the store. Without this the requests below
    // could be answered before it began and would prove nothing.
    ASSERT_TRUE(store.wait_at_gate(1, std::chrono::seconds(5)));
    // the read waits at the gate while these are answered on the one network thread
    for (const char* path : {"/healthz", "/metrics", "/static/style.css"}) {
        RawConnection client(port);
        ASSERT_TRUE(client.send("GET " + std::string(path) + " HTTP/1.1\r\nHost: x\r\n\r\n"));
        EXPECT_EQ(client.receive(5000).rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << path;
    }
    store.open_gate();
    EXPECT_EQ(slow.get().status, 200);
}

TEST(ServiceOverItsStore, MakesNoMorePagesAtOnceThanItsRenderSlots) {
    FakeStore store;
    // Three store threads and a queue of eight leave room for both reads, so that the single
    // render slot is the one thing that can hold the second page back.
    server::ServiceOptions options = store_threads(3, 8);
    options.render_slots = 1;
    TestService service(options, one_network_thread(), &store);
    const int port = service.port();
    const std::string id = posted_id(port, "/api/submissions", to_json(sample_submission()));
    store.close_gate();
    std::future<Reply> pages[] = {
        std::async(std::launch::async, [&] { return http_request(port, "GET", "/results/" + id); }),
        std::async(std::launch::async, [&] { return http_request(port, "GET", "/debug/" + id); })};
    const OpenGateAtEnd opener{store};
    ASSERT_TRUE(store.wait_at_gate(1, std::chrono::seconds(5)));
    // the second page waits for the slot, not at the store; health is answered meanwhile
    EXPECT_FALSE(store.wait_at_gate(2, std::chrono::milliseconds(300)));
    RawConnection client(port);
    ASSERT_TRUE(client.send("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n"));
    EXPECT_EQ(client.receive(5000).rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
    store.open_gate();
    EXPECT_EQ(pages[0].get().status, 200);
    EXPECT_EQ(pages[1].get().status, 404);  // the id is a result's, not a log's
}

TEST(ServiceOverItsStore, AnswersBusyAtOnceWhenTheReadsQueueIsFull) {
    FakeStore store;
    TestService service(store_threads(1, 1), one_network_thread(), &store);
    const int port = service.port();
    // Stored while the gate is open. From here on the one store thread is to be held by a single
    // read.
    const std::string id = posted_id(port, "/api/submissions", to_json(sample_submission()));
    store.close_gate();
    auto running = std::async(std::launch::async,
                              [&] { return http_request(port, "GET", "/api/results/" + id); });
    const OpenGateAtEnd opener{store};
    ASSERT_TRUE(store.wait_at_gate(1, std::chrono::seconds(5)));
    // the one store thread is held: of two more reads one waits in the queue, the other is refused
    std::future<Reply> pages[] = {
        std::async(std::launch::async, [&] { return http_request(port, "GET", "/results/" + id); }),
        std::async(std::launch::async, [&] { return http_request(port, "GET", "/debug/" + id); })};
    int refused = -1;
    // Which of the two reads is refused depends on which arrives last, so both are polled in turn.
    // The loop gives up after about 500 × 2 × 10 ms = 10 seconds.
    for (int round = 0; round < 500 && refused < 0; ++round) {
        for (int i = 0; i < 2 && refused < 0; ++i) {
            if (pages[i].wait_for(std::chrono::milliseconds(10)) == std::future_status::ready) {
                refused = i;
            }
        }
    }
    // The gate is opened by hand because these two futures were declared after the opener and are
    // destroyed before it. Returning with the gate closed would leave them waiting for reads that
    // cannot end.
    if (refused < 0) {
        store.open_gate();
        FAIL() << "neither read was refused";
    }
    const Reply busy = pages[refused].get();
    EXPECT_EQ(busy.status, 503);
    EXPECT_EQ(busy.header("retry-after"), "1");
    // A page route gives its refusal as a page, too. The wait it proposes is one second, since a
    // full queue empties as soon as the reads move on.
    EXPECT_EQ(busy.header("content-type"), "text/html; charset=utf-8");
    EXPECT_NE(busy.body.find("busy"), std::string::npos) << busy.body;
    store.open_gate();
    EXPECT_EQ(running.get().status, 200);
    const Reply waited = pages[1 - refused].get();
    // If the result page was refused, the one that waited is the debug page and finds no log. If
    // the debug page was refused, the result page must come out normally.
    EXPECT_EQ(waited.status, refused == 0 ? 404 : 200);  // the id is a result's, not a log's
}

TEST(ServiceOverItsStore, KeepsOneAnswerForEverySpellingOfAnAddress) {
    FakeStore store;
    store.add_model({ModelKind::Cpu, "Ryzen 7", 3});
    TestService service(TestService::quiet(), {}, &store);
    const int port = service.port();
    // %52 is "R" and %37 is "7", so all three address the model "Ryzen 7". The counts below allow
    // one set of reads for the three requests, which means the kept answer goes by the decoded
    // address.
    for (const char* target : {"/cpus/Ryzen%207", "/cpus/%52yzen%207", "/cpus/Ryzen%20%37"}) {
        EXPECT_EQ(http_request(port, "GET", target).status, 200) << target;
    }
    EXPECT_EQ(store.times_asked("model cpu Ryzen 7"), 1u);
    EXPECT_EQ(store.times_asked("cpu Ryzen 7 steady resistance"), 1u);
    EXPECT_EQ(store.times_asked("cpu Ryzen 7 single rise"), 1u);
    const std::string id = posted_id(port, "/api/submissions", to_json(sample_submission()));
    // Taken as a base so that the checks below count only the reads made by the requests of this
    // test, not those of the upload.
    const std::size_t read = store.times_asked("submission " + id);  // for the upload's headline
    for (const std::string& target : {"/results/" + id, percent_spelled("/results/" + id)}) {
        EXPECT_EQ(http_request(port, "GET", target).status, 200) << target;
    }
    EXPECT_EQ(store.times_asked("submission " + id), read + 1);
    EXPECT_EQ(http_request(port, "GET", percent_spelled("/api/results/" + id)).status, 200);
    EXPECT_EQ(http_request(port, "GET", "/api/results/" + id).status, 200);
    EXPECT_EQ(store.times_asked("submission " + id), read + 2);  // the page and the JSON
    // Two characters that are not hexadecimal digits make the escape invalid. The answer is an
    // ordinary 404, not a server error.
    EXPECT_EQ(http_request(port, "GET", "/api/results/%zz").status, 404);
}

TEST(ServiceOverItsStore, KeepsOneComparePageForItsIdsInOrder) {
    FakeStore store;
    TestService service(TestService::quiet(), {}, &store);
    const int port = service.port();
    const std::string a = posted_id(port, "/api/submissions", to_json(sample_submission()));
    SubmissionPayload other = sample_submission();
    other.cpuTempLoad = 75.0;
    const std::string b = posted_id(port, "/api/submissions", to_json(other));
    const std::string path = "/compare/" + a + "/" + b;
    // each upload's headline read each once
    const std::size_t read_a = store.times_asked("submission " + a);
    const std::size_t read_b = store.times_asked("submission " + b);
    // Asks for the same page three times, once in another spelling. Each of the two results may be
    // read just once more for all three.
    for (const std::string& target : {path, percent_spelled(path), path}) {
        EXPECT_EQ(http_request(port, "GET", target).status, 200) << target;
    }
    EXPECT_EQ(store.times_asked("submission " + a), read_a + 1);
    EXPECT_EQ(store.times_asked("submission " + b), read_b + 1);
    EXPECT_EQ(http_request(port, "GET", "/compare/" + b + "/" + a).status, 200);
    EXPECT_EQ(store.times_asked("submission " + a), read_a + 2) << "another order, another page";
}

TEST(ServiceOverItsStore, KeepsOneAnswerPerPageOfTheSiteWhateverItsSpelling) {
    FakeStore store;
    store.add_model({ModelKind::Gpu, "RTX 3080", 2});
    store.add_model({ModelKind::Laptop, "ThinkPad", 1});
    TestService service(TestService::quiet(), {}, &store);
    const int port = service.port();
    // Each row lists addresses that must share one kept page, with the store question that may
    // rise by one for the whole row. Parameters that change nothing do not make a new page: an
    // unknown one, a sort order that is the default or not known, page 1, a sort on the search
    // page. Spaces around the search words, written as plus signs, are dropped.
    const struct {
        std::vector<std::string> targets;
        std::string asked;
    } pages[] = {
        {{"/", "/?x=1"}, "kinds"},
        {{"/gpus/RTX%203080", "/gpus/%52TX%203080"}, "model gpu RTX 3080"},
        {{"/laptops/ThinkPad", "/laptops/Think%50ad"}, "latest laptop ThinkPad"},
        {{"/cpus/", "/cpus/?sort=count", "/cpus/?page=1", "/cpus/?sort=other&page=1"},
         "models cpu"},
        {{"/search?q=rtx", "/search?q=+rtx+", "/search?q=%72tx&sort=name"}, "find rtx"},
    };
    for (const auto& page : pages) {
        // The count is taken before each row, because a question may have been asked already for
        // an earlier page.
        const std::size_t before = store.times_asked(page.asked);
        for (const std::string& target : page.targets) {
            const Reply reply = http_request(port, "GET", target);
            EXPECT_EQ(reply.status, 200) << target;
            EXPECT_EQ(reply.header("content-type"), "text/html; charset=utf-8") << target;
        }
        EXPECT_EQ(store.times_asked(page.asked), before + 1) << page.asked;
    }
    const std::size_t before = store.times_asked("models gpu");
    EXPECT_EQ(http_request(port, "GET", "/gpus/?sort=name").status, 200);
    EXPECT_EQ(store.times_asked("models gpu"), before + 1);  // another order, another page
    EXPECT_EQ(http_request(port, "GET", "/gpus/Nothing").status, 404);
    EXPECT_EQ(store.times_asked("latest gpu Nothing"), 0u);  // no results: nothing more is read
    // Without a search word the page is still answered, but the store is not asked to look for an
    // empty text.
    EXPECT_EQ(http_request(port, "GET", "/search").status, 200);
    EXPECT_EQ(store.times_asked("find "), 0u);
}

TEST(ServiceOverItsStore, MakesTheAnswersOfLargeDebugLogsAgainEachTime) {
    FakeStore store;
    TestService service(TestService::quiet(), {}, &store);
    const int port = service.port();
    DebugLogPayload large = sample_debug_log();
    // The log text alone is as long as the constant, which is already enough for its answers not
    // to be kept. The bound saves memory at the price of reading such a log again.
    large.log = std::string(server::LARGEST_KEPT_DEBUG_LOG, 'x');
    const std::string large_id = posted_id(port, "/api/debug-logs", to_json(large));
    const std::string small_id = posted_id(port, "/api/debug-logs", to_json(sample_debug_log()));
    for (int i = 0; i < 2; ++i) {
        for (const std::string& id : {large_id, small_id}) {
            EXPECT_EQ(http_request(port, "GET", "/api/debug-logs/" + id).status, 200);
            EXPECT_EQ(http_request(port, "GET", "/debug/" + id).status, 200);
        }
    }
    // Two rounds with one JSON answer and one page each make four reads for the large log. The
    // small one is read twice, once for each kind of answer, and its second round comes from
    // memory.
    EXPECT_EQ(store.times_asked("debug-log " + large_id), 4u);
    EXPECT_EQ(store.times_asked("debug-log " + small_id), 2u);
}

TEST(ServiceOverItsStore, AnswersPagesWithAShortPageWhenTheStoreFails) {
    // The two rows are the two kinds of trouble. A lost connection is expected to pass: 503, a
    // Retry-After and a failing health check. A failed statement says nothing about later ones:
    // 500, no time to retry, and health stays good.
    const struct {
        StoreFailure failure;
        int status;
        std::string retry_after;
        std::string words;
        int health;
        // A pointer to a member of the page texts, so that the expected words are looked up in the
        // Spanish texts when the check runs instead of being repeated here.
        server::PageText spanish;
    } cases[] = {
        {{"the database connection was lost", true},
         503,
         "5",
         "cannot be reached just now",
         503,
         &server::PageTexts::unavailable_message},
        {{"statement failed: malformed"},
         500,
         "",
         "Something went wrong",
         200,
         &server::PageTexts::failed_heading},
    };
    server::ServiceOptions options = TestService::quiet();
    options.store_check_every = std::chrono::hours(1);  // no check ends the trouble
    for (const auto& c : cases) {
        // A new store and service for each row keep the trouble, the kept pages and the health of
        // one row out of the next.
        FakeStore store;
        TestService service(options, {}, &store);
        const int port = service.port();
        const std::string id = posted_id(port, "/api/submissions", to_json(sample_submission()));
        const std::string log_id = posted_id(port, "/api/debug-logs", to_json(sample_debug_log()));
        // Set after the two uploads, which must succeed to give the ids used in the addresses.
        store.fail_reads(c.failure);
        // None of these pages has been asked for yet, so no kept copy can hide the failure.
        // Several name things the store does not hold, such as a log's id among results to
        // compare. The failure must win over a 404, since a store that cannot be read has not said
        // that something is missing.
        for (const std::string& target :
             {"/results/" + id, "/debug/" + log_id, std::string("/cpus/Ryzen%207"),
              "/compare/" + id + "/" + log_id, std::string("/gpus/RTX"), std::string("/"),
              std::string("/laptops/"), std::string("/search?q=ryzen")}) {
            const Reply page = http_request(port, "GET", target);
            EXPECT_EQ(page.status, c.status) << target;
            EXPECT_EQ(page.header("content-type"), "text/html; charset=utf-8") << target;
            EXPECT_EQ(page.header("retry-after"), c.retry_after) << target;
            EXPECT_NE(page.body.find(c.words), std::string::npos) << page.body;
            // The search address has a query already and takes "&lang=es"; the others begin one
            // with "?lang=es".
            const char* join = target.find('?') == std::string::npos ? "?" : "&";
            const Reply spanish = http_request(port, "GET", target + join + "lang=es");
            EXPECT_EQ(spanish.status, c.status) << target;
            EXPECT_NE(spanish.body.find(std::string(server::page_texts(Lang::Es).*c.spanish)),
                      std::string::npos)
                << spanish.body;
        }
        // The JSON route gives the same status and Retry-After as the pages for the same failure;
        // just the form of the body differs.
        const Reply json = http_request(port, "GET", "/api/results/" + id);
        EXPECT_EQ(json.status, c.status);
        EXPECT_EQ(json.header("content-type"), "application/json");
        EXPECT_EQ(json.header("retry-after"), c.retry_after);
        EXPECT_EQ(http_request(port, "GET", "/healthz").status, c.health) << c.failure.message;
    }
}

TEST(ServiceOverItsStore, TellsTheHealthOfTheLastWrite) {
    // The first three rows are troubles that would stop other writes too: the disk is full, the
    // database is read-only or cannot be reached. They give 503 and turn health bad. The last is
    // about a single value, so that upload fails with 500 while the service remains healthy.
    const struct {
        StoreFailure failure;
        int status;
        std::string retry_after;
        int health;
    } cases[] = {
        {{"statement failed: database or disk is full", false, true}, 503, "5", 503},
        {{"statement failed: attempt to write a readonly database", false, true}, 503, "5", 503},
        {{"cannot connect to the database: timeout expired", true}, 503, "5", 503},
        {{"value too long for type character varying(200)"}, 500, "", 200},
    };
    server::ServiceOptions options = TestService::quiet();
    options.store_check_every = std::chrono::hours(1);  // only writes tell
    for (const auto& c : cases) {
        FakeStore store;
        TestService service(options, {}, &store);
        const int port = service.port();
        store.fail_writes(c.failure);
        const Reply refused = post_json(port, "/api/submissions", to_json(sample_submission()));
        EXPECT_EQ(refused.status, c.status) << c.failure.message;
        EXPECT_EQ(refused.header("retry-after"), c.retry_after);
        const Reply sick = http_request(port, "GET", "/healthz");
        EXPECT_EQ(sick.status, c.health) << c.failure.message;
        // An unhealthy answer passes on the message of the store, so that whoever watches the
        // service learns the cause. A healthy one has no "reason", and at() would throw.
        if (c.health == 503) {
            const Json health = Json::parse(sick.body);
            EXPECT_EQ(health.at("status"), "unhealthy");
            EXPECT_NE(health.at("reason").get<std::string>().find(c.failure.message),
                      std::string::npos)
                << sick.body;
        }
        // With the store's own check an hour away, the successful write that follows is what must
        // bring health back. It goes to another table than the failed one, so health belongs to
        // the store as a whole.
        store.fail_writes(std::nullopt);
        EXPECT_EQ(post_json(port, "/api/debug-logs", to_json(sample_debug_log())).status, 201);
        const Reply well = http_request(port, "GET", "/healthz");
        EXPECT_EQ(well.status, 200);
        EXPECT_EQ(well.body, R"({"status":"ok"})");
    }
}

TEST(ServiceOverItsStore, BecomesHealthyWhenItsCheckOfTheStoreSucceeds) {
    FakeStore store;
    server::ServiceOptions options = TestService::quiet();
    options.store_check_every = std::chrono::milliseconds(10);
    TestService service(options, {}, &store);
    const int port = service.port();
    const StoreFailure full{"statement failed: database or disk is full", false, true};
    store.fail_writes(full);
    // The checks have to fail along with the writes. Otherwise the next one, ten milliseconds
    // later, could clear the trouble before it is seen.
    store.fail_checks(full);
    EXPECT_EQ(post_json(port, "/api/submissions", to_json(sample_submission())).status, 503);
    // Waits up to about 500 × 10 ms = 5 seconds for two checks. The health asked after this is
    // then known to hold while checks are running, not just before the first.
    for (int i = 0; i < 500 && store.times_asked("check") < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GE(store.times_asked("check"), 2u);
    EXPECT_EQ(http_request(port, "GET", "/healthz").status, 503);
    // Only the checks recover. Writes still fail and none is tried, so the return to health can
    // come from nothing but a check.
    store.fail_checks(std::nullopt);
    Reply health;
    for (int i = 0; i < 500 && health.status != 200; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        health = http_request(port, "GET", "/healthz");
    }
    EXPECT_EQ(health.status, 200);
}

TEST(ServiceOverItsStore, NoticesAStoreThatCannotBeReachedWithoutARequest) {
    FakeStore store;
    server::ServiceOptions options = TestService::quiet();
    options.store_check_every = std::chrono::milliseconds(10);
    TestService service(options, {}, &store);
    // Asks for the health every ten milliseconds until it has the wanted status, and returns the
    // last one seen. After a timeout the failed comparison then prints what the service really
    // answered.
    const auto health_within_5s = [&](int status) {
        Reply health;
        for (int i = 0; i < 500 && health.status != status; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            health = http_request(service.port(), "GET", "/healthz");
        }
        return health.status;
    };
    // Failing reads are enough for the check to notice the trouble, and no page or upload is
    // requested here. The health route is the one asked.
    store.fail_reads(StoreFailure{"cannot connect to the database: timeout expired", true});
    EXPECT_EQ(health_within_5s(503), 503);
    store.fail_reads(std::nullopt);
    EXPECT_EQ(health_within_5s(200), 200);
}

TEST(ServiceOverItsStore, CountsRowsInMemoryFromOneCountAndTheWritesSince) {
    // The store begins with rows that this service did not write, so the right totals need both
    // the count from the store and the writes made since.
    FakeStore store({{"submissions", 5}, {"debug_logs", 2}});
    TestService service(TestService::quiet(), {}, &store);
    const int port = service.port();
    const std::string body = to_json(sample_submission());
    EXPECT_EQ(post_json(port, "/api/submissions", body).status, 201);
    EXPECT_EQ(post_json(port, "/api/submissions", body).status, 200);  // the same upload again
    EXPECT_EQ(post_json(port, "/api/debug-logs", to_json(sample_debug_log())).status, 201);
    // The write refused after this must not be counted. Debug logs go from 2 to 3 with the one
    // that was stored, and submissions from 5 to 6, as the repeated upload added no row.
    store.fail_writes(StoreFailure{"statement failed: database or disk is full", false, true});
    EXPECT_EQ(post_json(port, "/api/debug-logs", to_json(sample_debug_log())).status, 503);
    for (int i = 0; i < 2; ++i) {
        const Reply metrics = http_request(port, "GET", "/metrics");
        EXPECT_NE(metrics.body.find("calorimon_stored_rows{table=\"debug_logs\"} 3\n"
                                    "calorimon_stored_rows{table=\"submissions\"} 6\n"),
                  std::string::npos)
            << metrics.body;
    }
    // Two requests for the metrics lead to one count in the store. Counting rows for each request
    // would burden a large database whenever the metrics are collected.
    EXPECT_EQ(store.times_asked("count"), 1u);
}

TEST(ServiceOverItsStore, AnswersAReadHeldInTheStoreBeforeItStops) {
    FakeStore store;
    auto service = std::make_unique<TestService>(store_threads(1, 4), one_network_thread(), &store);
    const int port = service->port();
    const std::string id = posted_id(port, "/api/submissions", to_json(sample_submission()));
    store.close_gate();
    auto held = std::async(std::launch::async,
                           [&] { return http_request(port, "GET", "/api/results/" + id); });
    const OpenGateAtEnd opener{store};
    ASSERT_TRUE(store.wait_at_gate(1, std::chrono::seconds(5)));
    // Runs in another thread because stop is expected to block while the read is held, and this
    // thread has to open the gate meanwhile.
    auto stopped =
        std::async(std::launch::async, [&] { service->stop(std::chrono::milliseconds(4000)); });
    // The timeout is the wanted outcome: after 200 ms stop still waits for the held read, well
    // within the 4000 ms it was given.
    EXPECT_EQ(stopped.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    store.open_gate();
    // The client gets its full answer although stopping began before the store gave the data. Only
    // then does stop have to return.
    EXPECT_EQ(held.get().status, 200);
    EXPECT_EQ(stopped.wait_for(std::chrono::seconds(5)), std::future_status::ready);
}

}  // namespace
}  // namespace calorimon::testing
