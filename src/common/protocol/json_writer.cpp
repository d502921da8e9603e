/*
 * Turns C++ values into compact JSON text. Strings are first made valid UTF-8 and then escaped
 * byte by byte, while doubles are split into their shortest round-trip digits and an exponent
 * before being laid out. The object writer appends to one buffer that starts with the opening
 * brace, and each typed method writes the separator and name before its value. The closing brace
 * goes only on the returned copy, never into the buffer.
 */
#include "common/protocol/json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "common/util/text.h"

namespace calorimon {
namespace {

// Powers of ten written without an exponent, both ends included: 0.00001 stays plain while
// 0.000001 becomes 1e-6.
constexpr int kPlainLowestExponent = -5;
constexpr int kPlainHighestExponent = 15;

// Returns the escape of one byte, or an empty text when the byte is written as it is.
std::string escape_of(unsigned char c) {
    switch (c) {
        case '"':
            return "\\\"";
        case '\\':
            return "\\\\";
        case '\b':
            return "\\b";
        case '\t':
            return "\\t";
        case '\n':
            return "\\n";
        case '\f':
            return "\\f";
        case '\r':
            return "\\r";
        default:
            break;
    }
    // The other control bytes have no short escape. The high digit is 0 or 1 here, so 0x1f ends in
    // 001f; bytes from 0x80 up pass unchanged, which keeps multi-byte UTF-8 sequences whole.
    if (c < 0x20) {
        constexpr char kHex[] = "0123456789abcdef";
        return std::string("\\u00") + kHex[c >> 4] + kHex[c & 0x0F];
    }
    return {};
}

// The significant digits and the decimal exponent of the first one, from the shortest
// round-trip scientific form of a finite, non-negative value.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

Decimal shortest_decimal(double magnitude) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const auto e = text.find('e');
    Decimal decimal;
    // Dropping the point leaves bare digits: 12.5 arrives as 1.25e+01 and gives "125" with
    // exponent 1.
    for (const char c : text.substr(0, e)) {
        if (c != '.') {
            decimal.digits.push_back(c);
        }
    }
    // The copy supplies the terminating null that atoi needs and the view lacks.
    decimal.exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    return decimal;
}

std::string plain_form(const Decimal& d) {
    if (d.exponent < 0) {
        // Digits "125" with exponent -3 take two zeros after the point: 0.00125.
        return "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
    }
    const auto whole = static_cast<std::size_t>(d.exponent) + 1;
    // Pads up to the units place and marks the value as fractional: "1" with exponent 2 gives
    // 100.0.
    if (d.digits.size() <= whole) {
        return d.digits + std::string(whole - d.digits.size(), '0') + ".0";
    }
    return d.digits.substr(0, whole) + "." + d.digits.substr(whole);
}

std::string exponent_form(const Decimal& d) {
    std::string mantissa = d.digits.substr(0, 1);
    // A single digit takes no point, so the result is 1e+16 rather than 1.e+16.
    if (d.digits.size() > 1) {
        mantissa += "." + d.digits.substr(1);
    }
    const char* sign = d.exponent < 0 ? "-" : "+";
    return mantissa + "e" + sign + std::to_string(std::abs(d.exponent));
}

}  // namespace

std::string json_string(std::string_view text) {
    const std::string valid = to_valid_utf8(text);
    std::string out = "\"";
    out.reserve(valid.size() + 2);
    for (const char c : valid) {
        const std::string escape = escape_of(static_cast<unsigned char>(c));
        if (escape.empty()) {
            out.push_back(c);
        } else {
            out += escape;
        }
    }
    out.push_back('"');
    return out;
}

std::string json_double(double value) {
    // JSON has no literal for NaN or infinity.
    if (!std::isfinite(value)) {
        return "null";
    }
    const std::string sign = std::signbit(value) ? "-" : "";
    // Zero skips the digit split; its sign is kept, so negative zero gives -0.0.
    if (value == 0.0) {
        return sign + "0.0";
    }
    const Decimal d = shortest_decimal(std::fabs(value));
    const bool plain = d.exponent >= kPlainLowestExponent && d.exponent <= kPlainHighestExponent;
    return sign + (plain ? plain_form(d) : exponent_form(d));
}

void JsonObjectWriter::name(std::string_view member_name) {
    // A length of 1 means only the opening brace is there, so the first member gets no comma.
    // Names are not checked for duplicates.
    if (text_.size() > 1) {
        text_.push_back(',');
    }
    text_ += json_string(member_name);
    text_.push_back(':');
}

JsonObjectWriter& JsonObjectWriter::text(std::string_view member_name, std::string_view value) {
    name(member_name);
    text_ += json_string(value);
    return *this;
}

JsonObjectWriter& JsonObjectWriter::optional_text(std::string_view member_name,
                                                  const std::optional<std::string>& value) {
    name(member_name);
    // An empty string is still a value and gives two quotes, not null.
    text_ += value ? json_string(*value) : "null";
    return *this;
}

JsonObjectWriter& JsonObjectWriter::integer(std::string_view member_name,
                                            std::optional<std::int64_t> value) {
    name(member_name);
    text_ += value ? std::to_string(*value) : "null";
    return *this;
}

JsonObjectWriter& JsonObjectWriter::number(std::string_view member_name,
                                           std::optional<double> value) {
    name(member_name);
    text_ += value ? json_double(*value) : "null";
    return *this;
}

JsonObjectWriter& JsonObjectWriter::boolean(std::string_view member_name, bool value) {
    name(member_name);
    text_ += value ? "true" : "false";
    return *this;
}

}  // namespace calorimon
