#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace calorimon {

using SteadyTime = std::chrono::steady_clock::time_point;

// The monotonic clock and the wall-clock time. Safe to call from several threads.
class Clock {
  public:
    virtual ~Clock() = default;
    // Returns the current monotonic instant.
    virtual SteadyTime now() const = 0;
    // Returns the wall-clock time in milliseconds since the Unix epoch.
    virtual std::int64_t now_ms() const = 0;
    // Returns the local date and time as "%Y-%m-%d %H:%M:%S".
    virtual std::string local_timestamp() const = 0;
};

// Blocking waits.
class Sleeper {
  public:
    virtual ~Sleeper() = default;
    // Blocks for the duration (resumed after a signal until it has passed).
    virtual void sleep_for(std::chrono::nanoseconds duration) = 0;
};

class SystemClock final : public Clock {
  public:
    SteadyTime now() const override;
    std::int64_t now_ms() const override;
    std::string local_timestamp() const override;
};

class ThreadSleeper final : public Sleeper {
  public:
    void sleep_for(std::chrono::nanoseconds duration) override;
};

}  // namespace calorimon
