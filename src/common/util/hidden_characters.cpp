#include "common/util/hidden_characters.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace calorimon {
namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// Every code point of the categories Cc, Cf, Zl and Zp, as ranges in order (Unicode 17.0). Made
// with node, whose ICU carried Unicode 17.0 (process.versions.unicode):
//   for (let c = 0; c <= 0x10FFFF; c++)
//     if (/[\p{Cc}\p{Cf}\p{Zl}\p{Zp}]/u.test(String.fromCodePoint(c))) ...join runs into ranges
// and checked against python3's unicodedata.category (Unicode 14.0), which gives the same ranges
// but U+13439 to U+1343F (format controls that Unicode 15.0 added).
constexpr Range kHidden[] = {
    {0x0000, 0x001F},   {0x007F, 0x009F},   {0x00AD, 0x00AD},   {0x0600, 0x0605},
    {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x0890, 0x0891},
    {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x2028, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},
    {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3},
    {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
};

bool is_line_character(char32_t code_point) {
    return code_point == '\t' || code_point == '\n' || code_point == '\r';
}

// Returns the code point that starts at `at` in valid UTF-8 and the number of bytes it takes.
std::pair<char32_t, std::size_t> code_point_at(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) {
        return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u;
    };
    const unsigned first = byte(0);
    if (first < 0x80) {
        return {first, 1};
    }
    if (first < 0xE0) {
        return {(first & 0x1Fu) << 6 | (byte(1) & 0x3Fu), 2};
    }
    if (first < 0xF0) {
        return {(first & 0x0Fu) << 12 | (byte(1) & 0x3Fu) << 6 | (byte(2) & 0x3Fu), 3};
    }
    return {(first & 0x07u) << 18 | (byte(1) & 0x3Fu) << 12 | (byte(2) & 0x3Fu) << 6 |
                (byte(3) & 0x3Fu),
            4};
}

}  // namespace

bool is_hidden_code_point(char32_t code_point) {
    const auto after =
        std::upper_bound(std::begin(kHidden), std::end(kHidden), code_point,
                         [](char32_t value, const Range& range) { return value < range.first; });
    return after != std::begin(kHidden) && code_point <= std::prev(after)->last;
}

bool has_hidden_characters(std::string_view text, bool lines_allowed) {
    for (std::size_t at = 0; at < text.size();) {
        const auto [code_point, length] = code_point_at(text, at);
        if (is_hidden_code_point(code_point) && !(lines_allowed && is_line_character(code_point))) {
            return true;
        }
        at += length;
    }
    return false;
}

std::string without_hidden_characters(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto [code_point, length] = code_point_at(text, at);
        if (!is_hidden_code_point(code_point)) {
            kept.append(text.substr(at, length));
        }
        at += length;
    }
    return kept;
}

}  // namespace calorimon
