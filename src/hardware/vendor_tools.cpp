/*
 * Runs command-line tools and reads numbers out of what they print. tool_output() fetches the
 * text, and the parsers work on text alone, so they need no tool to run. The rocm functions pick
 * lines by their label, cut out the part after the last colon and hand it to parse_decimal() or
 * parse_u64(). Both of these accept a string only as a whole, and absent or unreadable values come
 * back as nullopt.
 */
#include "hardware/vendor_tools.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "i18n/text.h"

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

// Returns whether the text is digits with an optional fraction and exponent (no sign).
bool is_plain_number(std::string_view text) {
    const std::size_t int_end = skip_digits(text, 0);
    std::size_t pos = int_end;
    std::size_t frac_digits = 0;
    if (pos < text.size() && text[pos] == '.') {
        const std::size_t frac_end = skip_digits(text, pos + 1);
        frac_digits = frac_end - pos - 1;
        pos = frac_end;
    }
    // Digits on one side of the point are enough: ".5" and "5." pass, but "." does not.
    if (int_end == 0 && frac_digits == 0) {
        return false;
    }
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            ++pos;
        }
        const std::size_t exp_end = skip_digits(text, pos);
        // An exponent mark needs at least one digit after it, so "1e" and "1e+" are refused.
        if (exp_end == pos) {
            return false;
        }
        pos = exp_end;
    }
    return pos == text.size();
}

// Returns +infinity or 0 for a plain number too large or too small for a double.
double out_of_range_value(std::string_view text) {
    // The decimal exponent of the first significant digit decides which side the number is on.
    long long magnitude = 0;
    bool seen_significant = false;
    bool after_point = false;
    std::size_t pos = 0;
    for (; pos < text.size() && text[pos] != 'e' && text[pos] != 'E'; ++pos) {
        const char c = text[pos];
        if (c == '.') {
            after_point = true;
        } else if (!seen_significant && c == '0') {
            // Zeros before the first significant digit lower the magnitude only when they follow
            // the point.
            magnitude -= after_point ? 1 : 0;
        } else if (!seen_significant) {
            seen_significant = true;
            magnitude += after_point ? -1 : 0;
        } else if (!after_point) {
            ++magnitude;
        }
    }
    long long exponent = 0;
    if (pos < text.size()) {
        const std::string_view digits = text.substr(pos + 1);
        const bool negative = !digits.empty() && digits.front() == '-';
        for (const char c : digits) {
            if (is_digit(c)) {
                // The cap keeps a very long exponent from overflowing while leaving it far beyond
                // the range of a double.
                exponent = std::min<long long>(exponent * 10 + (c - '0'), 1'000'000'000);
            }
        }
        exponent = negative ? -exponent : exponent;
    }
    return magnitude + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

}  // namespace

std::optional<double> parse_decimal(std::string_view text) {
    bool negative = false;
    // The sign is taken off here because std::from_chars does not accept a leading "+". A second
    // sign, as in "+-5", then fails is_plain_number().
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const std::string lower = ascii_lower(text);
    double value = 0.0;
    // The words are matched here without regard to case, so the result may be infinite or NaN; a
    // caller that needs a finite number has to check.
    if (lower == "inf" || lower == "infinity") {
        value = std::numeric_limits<double>::infinity();
    } else if (lower == "nan") {
        value = std::numeric_limits<double>::quiet_NaN();
    } else if (!is_plain_number(text)) {
        return std::nullopt;
    } else {
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // std::from_chars leaves value untouched when the number is out of range, so the result
        // has to be worked out from the text.
        if (ec == std::errc::result_out_of_range) {
            value = out_of_range_value(text);
        } else if (ec != std::errc() || ptr != text.data() + text.size()) {
            return std::nullopt;
        }
    }
    return negative ? -value : value;
}

std::optional<std::uint64_t> parse_u64(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    // Requiring a digit first refuses an empty text, a minus sign and a second plus.
    if (text.empty() || !is_digit(text.front())) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Overflow and trailing text both give nullopt, so "12 MB" is not read as 12. Surrounding
    // white space must be trimmed by the caller.
    if (ec != std::errc() || ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> first_line_number(std::string_view output) {
    // Trimming the whole output first keeps leading blank lines from counting as the first line:
    // "\n 45 \n46\n" gives 45.
    const std::vector<std::string_view> lines = split_lines(trim(output));
    if (lines.empty()) {
        return std::nullopt;
    }
    return parse_decimal(trim(lines.front()));
}

namespace {

std::string_view after_last_colon(std::string_view line) {
    // The last colon counts because labels may contain others: "GPU[0] : GPU use (%): 45" leaves
    // "45". A line without a colon is used whole.
    const std::size_t colon = line.rfind(':');
    return trim(colon == std::string_view::npos ? line : line.substr(colon + 1));
}

}  // namespace

std::optional<double> rocm_gpu_use(std::string_view output) {
    for (const std::string_view line : split_lines(output)) {
        if (!contains(ascii_lower(line), "gpu use")) {
            continue;
        }
        // A matching line whose value is no number, such as "N/A", is passed over and the search
        // goes on to the next one.
        if (const auto value = parse_decimal(after_last_colon(line))) {
            return value;
        }
    }
    return std::nullopt;
}

std::optional<std::uint64_t> rocm_vram_bytes(std::string_view output) {
    for (const std::string_view line : split_lines(output)) {
        const std::string lower = ascii_lower(line);
        // Both words must occur, in either order; the first such line ending in a whole number
        // supplies the result.
        if (!contains(lower, "total") || !contains(lower, "vram")) {
            continue;
        }
        if (const auto bytes = parse_u64(after_last_colon(line))) {
            return bytes;
        }
    }
    return std::nullopt;
}

std::optional<std::string> tool_output(CommandRunner& commands,
                                       const std::vector<std::string>& argv) {
    CommandResult result = commands.run(argv);
    // A run that did not succeed loses its output, while a successful one that printed nothing
    // gives an empty string and not nullopt.
    if (!result.succeeded()) {
        return std::nullopt;
    }
    // The explicit move avoids a copy, since a member of a local object is not moved implicitly on
    // return.
    return std::move(result.out);
}

}  // namespace calorimon
