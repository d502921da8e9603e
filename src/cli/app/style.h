#pragma once

#include <fmt/color.h>

#include <string>
#include <string_view>

#include "common/platform/console.h"

namespace calorimon {

namespace styles {
inline const fmt::text_style heading = fmt::emphasis::bold | fmt::fg(fmt::terminal_color::cyan);
inline const fmt::text_style success = fmt::emphasis::bold | fmt::fg(fmt::terminal_color::green);
inline const fmt::text_style failure = fmt::emphasis::bold | fmt::fg(fmt::terminal_color::red);
inline const fmt::text_style bold = fmt::emphasis::bold;
inline const fmt::text_style dim = fmt::emphasis::faint;
inline const fmt::text_style cyan = fmt::fg(fmt::terminal_color::cyan);
inline const fmt::text_style green = fmt::fg(fmt::terminal_color::green);
inline const fmt::text_style yellow = fmt::fg(fmt::terminal_color::yellow);
inline const fmt::text_style red = fmt::fg(fmt::terminal_color::red);
inline const fmt::text_style bold_yellow =
    fmt::emphasis::bold | fmt::fg(fmt::terminal_color::yellow);
}  // namespace styles

inline constexpr std::string_view kWarningSign = "⚠";
inline constexpr std::string_view kInfoSign = "ℹ";
inline constexpr std::string_view kArrow = "→";
inline constexpr std::string_view kLaptopSign = "💻";

// Returns "▸ " and the text as a styled heading for standard output, without line breaks.
std::string heading_text(const Console& console, std::string_view text);

// Returns the rule of 50 "━", dim, for standard output.
std::string rule_text(const Console& console);

// Returns the choice number "[n]" in yellow for standard output.
std::string choice_number(const Console& console, int n);

// Prints a blank line, then the heading and a line break.
void print_section(Console& console, std::string_view text);

}  // namespace calorimon
