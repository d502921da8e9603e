#pragma once

#include <chrono>
#include <cstdint>

namespace calorimon::server {

// Wall-clock time for the service, behind an interface so tests can move it.
class Clock {
  public:
    virtual ~Clock() = default;
    // Returns the time in milliseconds since the Unix epoch.
    virtual std::int64_t now_ms() const = 0;
};

// The machine's clock.
class SystemClock : public Clock {
  public:
    std::int64_t now_ms() const override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
};

}  // namespace calorimon::server
