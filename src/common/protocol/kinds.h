#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace calorimon {

// What a stress run loads.
enum class TestType { Cpu, Gpu, Both };

// How the machine is cooled.
enum class CoolingType { Stock, Air, Aio, CustomLoop, Passive, Other };

// What kind of sensor gave a temperature: the first part of a sensor name "{kind}:{detail}".
enum class SensorKind { CpuZone, HwmonChip, BoardZone, NvidiaSmi, DrmHwmon };

// Every test type with its text in documents and options, in the order the tool offers them.
inline constexpr std::pair<TestType, std::string_view> kTestTypeTexts[] = {
    {TestType::Cpu, "cpu"},
    {TestType::Gpu, "gpu"},
    {TestType::Both, "both"},
};

// Every cooling type with its text in documents and options, in the order the tool offers them.
inline constexpr std::pair<CoolingType, std::string_view> kCoolingTypeTexts[] = {
    {CoolingType::Stock, "stock"},     {CoolingType::Air, "air"},
    {CoolingType::Aio, "aio"},         {CoolingType::CustomLoop, "custom_loop"},
    {CoolingType::Passive, "passive"}, {CoolingType::Other, "other"},
};

// Every sensor kind with its prefix in sensor names. A "board" sensor is the machine's first
// thermal zone, taken when no sensor of the CPU itself was found.
inline constexpr std::pair<SensorKind, std::string_view> kSensorKindTexts[] = {
    {SensorKind::CpuZone, "zone"},    {SensorKind::HwmonChip, "hwmon"},
    {SensorKind::BoardZone, "board"}, {SensorKind::NvidiaSmi, "nvidia-smi"},
    {SensorKind::DrmHwmon, "drm"},
};

// Returns the text a kind table gives the kind; empty when the table lacks it.
template <class Kind, std::size_t N>
constexpr std::string_view text_in(const std::pair<Kind, std::string_view> (&table)[N], Kind kind) {
    for (const auto& [known, text] : table) {
        if (known == kind) {
            return text;
        }
    }
    return {};
}

// Returns the kind a kind table gives the text exactly; nullopt for any other text.
template <class Kind, std::size_t N>
constexpr std::optional<Kind> kind_in(const std::pair<Kind, std::string_view> (&table)[N],
                                      std::string_view text) {
    for (const auto& [kind, known] : table) {
        if (known == text) {
            return kind;
        }
    }
    return std::nullopt;
}

// Returns the text of a test type ("cpu", "gpu", "both").
std::string_view text_of(TestType type);
// Returns the text of a cooling type ("stock", ..., "custom_loop", ...).
std::string_view text_of(CoolingType type);

// Returns the prefix of a sensor kind ("zone", "hwmon", "board", "nvidia-smi", "drm").
std::string_view text_of(SensorKind kind);

// Returns "{kind}:{detail}".
std::string sensor_name(SensorKind kind, std::string_view detail);

// Returns the kind a sensor name starts with; nullopt for a name of no known kind.
std::optional<SensorKind> sensor_kind_of(std::string_view name);

// Returns the test type a text names exactly; nullopt for any other text.
std::optional<TestType> parse_test_type(std::string_view text);
// Returns the cooling type a text names exactly; nullopt for any other text.
std::optional<CoolingType> parse_cooling_type(std::string_view text);

}  // namespace calorimon
