/*
 * Runs the server binary as a child process and learns its port from the line it logs once it
 * listens. The constructor forks, points the child's standard error at a log file or a pipe, and
 * waits there for that line. pid_ is set to -1 once the child has been reaped, so no later call
 * signals a process id that may have been reused.
 */
#include "server/support/server_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

namespace calorimon::testing {
namespace {

constexpr int START_WAIT_MS = 20'000;
constexpr const char* LISTENING = "listening on 127.0.0.1:";

// The port the "listening on" line names, when the text holds one.
std::optional<int> port_in(const std::string& text) {
    const auto at = text.rfind(LISTENING);
    if (at == std::string::npos || text.find(',', at) == std::string::npos) {
        return std::nullopt;  // not there, or not yet whole
    }
    return std::atoi(text.c_str() + at + std::string(LISTENING).size());
}

}  // namespace

ServerProcess::ServerProcess(const std::string& data_dir, int port,
                             const std::vector<std::string>& extra, ErrorOutput output,
                             const std::vector<std::string>& launcher)
    : log_path_(data_dir + ".log") {
    // A launcher comes first, so execvp() starts it and it receives the server's command line as
    // arguments.
    std::vector<std::string> argv = launcher;
    for (const std::string& arg :
         {std::string(CALORIMON_SERVER_BINARY), std::string("--listen"),
          "127.0.0.1:" + std::to_string(port), std::string("--data"), data_dir}) {
        argv.push_back(arg);
    }
    argv.insert(argv.end(), extra.begin(), extra.end());
    std::ofstream(log_path_, std::ios::trunc).flush();  // before the fork: no old lines are read
    int pipe_ends[2] = {-1, -1};
    if (output == ErrorOutput::ClosedPipe && ::pipe(pipe_ends) != 0) {
        return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        const int log = output == ErrorOutput::ClosedPipe
                            ? pipe_ends[1]
                            : ::open(log_path_.c_str(), O_WRONLY | O_APPEND);
        ::dup2(log, 2);
        if (pipe_ends[0] >= 0) {
            ::close(pipe_ends[0]);
        }
        std::vector<char*> raw;
        for (std::string& a : argv) {
            // Points into argv's strings, which must stay unchanged until execvp().
            raw.push_back(a.data());
        }
        raw.push_back(nullptr);
        ::execvp(raw[0], raw.data());
        ::_exit(127);
    }
    if (output == ErrorOutput::ClosedPipe) {
        ::close(pipe_ends[1]);
        wait_for_port_in_pipe(pipe_ends[0]);
        ::close(pipe_ends[0]);
    } else {
        wait_for_port_in_file();
    }
}

void ServerProcess::wait_for_port_in_file() {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(START_WAIT_MS);
    while (std::chrono::steady_clock::now() < deadline) {
        // Checked before the log, so a child that has ended is reaped and reported as not running
        // even if it logged a port. On a time out pid_ stays, and the destructor still stops the
        // child.
        if (::waitpid(pid_, nullptr, WNOHANG) != 0) {
            pid_ = -1;  // it ended: the port was taken or the folder unusable
            return;
        }
        if (auto port = port_in(log())) {
            port_ = *port;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void ServerProcess::wait_for_port_in_pipe(int reader) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(START_WAIT_MS);
    char chunk[512];
    pollfd p{reader, POLLIN, 0};
    // Polls in steps of 100 ms so that the deadline is checked even when nothing is written.
    while (std::chrono::steady_clock::now() < deadline && ::poll(&p, 1, 100) >= 0) {
        if ((p.revents & (POLLIN | POLLHUP)) != 0) {
            const ssize_t n = ::read(reader, chunk, sizeof chunk);
            if (n <= 0) {
                return;  // it ended before it listened
            }
            piped_.append(chunk, static_cast<std::size_t>(n));
            if (auto port = port_in(piped_)) {
                port_ = *port;
                return;
            }
        }
    }
}

// Reaps the child if it has ended, so its exit status is no longer available to signal_and_wait().
bool ServerProcess::running() {
    if (pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) != 0) {
        pid_ = -1;
    }
    return pid_ > 0;
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) {
        signal_and_wait(SIGTERM, 10'000);
    }
}

// Returns the exit code: a server that handles SIGTERM and exits with 0 gives 0. It returns -1
// when the child was already gone, was ended by a signal, or outlived the timeout and had to be
// killed.
int ServerProcess::signal_and_wait(int signal, int timeout_ms) {
    if (pid_ <= 0) {
        return -1;
    }
    ::kill(pid_, signal);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ServerProcess::log() const {
    // With a pipe this holds just what was read up to the listening line; with a file, the log is
    // read anew at each call.
    if (!piped_.empty()) {
        return piped_;
    }
    std::ifstream in(log_path_);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace calorimon::testing
