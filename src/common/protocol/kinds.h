#pragma once

#include <optional>
#include <string_view>
#include <utility>

namespace calorimon {

// What a stress run loads.
enum class TestType { Cpu, Gpu, Both };

// How the machine is cooled.
enum class CoolingType { Stock, Air, Aio, CustomLoop, Passive, Other };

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

// Returns the text of a test type ("cpu", "gpu", "both").
std::string_view text_of(TestType type);
// Returns the text of a cooling type ("stock", ..., "custom_loop", ...).
std::string_view text_of(CoolingType type);

// Returns the test type a text names exactly; nullopt for any other text.
std::optional<TestType> parse_test_type(std::string_view text);
// Returns the cooling type a text names exactly; nullopt for any other text.
std::optional<CoolingType> parse_cooling_type(std::string_view text);

}  // namespace calorimon
