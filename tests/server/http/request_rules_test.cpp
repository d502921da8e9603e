/*
 * Feeds fixed inputs to the small functions that judge or rewrite parts of an HTTP request, from
 * its content type and client address to its log line. They take plain strings and numbers, so no
 * server or socket is set up. Tables pair an input with its expected result, and a failing case
 * prints its input.
 */
#include <gtest/gtest.h>

#include "server/http/request_rules.h"

namespace calorimon::testing {
namespace {

using namespace server;

// Letter case, parameters and blanks around the type do not matter, but the type itself must match
// whole: application/jsonx is refused although it begins with the right name.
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

// The header counts when the peer is the configured proxy, and then its last entry is taken, since
// that is the one the proxy itself appended; earlier entries come from the client's side. An empty
// header, another peer or no configured proxy leaves the peer's own address.
TEST(RequestRules, BelievesForwardedForOnlyFromTheTrustedProxy) {
    const std::optional<std::string> proxy = "10.0.0.1";
    EXPECT_EQ(client_address("10.0.0.1", "1.2.3.4, 5.6.7.8", proxy), "5.6.7.8");
    EXPECT_EQ(client_address("10.0.0.1", "1.2.3.4", proxy), "1.2.3.4");
    EXPECT_EQ(client_address("10.0.0.1", "", proxy), "10.0.0.1");
    EXPECT_EQ(client_address("10.0.0.2", "1.2.3.4", proxy), "10.0.0.2");
    EXPECT_EQ(client_address("10.0.0.1", "1.2.3.4", std::nullopt), "10.0.0.1");
}

TEST(RequestRules, WritesOneAccessLine) {
    // The duration goes in as seconds and comes out as milliseconds, 0.00125 as 1.2ms. The newline
    // in the path becomes \x0a, which keeps the entry on one line.
    EXPECT_EQ(access_line(1'700'000'000'123, "127.0.0.1", "GET", "/api/results/x\ny", 404, 0.00125),
              "2023-11-14T22:13:20.123Z 127.0.0.1 GET /api/results/x\\x0ay 404 1.2ms\n");
}

TEST(RequestRules, EscapesAndCutsAccessLogFields) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"/results/abc-_.~?x=1", "/results/abc-_.~?x=1"},
        {"<script>\"&'`", "\\x3cscript\\x3e\\x22\\x26\\x27\\x60"},
        {"a b\tc\\", "a\\x20b\\x09c\\x5c"},
        {"\x7f\xc3\xa9", "\\x7f\\xc3\\xa9"},
        {std::string(70, 'x'), std::string(64, 'x') + "..."},
    };
    for (const auto& c : cases) {
        // Bytes are escaped one at a time, so the two bytes of an accented letter give two
        // escapes. The text of 70 characters keeps its first 64 and gains three dots.
        EXPECT_EQ(log_field(c.text, LOGGED_CLIENT_BYTES), c.shown) << c.text;
    }
    // The expected length is that of a line with an empty address, hence its two spaces in a row,
    // plus the cut address and its three dots.
    EXPECT_EQ(access_line(0, std::string(8000, '1'), "GET", "/", 200, 0.0).size(),
              std::string("1970-01-01T00:00:00.000Z  GET / 200 0.0ms\n").size() +
                  LOGGED_CLIENT_BYTES + 3);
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
    // An IPv4 address is its own group, also when written in mapped IPv6 form. IPv6 addresses
    // share a group by their first 64 bits, so a client cannot gain connections by changing the
    // lower half. Text that is no address stays as it is.
    for (const auto& c : cases) {
        EXPECT_EQ(address_group(c.address), c.group) << c.address;
    }
}

TEST(RequestRules, ReadsAValueOfTheQuery) {
    const struct {
        const char* query;
        std::optional<std::string> value;
    } cases[] = {
        {"lang=fr", "fr"},
        {"a=1&lang=ar&lang=de", "ar"},
        {"lang=%66r", "fr"},
        {"lang=", ""},
        {"lang", ""},
        {"xlang=fr", std::nullopt},
        {"lang=%zz", std::nullopt},
        {"", std::nullopt},
        {"&&&", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(query_value(c.query, "lang"), c.value) << c.query;
    }
}

TEST(RequestRules, FindsAnEntityTagInIfNoneMatch) {
    struct Case {
        const char* header;
        bool names;
    };
    const Case cases[] = {
        {"", false},
        {"\"abc\"", true},
        {"*", true},
        {"W/\"abc\"", true},  // If-None-Match compares weakly
        {"\"x\", \"abc\"", true},
        {"\"x\",\"y\"", false},
        {" \"ab\" ,\"abcd\"", false},
        {"\"a,b\", \"abc\"", true},      // a comma inside a tag is the tag's
        {"abc", false},                  // unquoted: malformed
        {"\"x\", abc, \"abc\"", false},  // no further than the first malformed item
        {"\"abc", false},
    };
    for (const Case& c : cases) {
        // Tags are compared whole, so neither "ab" nor "abcd" matches "abc".
        EXPECT_EQ(names_entity_tag(c.header, "\"abc\""), c.names) << c.header;
    }
    // The weak mark is ignored on the resource's own tag as well as in the header.
    EXPECT_TRUE(names_entity_tag("\"abc\"", "W/\"abc\""));
}

TEST(RequestRules, WritesHttpDates) {
    EXPECT_EQ(http_date(784'111'777), "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(http_date(1'700'000'000), "Tue, 14 Nov 2023 22:13:20 GMT");
}

TEST(QueryValue, ReadsTheFirstValueOfANameDecoded) {
    const struct {
        const char* query;
        const char* name;
        std::optional<std::string> value;
    } cases[] = {
        {"q=ryzen", "q", "ryzen"},
        {"sort=count&q=rtx+3080", "q", "rtx 3080"},
        {"q=%52TX%2B1&q=other", "q", "RTX+1"},
        {"q=", "q", ""},
        {"q", "q", ""},
        {"qq=1&xq=2", "q", std::nullopt},
        {"", "q", std::nullopt},
        {"q=%zz", "q", std::nullopt},
        {"page=2&&sort=name", "sort", "name"},
    };
    // Here a plus sign decodes to a blank while %2B gives a real plus, and the empty part between
    // two ampersands is passed over.
    for (const auto& c : cases) {
        EXPECT_EQ(query_value(c.query, c.name), c.value) << c.query;
    }
}

}  // namespace
}  // namespace calorimon::testing
