#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "common/platform/clock.h"

namespace calorimon {

// Fake time: sleeping advances the clock at once and is recorded. The time may be read from other
// threads (a run's sampling thread) while the test's thread moves it.
class FakeClock final : public Clock, public Sleeper {
  public:
    SteadyTime now() const override { return now_.load(); }
    std::string local_timestamp() const override { return timestamp_; }
    void sleep_for(std::chrono::nanoseconds duration) override;
    // Moves the clock forward without recording a sleep.
    void advance(std::chrono::nanoseconds duration) { now_.store(now_.load() + duration); }
    void set_timestamp(std::string timestamp) { timestamp_ = std::move(timestamp); }
    const std::vector<std::chrono::nanoseconds>& sleeps() const { return sleeps_; }

  private:
    std::atomic<SteadyTime> now_{SteadyTime{}};
    std::string timestamp_ = "2025-03-14 09:26:53";
    std::vector<std::chrono::nanoseconds> sleeps_;
};

}  // namespace calorimon
