/*
 * Checks string functions that need no server: those that derive the results, debug-log and
 * submission URLs from an endpoint, and those that make arbitrary text printable on a terminal.
 * The URL tests compare literal input and output, unusual URLs included, which pins the exact
 * rewriting rule. The terminal tests are table-driven, one as a parameterised suite and one as a
 * loop that names the failing case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/submit/debug_log.h"
#include "cli/submit/endpoints.h"
#include "cli/submit/payload.h"
#include "common/util/terminal_text.h"

namespace calorimon {
namespace {

TEST(ResultsUrl, UsesTheBaseThatBelongsToTheEndpoint) {
    EXPECT_EQ(PRODUCTION_API_URL, PRODUCTION_BASE_URL + "/api/submissions");
    EXPECT_EQ(results_url(PRODUCTION_API_URL, "r1"), PRODUCTION_BASE_URL + "/results/r1");
    EXPECT_EQ(results_url(std::string(LOCAL_API_URL), "r1"), "http://localhost:3000/results/r1");
    EXPECT_EQ(results_url("http://h:8080/x/api/submissions/api/submissions", "r1"),
              "http://h:8080/x/results/r1");
    EXPECT_EQ(results_url("http://h:8080/api/submissions/x", "r1"),
              "http://h:8080/api/submissions/x/results/r1");
    EXPECT_EQ(results_url(PRODUCTION_API_URL + "/", "r1"), PRODUCTION_API_URL + "//results/r1");
    EXPECT_EQ(results_url("http://h", "a/b?c d"), "http://h/results/a/b?c d");
}

// API host and base differ here, so the expected links need the lookup by API URL; cutting the
// suffix would leave the loopback host.
TEST(ResultsUrl, FollowsGivenEndpoints) {
    const ServiceEndpoints endpoints{"http://127.0.0.1:9/api/submissions", "https://prod.example",
                                     "http://127.0.0.1:8/api/submissions", "http://local.example"};
    EXPECT_EQ(results_url(endpoints.production_api_url, "a", endpoints),
              "https://prod.example/results/a");
    EXPECT_EQ(results_url(endpoints.local_api_url, "a", endpoints),
              "http://local.example/results/a");
}

// Unlike in results_url, the match is not tied to the end of the URL, and a URL without the text
// passes through unchanged.
TEST(DebugLogEndpoint, ReplacesEveryOccurrence) {
    EXPECT_EQ(debug_log_endpoint(PRODUCTION_API_URL), PRODUCTION_BASE_URL + "/api/debug-logs");
    EXPECT_EQ(debug_log_endpoint(std::string(LOCAL_API_URL)),
              "http://localhost:3000/api/debug-logs");
    EXPECT_EQ(debug_log_endpoint("http://localhost:8080/x/api/submissions/api/submissions"),
              "http://localhost:8080/x/api/debug-logs/api/debug-logs");
    EXPECT_EQ(debug_log_endpoint("http://h/api/submissions/v2"), "http://h/api/debug-logs/v2");
    EXPECT_EQ(debug_log_endpoint("http://h/upload"), "http://h/upload");
}

TEST(DebugLogUrl, JoinsBaseAndId) {
    EXPECT_EQ(debug_log_url("http://localhost:3000", "abc"), "http://localhost:3000/debug/abc");
}

struct VisibleCase {
    const char* name;
    std::string in;
    std::string out;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of VisibleCase.
void PrintTo(const VisibleCase& c, std::ostream* os) {
    *os << c.name;
}

class VisibleControls : public ::testing::TestWithParam<VisibleCase> {};

TEST_P(VisibleControls, ShowsControlsAsHex) {
    EXPECT_EQ(visible_controls(GetParam().in), GetParam().out);
}

// "Nul" passes the length 3 because a plain literal would end at the zero byte. The "C1" literal
// is split since "\x9B31" would be read as one long hex escape. A C1 control encoded as two UTF-8
// bytes is shown as \x9b, but a lone 0x9B byte is invalid and becomes U+FFFD. "NeighboursStay"
// holds the code points just outside the escaped ranges U+2028 to U+202E and U+2066 to U+2069.
INSTANTIATE_TEST_SUITE_P(
    Texts, VisibleControls,
    ::testing::Values(
        VisibleCase{"Plain", "log too large", "log too large"},
        VisibleCase{"Escape", "\x1b[2J\x1b]0;owned\x07", "\\x1b[2J\\x1b]0;owned\\x07"},
        VisibleCase{"LineBreaksAndTab", "a\r\nb\tc", "a\\x0d\\x0ab\\x09c"},
        VisibleCase{"Nul", std::string("a\0b", 3), "a\\x00b"},
        VisibleCase{"Del", "a\x7f", "a\\x7f"},
        VisibleCase{"C1",
                    "a\xC2\x9B"
                    "31m\xC2\x85",
                    "a\\x9b31m\\x85"},
        VisibleCase{"PrintableUnicodeStays", "Café — 45°C \xC2\xA0 한", "Café — 45°C \xC2\xA0 한"},
        VisibleCase{"InvalidUtf8", "x\x9b\xff", "x\xEF\xBF\xBD\xEF\xBF\xBD"},
        VisibleCase{"BidiOverrides", "a\u202Eb\u202Ac\u2066d\u2069e",
                    "a\\u202eb\\u202ac\\u2066d\\u2069e"},
        VisibleCase{"LineSeparators", "a\u2028b\u2029c", "a\\u2028b\\u2029c"},
        VisibleCase{"NeighboursStay", "a\u2027\u202F\u2065\u206A\u2014",
                    "a\u2027\u202F\u2065\u206A\u2014"}),
    [](const auto& info) { return std::string(info.param.name); });

struct CutCase {
    const char* name;
    std::string in;
    std::string out;
};

// The limit applies to the text as shown. 299 letters plus an escape byte would show as 299 + 4 =
// 303 characters, so the four-character form is dropped whole and "…" follows the letters. The "…"
// comes on top of the 300.
TEST(TerminalText, CutsAfterThreeHundredCharactersAndShowsControls) {
    const std::string a300(300, 'a');
    const std::string e300 = [] {
        std::string text;
        for (int i = 0; i < 300; ++i) {
            text += "é";
        }
        return text;
    }();
    const std::vector<CutCase> cases = {
        {"short", "log too large", "log too large"},
        {"exactly the limit", a300, a300},
        {"one over", a300 + "b", a300 + "…"},
        {"counts characters, not bytes", e300 + "x", e300 + "…"},
        {"a million digits", std::string(1000000, '9'), std::string(300, '9') + "…"},
        {"escapes count as shown", std::string(299, 'a') + "\x1b", std::string(299, 'a') + "…"},
        {"bidi", "x\u202Ey", "x\\u202ey"},
    };
    for (const CutCase& c : cases) {
        EXPECT_EQ(terminal_text(c.in), c.out) << c.name;
    }
}

// The path is added when nothing, or a single "/", follows the host. A query, another path, a
// missing scheme or a missing host leaves the text as given.
TEST(SubmissionsUrl, AUrlWithoutAPathIsTheServicesBase) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"http://127.0.0.1:3000", "http://127.0.0.1:3000/api/submissions"},
        {"http://127.0.0.1:3000/", "http://127.0.0.1:3000/api/submissions"},
        {"https://calorimon.example", "https://calorimon.example/api/submissions"},
        {"http://h/api/submissions", "http://h/api/submissions"},
        {"http://h/x", "http://h/x"},
        {"http://h/?q=1", "http://h/?q=1"},
        {"http://h?q=1", "http://h?q=1"},
        {"127.0.0.1:3000", "127.0.0.1:3000"},
        {"http://", "http://"},
        {"", ""},
    };
    for (const auto& [given, endpoint] : cases) {
        EXPECT_EQ(submissions_url(given), endpoint) << given;
    }
}

}  // namespace
}  // namespace calorimon
