/*
 * Turns a result's figures, kinds, durations and counts into the words of a page's language. A
 * number is written by decimal_text with the language's decimal mark, joined to its unit and
 * wrapped by in_line, while an absent one becomes the language's "not measured" text. Cooling and
 * test types are parsed into enums first, and a type that does not parse is given back as it came.
 * Nothing is kept between calls. Escaping is left to html_escaped, so what the other functions
 * return still has to be escaped when it is printed.
 */
#include "server/pages/page_text.h"

#include <cstdio>

#include "common/protocol/kinds.h"
#include "common/util/text.h"
#include "server/pages/number_format.h"

namespace calorimon::server {
std::string in_line(const std::string& quantity, const PageTexts& t) {
    return fill_numbered(t.quantity, {quantity});
}

namespace {

// Returns the value with `places` decimals and the unit, or the language's "not measured".
std::string measured(std::optional<double> value, int places, std::string_view unit,
                     const PageTexts& t, bool sign = false) {
    // The absent text is a phrase of the language itself, so it goes out without the in_line
    // wrapping that a number gets.
    if (!value) {
        return std::string(t.not_measured);
    }
    // The unit is joined before wrapping, so number and unit stay together: 72.46 with one place
    // and a decimal comma becomes "72,5 °C" and is then put into the quantity text.
    return in_line(decimal_text(*value, places, t.decimal_mark, sign) + std::string(unit), t);
}

}  // namespace

std::string temperature_text(std::optional<double> celsius, const PageTexts& t) {
    return measured(celsius, 1, " °C", t);
}

std::string rise_text(std::optional<double> from, std::optional<double> to, const PageTexts& t) {
    // The exact difference is rounded, not the rounded temperatures: 40.04 and 71.06 show as 40.0
    // and 71.1, yet their rise is +31.0.
    return from && to ? measured(*to - *from, 1, " °C", t, true) : std::string(t.not_measured);
}

std::string usage_text(std::optional<double> percent, const PageTexts& t) {
    if (!percent) {
        return std::string(t.not_measured);
    }
    return in_line(fill_numbered(t.percent, {decimal_text(*percent, 1, t.decimal_mark)}), t);
}

std::string power_text(std::optional<double> watts, const PageTexts& t) {
    return measured(watts, 0, " W", t);
}

std::string clock_text(std::optional<double> megahertz, const PageTexts& t) {
    return measured(megahertz, 0, " MHz", t);
}

std::string resistance_text(double celsius_per_watt, const PageTexts& t) {
    return in_line(decimal_text(celsius_per_watt, 2, t.decimal_mark) + " °C/W", t);
}

std::string percent_text(int percent, const PageTexts& t) {
    return in_line(fill_numbered(t.percent, {std::to_string(percent)}), t);
}

std::string cooling_words(const std::optional<std::string>& cooling_type, const PageTexts& t) {
    const auto type = cooling_type ? parse_cooling_type(*cooling_type) : std::nullopt;
    if (!type) {
        // An unknown type comes back unchanged and uncleaned, so callers that print client text
        // must clean it.
        return cooling_type ? *cooling_type : std::string(t.not_given);
    }
    switch (*type) {
        case CoolingType::Stock:
            return std::string(t.cooling_stock);
        case CoolingType::Air:
            return std::string(t.cooling_air);
        case CoolingType::Aio:
            return std::string(t.cooling_aio);
        case CoolingType::CustomLoop:
            return std::string(t.cooling_custom_loop);
        case CoolingType::Passive:
            return std::string(t.cooling_passive);
        case CoolingType::Other:
            return std::string(t.cooling_other);
    }
    return *cooling_type;
}

std::string test_words(std::string_view test_type, const PageTexts& t) {
    const auto type = parse_test_type(test_type);
    if (!type) {
        return std::string(test_type);
    }
    switch (*type) {
        case TestType::Cpu:
            return std::string(t.test_cpu);
        case TestType::Gpu:
            return std::string(t.test_gpu);
        case TestType::Both:
            return std::string(t.test_both);
    }
    return std::string(test_type);
}

std::string reading_text(Reading reading, const PageTexts& t) {
    switch (reading) {
        case Reading::Steady:
            return std::string(t.side_steady);
        case Reading::Unsteady:
            return std::string(t.side_unsteady);
        case Reading::Single:
            return std::string(t.side_single);
        case Reading::Board:
            return std::string(t.side_board);
    }
    return {};
}

std::string duration_text(std::optional<std::int64_t> seconds, const PageTexts& t) {
    if (!seconds) {
        return std::string(t.not_measured);
    }
    const std::int64_t s = *seconds;
    // Seconds are used unless the time is whole minutes, so nothing is rounded away: 90 stays 90
    // seconds, 300 becomes 5 minutes and 5400 becomes 1 hour 30 minutes.
    if (s < 60 || s % 60 != 0) {
        return fill_numbered(t.duration_seconds, {std::to_string(s)});
    }
    if (s < 3600) {
        return fill_numbered(t.duration_minutes, {std::to_string(s / 60)});
    }
    const std::int64_t minutes = (s % 3600) / 60;
    const std::string hours = std::to_string(s / 3600);
    return minutes == 0 ? fill_numbered(t.duration_hours, {hours})
                        : fill_numbered(t.duration_hours_minutes, {hours, std::to_string(minutes)});
}

std::string elapsed_text(std::int64_t seconds) {
    char text[48];
    // A negative time shows as 0:00.
    const long long s = seconds < 0 ? 0 : seconds;
    if (s < 3600) {
        std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
    } else {
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s % 3600 / 60, s % 60);
    }
    return text;
}

std::string html_escaped(std::string_view text) {
    std::string out;
    // Going byte by byte is enough for UTF-8, as the five characters are ASCII and cannot occur
    // inside a longer sequence. Text escaped twice would show its references, since "&lt;" would
    // become "&amp;lt;".
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string count_text(std::int64_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace calorimon::server
