#include "server/support/server_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace calorimon::testing {
namespace {

constexpr int START_WAIT_MS = 20'000;
constexpr const char* LISTENING = "listening on 127.0.0.1:";

}  // namespace

ServerProcess::ServerProcess(const std::string& data_dir, int port,
                             const std::vector<std::string>& extra)
    : log_path_(data_dir + ".log") {
    std::vector<std::string> argv = {CALORIMON_SERVER_BINARY, "--listen",
                                     "127.0.0.1:" + std::to_string(port), "--data", data_dir};
    argv.insert(argv.end(), extra.begin(), extra.end());
    std::ofstream(log_path_, std::ios::trunc).flush();  // before the fork: no old lines are read
    pid_ = ::fork();
    if (pid_ == 0) {
        const int log = ::open(log_path_.c_str(), O_WRONLY | O_APPEND);
        ::dup2(log, 2);
        std::vector<char*> raw;
        for (std::string& a : argv) {
            raw.push_back(a.data());
        }
        raw.push_back(nullptr);
        ::execv(raw[0], raw.data());
        ::_exit(127);
    }
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(START_WAIT_MS);
    while (std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(pid_, nullptr, WNOHANG) != 0) {
            pid_ = -1;  // it ended: the port was taken or the folder unusable
            return;
        }
        const std::string text = log();
        const auto at = text.rfind(LISTENING);
        if (at != std::string::npos) {
            port_ = std::stoi(text.substr(at + std::string(LISTENING).size()));
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) {
        signal_and_wait(SIGTERM, 10'000);
    }
}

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
    std::ifstream in(log_path_);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace calorimon::testing
