/*
 * Checks uploaded documents against limits on length, characters, numbers and known words, and
 * separately finds readings of a result that contradict each other. range_error() passes the
 * members through shared visitors; for a result, the member's type selects a broken_rule()
 * overload. Those overloads recognise a member by its address, so they must be given the payload's
 * own fields, not copies. The first broken rule becomes the message, whereas implausibility()
 * gathers all its reasons and refuses nothing.
 */
#include "server/domain/validation.h"

#include "common/protocol/kinds.h"
#include "common/protocol/ranges.h"
#include "common/util/hidden_characters.h"

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

namespace calorimon::server {
namespace {

// The range a number member must lie in, both ends included, and how it is described.
struct NumberRange {
    double low;
    double high;
    const char* description;
};

constexpr NumberRange TEMPERATURE = {-50.0, 150.0, "a temperature from -50 to 150"};
constexpr NumberRange USAGE = {0.0, 100.0, "a usage from 0 to 100"};

using NumberMember = std::optional<double> SubmissionPayload::*;
// Which range each number member of the result document keeps to.
const std::array<std::pair<NumberMember, NumberRange>, 7> NUMBER_RANGES = {{
    {&SubmissionPayload::ambientTemp, TEMPERATURE},
    {&SubmissionPayload::cpuTempIdle, TEMPERATURE},
    {&SubmissionPayload::cpuTempLoad, TEMPERATURE},
    {&SubmissionPayload::gpuTempIdle, TEMPERATURE},
    {&SubmissionPayload::gpuTempLoad, TEMPERATURE},
    {&SubmissionPayload::cpuUsageMax, USAGE},
    {&SubmissionPayload::gpuUsageMax, USAGE},
}};

using ChannelMember = RecordChannel LoadRecord::*;
// Which range the values of each record channel keep to.
const std::array<std::pair<ChannelMember, NumberRange>, 10> CHANNEL_RANGES = {{
    {&LoadRecord::cpuTemp, TEMPERATURE},
    {&LoadRecord::gpuTemp, TEMPERATURE},
    {&LoadRecord::cpuUsage, USAGE},
    {&LoadRecord::gpuUsage, USAGE},
    {&LoadRecord::cpuPower, {0.0, 2000.0, "powers from 0 to 2000 W"}},
    {&LoadRecord::gpuPower, {0.0, 2000.0, "powers from 0 to 2000 W"}},
    {&LoadRecord::cpuClock, {0.0, 20000.0, "clocks from 0 to 20000 MHz"}},
    {&LoadRecord::cpuThrottle, {0.0, 1e9, "counts from 0 to 1e9"}},
    {&LoadRecord::gpuThrottle, USAGE},
    {&LoadRecord::fan, {0.0, 100000.0, "speeds from 0 to 100000 RPM"}},
}};
constexpr std::string_view SESSION_PREFIX = "cli-";
constexpr std::size_t SESSION_HEX_DIGITS = 16;

// Returns the texts of a kind table, separated by ", ".
template <class Kind, std::size_t N>
std::string listed(const std::pair<Kind, std::string_view> (&table)[N]) {
    std::string out;
    for (const auto& [kind, text] : table) {
        out += (out.empty() ? "" : ", ") + std::string(text);
    }
    return out;
}

std::string member_problem(std::string_view name, std::string_view expected) {
    return "member \"" + std::string(name) + "\": expected " + std::string(expected);
}

bool is_session_id(std::string_view text) {
    // The exact length comes first, 4 + 16 = 20 characters, so the loop sees 16 digits, no more
    // and no fewer.
    if (text.size() != SESSION_PREFIX.size() + SESSION_HEX_DIGITS ||
        text.substr(0, SESSION_PREFIX.size()) != SESSION_PREFIX) {
        return false;
    }
    for (char c : text.substr(SESSION_PREFIX.size())) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

const std::string TEXT_LIMIT =
    "a text of at most " + std::to_string(MAX_TEXT_CHARS) + " characters";
const std::string PLAIN_TEXT = "a text without control or text-direction characters";
// PostgreSQL text cannot hold U+0000, so no store keeps it, even where other controls pass.
const std::string NO_NUL = "a text without NUL (U+0000) characters";

bool has_nul(std::string_view text) {
    // A view carries its own length, so the search goes past an embedded NUL where a C string
    // function would stop.
    return text.find('\0') != std::string_view::npos;
}

// Returns what a member that other rules let through was expected to hold when it is a text with
// a NUL in it.
std::optional<std::string> nul_rule(const std::string& field) {
    return has_nul(field) ? std::optional<std::string>(NO_NUL) : std::nullopt;
}
constexpr std::int32_t MIN_COUNT = 1;

// Each returns what the member was expected to hold when its value breaks a rule. Members are
// told apart by their field, so the names stay in the shared member list alone.
std::optional<std::string> broken_rule(const SubmissionPayload& p, const std::string& field) {
    // The limit counts characters, not bytes, so accented or non-Latin text is given the same room
    // as ASCII.
    if (utf8_length(field) > MAX_TEXT_CHARS) {
        return TEXT_LIMIT;
    }
    if (has_hidden_characters(field, false)) {
        return PLAIN_TEXT;
    }
    // Other plain texts need to pass only the two checks above; the test type must also be a word
    // of the shared table, which the message lists.
    if (&field == &p.testType && !parse_test_type(field)) {
        return "one of " + listed(kTestTypeTexts);
    }
    return std::nullopt;
}

std::optional<std::string> broken_rule(const SubmissionPayload& p,
                                       const std::optional<std::string>& field) {
    // An absent value breaks no rule, whichever member it is, which is why the messages of this
    // overload also offer null.
    if (!field) {
        return std::nullopt;
    }
    if (utf8_length(*field) > MAX_TEXT_CHARS) {
        return TEXT_LIMIT + " or null";
    }
    if (has_hidden_characters(*field, false)) {
        return PLAIN_TEXT + " or null";
    }
    if (&field == &p.coolingType && !parse_cooling_type(*field)) {
        return "one of " + listed(kCoolingTypeTexts) + " or null";
    }
    // Upper-case digits are refused too, so a session id has a single spelling.
    if (&field == &p.sessionId && !is_session_id(*field)) {
        return "\"cli-\" and 16 lower-case hex digits, or null";
    }
    return std::nullopt;
}

std::optional<std::string> broken_rule(const SubmissionPayload&,
                                       const std::optional<std::int32_t>& field) {
    if (field && *field < MIN_COUNT) {
        return "a whole number of at least 1, or null";
    }
    return std::nullopt;
}

const std::string DURATION_TEXT = "whole seconds from " + std::to_string(DURATION_RANGE_SECS.low) +
                                  " to " + std::to_string(DURATION_RANGE_SECS.high);

bool is_duration(std::int64_t seconds) {
    // The sign is tested before the cast, because -1 would turn into 18446744073709551615 as an
    // unsigned number.
    return seconds >= 0 && DURATION_RANGE_SECS.contains(static_cast<std::uint64_t>(seconds));
}

std::optional<std::string> broken_rule(const SubmissionPayload& p,
                                       const std::optional<std::int64_t>& field) {
    // The test duration is the one member of this type with a limit; another would pass unchecked
    // until it is given a rule here.
    if (&field == &p.testDuration && field && !is_duration(*field)) {
        return DURATION_TEXT + ", or null";
    }
    return std::nullopt;
}

bool in_range(const RecordChannel& channel, const NumberRange& range) {
    // A channel the record lacks is accepted.
    if (!channel) {
        return true;
    }
    for (const std::optional<double>& value : *channel) {
        // Gaps within a channel are allowed as well: only values that are present are compared,
        // and both ends of the range are valid.
        if (value && (*value < range.low || *value > range.high)) {
            return false;
        }
    }
    return true;
}

// A record's interval and channels; the reader has checked its shape and lengths.
std::optional<std::string> broken_rule(const SubmissionPayload&,
                                       const std::optional<LoadRecord>& field) {
    if (!field) {
        return std::nullopt;
    }
    // The interval keeps to the same limits as the test duration, so changing that range changes
    // both.
    if (!is_duration(field->interval)) {
        return "a record whose interval is " + DURATION_TEXT;
    }
    // The first channel out of range, in the order of the table, decides the message. It describes
    // the values and does not name the channel, so cpuTemp and gpuTemp give the same text.
    for (const auto& [member, range] : CHANNEL_RANGES) {
        if (!in_range((*field).*member, range)) {
            return "a record whose channels hold " + std::string(range.description);
        }
    }
    return std::nullopt;
}

// Both values of a flag are valid; this overload gives the visitor's call a match for such
// members.
std::optional<std::string> broken_rule(const SubmissionPayload&, bool) {
    return std::nullopt;
}

std::optional<std::string> broken_rule(const SubmissionPayload& p,
                                       const std::optional<double>& field) {
    // The address picks the table row that belongs to this field. A number member without a row is
    // accepted as it is, so a new one needs an entry in NUMBER_RANGES to be checked.
    for (const auto& [member, range] : NUMBER_RANGES) {
        if (&(p.*member) == &field && field && (*field < range.low || *field > range.high)) {
            return std::string(range.description) + ", or null";
        }
    }
    return std::nullopt;
}

bool above(const std::optional<double>& a, const std::optional<double>& b) {
    // False when either reading is missing, so an absent value cannot make a result implausible.
    // Equal readings pass too.
    return a && b && *a > *b;
}

}  // namespace

std::size_t utf8_length(std::string_view text) {
    std::size_t count = 0;
    for (char c : text) {
        // Counts the bytes that start a character, as UTF-8 continuation bytes have 10 for their
        // top two bits. "é" is 0xC3 0xA9: the first byte counts and the second does not, which
        // gives 1. Malformed text is counted the same way and not reported.
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

std::optional<std::string> range_error(const SubmissionPayload& payload) {
    std::optional<std::string> problem;
    const auto check = [&](std::string_view name, const auto& field) {
        // The visitor goes on to the remaining members after a problem is found, so this test
        // keeps a later one from replacing the first.
        if (!problem) {
            if (auto expected = broken_rule(payload, field)) {
                problem = member_problem(name, *expected);
            }
        }
    };
    // The appended members come second, so a problem in the main members is reported before one in
    // them.
    visit_submission_members(payload, check);
    visit_appended_submission_members(payload, check);
    return problem;
}

std::optional<std::string> range_error(const DebugLogPayload& payload) {
    std::optional<std::string> problem;
    visit_debug_log_members(payload, [&](std::string_view name, const auto& field) {
        using Field = std::decay_t<decltype(field)>;
        if (problem) {
            return;
        }
        // Decided at compile time, because only optional members can be tested for absence and
        // dereferenced. The branches below take the field as a plain string, so a member of
        // another type would need a branch of its own here.
        if constexpr (std::is_same_v<Field, std::optional<std::string>>) {
            if (field && utf8_length(*field) > MAX_TEXT_CHARS) {
                problem = member_problem(name, TEXT_LIMIT + " or null");
            } else if (field && has_hidden_characters(*field, false)) {
                problem = member_problem(name, PLAIN_TEXT + " or null");
            }
        } else if (&field == &payload.log) {
            // The log carries other programs' output as it came; what it may hold besides text
            // is decided where it is shown, not by refusing the upload.
            if (auto expected = nul_rule(field)) {
                problem = member_problem(name, *expected);
            }
        } else if (utf8_length(field) > MAX_TEXT_CHARS) {
            // The log has its own branch above and so is exempt from this length limit.
            problem = member_problem(name, TEXT_LIMIT);
        } else if (has_hidden_characters(field, false)) {
            problem = member_problem(name, PLAIN_TEXT);
        }
    });
    return problem;
}

std::vector<std::string> implausibility(const SubmissionPayload& p) {
    std::vector<std::string> reasons;
    // An idle temperature of 60 with 55 under load gives a reason; 55 and 55 does not. The checks
    // are independent, so one result can collect several reasons.
    if (above(p.cpuTempIdle, p.cpuTempLoad)) {
        reasons.emplace_back(CPU_IDLE_ABOVE_LOAD);
    }
    if (above(p.gpuTempIdle, p.gpuTempLoad)) {
        reasons.emplace_back(GPU_IDLE_ABOVE_LOAD);
    }
    if (above(p.ambientTemp, p.cpuTempIdle)) {
        reasons.emplace_back(AMBIENT_ABOVE_CPU_IDLE);
    }
    if (above(p.ambientTemp, p.gpuTempIdle)) {
        reasons.emplace_back(AMBIENT_ABOVE_GPU_IDLE);
    }
    // Narrower in purpose than range_error(), which accepts a room temperature from -50 to 150: a
    // value can pass there and still be marked here. The casts print the limits without decimals.
    if (p.ambientTemp && !AMBIENT_RANGE_C.contains(*p.ambientTemp)) {
        reasons.emplace_back(std::string(AMBIENT_OUTSIDE) +
                             std::to_string(static_cast<int>(AMBIENT_RANGE_C.low)) + " to " +
                             std::to_string(static_cast<int>(AMBIENT_RANGE_C.high)) + " °C");
    }
    return reasons;
}

}  // namespace calorimon::server
