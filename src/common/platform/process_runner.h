#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace calorimon {

// What one run of an external program gave.
struct CommandResult {
    // WaitFailed: the program ran, but its exit status could not be collected.
    enum class Status { Exited, NotStarted, TimedOut, Killed, WaitFailed };
    Status status = Status::NotStarted;
    int exit_code = -1;
    std::string out;  // standard output, UTF-8 with invalid bytes replaced
    std::string err;  // standard error, likewise

    // Returns whether the program ran and exited with status 0.
    bool succeeded() const { return status == Status::Exited && exit_code == 0; }
    // Returns whether the program could be started at all.
    bool started() const { return status != Status::NotStarted; }
};

// Starts external programs: argv[0] is looked up on PATH, no shell, stdin from /dev/null.
class CommandRunner {
  public:
    virtual ~CommandRunner() = default;
    // Returns what the program did; never throws.
    virtual CommandResult run(const std::vector<std::string>& argv) = 0;
    // Starts the program without waiting for it, its standard streams on /dev/null; returns whether
    // it could be started.
    virtual bool start_detached(const std::vector<std::string>& argv) = 0;
};

// Runs real child processes, each killed and reaped once it exceeds the time limit.
class ProcessRunner final : public CommandRunner {
  public:
    explicit ProcessRunner(std::chrono::milliseconds limit = std::chrono::seconds(10));
    CommandResult run(const std::vector<std::string>& argv) override;
    bool start_detached(const std::vector<std::string>& argv) override;

  private:
    std::chrono::milliseconds limit_;
};

}  // namespace calorimon
