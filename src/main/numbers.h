#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace calorimon {

// Returns the value of an optional "+" followed by decimal digits only ("010" is 10); nullopt for
// anything else or a value beyond 64 bits.
std::optional<std::uint64_t> parse_u64_text(std::string_view text);

// Returns the value of a decimal floating-point text: optional sign, digits with an optional
// fraction and exponent, or "inf", "infinity", "nan" in any case; nullopt for anything else
// (white space, hexadecimal forms, unit suffixes). Values beyond the double range become
// infinities.
std::optional<double> parse_f64_text(std::string_view text);

// Returns the value rounded to one decimal, halves away from zero.
double round_one_decimal(double value);

}  // namespace calorimon
