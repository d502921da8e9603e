#pragma once

#include <map>
#include <string>
#include <vector>

#include "common/platform/process_runner.h"

namespace calorimon {

// Answers from a table keyed by the whole argv and records every call; a program that is not in
// the table was "not started".
class FakeCommandRunner final : public CommandRunner {
  public:
    void set(std::vector<std::string> argv, CommandResult result);
    CommandResult run(const std::vector<std::string>& argv) override;
    bool start_detached(const std::vector<std::string>& argv) override;
    const std::vector<std::vector<std::string>>& calls() const { return calls_; }
    const std::vector<std::vector<std::string>>& detached() const { return detached_; }

  private:
    std::map<std::vector<std::string>, CommandResult> answers_;
    std::vector<std::vector<std::string>> calls_;
    std::vector<std::vector<std::string>> detached_;
};

}  // namespace calorimon
