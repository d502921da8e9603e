#pragma once

#include <gtest/gtest.h>

#include <string>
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

}  // namespace calorimon::testing
