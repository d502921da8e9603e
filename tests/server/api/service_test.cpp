// The service started in this process on a loopback port, spoken to over HTTP.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

#include "server/support/http_client.h"
#include "server/support/test_service.h"
#include "support/documents.h"

namespace calorimon::testing {
namespace {

using Json = nlohmann::json;

std::string id_of(const Reply& reply) {
    return Json::parse(reply.body).at("id");
}

std::string error_of(const Reply& reply) {
    return Json::parse(reply.body).at("error");
}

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
    EXPECT_EQ(id.size(), 22u);

    const Reply got = http_request(service.port(), "GET", "/api/results/" + id);
    ASSERT_EQ(got.status, 200);
    const Json result = Json::parse(got.body);
    EXPECT_EQ(result.at("id"), id);
    EXPECT_EQ(result.at("coolingModel"), *sent.coolingModel);
    EXPECT_EQ(result.at("cpuTempIdle"), 85.0);
    EXPECT_TRUE(result.at("gpuTempIdle").is_null());
    EXPECT_EQ(result.at("testDuration"), 120);
    EXPECT_FALSE(result.contains("sessionId"));
    EXPECT_EQ(got.body.find("cli-000000017c93ee25"), std::string::npos);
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
    ASSERT_GT(body.size(), 64u * 1024u);
    const Reply posted = post_json(service.port(), "/api/submissions", body);
    EXPECT_EQ(posted.status, 201) << posted.body;
}

TEST(Service, AnswersARetriedUploadWithTheFirstIdForTenMinutes) {
    TestService service;
    const std::string body = to_json(sample_submission());
    const Reply first = post_json(service.port(), "/api/submissions", body);
    ASSERT_EQ(first.status, 201);
    service.clock().advance(10 * 60 * 1000);
    const Reply retry = post_json(service.port(), "/api/submissions", body);
    EXPECT_EQ(retry.status, 200);
    EXPECT_EQ(id_of(retry), id_of(first));
    service.clock().advance(1);
    const Reply later = post_json(service.port(), "/api/submissions", body);
    EXPECT_EQ(later.status, 201);
    EXPECT_NE(id_of(later), id_of(first));
    const Reply metrics = http_request(service.port(), "GET", "/metrics");
    EXPECT_NE(metrics.body.find("calorimon_stored_rows{table=\"submissions\"} 2\n"),
              std::string::npos)
        << metrics.body;
}

TEST(Service, StoresADebugLog) {
    TestService service;
    const Reply posted = post_json(service.port(), "/api/debug-logs", to_json(sample_debug_log()));
    ASSERT_EQ(posted.status, 201) << posted.body;
    const Reply got = http_request(service.port(), "GET", "/api/debug-logs/" + id_of(posted));
    ASSERT_EQ(got.status, 200);
    EXPECT_EQ(Json::parse(got.body).at("log"), sample_debug_log().log);
}

TEST(Service, RefusesWhatItCannotTake) {
    TestService service;
    const int port = service.port();
    const std::string good = to_json(sample_submission());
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
        {http_request(port, "GET", "/nothing/AAAAAAAAAAAAAAAAAAAAAA"), 404, "no such path"},
        {http_request(port, "DELETE", "/api/submissions"), 405, "method not allowed, use POST"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.reply.status, c.status) << c.error;
        EXPECT_EQ(error_of(c.reply), c.error);
    }
    EXPECT_EQ(http_request(port, "GET", "/api/submissions").header("allow"), "POST");
    EXPECT_EQ(http_request(port, "POST", "/api/submissions", with_ambient(20),
                           "application/json; charset=utf-8")
                  .status,
              201);
}

TEST(Service, AnswersHealthAndMetrics) {
    TestService service;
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
    EXPECT_NE(metrics.body.find("calorimon_http_request_duration_seconds_count 1\n"),
              std::string::npos);
}

TEST(Service, LimitsUploadsPerClientAddress) {
    server::ServiceOptions options = TestService::quiet();
    options.rate_limit_per_minute = 2;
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
    EXPECT_EQ(limited.header("retry-after"), "30");
    EXPECT_EQ(error_of(limited), "too many uploads, retry in 30 s");
    EXPECT_EQ(post_from("2.2.2.2", 23).status, 201);
    EXPECT_EQ(http_request(port, "GET", "/healthz").status, 200);
    service.clock().advance(30'000);
    EXPECT_EQ(post_from("1.1.1.1", 24).status, 201);
}

TEST(Service, LimitsIpv6ClientsPerSlash64NetworkAndIpv4ClientsPerAddress) {
    server::ServiceOptions options = TestService::quiet();
    options.rate_limit_per_minute = 1;
    options.trusted_proxy = "127.0.0.1";
    TestService service(options);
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
    limits.header_time = std::chrono::milliseconds(1500);
    TestService service(TestService::quiet(), limits);
    RawConnection slow(service.port());
    ASSERT_TRUE(slow.open());
    const std::string head = "GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n";
    const auto start = std::chrono::steady_clock::now();
    bool cut = false;
    for (std::size_t i = 0; i < 6 && !cut; ++i) {
        cut = !slow.send(head.substr(i, 1)) || slow.closed_within(1000);
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(cut);
    EXPECT_LT(took.count(), 4.0);
    EXPECT_EQ(http_request(service.port(), "GET", "/healthz").status, 200);
}

TEST(Connections, RefusesAnOversizedBodyBeforeItIsSent) {
    TestService service;
    RawConnection upload(service.port());
    ASSERT_TRUE(upload.open());
    ASSERT_TRUE(
        upload.send("POST /api/debug-logs HTTP/1.1\r\nHost: x\r\n"
                    "Content-Type: application/json\r\nContent-Length: 5000000\r\n\r\n" +
                    std::string(1000, ' ')));
    const std::string answer = upload.receive(5000);
    EXPECT_EQ(answer.rfind("HTTP/1.1 413 ", 0), 0u) << answer;
    EXPECT_NE(answer.find(R"({"error":"body larger than 1048576 bytes"})"), std::string::npos);
}

TEST(Connections, RefusesAnOversizedChunkedBodyWhileItArrives) {
    TestService service;
    RawConnection upload(service.port());
    ASSERT_TRUE(upload.open());
    ASSERT_TRUE(
        upload.send("POST /api/submissions HTTP/1.1\r\nHost: x\r\n"
                    "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n"));
    const std::string chunk = "8000\r\n" + std::string(0x8000, ' ') + "\r\n";
    // Nine chunks of 32 KiB pass the 256 KiB a result document may hold.
    bool sent = true;
    for (int i = 0; i < 9 && sent; ++i) {
        sent = upload.send(chunk);
    }
    const std::string answer = upload.receive(5000);
    EXPECT_EQ(answer.rfind("HTTP/1.1 413 ", 0), 0u) << answer;
}

TEST(Connections, StopsPromptlyWithAnIdleKeptAliveConnection) {
    auto service = std::make_unique<TestService>();
    RawConnection idle(service->port());
    ASSERT_TRUE(idle.send("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n"));
    EXPECT_NE(idle.receive(5000).find("200 OK"), std::string::npos);
    const auto start = std::chrono::steady_clock::now();
    service->stop(std::chrono::milliseconds(4000));
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took.count(), 1.0);
    EXPECT_TRUE(idle.closed_within(1000));
}

}  // namespace
}  // namespace calorimon::testing
