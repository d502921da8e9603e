/*
 * Converts bytes to and from forms that can go into a URL. The encoders accept any byte, while
 * percent_decode returns nothing on a malformed sequence instead of a partial result.
 */
#include "common/util/encoding.h"

#include <cstdint>

namespace calorimon {
namespace {

// A digit's position is its value, so the order matters to base64url; is_base64url uses it only as
// a set.
constexpr std::string_view BASE64URL_DIGITS =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int hex_digit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::string base64url(std::string_view bytes) {
    std::string out;
    std::uint32_t bits = 0;
    int pending = 0;
    for (char c : bytes) {
        // At most 4 bits are pending here, so older bits may fall off the top. The cast stops a
        // negative char from setting the higher bits.
        bits = (bits << 8) | static_cast<unsigned char>(c);
        pending += 8;
        while (pending >= 6) {
            pending -= 6;
            out.push_back(BASE64URL_DIGITS[(bits >> pending) & 0x3F]);
        }
    }
    // Pads the leftover bits with zeros on the right: "M" (0x4D) gives 19, "T", then the bits 01
    // become 16, "Q".
    if (pending > 0) {
        out.push_back(BASE64URL_DIGITS[(bits << (6 - pending)) & 0x3F]);
    }
    return out;
}

bool is_base64url(std::string_view text) {
    // Checks characters only, so empty text passes and the length is not judged.
    return text.find_first_not_of(BASE64URL_DIGITS) == std::string_view::npos;
}

std::string percent_encode_segment(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out.push_back(c);
        } else {
            out += {'%', HEX[byte >> 4], HEX[byte & 15]};
        }
    }
    return out;
}

std::optional<std::string> percent_decode(std::string_view segment) {
    std::string out;
    for (std::size_t i = 0; i < segment.size(); ++i) {
        if (segment[i] != '%') {
            out.push_back(segment[i]);
            continue;
        }
        // Both digits must lie inside the segment: "%4" has size 2, and 0 + 2 >= 2 refuses it.
        if (i + 2 >= segment.size()) {
            return std::nullopt;
        }
        const int high = hex_digit(segment[i + 1]);
        const int low = hex_digit(segment[i + 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // "%2F" gives 2 * 16 + 15 = 47, a slash. Output is not decoded again, so "%2541" becomes
        // "%41".
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return out;
}

}  // namespace calorimon
