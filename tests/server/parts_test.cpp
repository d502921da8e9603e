// The small pure parts of the service: routing, request rules, ids, digests, the rate limit and
// the metrics text.
#include <gtest/gtest.h>

#include <set>

#include "common/util/encoding.h"
#include "common/util/sha256.h"
#include "server/api/answer_cache.h"
#include "server/api/metrics.h"
#include "server/domain/ids.h"
#include "server/http/request_rules.h"
#include "server/http/router.h"
#include "server/options.h"
#include "server/store/rate_limiter.h"
#include "server/support/test_service.h"

namespace calorimon::testing {
namespace {

using namespace server;

TEST(Router, FindsRoutesAndSaysWhatIsAllowed) {
    Router router;
    router.add({"POST", "/api/submissions", 10, true, true, {}});
    router.add({"GET", "/api/results/{id}", 0, false, false, {}});
    router.add({"DELETE", "/api/results/{id}", 0, false, false, {}});

    auto found = router.match("GET", "/api/results/abc");
    ASSERT_TRUE(std::holds_alternative<RouteMatch>(found));
    EXPECT_EQ(std::get<RouteMatch>(found).route->pattern, "/api/results/{id}");
    EXPECT_EQ(std::get<RouteMatch>(found).params.at("id"), "abc");

    auto wrong = router.match("PUT", "/api/results/abc");
    ASSERT_TRUE(std::holds_alternative<MethodNotAllowed>(wrong));
    EXPECT_EQ(std::get<MethodNotAllowed>(wrong).allow, "GET, DELETE");
    for (const char* path : {"/api/results/", "/api/results/a/b", "/api/submissions/", "/", ""}) {
        EXPECT_TRUE(std::holds_alternative<NoRoute>(router.match("GET", path))) << path;
    }
}

TEST(RequestRules, AcceptsJsonWithParameters) {
    for (const char* yes :
         {"application/json", "Application/JSON", "application/json; charset=utf-8",
          " application/json ;charset=UTF-8"}) {
        EXPECT_TRUE(is_json_content_type(yes)) << yes;
    }
    for (const char* no :
         {"", "text/plain", "application/jsonx", "application/x-www-form-urlencoded"}) {
        EXPECT_FALSE(is_json_content_type(no)) << no;
    }
}

TEST(RequestRules, BelievesForwardedForOnlyFromTheTrustedProxy) {
    const std::optional<std::string> proxy = "10.0.0.1";
    EXPECT_EQ(client_address("10.0.0.1", "1.2.3.4, 5.6.7.8", proxy), "5.6.7.8");
    EXPECT_EQ(client_address("10.0.0.1", "1.2.3.4", proxy), "1.2.3.4");
    EXPECT_EQ(client_address("10.0.0.1", "", proxy), "10.0.0.1");
    EXPECT_EQ(client_address("10.0.0.2", "1.2.3.4", proxy), "10.0.0.2");
    EXPECT_EQ(client_address("10.0.0.1", "1.2.3.4", std::nullopt), "10.0.0.1");
}

TEST(RequestRules, WritesOneAccessLine) {
    EXPECT_EQ(access_line(1'700'000'000'123, "127.0.0.1", "GET", "/api/results/x\ny", 404, 0.00125),
              "2023-11-14T22:13:20.123Z 127.0.0.1 GET /api/results/x?y 404 1.2ms\n");
}

TEST(Ids, AreUrlSafeRandomAnd128Bits) {
    EXPECT_EQ(base64url(std::string("\xfb\xff\xfe", 3)), "-__-");
    EXPECT_EQ(base64url("f"), "Zg");
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const auto id = new_id();
        ASSERT_TRUE(id);
        EXPECT_TRUE(looks_like_id(*id)) << *id;
        seen.insert(*id);
    }
    EXPECT_EQ(seen.size(), 1000u);
    EXPECT_FALSE(looks_like_id("short"));
    EXPECT_FALSE(looks_like_id("AAAAAAAAAAAAAAAAAAAA/="));
}

TEST(Digest, IsSha256) {
    EXPECT_EQ(sha256_hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256_hex("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(sha256_hex(std::string(1'000'000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(RateLimiter, RefillsOverAMinute) {
    FakeClock clock;
    RateLimiter limiter(clock, 2);
    EXPECT_FALSE(limiter.take("a"));
    EXPECT_FALSE(limiter.take("a"));
    EXPECT_EQ(limiter.take("a").value_or(0), 30);
    EXPECT_FALSE(limiter.take("b"));
    clock.advance(29'000);
    EXPECT_EQ(limiter.take("a").value_or(0), 1);
    clock.advance(1'000);
    EXPECT_FALSE(limiter.take("a"));
    RateLimiter off(clock, 0);
    for (int i = 0; i < 100; ++i) {
        EXPECT_FALSE(off.take("a"));
    }
}

TEST(Metrics, WritesPrometheusText) {
    Metrics metrics;
    metrics.record("/api/submissions", 201, 0.003);
    metrics.record("/api/submissions", 201, 0.2);
    const std::string text = metrics.render({{"submissions", 7}});
    for (const char* line :
         {"calorimon_http_requests_total{route=\"/api/submissions\",status=\"201\"} 2\n",
          "calorimon_http_request_duration_seconds_bucket{le=\"0.005\"} 1\n",
          "calorimon_http_request_duration_seconds_bucket{le=\"+Inf\"} 2\n",
          "calorimon_http_request_duration_seconds_count 2\n",
          "# TYPE calorimon_stored_rows gauge\ncalorimon_stored_rows{table=\"submissions\"} 7\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
    }
}

TEST(AnswerCache, KeepsTheMostRecentlyUsed) {
    AnswerCache cache(2);
    cache.keep("a", "A");
    cache.keep("b", "B");
    EXPECT_EQ(cache.find("a").value_or(""), "A");
    cache.keep("c", "C");  // drops b, used least recently
    EXPECT_FALSE(cache.find("b"));
    EXPECT_EQ(cache.find("a").value_or(""), "A");
    EXPECT_EQ(cache.find("c").value_or(""), "C");
}

TEST(Options, SplitsListenAddresses) {
    EXPECT_EQ(split_listen("127.0.0.1:3000"),
              std::make_pair(std::string("127.0.0.1"), static_cast<unsigned short>(3000)));
    EXPECT_EQ(split_listen("[::1]:80"),
              std::make_pair(std::string("::1"), static_cast<unsigned short>(80)));
    for (const char* bad : {"127.0.0.1", ":3000", "host:", "host:65536", "host:3x"}) {
        EXPECT_FALSE(split_listen(bad)) << bad;
    }
}

}  // namespace
}  // namespace calorimon::testing
