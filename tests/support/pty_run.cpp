/*
 * Drives the program through the master side of a pseudo-terminal. Both waits and the final drain
 * pull output through read_some, which appends to one growing buffer that is never trimmed, so
 * positions in it stay valid. Typing writes to the same master, while an interrupt goes to the
 * child's process group as a signal. finish() reaps the child and clears pid_, so interrupt() must
 * come before it; the destructor kills and reaps a child that was not finished.
 */
#include "support/pty_run.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include "support/run_binary.h"

namespace calorimon::testing {
namespace {

constexpr const char* kFakeTimeLibrary = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";

std::vector<std::string> command_line(const std::vector<std::string>& args,
                                      const std::vector<std::string>& extra_env) {
    const char* path = std::getenv("PATH");
    std::vector<std::string> argv = {"/usr/bin/env",
                                     "-i",
                                     std::string("PATH=") + (path != nullptr ? path : ""),
                                     "TERM=xterm",
                                     std::string("LD_PRELOAD=") + kFakeTimeLibrary,
                                     "FAKETIME=+0 x30"};
    // env reads NAME=value words up to the first other word, so the extras must precede the
    // binary. A later entry for the same name wins, which lets a test replace TERM.
    argv.insert(argv.end(), extra_env.begin(), extra_env.end());
    argv.push_back(CALORIMON_BINARY);
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

}  // namespace

PtyRun::PtyRun(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    const std::vector<std::string> argv = command_line(args, env);
    winsize size{};
    size.ws_row = 40;
    size.ws_col = 80;
    // forkpty starts the child in a new session, so its pid is also its process group id and a
    // signal to -pid_ reaches that group. env replaces itself with the program, which keeps the
    // pid.
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) {
        throw std::runtime_error("forkpty failed");
    }
    if (pid_ == 0) {
        exec_argv(argv);
    }
}

PtyRun::~PtyRun() {
    if (pid_ > 0) {
        ::kill(-pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) {
        ::close(master_);
    }
}

bool PtyRun::read_some(std::chrono::milliseconds wait) {
    pollfd fd{master_, POLLIN, 0};
    const int ready = ::poll(&fd, 1, static_cast<int>(wait.count()));
    if (ready <= 0) {
        // A timeout or an interrupted poll is not the end of output: the caller goes on until its
        // own limit.
        return ready == 0 || errno == EINTR;
    }
    char buffer[4096];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) {
        return false;  // EIO once the program and its terminal are gone
    }
    out_.append(buffer, static_cast<std::size_t>(n));
    return true;
}

bool PtyRun::wait_for(const std::string& text, std::size_t from, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    // Searching the joined buffer finds a text even when it was split between two reads.
    while (out_.find(text, from) == std::string::npos) {
        if (std::chrono::steady_clock::now() >= until ||
            !read_some(std::chrono::milliseconds(20))) {
            return false;
        }
    }
    return true;
}

bool PtyRun::wait_for_any(const std::vector<std::string>& texts, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    const auto seen = [this, &texts] {
        for (const std::string& text : texts) {
            if (out_.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    };
    while (!seen()) {
        if (std::chrono::steady_clock::now() >= until ||
            !read_some(std::chrono::milliseconds(20))) {
            return false;
        }
    }
    return true;
}

void PtyRun::type(const std::string& line) {
    const std::string text = line + "\r";
    static_cast<void>(!::write(master_, text.data(), text.size()));
}

void PtyRun::interrupt() {
    ::kill(-pid_, SIGINT);
}

int PtyRun::finish() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= until) {
            ::kill(-pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
            return -1;
        }
        // Draining while waiting keeps the program from blocking on a full terminal buffer and so
        // never exiting.
        read_some(std::chrono::milliseconds(20));
    }
    pid_ = -1;
    // What the program wrote last is still in the terminal.
    for (pollfd fd{master_, POLLIN, 0}; ::poll(&fd, 1, 0) > 0; fd.revents = 0) {
        if (!read_some(std::chrono::milliseconds(0))) {
            break;
        }
    }
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    // SIGINT, number 2, gives 130.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

}  // namespace calorimon::testing
