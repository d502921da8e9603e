/*
 * Plays back prepared command results and keeps the calls for inspection, with detached starts
 * listed apart.
 */
#include "support/fake_command_runner.h"

namespace calorimon {

void FakeCommandRunner::set(std::vector<std::string> argv, CommandResult result) {
    answers_[std::move(argv)] = std::move(result);
}

CommandResult FakeCommandRunner::run(const std::vector<std::string>& argv) {
    calls_.push_back(argv);
    // The whole argv must match, order included; otherwise the result is a default one.
    const auto it = answers_.find(argv);
    return it == answers_.end() ? CommandResult{} : it->second;
}

bool FakeCommandRunner::start_detached(const std::vector<std::string>& argv) {
    detached_.push_back(argv);
    return true;
}

}  // namespace calorimon
