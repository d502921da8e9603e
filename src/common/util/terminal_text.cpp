/*
 * Prepares text for a terminal: it makes control characters visible, cuts long text, measures
 * columns and wraps words. Both display functions go through shown(), which repairs the UTF-8
 * first and then takes one character at a time from shown_character(). The width functions decode
 * code points themselves and expect valid UTF-8 from the caller. wrap_words() measures with
 * display_width(), so its limits are columns and not bytes.
 */
#include "common/util/terminal_text.h"

#include "common/util/text.h"

namespace calorimon {
namespace {

std::string shown_as_hex(unsigned char code) {
    constexpr char kHex[] = "0123456789abcdef";
    return std::string("\\x") + kHex[code >> 4] + kHex[code & 0x0F];
}

bool is_c0_or_del(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

// A C1 control U+0080..U+009F is encoded as 0xC2 followed by 0x80..0x9F.
bool is_c1_at(const std::string& text, std::size_t pos) {
    // Only the upper bound is tested, because in valid UTF-8 the byte after 0xC2 is at least 0x80.
    return static_cast<unsigned char>(text[pos]) == 0xC2 && pos + 1 < text.size() &&
           static_cast<unsigned char>(text[pos + 1]) <= 0x9F;
}

// Returns the code point of a bidirectional control or line separator starting at pos, else 0.
// They are encoded as 0xE2 0x80 0xA8..0xAE (U+2028..U+202E) or 0xE2 0x81 0xA6..0xA9.
unsigned direction_mark_at(const std::string& text, std::size_t pos) {
    if (pos + 2 >= text.size() || static_cast<unsigned char>(text[pos]) != 0xE2) {
        return 0;
    }
    const auto second = static_cast<unsigned char>(text[pos + 1]);
    const auto third = static_cast<unsigned char>(text[pos + 2]);
    // The lead byte 0xE2 contributes 0x2000 and the other two bytes six bits each: 0xE2 0x81 0xA6
    // gives 0x2000 + 0x40 + 0x26 = 0x2066.
    const unsigned code = 0x2000U + ((second & 0x3FU) << 6U) + (third & 0x3FU);
    const bool marked = (code >= 0x2028 && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
    return marked ? code : 0;
}

std::string shown_as_u(unsigned code) {
    constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += kHex[(code >> static_cast<unsigned>(shift)) & 0x0FU];
    }
    return out;
}

bool is_continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Returns how one character of valid UTF-8 at pos is shown, and moves pos past it.
std::string shown_character(const std::string& valid, std::size_t& pos) {
    const auto byte = static_cast<unsigned char>(valid[pos]);
    if (is_c0_or_del(byte)) {
        ++pos;
        return shown_as_hex(byte);
    }
    if (is_c1_at(valid, pos)) {
        pos += 2;
        // After 0xC2 the second byte equals the code point, so 0xC2 0x85 (U+0085) is shown as
        // "\x85".
        return shown_as_hex(static_cast<unsigned char>(valid[pos - 1]));
    }
    if (const unsigned mark = direction_mark_at(valid, pos)) {
        pos += 3;
        return shown_as_u(mark);
    }
    // The first byte is passed unconditionally, so the loop in shown() advances on every call.
    const std::size_t start = pos++;
    while (pos < valid.size() && is_continuation(valid[pos])) {
        ++pos;
    }
    return valid.substr(start, pos - start);
}

// Returns the number of characters in a piece of valid UTF-8.
std::size_t characters(std::string_view piece) {
    std::size_t count = 0;
    for (const char c : piece) {
        count += is_continuation(c) ? 0 : 1;
    }
    return count;
}

std::string shown(std::string_view text, std::size_t limit) {
    // The helpers below rely on valid UTF-8, so the repair has to come before any character is
    // examined.
    const std::string valid = to_valid_utf8(text);
    std::string out;
    out.reserve(valid.size());
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < valid.size();) {
        const std::string piece = shown_character(valid, pos);
        // An escape counts by its printed length. With a limit of 5, "ab" followed by ESC would
        // reach 2 + 4 = 6, so the result is "ab…". The escape is dropped whole, and the mark comes
        // on top of the limit.
        count += characters(piece);
        if (count > limit) {
            return out + "…";
        }
        out += piece;
    }
    return out;
}

}  // namespace

std::string visible_controls(std::string_view text) {
    // No count can exceed npos, so nothing is cut.
    return shown(text, std::string::npos);
}

std::string terminal_text(std::string_view text, std::size_t limit) {
    return shown(text, limit);
}

}  // namespace calorimon

namespace calorimon {
namespace {

bool in(char32_t c, char32_t low, char32_t high) {
    return c >= low && c <= high;
}

// Besides combining marks, these ranges hold the zero-width characters and direction marks U+200B
// to U+200F and the variation selectors U+FE00 to U+FE0F.
bool combining(char32_t c) {
    return in(c, 0x0300, 0x036F) || in(c, 0x0610, 0x061A) || in(c, 0x064B, 0x065F) || c == 0x0670 ||
           in(c, 0x06D6, 0x06ED) || in(c, 0x200B, 0x200F) || in(c, 0xFE00, 0xFE0F);
}

bool wide(char32_t c) {
    return in(c, 0x1100, 0x115F) || in(c, 0x2E80, 0x303E) || in(c, 0x3041, 0x33FF) ||
           in(c, 0x3400, 0x4DBF) || in(c, 0x4E00, 0x9FFF) || in(c, 0xA000, 0xA4CF) ||
           in(c, 0xAC00, 0xD7A3) || in(c, 0xF900, 0xFAFF) || in(c, 0xFE30, 0xFE4F) ||
           in(c, 0xFF00, 0xFF60) || in(c, 0xFFE0, 0xFFE6) || in(c, 0x1F300, 0x1F64F) ||
           in(c, 0x20000, 0x3FFFD);
}

}  // namespace

// `at` must be inside the text and on a lead byte. The lead byte sets the length and gives the top
// bits: 0xC3 0xA9 yields 3 << 6 | 0x29 = 0xE9.
char32_t next_code_point(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t point = length == 1   ? lead
                     : length == 2 ? lead & 0x1Fu
                     : length == 3 ? lead & 0x0Fu
                                   : lead & 0x07u;
    for (std::size_t i = 1; i < length && at + i < text.size(); ++i) {
        point = (point << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3Fu);
    }
    at += length;
    return point;
}

std::size_t display_width(std::string_view text) {
    std::size_t width = 0;
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = next_code_point(text, at);
        width += combining(c) ? 0 : wide(c) ? 2 : 1;
    }
    return width;
}

std::string wrap_words(std::string_view text, std::size_t width, std::string_view indent) {
    std::string wrapped;
    std::size_t used = 0;  // columns on the current line; 0 before its first word
    const std::size_t margin = display_width(indent);
    for (const std::string_view word : split_words(text)) {
        const std::size_t columns = display_width(word);
        // `used` includes the indent. With width 10 and an indent of two, "alpha" makes 7 and "be"
        // fits exactly at 7 + 1 + 2 = 10, while "gamma" would need 16 and opens a new line.
        if (used != 0 && used + 1 + columns <= width) {
            wrapped.append(" ").append(word);
            used += 1 + columns;
            continue;
        }
        if (used != 0) {
            wrapped += "\n";
        }
        // The word is placed without a width check; if it is too wide, the test above fails for
        // the next word, which then starts its own line.
        wrapped.append(indent).append(word);
        used = margin + columns;
    }
    return used == 0 ? wrapped : wrapped + "\n";
}

}  // namespace calorimon
