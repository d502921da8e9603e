/*
 * Parses numbers strictly: the whole text must match, or the result is nullopt. Decimals are
 * checked against a small grammar before strtod_l converts them, and both integer parsers share
 * parse_digits, which takes the largest allowed value as a parameter.
 */
#include "common/util/number_text.h"

#include <locale.h>

#include <cstdlib>
#include <limits>
#include <string>

#include "common/util/text.h"

namespace calorimon {
namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t skip_digits(std::string_view text, std::size_t pos) {
    while (pos < text.size() && is_digit(text[pos])) {
        ++pos;
    }
    return pos;
}

// Returns whether the unsigned text is digits with an optional fraction and exponent.
bool is_plain_number(std::string_view text) {
    std::size_t pos = skip_digits(text, 0);
    const std::size_t whole = pos;
    std::size_t fraction = 0;
    if (pos < text.size() && text[pos] == '.') {
        const std::size_t start = pos + 1;
        pos = skip_digits(text, start);
        fraction = pos - start;
    }
    // Digits on one side of the point are enough: "5." and ".5" pass, "." and empty text do not.
    if (whole == 0 && fraction == 0) {
        return false;
    }
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            ++pos;
        }
        const std::size_t start = pos;
        pos = skip_digits(text, start);
        // An exponent mark needs at least one digit, so "1e" and "1e+" are refused.
        if (pos == start) {
            return false;
        }
    }
    return pos == text.size();
}

// Returns the value of decimal digits only when it is at most `max`; nullopt for anything else.
std::optional<std::uint64_t> parse_digits(std::string_view text, std::uint64_t max) {
    if (text.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        if (!is_digit(c)) {
            return std::nullopt;
        }
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying, so value never overflows. With max 255 and value 25, digit 5
        // passes (250 / 10 = 25) but digit 6 fails (249 / 10 = 24). The subtraction needs max to
        // be at least 9.
        if (value > (max - digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    return value;
}

// Returns the text without its leading "+" when one is allowed.
std::string_view after_plus(std::string_view text, PlusSign plus) {
    if (plus == PlusSign::Allowed && !text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    return text;
}

// The C locale, so that the decimal point is always ".".
locale_t c_locale() {
    // Created once on first use and kept for the life of the process.
    static const locale_t locale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

}  // namespace

std::optional<double> parse_decimal(std::string_view text) {
    std::string_view unsigned_part = text;
    if (!unsigned_part.empty() && (unsigned_part.front() == '+' || unsigned_part.front() == '-')) {
        unsigned_part.remove_prefix(1);
    }
    const std::string word = ascii_lower(unsigned_part);
    const bool special = word == "inf" || word == "infinity" || word == "nan";
    // strtod_l alone would also take leading white space, hexadecimal forms and trailing text, so
    // those must be turned away here.
    if (!special && !is_plain_number(unsigned_part)) {
        return std::nullopt;
    }
    // strtod_l needs a terminating zero, which a string_view does not promise. The copy keeps the
    // sign.
    const std::string copy(text);
    return ::strtod_l(copy.c_str(), nullptr, c_locale());
}

std::optional<std::uint64_t> parse_u64(std::string_view text, PlusSign plus) {
    return parse_digits(after_plus(text, plus), std::numeric_limits<std::uint64_t>::max());
}

std::optional<std::int64_t> parse_i64(std::string_view text, PlusSign plus) {
    const bool negative = !text.empty() && text.front() == '-';
    // A plus is not stripped after a minus, so "-+5" reaches parse_digits and is refused.
    text = negative ? text.substr(1) : after_plus(text, plus);
    constexpr std::uint64_t kMax = std::numeric_limits<std::int64_t>::max();
    // The negative range reaches one further: 9223372036854775808 is accepted only after a minus.
    const std::optional<std::uint64_t> magnitude = parse_digits(text, negative ? kMax + 1 : kMax);
    if (!magnitude) {
        return std::nullopt;
    }
    if (negative) {
        // Negated in unsigned arithmetic, so that the lowest value does not overflow.
        return static_cast<std::int64_t>(0 - *magnitude);
    }
    return static_cast<std::int64_t>(*magnitude);
}

}  // namespace calorimon
