#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cli/app/test_choice.h"
#include "cli/i18n/messages.h"
#include "common/platform/console.h"
#include "common/protocol/kinds.h"

namespace calorimon {

// Returns the next input line trimmed of Unicode white space; empty at end of input or when the
// line is not valid UTF-8.
std::string read_answer(Console& console);

// Returns the position (1-based) of the answer's digit in `digits` when the answer is exactly
// that one byte; nullopt otherwise.
std::optional<int> single_key_choice(std::string_view answer, std::string_view digits);

// Returns the choice of a first-question answer: CPU, GPU, the diagnostic run or, by default, both.
TestChoice test_choice_for_answer(std::string_view answer);

// The duration question's answer before any custom entry.
struct DurationChoice {
    std::uint64_t seconds = 120;
    bool custom = false;  // the custom entry follows
};

// Returns the duration of a duration-menu answer; 120 for anything but 1 to 5.
DurationChoice duration_for_answer(std::string_view answer);

// A custom duration entry as read.
struct CustomDuration {
    std::uint64_t seconds = 120;
    bool raised_to_minimum = false;  // a valid number below 30 was raised to 30
};

// Returns the custom duration of an answer: the number when it is 30 or more, 30 below that,
// 120 when it is not a plain unsigned decimal number.
CustomDuration custom_duration_for_answer(std::string_view answer);

// Returns the cooling type of a cooling-menu answer; nullopt for anything but 1 to 6.
std::optional<CoolingType> cooling_type_for_answer(std::string_view answer);

// Returns a non-empty answer as it stands; nullopt for an empty one.
std::optional<std::string> free_text(std::string_view answer);

// A room-temperature answer as read.
struct AmbientAnswer {
    enum class Kind { Skipped, Celsius, Fahrenheit, Unreadable };
    Kind kind = Kind::Skipped;
    std::optional<double> celsius;  // the answer, one decimal
    double fahrenheit = 0.0;        // the typed value, for Kind::Fahrenheit
};

// Returns the room temperature of an answer: degrees Celsius, or Fahrenheit with a trailing "f";
// rounded to one decimal, halves away from zero. With the decimal separator "," a single comma
// is read as the decimal point (the point is read in every language). Unreadable also when the
// result is not from -50 to 60 degrees Celsius.
AmbientAnswer ambient_for_answer(std::string_view answer, std::string_view decimal_separator = ".");

// Asks what to test; returns a test type or the diagnostic run.
TestChoice prompt_test_choice(Console& console, const Messages& messages);

// Asks for the stress duration; returns seconds (120 by default, at least 30 when custom).
std::uint64_t prompt_duration(Console& console, const Messages& messages);

// Asks for the laptop model; returns nullopt when skipped.
std::optional<std::string> prompt_laptop_model(Console& console, const Messages& messages);

// Asks for the cooling type; returns nullopt when skipped.
std::optional<CoolingType> prompt_cooling_type(Console& console, const Messages& messages);

// Asks for the cooler model; returns nullopt when skipped.
std::optional<std::string> prompt_cooler_model(Console& console, const Messages& messages);

// Asks for the room temperature; returns degrees Celsius, or nullopt when skipped or unreadable.
std::optional<double> prompt_ambient_temp(Console& console, const Messages& messages);

}  // namespace calorimon
