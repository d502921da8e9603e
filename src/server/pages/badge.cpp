/*
 * Turns a stored result and its comparison into the short line a badge shows, and such a line into
 * a self-contained SVG image. badge_text picks the main part's figures and comparison, then joins
 * a measured figure with a standing. badge_svg cuts the line first, measures what is left and
 * escapes it last, so an entity is neither split by the cut nor counted in the width. Lengths are
 * counted in UTF-8 characters, not bytes, throughout.
 */
#include "server/pages/badge.h"

#include <cstdio>

#include "common/util/text.h"
#include "server/pages/headline.h"

namespace calorimon::server {
namespace {

// Rough widths at the badge's 11 px sans-serif: per character and around each half's text.
constexpr int CHARACTER_PX = 7;
// Stands on both sides of a half's text, so width_of adds it twice and badge_svg takes it off
// twice.
constexpr int PADDING_PX = 12;
constexpr std::string_view LABEL = "Calorimon";

// The format must take exactly one double. A result longer than 63 bytes would be truncated, not
// overflow the buffer.
std::string formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The figure of the part in short: "0.31 °C/W", "+52 °C over room" or "78 °C under load".
std::string figure_text(const PartFigures& figures, std::optional<double> room,
                        const std::optional<PartComparison>& compared) {
    // The resistance is shown just when the comparison itself used that metric, so the figure and
    // the standing beside it speak of the same quantity.
    if (compared && compared->metric == Metric::Resistance && figures.resistance) {
        return formatted("%.2f °C/W", *figures.resistance);
    }
    // The "+" flag writes the sign in either direction: 82.4 at a room of 22.0 gives "+60 °C over
    // room".
    if (figures.temp && room) {
        return formatted("%+.0f °C over room", *figures.temp - *room);
    }
    if (figures.temp) {
        return formatted("%.0f °C under load", *figures.temp);
    }
    return "no temperature under load";
}

// Where the part stands in short: "cooler than 52% of 21 Ryzen 7 5800X runs".
std::string standing_text(const Comparison& comparison,
                          const std::optional<PartComparison>& compared) {
    // A reason for not ranking wins even where a comparison of the part exists.
    if (!comparison.not_ranked.empty() || !compared) {
        return "not ranked";
    }
    const Standing& s = compared->all.standing;
    const std::string name = to_valid_utf8(compared->all.key.name);
    // Tested before enough_to_compare so that a part without other runs gets its own words instead
    // of "too few".
    if (s.others == 0) {
        return "the first " + name + " run here";
    }
    if (!enough_to_compare(s.others)) {
        return "too few " + name + " runs to compare";
    }
    return "cooler than " + std::to_string(s.cooler_than.value_or(0)) + "% of " +
           std::to_string(s.others) + " " + name + " runs";
}

// UTF-8 continuation bytes have the form 10xxxxxx; any other byte begins a character. In "°" (C2
// B0), C2 counts and B0 does not.
bool starts_character(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

std::size_t characters(std::string_view text) {
    std::size_t count = 0;
    for (char byte : text) {
        count += starts_character(byte) ? 1 : 0;
    }
    return count;
}

// Returns at most `most` characters of valid UTF-8 text, the last one "…" when it was cut.
std::string cut(const std::string& text, std::size_t most) {
    if (characters(text) <= most) {
        return text;
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Stops at the start of character number `most` and puts "…" in its place, so the result
        // has exactly `most` characters and no split byte sequence. With most = 3, "abcde" becomes
        // "ab…".
        if (starts_character(text[i]) && ++kept == most) {
            return text.substr(0, i) + "…";
        }
    }
    return text;
}

// An estimate, as no font is measured: "Calorimon" has 9 characters, so 9 * 7 + 2 * 12 = 87.
int width_of(std::string_view text) {
    return static_cast<int>(characters(text)) * CHARACTER_PX + 2 * PADDING_PX;
}

}  // namespace

std::string badge_text(const StoredSubmission& result, const Comparison& comparison) {
    const std::string part = main_part(result.payload);
    // Any main part other than "cpu" is described by the GPU's figures and comparison.
    const bool cpu = part == "cpu";
    const std::optional<PartComparison>& compared = cpu ? comparison.cpu : comparison.gpu;
    return figure_text(cpu ? comparison.figures.cpu : comparison.figures.gpu,
                       result.payload.ambientTemp, compared) +
           " · " + standing_text(comparison, compared);
}

std::string xml_escaped(std::string_view text) {
    const std::string valid = to_valid_utf8(text);
    std::string out;
    for (std::size_t i = 0; i < valid.size(); ++i) {
        const char c = valid[i];
        const auto byte = static_cast<unsigned char>(c);
        // XML 1.0 has no way to write these control characters, not even as references, so they
        // are dropped.
        if (byte < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            continue;
        }
        // U+FFFE and U+FFFF are no XML characters
        if (byte == 0xEF && valid.compare(i, 2, "\xEF\xBF") == 0 && i + 2 < valid.size() &&
            static_cast<unsigned char>(valid[i + 2]) >= 0xBE) {
            // Skips two of the three bytes; the loop's own step skips the last.
            i += 2;
            continue;
        }
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

std::string badge_svg(std::string_view text) {
    const std::string shown = cut(to_valid_utf8(text), BADGE_TEXT_CHARACTERS);
    const int left = width_of(LABEL);
    const int right = width_of(shown);
    // Goes into the text element as it stands, so LABEL must hold no character that XML reserves.
    const std::string label = std::string(LABEL);
    const std::string escaped = xml_escaped(shown);
    const std::string whole = xml_escaped(label + ": " + shown);
    const auto number = [](int value) { return std::to_string(value); };
    // textLength makes the viewer fit the text to the estimated width less its padding, so a wider
    // or narrower font still stays inside its rectangle. Each text is centred on the middle of its
    // half.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(left + right) +
           "\" height=\"20\" role=\"img\" aria-label=\"" + whole + "\"><title>" + whole +
           "</title><rect width=\"" + number(left) +
           "\" height=\"20\" fill=\"#374151\"/><rect x=\"" + number(left) + "\" width=\"" +
           number(right) +
           "\" height=\"20\" fill=\"#c2410c\"/><g fill=\"#fff\" text-anchor=\"middle\" "
           "font-family=\"Verdana,DejaVu Sans,sans-serif\" font-size=\"11\"><text x=\"" +
           number(left / 2) + "\" y=\"14\">" + label + "</text><text x=\"" +
           number(left + right / 2) + "\" y=\"14\" textLength=\"" + number(right - 2 * PADDING_PX) +
           "\" lengthAdjust=\"spacingAndGlyphs\">" + escaped + "</text></g></svg>\n";
}

}  // namespace calorimon::server
