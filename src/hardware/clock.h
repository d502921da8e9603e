#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace calorimon {

using SteadyTime = std::chrono::steady_clock::time_point;

// The monotonic clock and the local wall-clock time.
class Clock {
  public:
    virtual ~Clock() = default;
    // Returns the current monotonic instant.
    virtual SteadyTime now() const = 0;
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
    std::string local_timestamp() const override;
};

class ThreadSleeper final : public Sleeper {
  public:
    void sleep_for(std::chrono::nanoseconds duration) override;
};

// Fake time: sleeping advances the clock at once and is recorded.
class FakeClock final : public Clock, public Sleeper {
  public:
    SteadyTime now() const override { return now_; }
    std::string local_timestamp() const override { return timestamp_; }
    void sleep_for(std::chrono::nanoseconds duration) override;
    // Moves the clock forward without recording a sleep.
    void advance(std::chrono::nanoseconds duration) { now_ += duration; }
    void set_timestamp(std::string timestamp) { timestamp_ = std::move(timestamp); }
    const std::vector<std::chrono::nanoseconds>& sleeps() const { return sleeps_; }

  private:
    SteadyTime now_{};
    std::string timestamp_ = "2025-03-14 09:26:53";
    std::vector<std::chrono::nanoseconds> sleeps_;
};

}  // namespace calorimon
