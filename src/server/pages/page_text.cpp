#include "server/pages/page_text.h"

#include <cstdio>

#include "common/protocol/kinds.h"

namespace calorimon::server {
namespace {

std::string formatted(double value, const char* format) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

std::string temperature_text(std::optional<double> celsius) {
    return celsius ? formatted(*celsius, "%.1f °C") : std::string(NOT_MEASURED);
}

std::string rise_text(std::optional<double> from, std::optional<double> to) {
    return from && to ? formatted(*to - *from, "%+.1f °C") : std::string(NOT_MEASURED);
}

std::string usage_text(std::optional<double> percent) {
    return percent ? formatted(*percent, "%.1f%%") : std::string(NOT_MEASURED);
}

std::string power_text(std::optional<double> watts) {
    return watts ? formatted(*watts, "%.0f W") : std::string(NOT_MEASURED);
}

std::string clock_text(std::optional<double> megahertz) {
    return megahertz ? formatted(*megahertz, "%.0f MHz") : std::string(NOT_MEASURED);
}

std::string cooling_words(const std::optional<std::string>& cooling_type) {
    const auto type = cooling_type ? parse_cooling_type(*cooling_type) : std::nullopt;
    if (!type) {
        return cooling_type ? *cooling_type : std::string(NOT_GIVEN);
    }
    switch (*type) {
        case CoolingType::Stock:
            return "stock cooler";
        case CoolingType::Air:
            return "air cooler";
        case CoolingType::Aio:
            return "all-in-one liquid cooler";
        case CoolingType::CustomLoop:
            return "custom water loop";
        case CoolingType::Passive:
            return "passive (no fan)";
        case CoolingType::Other:
            return "other cooling";
    }
    return *cooling_type;
}

std::string test_words(std::string_view test_type) {
    const auto type = parse_test_type(test_type);
    if (!type) {
        return std::string(test_type);
    }
    switch (*type) {
        case TestType::Cpu:
            return "CPU";
        case TestType::Gpu:
            return "GPU";
        case TestType::Both:
            return "CPU and GPU";
    }
    return std::string(test_type);
}

std::string duration_text(std::optional<std::int64_t> seconds) {
    if (!seconds) {
        return std::string(NOT_MEASURED);
    }
    const std::int64_t s = *seconds;
    if (s < 60 || s % 60 != 0) {
        return std::to_string(s) + " s";
    }
    if (s < 3600) {
        return std::to_string(s / 60) + " min";
    }
    const std::int64_t minutes = (s % 3600) / 60;
    return std::to_string(s / 3600) + " h" +
           (minutes == 0 ? "" : " " + std::to_string(minutes) + " min");
}

std::string elapsed_text(std::int64_t seconds) {
    char text[48];
    const long long s = seconds < 0 ? 0 : seconds;
    if (s < 3600) {
        std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
    } else {
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s % 3600 / 60, s % 60);
    }
    return text;
}

std::string count_text(std::int64_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace calorimon::server
