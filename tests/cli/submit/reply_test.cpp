/*
 * Checks without any network how an answer from the service is interpreted, from the inside out.
 * The first table covers reading an id from a success body, the second finding the message in a
 * refusal body, and the third turning a whole exchange, including transport failures, into an
 * accepted, rejected or failed outcome. The last step builds on the rules of the first two, so a
 * change to either reader can also move results in the third table.
 */
#include <gtest/gtest.h>

#include "cli/submit/exchange.h"
#include "cli/submit/outcome.h"
#include "cli/submit/reply.h"

namespace calorimon {
namespace {

// Since an empty id marks a body that must fail, a reply whose id really is "" cannot be listed
// here; the exchange table has that case.
struct ReplyCase {
    const char* name;
    std::string body;
    std::string id;     // expected id, or empty when the body must fail
    std::string error;  // text the failure's description contains
};

// Found by gtest through argument-dependent lookup, so failure output names the case instead of
// dumping the struct's bytes.
void PrintTo(const ReplyCase& c, std::ostream* os) {
    *os << c.name;
}

class ReplyReading : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ReplyReading, GivesTheIdOrTheReadersDescription) {
    const auto& c = GetParam();
    const auto result = read_submission_response(c.body);
    if (!c.id.empty()) {
        // std::get throws when the variant holds the other type, so the ASSERT has to stop the
        // test first.
        ASSERT_TRUE(std::holds_alternative<SubmissionResponse>(result));
        EXPECT_EQ(std::get<SubmissionResponse>(result).id, c.id);
    } else {
        ASSERT_TRUE(std::holds_alternative<ReplyError>(result));
        // A substring is enough, which lets the table give just the stable start of a long parser
        // message.
        EXPECT_NE(std::get<ReplyError>(result).description.find(c.error), std::string::npos)
            << std::get<ReplyError>(result).description;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, ReplyReading,
    ::testing::Values(
        ReplyCase{"IdOnly", R"({"id":"abc"})", "abc", ""},
        ReplyCase{"WhiteSpaceAround", " \t\r\n{\"id\" : \"abc\"}\n ", "abc", ""},
        ReplyCase{"OtherMembersSkipped",
                  R"({"created":{"at":[1,{"id":5}],"by":null},"id":"r-1","ok":true,"n":1.5e3})",
                  "r-1", ""},
        ReplyCase{"EscapedKey", R"({"\u0069d":"x\u00e9"})", "x\xC3\xA9", ""},
        ReplyCase{"MissingId", R"({"ok":true})", "", "missing field \"id\""},
        ReplyCase{"NestedIdDoesNotCount", R"({"data":{"id":"x"}})", "", "missing field \"id\""},
        ReplyCase{"NumberId", R"({"id":5})", "", "invalid type: integer, expected a string"},
        ReplyCase{"NullId", R"({"id":null})", "", "invalid type: null"},
        ReplyCase{"ObjectId", R"({"id":{"v":"x"}})", "", "invalid type: map"},
        ReplyCase{"DuplicateId", R"({"id":"a","id":"b"})", "", "duplicate field \"id\""},
        ReplyCase{"Empty", "", "", "parse error at line 1, column 1"},
        ReplyCase{"TrailingText", R"({"id":"a"} thanks)", "", "parse error at line 1, column 13"},
        ReplyCase{"TwoValues", R"({"id":"a"}{"id":"b"})", "", "parse error"},
        ReplyCase{"Array", R"([{"id":"a"}])", "", "invalid type: sequence, expected an object"},
        ReplyCase{"String", R"("abc")", "", "invalid type: string, expected an object"},
        ReplyCase{"Html", "<html>ok</html>", "", "parse error"},
        ReplyCase{"Truncated", R"({"id":"a")", "", "parse error"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    std::string body;
    std::string message;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

// The "error" member is used when the whole body is valid JSON and the member is a string.
// Otherwise the body comes back unchanged, final line break included: {"error":"x"} y has text
// after the object, so it is returned in full.
TEST_P(Refusal, TakesTheErrorStringElseTheWholeBody) {
    EXPECT_EQ(refusal_message(GetParam().body), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, Refusal,
    ::testing::Values(
        RefusalCase{"ErrorString", R"({"error":"log too large","code":7})", "log too large"},
        RefusalCase{"ErrorObject", R"({"error":{"field":"cpuModel"}})",
                    R"({"error":{"field":"cpuModel"}})"},
        RefusalCase{"NoError", R"({"message":"nope"})", R"({"message":"nope"})"},
        RefusalCase{"NotObject", R"(["error"])", R"(["error"])"},
        RefusalCase{"Html", "<h1>Internal Server Error</h1>\n", "<h1>Internal Server Error</h1>\n"},
        RefusalCase{"Empty", "", ""},
        RefusalCase{"TrailingText", R"({"error":"x"} y)", R"({"error":"x"} y)"}),
    [](const auto& info) { return std::string(info.param.name); });

// One fixed text serves for all unusable ids and does not repeat the id, so control characters
// from the reply cannot reach the message.
const std::string kUnusable =
    "The service's result id is unusable: it must be 1 to 128 letters, digits, \"-\", \"_\", \".\" "
    "or \"~\"";

struct ExchangeCase {
    const char* name;
    HttpExchange exchange;
    SubmitOutcome outcome;
};

void PrintTo(const ExchangeCase& c, std::ostream* os) {
    *os << c.name;
}

class Exchange : public ::testing::TestWithParam<ExchangeCase> {};

// Compares the whole outcome, so a case fails on a different kind as well as on a different id,
// token, message or status. The display form is added because EXPECT_TRUE alone would not show
// what came back.
TEST_P(Exchange, BecomesTheRightOutcome) {
    const auto outcome = outcome_from_exchange(GetParam().exchange);
    EXPECT_TRUE(outcome == SubmitOutcome(GetParam().outcome)) << display_form(outcome);
}

// Statuses 200 to 299 are read as success; the neighbours 199 and 300 are rejected with the body
// as message. A bad id fails the submission: 128 characters pass, 129 do not, and ".." is refused
// although dots are allowed. A bad delete token (wrong type, repeated, empty or with controls) is
// merely dropped, and the id is still accepted. A lost body is a failure after a 200, but after a
// 502 the status is enough, so the message is left empty.
INSTANTIATE_TEST_SUITE_P(
    Exchanges, Exchange,
    ::testing::Values(
        ExchangeCase{"SendFailure", SendFailure{"Could not connect to server"},
                     Failed{"Failed to connect to Calorimon API: Could not connect to server"}},
        ExchangeCase{"Created", Reply{201, R"({"id":"r1","url":"/results/r1"})"}, Accepted{"r1"}},
        ExchangeCase{"Edge299", Reply{299, R"({"id":"r1"})"}, Accepted{"r1"}},
        ExchangeCase{"WithDeleteToken", Reply{201, R"({"id":"r1","deleteToken":"T0k-_"})"},
                     Accepted{"r1", "T0k-_"}},
        ExchangeCase{"TokenFirst", Reply{201, R"({"deleteToken":"t","id":"r1"})"},
                     Accepted{"r1", "t"}},
        ExchangeCase{"TokenNotAString", Reply{201, R"({"id":"r1","deleteToken":{"t":"x"}})"},
                     Accepted{"r1"}},
        ExchangeCase{"TokenTwice", Reply{201, R"({"id":"r1","deleteToken":"a","deleteToken":"b"})"},
                     Accepted{"r1"}},
        ExchangeCase{"TokenWithControls", Reply{201, R"({"id":"r1","deleteToken":"a\u001b[2J"})"},
                     Accepted{"r1"}},
        ExchangeCase{"EmptyToken", Reply{201, R"({"id":"r1","deleteToken":""})"}, Accepted{"r1"}},
        ExchangeCase{"OrdinaryId", Reply{201, R"({"id":"Ab9-_.~z"})"}, Accepted{"Ab9-_.~z"}},
        ExchangeCase{"LongestId", Reply{201, R"({"id":")" + std::string(128, '7') + "\"}"},
                     Accepted{std::string(128, '7')}},
        ExchangeCase{"PathInId", Reply{201, R"({"id":"../../../x?y#z"})"}, Failed{kUnusable}},
        ExchangeCase{"EmptyId", Reply{201, R"({"id":""})"}, Failed{kUnusable}},
        ExchangeCase{"DotDotId", Reply{201, R"({"id":".."})"}, Failed{kUnusable}},
        ExchangeCase{"ControlInId", Reply{201, R"({"id":"a\u001b[2Jb"})"}, Failed{kUnusable}},
        ExchangeCase{"SpaceInId", Reply{201, R"({"id":"a b"})"}, Failed{kUnusable}},
        ExchangeCase{"NonAsciiId", Reply{201, R"({"id":"r\u00e9sultat"})"}, Failed{kUnusable}},
        ExchangeCase{"TooLongId", Reply{201, R"({"id":")" + std::string(129, '7') + "\"}"},
                     Failed{kUnusable}},
        ExchangeCase{"EmptySuccess", Reply{200, ""},
                     Failed{"Failed to parse API response: parse error at line 1, column 1: syntax "
                            "error while parsing value - unexpected end of input; expected '[', "
                            "'{', or a literal"}},
        ExchangeCase{"SuccessWithoutId", Reply{201, "{}"},
                     Failed{"Failed to parse API response: missing field \"id\""}},
        ExchangeCase{"BodyLostOnSuccess", BodyFailure{200, "transfer closed"},
                     Failed{"Failed to parse API response: transfer closed"}},
        ExchangeCase{"BodyLostOnRefusal", BodyFailure{502, "transfer closed"}, Rejected{"", 502}},
        ExchangeCase{"BadRequest", Reply{400, R"({"error":"Invalid payload"})"},
                     Rejected{"Invalid payload", 400}},
        ExchangeCase{"Unavailable", Reply{503, ""}, Rejected{"", 503}},
        ExchangeCase{"Redirect", Reply{300, "x"}, Rejected{"x", 300}},
        ExchangeCase{"Informational", Reply{199, R"({"id":"a"})"}, Rejected{R"({"id":"a"})", 199}},
        ExchangeCase{"OddStatus", Reply{999, "odd"}, Rejected{"odd", 999}},
        ExchangeCase{"InvalidUtf8Body", Reply{500, "bad \xff"}, Rejected{"bad \xEF\xBF\xBD", 500}}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty message still leaves the colon and the space after the status. A Failed text is shown
// as it is, with no status, because such a failure may come before any reply.
TEST(DisplayForm, ShowsStatusAndMessageOrTheError) {
    EXPECT_EQ(display_form(Rejected{"log too large", 400}), "HTTP 400: log too large");
    EXPECT_EQ(display_form(Rejected{"", 503}), "HTTP 503: ");
    EXPECT_EQ(display_form(Failed{"Failed to connect to Calorimon API: x"}),
              "Failed to connect to Calorimon API: x");
}

}  // namespace
}  // namespace calorimon
