/*
 * Validates and repairs UTF-8, and trims, splits and fills in text. well_formed_prefix() is the
 * base of the UTF-8 part: sequence_length() decodes on top of it, invalid_length() takes from it
 * how much to skip, and the white-space helpers behind trim() and split_words() use the decoder.
 * The remaining functions search or copy bytes without decoding. Functions that return string
 * views point into the caller's text, which must outlive them.
 */
#include "common/util/text.h"

#include <cstdint>

namespace calorimon {
namespace {

// How far the bytes at `pos` follow a well-formed UTF-8 sequence: the bytes that fit (at least the
// first one) and the length the first byte announces (0 when it cannot begin a sequence).
struct Prefix {
    std::size_t matched;
    std::size_t length;
};

// Returns the well-formed prefix at `pos` by the ranges of Unicode's table of well-formed byte
// sequences: the second byte's range depends on the first, so that overlong forms, surrogates and
// code points above U+10FFFF are cut off where they first go wrong.
Prefix well_formed_prefix(std::string_view s, std::size_t pos) {
    // `pos` must be inside the text, as the first byte is read unchecked.
    const auto b0 = static_cast<unsigned char>(s[pos]);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (b0 < 0x80) {
        return {1, 1};
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        // After 0xE0 a second byte below 0xA0 would encode less than U+0800, which fits two bytes;
        // after 0xED one above 0x9F would give a surrogate, U+D800 or higher.
        length = 3, low = b0 == 0xE0 ? 0xA0 : 0x80, high = b0 == 0xED ? 0x9F : 0xBF;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        // After 0xF0 a second byte below 0x90 would stay under U+10000, and 0xF4 0x90 would
        // already begin U+110000.
        length = 4, low = b0 == 0xF0 ? 0x90 : 0x80, high = b0 == 0xF4 ? 0x8F : 0xBF;
    } else {
        // Stray continuation bytes, 0xC0, 0xC1 and 0xF5 upwards end here; one matched byte still
        // lets the caller move on.
        return {1, 0};
    }
    std::size_t n = 1;
    // Input that ends early leaves n below length, which marks the sequence as malformed: a final
    // 0xE2 0x82 gives {2, 3} and becomes a single U+FFFD.
    while (n < length && pos + n < s.size()) {
        const auto b = static_cast<unsigned char>(s[pos + n]);
        if (n == 1 ? (b < low || b > high) : (b & 0xC0) != 0x80) {
            break;
        }
        ++n;
    }
    return {n, length};
}

// Decodes one UTF-8 sequence at `pos`; returns its length, or 0 when it is malformed.
std::size_t sequence_length(std::string_view s, std::size_t pos, char32_t* out) {
    const Prefix prefix = well_formed_prefix(s, pos);
    if (prefix.length == 0 || prefix.matched != prefix.length) {
        return 0;
    }
    const auto b0 = static_cast<unsigned char>(s[pos]);
    // The shift leaves the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three and
    // 0x07 for four. One-byte characters need no mask.
    char32_t cp = prefix.length == 1 ? b0 : b0 & (0x7F >> prefix.length);
    for (std::size_t i = 1; i < prefix.length; ++i) {
        cp = (cp << 6) | (static_cast<unsigned char>(s[pos + i]) & 0x3F);
    }
    *out = cp;
    return prefix.length;
}

// Length of the maximal subpart of a malformed sequence, replaced by one U+FFFD.
std::size_t invalid_length(std::string_view s, std::size_t pos) {
    return well_formed_prefix(s, pos).matched;
}

bool is_white_space(char32_t c) {
    switch (c) {
        case 0x09:
        case 0x0A:
        case 0x0B:
        case 0x0C:
        case 0x0D:
        case 0x20:
        case 0x85:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
            return true;
        default:
            // U+200B lies just past this range, so a zero-width space neither separates words nor
            // gets trimmed.
            return c >= 0x2000 && c <= 0x200A;
    }
}

// Length of the white-space character at `pos`, or 0 when there is none.
std::size_t white_space_at(std::string_view s, std::size_t pos) {
    char32_t cp = 0;
    const std::size_t len = sequence_length(s, pos, &cp);
    return len != 0 && is_white_space(cp) ? len : 0;
}

// Length of the white-space character that ends just before `end`, or 0.
std::size_t white_space_before(std::string_view s, std::size_t end) {
    // Three bytes suffice because all the white space recognised here lies below U+10000.
    for (std::size_t len = 1; len <= 3 && len <= end; ++len) {
        const std::size_t start = end - len;
        // The length must match exactly so that the character ends at `end`. For U+3000 (0xE3 0x80
        // 0x80) the tries with one and two bytes start on a continuation byte and fail; the third
        // succeeds.
        if (white_space_at(s, start) == len) {
            return len;
        }
    }
    return 0;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        char32_t cp = 0;
        const std::size_t len = sequence_length(bytes, pos, &cp);
        if (len == 0) {
            return false;
        }
        pos += len;
    }
    return true;
}

// The result can be longer than the input, since one bad byte turns into the three bytes of
// U+FFFD. Valid sequences are copied unchanged.
std::string to_valid_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        char32_t cp = 0;
        const std::size_t len = sequence_length(bytes, pos, &cp);
        if (len == 0) {
            out += "\xEF\xBF\xBD";
            pos += invalid_length(bytes, pos);
        } else {
            out.append(bytes.substr(pos, len));
            pos += len;
        }
    }
    return out;
}

std::string_view trim(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t len = white_space_at(text, begin);
        if (len == 0) {
            break;
        }
        begin += len;
    }
    std::size_t end = text.size();
    // For text that is all white space, begin has already reached the end, so this loop is skipped
    // and the result is empty.
    while (end > begin) {
        const std::size_t len = white_space_before(text, end);
        if (len == 0) {
            break;
        }
        end -= len;
    }
    return text.substr(begin, end - begin);
}

std::vector<std::string_view> split_words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    std::size_t start = 0;
    while (pos < text.size()) {
        const std::size_t len = white_space_at(text, pos);
        if (len == 0) {
            // Stepping by one byte is enough: a continuation byte cannot begin a sequence, so no
            // white space is found in the middle of a character. Malformed bytes simply stay part
            // of the word.
            ++pos;
            continue;
        }
        // In a run of white space pos equals start after the first character, so no empty word is
        // added.
        if (pos > start) {
            words.push_back(text.substr(start, pos - start));
        }
        pos += len;
        start = pos;
    }
    if (pos > start) {
        words.push_back(text.substr(start, pos - start));
    }
    return words;
}

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
    // An empty `from` would be found at every pos without moving it on, and the loop would not
    // end.
    if (from.empty()) {
        return std::string(text);
    }
    std::string out;
    std::size_t pos = 0;
    while (true) {
        const std::size_t hit = text.find(from, pos);
        if (hit == std::string_view::npos) {
            out.append(text.substr(pos));
            return out;
        }
        out.append(text.substr(pos, hit - pos));
        out.append(to);
        // The search resumes behind the match in the source, so inserted text is not searched
        // again: "aaa" with "aa" replaced by "a" gives "aa".
        pos = hit + from.size();
    }
}

std::string fill_numbered(std::string_view text, std::initializer_list<std::string_view> values) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const bool placeholder = text[i] == '{' && i + 2 < text.size() && text[i + 1] >= '1' &&
                                 text[i + 1] <= '9' && text[i + 2] == '}';
        // "{1}" maps to index 0. With the values "a" and "b", "{2} of {1}" becomes "b of a", while
        // "{3}" has index 2, fails the size test and is copied character by character.
        const auto number = placeholder ? static_cast<std::size_t>(text[i + 1] - '1') : 0;
        if (placeholder && number < values.size()) {
            out.append(*(values.begin() + number));
            i += 3;
        } else {
            out += text[i++];
        }
    }
    return out;
}

std::string fill_first(std::string_view text, std::string_view value) {
    // The search is done before the value goes in, so a "{}" inside the value is kept as text.
    const std::size_t hit = text.find("{}");
    if (hit == std::string_view::npos) {
        return std::string(text);
    }
    std::string out(text.substr(0, hit));
    out.append(value);
    out.append(text.substr(hit + 2));
    return out;
}

std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // start may equal the size after a final "\n"; that last pass finds an empty rest and adds no
    // line. Empty lines in between are kept, so "a\n\nb\n" gives "a", "" and "b".
    while (start <= text.size()) {
        const std::size_t nl = text.find('\n', start);
        std::string_view line =
            text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        // A "\r" at the end of a last line without "\n" is kept.
        if (nl != std::string_view::npos && !line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (nl == std::string_view::npos) {
            if (!line.empty()) {
                lines.push_back(line);
            }
            break;
        }
        lines.push_back(line);
        start = nl + 1;
    }
    return lines;
}

}  // namespace calorimon
