/*
 * Turns the text of a duration into a number of seconds or into the reason it cannot be used. The
 * text is trimmed and lower-cased, compared with the one special word, and otherwise split where
 * its leading run of digits and plus signs ends. The front part becomes the count and the rest is
 * looked up in a unit table whose factor scales it.
 */
#include "cli/app/duration.h"

#include <limits>
#include <optional>

#include "common/protocol/ranges.h"
#include "common/steady/steady.h"
#include "common/util/number_text.h"
#include "common/util/text.h"

namespace calorimon {
namespace {

// The word that asks for a load until steady.
constexpr std::string_view kUntilSteadyWord = "steady";

// The units a duration may carry, each with its length in seconds.
struct Unit {
    std::string_view name;
    std::uint64_t seconds;
};
// The empty name makes a bare number count as seconds. Names are lower case because the lookup is
// exact and read_duration lower-cases its text first.
constexpr Unit kUnits[] = {
    {"", 1},      {"s", 1},      {"sec", 1},     {"secs", 1},     {"second", 1},   {"seconds", 1},
    {"m", 60},    {"min", 60},   {"mins", 60},   {"minute", 60},  {"minutes", 60}, {"h", 3600},
    {"hr", 3600}, {"hrs", 3600}, {"hour", 3600}, {"hours", 3600},
};

std::optional<std::uint64_t> unit_seconds(std::string_view name) {
    for (const Unit& unit : kUnits) {
        if (unit.name == name) {
            return unit.seconds;
        }
    }
    return std::nullopt;
}

}  // namespace

std::variant<DurationAsked, DurationProblem> read_duration(std::string_view text) {
    const std::string lower = ascii_lower(trim(text));
    if (lower == kUntilSteadyWord) {
        return DurationAsked{kUntilSteadyMostSecs, true};
    }
    const std::size_t digits_end = lower.find_first_not_of("+0123456789");
    const std::string_view whole = lower;
    const std::string_view number = whole.substr(0, digits_end);
    // With no unit, digits_end is npos, which substr would reject by throwing. "2 min" splits into
    // "2" and "min", giving 2 * 60 = 120; "1.5h" leaves ".5h", which no unit matches.
    const std::string_view unit =
        digits_end == std::string::npos ? std::string_view() : trim(whole.substr(digits_end));
    const std::optional<std::uint64_t> count = parse_u64(number);
    const std::optional<std::uint64_t> scale = unit_seconds(unit);
    if (!count || !scale) {
        return DurationProblem::NotADuration;
    }
    // Dividing first keeps the product from wrapping round into the accepted range; scale is at
    // least 1 in the table, so the division is defined.
    if (*count > std::numeric_limits<std::uint64_t>::max() / *scale ||
        !DURATION_RANGE_SECS.contains(*count * *scale)) {
        return DurationProblem::OutOfRange;
    }
    return DurationAsked{*count * *scale};
}

}  // namespace calorimon
