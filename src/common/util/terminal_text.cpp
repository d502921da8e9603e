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
        return shown_as_hex(static_cast<unsigned char>(valid[pos - 1]));
    }
    if (const unsigned mark = direction_mark_at(valid, pos)) {
        pos += 3;
        return shown_as_u(mark);
    }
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
    const std::string valid = to_valid_utf8(text);
    std::string out;
    out.reserve(valid.size());
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < valid.size();) {
        const std::string piece = shown_character(valid, pos);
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
    return shown(text, std::string::npos);
}

std::string terminal_text(std::string_view text, std::size_t limit) {
    return shown(text, limit);
}

}  // namespace calorimon
