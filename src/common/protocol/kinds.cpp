/*
 * Converts kinds to and from their texts by searching the header's tables, so both directions
 * share the same rows.
 */
#include "common/protocol/kinds.h"

namespace calorimon {

std::string_view text_of(TestType type) {
    return text_in(kTestTypeTexts, type);
}

std::string_view text_of(CoolingType type) {
    return text_in(kCoolingTypeTexts, type);
}

std::string_view text_of(SensorKind kind) {
    return text_in(kSensorKindTexts, kind);
}

std::string sensor_name(SensorKind kind, std::string_view detail) {
    return std::string(text_of(kind)) + ":" + std::string(detail);
}

// Cuts at the first colon, so the detail may hold more: "hwmon:a:b" gives HwmonChip. A bare
// "hwmon" without a colon gives nullopt.
std::optional<SensorKind> sensor_kind_of(std::string_view name) {
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? std::nullopt
                                           : kind_in(kSensorKindTexts, name.substr(0, colon));
}

std::optional<TestType> parse_test_type(std::string_view text) {
    return kind_in(kTestTypeTexts, text);
}

std::optional<CoolingType> parse_cooling_type(std::string_view text) {
    return kind_in(kCoolingTypeTexts, text);
}

}  // namespace calorimon
