#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/pages/page_texts.h"
#include "server/store/figures.h"

namespace calorimon::server {

// Returns a number with its unit, or a date, as running text of the language holds it: kept left
// to right in a right-to-left language.
std::string in_line(const std::string& quantity, const PageTexts& t);

// Returns "72.5 °C" with the language's decimal mark, or its "not measured".
std::string temperature_text(std::optional<double> celsius, const PageTexts& t);

// Returns the difference of two temperatures as "+31.0 °C", or "not measured" when either is
// absent.
std::string rise_text(std::optional<double> from, std::optional<double> to, const PageTexts& t);

// Returns "97.5%" as the language writes a percentage, or "not measured".
std::string usage_text(std::optional<double> percent, const PageTexts& t);

// Returns "142 W" (whole watts), or "not measured".
std::string power_text(std::optional<double> watts, const PageTexts& t);

// Returns "4350 MHz" (whole megahertz), or "not measured".
std::string clock_text(std::optional<double> megahertz, const PageTexts& t);

// Returns a thermal resistance as "0.31 °C/W".
std::string resistance_text(double celsius_per_watt, const PageTexts& t);

// Returns a whole percentage as the language writes it: "52%", "%52", "52 %".
std::string percent_text(int percent, const PageTexts& t);

// Returns a cooling type in words ("all-in-one liquid cooler"), or "not given".
std::string cooling_words(const std::optional<std::string>& cooling_type, const PageTexts& t);

// Returns a test type in words: "CPU", "GPU", "CPU and GPU"; other texts as they are.
std::string test_words(std::string_view test_type, const PageTexts& t);

// Returns a reading in words: "steady", "still rising", "single reading", "board sensor".
std::string reading_text(Reading reading, const PageTexts& t);

// Returns a count with its noun: "1 result", "3 results".
std::string count_text(std::int64_t count, std::string_view one, std::string_view many);

// Returns "120 s", "5 min" or "1 h 30 min", or "not measured".
std::string duration_text(std::optional<std::int64_t> seconds, const PageTexts& t);

// Returns time elapsed as a clock shows it: "0:00", "10:00", "1:30:05".
std::string elapsed_text(std::int64_t seconds);

// Returns the text with &, <, >, " and ' written as HTML character references.
std::string html_escaped(std::string_view text);

}  // namespace calorimon::server
