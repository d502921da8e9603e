#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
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
    // Wall-clock time moves with the monotonic clock from a fixed instant.
    std::int64_t now_ms() const override {
        return WALL_START_MS +
               std::chrono::duration_cast<std::chrono::milliseconds>(now_.load().time_since_epoch())
                   .count();
    }
    std::string local_timestamp() const override { return timestamp_; }
    void sleep_for(std::chrono::nanoseconds duration) override;
    // Moves the clock forward without recording a sleep.
    void advance(std::chrono::nanoseconds duration) { now_.store(now_.load() + duration); }
    void set_timestamp(std::string timestamp) { timestamp_ = std::move(timestamp); }
    const std::vector<std::chrono::nanoseconds>& sleeps() const { return sleeps_; }

  private:
    static constexpr std::int64_t WALL_START_MS = 1'700'000'000'000;
    std::atomic<SteadyTime> now_{SteadyTime{}};
    std::string timestamp_ = "2025-03-14 09:26:53";
    std::vector<std::chrono::nanoseconds> sleeps_;
};

}  // namespace calorimon
