#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace calorimon::testing {

// Where the program's standard error goes.
enum class ErrorOutput {
    File,        // a file beside the data folder, read by log()
    ClosedPipe,  // a pipe whose reader closes once the program listens
};

// The calorimon-server program run as a child process on a loopback port, its standard error in a
// file beside the data folder; stopped (SIGTERM) with the object unless it already ended.
class ServerProcess {
  public:
    // Starts the program with --listen 127.0.0.1:<port> (0: a free one), --data and the extra
    // arguments, and waits until it listens; `launcher` (a program and its arguments, which
    // execs the rest) goes before it when given.
    ServerProcess(const std::string& data_dir, int port, const std::vector<std::string>& extra = {},
                  ErrorOutput output = ErrorOutput::File,
                  const std::vector<std::string>& launcher = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // The port it listens on; 0 when it did not start.
    int port() const { return port_; }
    // Sends the signal and waits for the exit; returns the exit status, or -1 when it did not
    // exit normally (or took longer than the time).
    int signal_and_wait(int signal, int timeout_ms);
    // Whether the program is still running.
    bool running();
    // Its process id; -1 when it is not running.
    pid_t pid() const { return pid_; }
    // Returns what it has written to standard error so far.
    std::string log() const;

  private:
    void wait_for_port_in_file();
    void wait_for_port_in_pipe(int reader);

    std::string log_path_;
    std::string piped_;  // what the pipe carried before its reader closed
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace calorimon::testing
