/*
 * Matches a typed answer to one item of a menu, whatever its capitals, accents or spacing.
 * menu_item_named passes the answer and each item's two texts through comparable, which turns
 * joining hyphens and underscores into spaces and then calls fold_for_matching. That function
 * walks the text by code point and has append_folded write the replacement. Both sides must go
 * through the same folding, because the final tests compare plain bytes.
 */
#include "cli/app/menu.h"

#include "common/util/terminal_text.h"
#include "common/util/text.h"

namespace calorimon {
namespace {

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+011F, for example, becomes 0xC4 0x9F: the bits above the low six go in the lead byte,
        // the low six in the byte after it.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The base letters of U+00C0 to U+00FF in lower case ("" for the few that are no letters).
constexpr std::string_view kLatin1Bases[64] = {
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "y",
};

bool combining(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x064B && c <= 0x065F) || c == 0x0670;
}

// Appends the folded form of one code point.
void append_folded(std::string& out, char32_t c) {
    if (c >= 'A' && c <= 'Z') {
        out += static_cast<char>(c - 'A' + 'a');
    } else if (c >= 0xC0 && c <= 0xFF) {
        const std::string_view base = kLatin1Bases[c - 0xC0];
        // The empty entries are × and ÷, which are written unchanged so that they don't vanish
        // from the text.
        base.empty() ? append_utf8(out, c) : static_cast<void>(out.append(base));
    } else if (c == 0x011E || c == 0x011F) {  // Ğ ğ
        out += 'g';
    } else if (c == 0x015E || c == 0x015F) {  // Ş ş
        out += 's';
    } else if (c == 0x0130 || c == 0x0131) {  // İ ı
        out += 'i';
    } else if (c >= 0x0410 && c <= 0x042F) {  // Cyrillic capitals
        append_utf8(out, c + 0x20);
    } else if (c == 0x0401 || c == 0x0451) {  // Ё ё
        append_utf8(out, 0x0435);
    } else if (c == 0x0622 || c == 0x0623 || c == 0x0625) {  // alef with madda or hamza
        append_utf8(out, 0x0627);
    } else if (!combining(c)) {
        append_utf8(out, c);
    }
}

bool is_space(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x00A0 || c == 0x202F;
}

// Returns the text folded, with a "-" or "_" between two other characters read as a space.
std::string comparable(std::string_view text) {
    std::string words(text);
    for (std::size_t i = 1; i + 1 < words.size(); ++i) {
        const bool joint = words[i] == '_' || words[i] == '-';
        // Only a mark between two non-spaces changes, so the dash in "a - b" and one at either end
        // stay.
        if (joint && words[i - 1] != ' ' && words[i + 1] != ' ') {
            words[i] = ' ';
        }
    }
    return fold_for_matching(words);
}

bool starts_with(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

}  // namespace

std::string fold_for_matching(std::string_view text) {
    std::string folded;
    bool space_pending = false;
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = next_code_point(text, at);
        if (is_space(c)) {
            // A space is only noted here and written once another character follows, which trims
            // the end; while nothing is written yet it isn't even noted, which trims the start.
            space_pending = !folded.empty();
            continue;
        }
        if (space_pending) {
            folded += ' ';
            space_pending = false;
        }
        append_folded(folded, c);
    }
    return folded;
}

std::optional<std::size_t> menu_item_named(std::string_view answer,
                                           const std::vector<MenuItem>& items) {
    const std::string wanted = comparable(answer);
    // Every text starts with the empty text, so without this test a menu of one item would return
    // that item.
    if (wanted.empty()) {
        return std::nullopt;
    }
    std::optional<std::size_t> started;
    bool several = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string shown = comparable(items[i].shown);
        const std::string key = comparable(items[i].key);
        // A full match wins at once, even when an earlier item merely starts with the answer.
        if (wanted == shown || wanted == key) {
            return i;
        }
        if (starts_with(shown, wanted) || starts_with(key, wanted)) {
            several = several || (started && *started != i);
            started = i;
        }
    }
    // With the items "CPU" and "CPU + GPU", "c" starts both and gives nullopt, while "cpu" has
    // already returned the first.
    return several ? std::nullopt : started;
}

}  // namespace calorimon
