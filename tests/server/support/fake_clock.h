#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

#include "common/platform/clock.h"

namespace calorimon::testing {

// A clock that stands still until a test moves it; safe to read from the service's threads.
class FakeClock : public Clock {
  public:
    SteadyTime now() const override { return SteadyTime(std::chrono::milliseconds(now_)); }
    std::int64_t now_ms() const override { return now_; }
    std::string local_timestamp() const override { return "2023-11-14 22:13:20"; }
    void advance(std::int64_t ms) { now_ += ms; }

  private:
    std::atomic<std::int64_t> now_{1'700'000'000'000};
};

}  // namespace calorimon::testing
