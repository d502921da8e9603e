#include "common/util/terminal_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace calorimon {
namespace {

TEST(DisplayWidth, CountsColumnsNotBytes) {
    EXPECT_EQ(display_width("abc"), 3u);
    EXPECT_EQ(display_width("°C ±"), 4u);
    EXPECT_EQ(display_width("결과"), 4u);          // wide Hangul
    EXPECT_EQ(display_width("نتيجة"), 5u);         // Arabic letters
    EXPECT_EQ(display_width("\u0628\u064e"), 1u);  // a letter and its combining mark
    EXPECT_EQ(display_width(""), 0u);
}

TEST(WrapWords, BreaksOnlyBetweenWordsWithinTheWidth) {
    struct Case {
        std::string text;
        std::size_t width;
        std::string wrapped;
    };
    const std::vector<Case> cases = {
        {"one two three", 80, "  one two three\n"},
        {"one two three", 9, "  one two\n  three\n"},
        {"one  two\nthree", 10, "  one two\n  three\n"},
        {"a https://example.org/a/very/long/link b", 12,
         "  a\n  https://example.org/a/very/long/link\n  b\n"},
        {"결과 결과 결과", 11, "  결과 결과\n  결과\n"},
        {"", 20, ""},
        {"   ", 20, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wrap_words(c.text, c.width, "  "), c.wrapped) << c.text << " @" << c.width;
    }
}

}  // namespace
}  // namespace calorimon
