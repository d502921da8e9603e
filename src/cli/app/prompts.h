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

// How many times an unusable answer is said so and its question asked again; after that the
// question's default is taken.
inline constexpr int kAskAgainLimit = 3;

// Returns the choice of a first-question answer: its number (1 to 4) or its word (cpu, gpu, both,
// debug; any letter case); both for an empty answer; nullopt when it cannot be used.
std::optional<TestChoice> test_choice_for_answer(std::string_view answer);

// The duration question's answer before any custom entry.
struct DurationChoice {
    std::uint64_t seconds = 120;
    bool custom = false;  // the custom entry follows
};

// Returns the duration of a duration-menu answer: a choice number 1 to 5, else a duration as
// read_duration reads it; 120 for an empty answer; nullopt when it cannot be used.
std::optional<DurationChoice> duration_for_answer(std::string_view answer);

// Returns the seconds of a custom duration entry as read_duration reads it; 120 for an empty
// answer; nullopt when it cannot be used.
std::optional<std::uint64_t> custom_duration_for_answer(std::string_view answer);

// A usable cooling-menu answer.
struct CoolingAnswer {
    std::optional<CoolingType> type;  // nullopt: skipped
    friend bool operator==(const CoolingAnswer& a, const CoolingAnswer& b) {
        return a.type == b.type;
    }
};

// Returns the cooling type of a cooling-menu answer: its number (1 to 6) or its word (stock, air,
// aio, custom_loop, passive, other; any letter case, "-" or a space for "_"); skipped for an empty
// answer; nullopt when it cannot be used.
std::optional<CoolingAnswer> cooling_type_for_answer(std::string_view answer);

// Returns a free-text answer for a text of one line: without its hidden characters (controls,
// format characters, line separators), which the service refuses, and trimmed; nullopt when
// nothing is left.
std::optional<std::string> free_text(std::string_view answer);

// A room-temperature answer as read.
struct AmbientAnswer {
    enum class Kind { Skipped, Celsius, Fahrenheit, Unreadable, OutOfRange };
    Kind kind = Kind::Skipped;
    std::optional<double> celsius;  // the answer, one decimal (also when out of range)
    double fahrenheit = 0.0;        // the typed value, for Kind::Fahrenheit
};

// Returns the room temperature of an answer: a number with "." or a single "," as its decimal
// point, in degrees Celsius, with "°C", "C" or "°" after it, or in Fahrenheit with "°F" or "F"
// (any letter case, spaces between allowed); rounded to one decimal, halves away from zero.
// OutOfRange when the result lies outside the accepted room temperatures.
AmbientAnswer ambient_for_answer(std::string_view answer);

// Returns whether an answer says yes: one of the comma-separated words of `yes_words`, or "y" or
// "yes"; ASCII letters in any case.
bool yes_answer(std::string_view answer, std::string_view yes_words);

// Asks whether to send the document just shown; returns true only for a yes (no answer is no).
bool prompt_send_consent(Console& console, const Messages& messages);

// Each question below asks again after an unusable answer, saying why, at most kAskAgainLimit
// times, and then takes its default.

// Asks what to test; returns a test type or the diagnostic run.
TestChoice prompt_test_choice(Console& console, const Messages& messages);

// Asks for the stress duration; returns seconds (120 by default).
std::uint64_t prompt_duration(Console& console, const Messages& messages);

// Asks for the laptop model; returns nullopt when skipped.
std::optional<std::string> prompt_laptop_model(Console& console, const Messages& messages);

// Asks for the cooling type; returns nullopt when skipped.
std::optional<CoolingType> prompt_cooling_type(Console& console, const Messages& messages);

// Asks for the cooler model; returns nullopt when skipped.
std::optional<std::string> prompt_cooler_model(Console& console, const Messages& messages);

// Asks for the room temperature; returns degrees Celsius, or nullopt when skipped or no usable
// answer came.
std::optional<double> prompt_ambient_temp(Console& console, const Messages& messages);

}  // namespace calorimon
