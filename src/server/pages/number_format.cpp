/*
 * Writes numbers for readers: decimal_text formats with a point and then swaps in the language's
 * mark, and short_decimal_text builds on it to trim zeros.
 */
#include "server/pages/number_format.h"

#include <algorithm>
#include <cstdio>

namespace calorimon::server {

std::string decimal_text(double value, int places, std::string_view mark, bool sign) {
    char text[64];
    const int digits = std::clamp(places, 0, 6);
    std::snprintf(text, sizeof text, sign ? "%+.*f" : "%.*f", digits, value);
    std::string out = text;
    // Only signs, zeros and a point remain, so the value rounded to zero: -0.04 at one place is
    // "-0.0" and becomes "0.0".
    if (out.find_first_not_of("+-0.") == std::string::npos) {
        out.erase(0, out.find('0'));  // no sign on a value that rounds to zero
        out = (sign ? "+" : "") + out;
    }
    const std::size_t point = out.find('.');
    if (point != std::string::npos) {
        out.replace(point, 1, mark);
    }
    return out;
}

std::string short_decimal_text(double value, int places, std::string_view mark) {
    std::string out = decimal_text(value, places, ".");
    // Without a point the zeros are significant: trimming "20" would leave "2". With one, "20.0"
    // shrinks to "20." and then "20".
    if (out.find('.') != std::string::npos) {
        out.erase(out.find_last_not_of('0') + 1);
        if (out.back() == '.') {
            out.pop_back();
        }
    }
    const std::size_t point = out.find('.');
    if (point != std::string::npos) {
        out.replace(point, 1, mark);
    }
    return out;
}

}  // namespace calorimon::server
