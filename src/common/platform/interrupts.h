#pragma once

#include <signal.h>

namespace calorimon {

// Whether the user asked a running load to end early.
class StopRequest {
  public:
    virtual ~StopRequest() = default;
    // Returns whether an early end was asked for; safe to call from any thread.
    virtual bool requested() const = 0;
};

// A request that never comes.
class NeverStop final : public StopRequest {
  public:
    bool requested() const override { return false; }
};

// Ctrl+C (SIGINT) caught while the object lives: the first is a stop request, any further one ends
// the process at once with status 130, after a colour reset and a line break on standard error
// when that is a terminal. Once a stop was requested the handler stays for the rest of the
// process, so that a second Ctrl+C after the load still ends it; otherwise the previous action
// comes back. One object at a time.
class InterruptCatcher final : public StopRequest {
  public:
    InterruptCatcher();
    ~InterruptCatcher() override;
    InterruptCatcher(const InterruptCatcher&) = delete;
    InterruptCatcher& operator=(const InterruptCatcher&) = delete;

    bool requested() const override;

  private:
    struct sigaction previous_ {};
};

}  // namespace calorimon
