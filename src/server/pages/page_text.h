#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace calorimon::server {

// What a page says for a value that the run did not measure.
inline constexpr std::string_view NOT_MEASURED = "not measured";
// What a page says for an answer that the person did not give.
inline constexpr std::string_view NOT_GIVEN = "not given";

// Returns "72.5 °C", or "not measured".
std::string temperature_text(std::optional<double> celsius);

// Returns the difference of two temperatures as "+31.0 °C", or "not measured" when either is
// absent.
std::string rise_text(std::optional<double> from, std::optional<double> to);

// Returns "97.5%", or "not measured".
std::string usage_text(std::optional<double> percent);

// Returns "142 W" (whole watts), or "not measured".
std::string power_text(std::optional<double> watts);

// Returns "4350 MHz" (whole megahertz), or "not measured".
std::string clock_text(std::optional<double> megahertz);

// Returns a cooling type in words ("all-in-one liquid cooler"), or "not given".
std::string cooling_words(const std::optional<std::string>& cooling_type);

// Returns a test type in words: "CPU", "GPU", "CPU and GPU"; other texts as they are.
std::string test_words(std::string_view test_type);

// Returns a count with its noun: "1 result", "3 results".
std::string count_text(std::int64_t count, std::string_view one, std::string_view many);

// Returns "120 s", "5 min" or "1 h 30 min", or "not measured".
std::string duration_text(std::optional<std::int64_t> seconds);

// Returns time elapsed as a clock shows it: "0:00", "10:00", "1:30:05".
std::string elapsed_text(std::int64_t seconds);

}  // namespace calorimon::server
