/*
 * Looks up interface languages in one table and picks the best one from an Accept-Language header.
 * The header is cut into entries at commas, each entry is split into a tag and a weight in
 * thousandths, and the tag's primary part is matched against the table. Integer weights keep the
 * comparison exact. Nothing is allocated for the pieces: they are views into the caller's header
 * text.
 */
#include "common/protocol/languages.h"

#include <utility>

#include "common/util/text.h"

namespace calorimon {
namespace {

// One row of the language table.
struct LanguageRow {
    Lang lang;
    std::string_view code;
    TextDirection direction;
};

// Built from the same list as the Lang enum, so each enumerator has its row.
constexpr LanguageRow kRows[] = {
#define CALORIMON_LANGUAGE_ROW(value, code, direction) \
    {Lang::value, code, TextDirection::direction},
    CALORIMON_LANGUAGES(CALORIMON_LANGUAGE_ROW)
#undef CALORIMON_LANGUAGE_ROW
};

const LanguageRow& row_of(Lang lang) {
    for (const LanguageRow& row : kRows) {
        if (row.lang == lang) {
            return row;
        }
    }
    // A value outside the enum falls back to the first row, so the reference is valid for any
    // input.
    return kRows[0];
}

// Returns the text without spaces and tabs at both ends.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// Returns a quality value in thousandths ("0.8" gives 800, "1" 1000), or nullopt when it is not
// one: a 0 or 1, then at most three decimals, never above 1.
std::optional<int> quality(std::string_view text) {
    // Five characters are a digit, the point and three decimals, as in "0.125".
    if (text.empty() || (text[0] != '0' && text[0] != '1') || text.size() > 5) {
        return std::nullopt;
    }
    int thousandths = (text[0] - '0') * 1000;
    if (text.size() > 1) {
        if (text[1] != '.') {
            return std::nullopt;
        }
        int scale = 100;
        // Each decimal is worth a tenth of the one before: "0.85" adds 800 and 50. A bare "1." has
        // none and stays 1000.
        for (const char c : text.substr(2)) {
            if (c < '0' || c > '9') {
                return std::nullopt;
            }
            thousandths += (c - '0') * scale;
            scale /= 10;
        }
    }
    // The first digit may be 1 with decimals after it, so "1.001" reaches 1001 and is refused
    // here.
    return thousandths <= 1000 ? std::optional<int>(thousandths) : std::nullopt;
}

// One entry of an Accept-Language header: its tag and quality, or nullopt when it is malformed.
std::optional<std::pair<std::string_view, int>> accept_entry(std::string_view entry) {
    const std::size_t semicolon = entry.find(';');
    const std::string_view tag = trimmed(entry.substr(0, semicolon));
    if (tag.empty()) {
        return std::nullopt;
    }
    // An entry without a parameter has full weight.
    int weight = 1000;
    if (semicolon != std::string_view::npos) {
        // Takes everything after the first semicolon, so a second parameter ends up in the quality
        // text and makes the entry malformed.
        const std::string_view parameter = trimmed(entry.substr(semicolon + 1));
        if (parameter.size() < 2 || (parameter[0] != 'q' && parameter[0] != 'Q') ||
            parameter[1] != '=') {
            return std::nullopt;
        }
        const auto q = quality(trimmed(parameter.substr(2)));
        if (!q) {
            return std::nullopt;
        }
        weight = *q;
    }
    return std::pair{tag, weight};
}

}  // namespace

std::string_view lang_code(Lang lang) {
    return row_of(lang).code;
}

TextDirection text_direction(Lang lang) {
    return row_of(lang).direction;
}

std::string_view direction_code(Lang lang) {
    return text_direction(lang) == TextDirection::Rtl ? "rtl" : "ltr";
}

std::optional<Lang> exact_language(std::string_view code) {
    for (const LanguageRow& row : kRows) {
        if (row.code == code) {
            return row.lang;
        }
    }
    return std::nullopt;
}

std::optional<Lang> tag_language(std::string_view tag) {
    // Without a separator the whole tag is the primary part. The length check turns away "*" and
    // three-letter codes before the table is searched.
    const std::string_view primary = tag.substr(0, tag.find_first_of("-_"));
    if (primary.size() != 2) {
        return std::nullopt;
    }
    return exact_language(ascii_lower(primary));
}

std::optional<Lang> accepted_language(std::string_view header) {
    // The cut may fall inside an entry; what remains of it is then parsed like any other.
    header = header.substr(0, ACCEPT_LANGUAGE_LIMIT);
    std::optional<Lang> best;
    int best_weight = 0;
    std::size_t entries = 0;
    while (!header.empty() && entries < ACCEPT_LANGUAGE_ENTRIES) {
        const std::size_t comma = header.find(',');
        const std::string_view entry = header.substr(0, comma);
        header = comma == std::string_view::npos ? std::string_view() : header.substr(comma + 1);
        // Counted before parsing, so malformed and empty entries use up the limit too.
        ++entries;
        const auto parsed = accept_entry(entry);
        if (!parsed) {
            continue;
        }
        const auto lang = tag_language(parsed->first);
        // The strict comparison lets the earlier of two equal weights stand, and a weight of 0
        // can't beat the starting 0.
        if (lang && parsed->second > best_weight) {
            best = lang;
            best_weight = parsed->second;
        }
    }
    return best;
}

}  // namespace calorimon
