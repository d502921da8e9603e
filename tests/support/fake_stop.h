#pragma once

#include <atomic>
#include <memory>

#include "common/platform/interrupts.h"

namespace calorimon {

// A stop request the test gives by setting a shared flag.
class FakeStop final : public StopRequest {
  public:
    explicit FakeStop(std::shared_ptr<std::atomic<bool>> given) : given_(std::move(given)) {}
    bool requested() const override { return given_->load(); }

  private:
    std::shared_ptr<std::atomic<bool>> given_;
};

}  // namespace calorimon
