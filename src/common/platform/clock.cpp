/*
 * Implements the clock and the sleeper with the system's own: steady_clock for monotonic instants,
 * the system time for dates and epoch milliseconds.
 */
#include "common/platform/clock.h"

#include <ctime>
#include <thread>

namespace calorimon {

SteadyTime SystemClock::now() const {
    return std::chrono::steady_clock::now();
}

std::int64_t SystemClock::now_ms() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string SystemClock::local_timestamp() const {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's struct, so threads do not share the static buffer of
    // localtime.
    localtime_r(&t, &local);
    char buf[32];
    // strftime returns the length without the terminator, 19 for a four-digit year, or 0 if the
    // buffer were too small.
    const std::size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    return std::string(buf, n);
}

void ThreadSleeper::sleep_for(std::chrono::nanoseconds duration) {
    // std::this_thread::sleep_for resumes after EINTR until the time has passed.
    std::this_thread::sleep_for(duration);
}

}  // namespace calorimon
