#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace calorimon::testing {

// The calorimon-server program run as a child process on a loopback port, its standard error in a
// file beside the data folder; stopped (SIGTERM) with the object unless it already ended.
class ServerProcess {
  public:
    // Starts the program with --listen 127.0.0.1:<port> (0: a free one), --data and the extra
    // arguments, and waits until it listens.
    ServerProcess(const std::string& data_dir, int port,
                  const std::vector<std::string>& extra = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // The port it listens on; 0 when it did not start.
    int port() const { return port_; }
    // Sends the signal and waits for the exit; returns the exit status, or -1 when it did not
    // exit normally (or took longer than the time).
    int signal_and_wait(int signal, int timeout_ms);
    // Returns what it has written to standard error so far.
    std::string log() const;

  private:
    std::string log_path_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace calorimon::testing
