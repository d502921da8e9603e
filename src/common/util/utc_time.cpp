/*
 * Formats epoch milliseconds as UTC text, splitting them into whole seconds for the calendar
 * fields and a remainder for the fraction: 1500 gives "1970-01-01T00:00:01Z", or
 * "1970-01-01T00:00:01.500Z" with milliseconds.
 */
#include "common/util/utc_time.h"

#include <cstdio>
#include <ctime>

namespace calorimon {

std::string utc_time_text(std::int64_t ms, TimePrecision precision) {
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[96];
    const int written =
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", parts.tm_year + 1900,
                      parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    std::string out(text, static_cast<std::size_t>(written));
    if (precision == TimePrecision::Milliseconds) {
        std::snprintf(text, sizeof text, ".%03d", static_cast<int>(ms % 1000));
        out += text;
    }
    return out + "Z";
}

}  // namespace calorimon
