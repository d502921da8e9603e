#pragma once

#include <cstdint>
#include <string_view>
#include <variant>

namespace calorimon {

// What a duration text asks for: a load of so many seconds.
struct DurationAsked {
    std::uint64_t seconds = 0;
    bool until_steady = false;  // "steady": until steady, `seconds` the most it may take
    friend bool operator==(const DurationAsked& a, const DurationAsked& b) {
        return a.seconds == b.seconds && a.until_steady == b.until_steady;
    }
};

// Why a duration text cannot be used.
enum class DurationProblem {
    NotADuration,  // not a whole number with an optional unit
    OutOfRange,    // a duration, but outside DURATION_RANGE_SECS
};

// Returns what a duration text asks for: whole seconds ("120", "+120", "120s", "120 sec"),
// minutes ("2m", "2 min", "2 minutes") or hours ("1h", "1 hour"), units in any letter case, each
// within DURATION_RANGE_SECS; or "steady", until steady for at most kUntilSteadyMostSecs. The one
// reader of the option, the menu and the custom entry.
std::variant<DurationAsked, DurationProblem> read_duration(std::string_view text);

}  // namespace calorimon
