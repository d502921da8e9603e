#pragma once

#include <string>
#include <string_view>

namespace calorimon::server {

// Returns the value with `places` decimals (0 to 6) and `mark` between whole and fraction
// ("72,5" for mark ","), with a leading "+" for values not below zero when `sign` is set; "-0.0"
// is written as "0.0". For prose and tables, never for SVG coordinates or JSON.
std::string decimal_text(double value, int places, std::string_view mark, bool sign = false);

// Returns the value with as few decimals as it needs, at most `places` ("2", "0,02").
std::string short_decimal_text(double value, int places, std::string_view mark);

}  // namespace calorimon::server
