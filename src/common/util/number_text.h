#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace calorimon {

// Returns the number in the text: an optional sign, then digits with an optional fraction and
// exponent, or inf / infinity / nan in any letter case, always with "." as the decimal point;
// nullopt for anything else (white space, hexadecimal forms, unit suffixes). Values beyond the
// double range become infinities.
std::optional<double> parse_decimal(std::string_view text);

// Whether an integer's text may begin with "+".
enum class PlusSign { Allowed, Refused };

// Returns the value of an optional "+" (unless refused) followed by decimal digits only ("010" is
// 10); nullopt for anything else, including a value beyond 64 bits.
std::optional<std::uint64_t> parse_u64(std::string_view text, PlusSign plus = PlusSign::Allowed);

// Returns the value of an optional "-" or "+" (unless refused) followed by decimal digits only;
// nullopt for anything else, including a value outside the signed 64-bit range.
std::optional<std::int64_t> parse_i64(std::string_view text, PlusSign plus = PlusSign::Allowed);

}  // namespace calorimon
