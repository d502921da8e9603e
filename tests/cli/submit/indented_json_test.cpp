/*
 * Checks that indented_json turns compact JSON into an indented layout for reading without
 * changing its value. Exact strings pin down the layout and the escaping of hidden characters, and
 * parsing the output again shows that nothing was lost. The last test adds a width, which breaks
 * long arrays over several lines.
 */
#include "cli/submit/indented_json.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "common/protocol/documents.h"
#include "common/util/text.h"

namespace calorimon {
namespace {

struct LayoutCase {
    std::string compact;
    std::string laid_out;
};

// An array stays on one line as long as it holds no object or array, and empty containers stay
// closed up. The text of a number is kept, so 1.0 does not become 1.
TEST(IndentedJson, LaysOutMembersAndKeepsPlainArraysOnOneLine) {
    const LayoutCase cases[] = {
        {R"({})", R"({})"},
        {R"([])", R"([])"},
        {R"({"a":1})", "{\n  \"a\": 1\n}"},
        {R"({"a":1,"b":null})", "{\n  \"a\": 1,\n  \"b\": null\n}"},
        {R"({"r":{"interval":1,"fan":[1.0,null,3]}})",
         "{\n  \"r\": {\n    \"interval\": 1,\n    \"fan\": [1.0, null, 3]\n  }\n}"},
        {R"([{"a":[]},{}])", "[\n  {\n    \"a\": []\n  },\n  {}\n]"},
        {R"([[1,2],[3]])", "[\n  [1, 2],\n  [3]\n]"},
        // Structure characters inside strings are text, escaped quotes included.
        {R"({"a":"x,{y}:[z]\"}"})", "{\n  \"a\": \"x,{y}:[z]\\\"}\"\n}"},
        {R"({"a\\":"\\"})", "{\n  \"a\\\\\": \"\\\\\"\n}"},
    };
    for (const LayoutCase& c : cases) {
        EXPECT_EQ(indented_json(c.compact), c.laid_out) << c.compact;
    }
}

// Covers DEL, the control characters up to U+009F, the marks that change text direction, and the
// line and paragraph separators. The no-break space U+00A0, right after the controls, marks the
// upper edge and stays as it is.
TEST(IndentedJson, HiddenCharactersInStringsAreShownEscaped) {
    const LayoutCase cases[] = {
        {"[\"a\x7f\"]", R"(["a\u007f"])"},
        {"[\"\xc2\x85\xc2\x9f\"]", R"(["\u0085\u009f"])"},
        {"[\"\xe2\x80\xae!\xe2\x80\xa8\xe2\x80\xa9\"]", R"(["\u202e!\u2028\u2029"])"},
        {"[\"\xe2\x81\xa6\xe2\x81\xa9\"]", R"(["\u2066\u2069"])"},
        // Printable characters beside them stay as they are.
        {"[\"\xc2\xa0\xc3\x9c\xe2\x80\x94\xe2\x82\xac\"]",
         "[\"\xc2\xa0\xc3\x9c\xe2\x80\x94\xe2\x82\xac\"]"},
    };
    for (const LayoutCase& c : cases) {
        EXPECT_EQ(indented_json(c.compact), c.laid_out) << c.compact;
        // The escapes must stand for the same characters, so both texts parse to equal values.
        EXPECT_EQ(nlohmann::json::parse(indented_json(c.compact)), nlohmann::json::parse(c.compact))
            << c.compact;
    }
}

TEST(IndentedJson, AResultDocumentParsesToTheSameValue) {
    SubmissionPayload payload;
    payload.testType = "both";
    // Quotes, a direction mark and, below, structure characters in values try the string handling
    // on a real document.
    payload.cpuModel = "AMD Ryzen 7 \"X\" \xe2\x80\xae";
    payload.coolingModel = "{[,:]}";
    payload.ambientTemp = 21.75;
    payload.sessionId = "cli-0123456789abcdef";
    LoadRecord record;
    record.cpuTemp = std::vector<std::optional<double>>{45.0, std::nullopt, 61.34};
    record.fan = std::vector<std::optional<double>>{};
    payload.record = record;
    const std::string body = to_json(payload);
    const std::string laid_out = indented_json(body);
    // ordered_json keeps members in their order and compares them so, which means that a reordered
    // member would fail here.
    EXPECT_EQ(nlohmann::ordered_json::parse(laid_out), nlohmann::ordered_json::parse(body));
    // to_json has already written 61.34 as 61.3 and 45.0 as 45; the layout takes over that text.
    EXPECT_NE(laid_out.find("\n  \"record\": {\n    \"interval\": 1,\n    \"cpuTemp\": [45, null, "
                            "61.3],\n"),
              std::string::npos)
        << laid_out;
}

// A long channel goes on over further lines that fit the width, never breaking a number.
TEST(IndentedJson, LongArraysBreakBetweenValuesAtTheWidth) {
    std::string compact = R"({"record":{"cpuTemp":[)";
    for (int i = 0; i < 300; ++i) {
        compact += (i > 0 ? "," : "") + std::to_string(40 + i % 50) + "." + std::to_string(i % 10);
    }
    // The string holds a comma and a space, the very place where a careless break would put a raw
    // newline inside a string and make the parse below fail.
    compact += R"(,null,"a, b"]}})";
    for (const std::size_t width : {30u, 80u, 120u}) {
        const std::string laid_out = indented_json(compact, width);
        EXPECT_EQ(nlohmann::json::parse(laid_out), nlohmann::json::parse(compact)) << width;
        std::size_t lines = 0;
        for (const std::string_view line : split_lines(laid_out)) {
            ++lines;
            EXPECT_LE(line.size(), width) << line;
            const auto last = line.find_last_not_of(' ');
            // Lines with an opening bracket are left out, as the array may start there without a
            // value yet.
            if (line.find('[') == std::string_view::npos && last != std::string_view::npos) {
                EXPECT_TRUE(line[last] == ',' || line[last] == ']' || line[last] == '}' ||
                            line[last] == '{')
                    << line;  // every line ends between values
            }
        }
        // Each value takes four characters and a comma, so 300 of them need more than 1500 / width
        // lines, for example over 50 at width 30.
        EXPECT_GT(lines, 300 * 5 / width) << width;
    }
    // The members of "record" are indented by four spaces, so a line with six could only be a
    // continued array.
    EXPECT_EQ(indented_json(compact).find("\n      "), std::string::npos);  // no width: one line
}

}  // namespace
}  // namespace calorimon
