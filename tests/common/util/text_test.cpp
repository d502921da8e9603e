#include <gtest/gtest.h>

#include "common/util/text.h"

namespace calorimon {
namespace {

struct Utf8Case {
    const char* bytes;
    const char* expected;
};

// Each expected value is Python 3's bytes.decode("utf-8", "replace") of the input, encoded again:
// one U+FFFD for each maximal subpart of an ill-formed sequence.
TEST(ToValidUtf8, ReplacesLikePythonsDecoder) {
    const Utf8Case cases[] = {
        {"", ""},
        {"plain ascii", "plain ascii"},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"\xED\x9F\xBF", "\xED\x9F\xBF"},
        {"\xEE\x80\x80", "\xEE\x80\x80"},
        {"\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
        {"\xE0\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xED\xBF\xBF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xC1\xBF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xC0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xF0\x80\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xF0\x8F\xBF\xBF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xF5\x80\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xF8\x88\x80\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xFE\xFF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\x80\xBF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xC2", "\xEF\xBF\xBD"},
        {"\xC2"
         "A",
         "\xEF\xBF\xBD"
         "A"},
        {"\xE2\x82", "\xEF\xBF\xBD"},
        {"a\xE2\x82"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {"\xF0\x9F\x98", "\xEF\xBF\xBD"},
        {"\xF0\x9F\x98\xE2\x82\xAC", "\xEF\xBF\xBD\xE2\x82\xAC"},
        {"\xE1\x80\xE2\xF0\x91\x92\xF1\xBF"
         "A",
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
         "A"},
    };
    for (const Utf8Case& c : cases) {
        EXPECT_EQ(to_valid_utf8(c.bytes), c.expected) << testing::PrintToString(c.bytes);
    }
}

TEST(IsValidUtf8, RefusesEachIllFormedSequence) {
    for (const char* bytes : {"\xE0\x80\x80", "\xED\xA0\x80", "\xC0\xAF", "\xF4\x90\x80\x80",
                              "\xF5\x80\x80\x80", "\xE2\x82", "\x80"}) {
        EXPECT_FALSE(is_valid_utf8(bytes)) << testing::PrintToString(bytes);
    }
    EXPECT_TRUE(is_valid_utf8("\xC3\xA9\xED\x9F\xBF\xF4\x8F\xBF\xBF"));
}

}  // namespace
}  // namespace calorimon

namespace calorimon {
namespace {

TEST(FillNumbered, PutsEachValueWhereItsNumberStands) {
    const struct {
        const char* text;
        std::initializer_list<std::string_view> values;
        const char* filled;
    } cases[] = {
        {"{1} over a {2} room", {"+52.0 °C", "20.6 °C"}, "+52.0 °C over a 20.6 °C room"},
        {"{2} odada {1}", {"a", "b"}, "b odada a"},
        {"{1} and {1}", {"x"}, "x and x"},
        {"{3} has no value", {"x"}, "{3} has no value"},
        {"{} {0} {x} {1", {"v"}, "{} {0} {x} {1"},
        {"{1} holds {2}", {"{2}", "no"}, "{2} holds no"},
        {"", {"x"}, ""},
        {"ends {", {}, "ends {"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fill_numbered(c.text, c.values), c.filled) << c.text;
    }
}

}  // namespace
}  // namespace calorimon
