// Placeholder until the process runner lands: no program can be started.
#include "hardware/command_runner.h"

namespace calorimon {

ProcessRunner::ProcessRunner(std::chrono::milliseconds limit) : limit_(limit) {}

CommandResult ProcessRunner::run(const std::vector<std::string>&) {
    return {};
}

}  // namespace calorimon
