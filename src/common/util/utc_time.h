#pragma once

#include <cstdint>
#include <string>

namespace calorimon {

// How finely a time is written.
enum class TimePrecision { Seconds, Milliseconds };

// Returns the time (ms since the Unix epoch) as UTC "YYYY-MM-DDTHH:MM:SSZ", or with
// Milliseconds "YYYY-MM-DDTHH:MM:SS.mmmZ".
std::string utc_time_text(std::int64_t ms, TimePrecision precision = TimePrecision::Seconds);

}  // namespace calorimon
