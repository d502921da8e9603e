#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace calorimon::testing {

// Asserts that the pieces occur in the text in this order, without overlapping.
inline void expect_in_order(const std::string& text, const std::vector<std::string>& pieces) {
    std::size_t pos = 0;
    for (const std::string& piece : pieces) {
        const std::size_t at = text.find(piece, pos);
        ASSERT_NE(at, std::string::npos) << "missing (in order): [" << piece << "]\nin:\n" << text;
        pos = at + piece.size();
    }
}

// Returns a catalog text up to its first "{}" placeholder: the part every filled copy begins with.
inline std::string_view before_placeholder(std::string_view text) {
    return text.substr(0, text.find("{}"));
}

// Asserts that none of the pieces occurs in the text.
inline void expect_none_of(const std::string& text, const std::vector<std::string_view>& pieces) {
    for (const std::string_view piece : pieces) {
        EXPECT_EQ(text.find(piece), std::string::npos) << "present: [" << piece << "]\nin:\n"
                                                       << text;
    }
}

}  // namespace calorimon::testing
