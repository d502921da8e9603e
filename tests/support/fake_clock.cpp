/*
 * Records each requested sleep and moves the fake time instead of waiting.
 */
#include "support/fake_clock.h"

namespace calorimon {

void FakeClock::sleep_for(std::chrono::nanoseconds duration) {
    sleeps_.push_back(duration);
    advance(duration);
}

}  // namespace calorimon
