#include <gtest/gtest.h>

#include "server/http/request_rules.h"

namespace calorimon::testing {
namespace {

using namespace server;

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

TEST(RequestRules, GroupsAddressesForTheConnectionCap) {
    const struct {
        const char* address;
        const char* group;
    } cases[] = {
        {"127.0.0.1", "127.0.0.1"},
        {"::ffff:192.0.2.7", "192.0.2.7"},
        {"2001:db8:1:2:3:4:5:6", "2001:db8:1:2::/64"},
        {"2001:db8:1:2:ffff::1", "2001:db8:1:2::/64"},
        {"::1", "::/64"},
        {"unknown", "unknown"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(address_group(c.address), c.group) << c.address;
    }
}

TEST(RequestRules, WritesHttpDates) {
    EXPECT_EQ(http_date(784'111'777), "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(http_date(1'700'000'000), "Tue, 14 Nov 2023 22:13:20 GMT");
}

}  // namespace
}  // namespace calorimon::testing
