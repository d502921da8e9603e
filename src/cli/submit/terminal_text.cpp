/*
 * Makes control characters in a text visible as hexadecimal escapes. visible_controls first
 * repairs the UTF-8 and then goes through it byte by byte; the check for C1 controls relies on
 * that repair. Line breaks and tabs are controls too, so they are escaped as well.
 */
#include "cli/submit/terminal_text.h"

#include "common/util/text.h"

namespace calorimon {
namespace {

std::string shown_as_hex(unsigned char code) {
    constexpr char kHex[] = "0123456789abcdef";
    // The high four bits pick the first digit and the low four the second: 0x1B gives 1 and 11, so
    // "\x1b".
    return std::string("\\x") + kHex[code >> 4] + kHex[code & 0x0F];
}

bool is_c0_or_del(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

// A C1 control U+0080..U+009F is encoded as 0xC2 followed by 0x80..0x9F.
bool is_c1_at(const std::string& text, std::size_t pos) {
    // In valid UTF-8 the byte after 0xC2 is at least 0x80, so the upper bound is enough.
    return static_cast<unsigned char>(text[pos]) == 0xC2 && pos + 1 < text.size() &&
           static_cast<unsigned char>(text[pos + 1]) <= 0x9F;
}

}  // namespace

std::string visible_controls(std::string_view text) {
    const std::string valid = to_valid_utf8(text);
    std::string out;
    out.reserve(valid.size());
    for (std::size_t pos = 0; pos < valid.size(); ++pos) {
        const auto byte = static_cast<unsigned char>(valid[pos]);
        if (is_c0_or_del(byte)) {
            out += shown_as_hex(byte);
        } else if (is_c1_at(valid, pos)) {
            out += shown_as_hex(static_cast<unsigned char>(valid[pos + 1]));
            // Skips the second byte, which is already written: 0xC2 0x85 becomes "\x85".
            ++pos;
        } else {
            out.push_back(valid[pos]);
        }
    }
    return out;
}

}  // namespace calorimon
