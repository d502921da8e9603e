// Child processes for the external tools. A program name is looked up along PATH here, before
// anything is spawned, so that a missing tool costs a few stat calls rather than a failed start.
//
// Each child runs in a process group of its own. On a time-out the whole group is killed, so a
// wrapper script's own children go with it; once the leader has exited, whatever it left running
// in its group is killed as well, before the leader is reaped (its zombie keeps the group id from
// being reused). run() never returns while a child of it is alive, so the tool leaves no child
// behind however it ends normally. The price of the separate group is that a terminal interrupt
// reaches only the tool itself: a child running at that moment finishes on its own.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>

#include "common/platform/process_runner.h"
#include "common/util/fd.h"
#include "common/util/text.h"

extern char** environ;

namespace calorimon {
namespace {

// Bytes kept of each captured stream; the rest is read and dropped so the child never blocks.
constexpr std::size_t kMaxCapture = 1024 * 1024;

struct Pipe {
    Fd read;
    Fd write;
};

std::optional<Pipe> make_pipe() {
    std::array<int, 2> fds{};
    if (::pipe2(fds.data(), O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    return Pipe{Fd(fds[0]), Fd(fds[1])};
}

std::vector<char*> c_argv(const std::vector<std::string>& argv) {
    std::vector<char*> out;
    out.reserve(argv.size() + 1);
    for (const std::string& arg : argv) {
        out.push_back(const_cast<char*>(arg.c_str()));
    }
    out.push_back(nullptr);
    return out;
}

// Spawn attributes shared by both kinds of start: a new process group, no blocked signals, and
// the usual signals back at their default actions.
class SpawnAttr {
  public:
    SpawnAttr() {
        ::posix_spawnattr_init(&attr_);
        sigset_t empty;
        sigemptyset(&empty);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (const int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD}) {
            sigaddset(&defaults, sig);
        }
        ::posix_spawnattr_setsigmask(&attr_, &empty);
        ::posix_spawnattr_setsigdefault(&attr_, &defaults);
        ::posix_spawnattr_setpgroup(&attr_, 0);
        ::posix_spawnattr_setflags(
            &attr_, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    SpawnAttr(const SpawnAttr&) = delete;
    SpawnAttr& operator=(const SpawnAttr&) = delete;
    ~SpawnAttr() { ::posix_spawnattr_destroy(&attr_); }
    const posix_spawnattr_t* get() const { return &attr_; }

  private:
    posix_spawnattr_t attr_{};
};

class FileActions {
  public:
    FileActions() { ::posix_spawn_file_actions_init(&actions_); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    ~FileActions() { ::posix_spawn_file_actions_destroy(&actions_); }
    posix_spawn_file_actions_t* get() { return &actions_; }

  private:
    posix_spawn_file_actions_t actions_{};
};

bool is_executable_file(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// Returns the file the program name stands for: itself when it holds a "/", else the first
// executable file of that name along PATH.
std::optional<std::string> find_program(const std::string& name) {
    if (name.empty()) {
        return std::nullopt;
    }
    if (name.find('/') != std::string::npos) {
        return is_executable_file(name) ? std::optional<std::string>(name) : std::nullopt;
    }
    const char* path_env = ::getenv("PATH");
    const std::string_view path = path_env != nullptr ? path_env : "/bin:/usr/bin";
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t colon = std::min(path.find(':', start), path.size());
        const std::string_view dir = path.substr(start, colon - start);
        // An empty entry stands for the current directory.
        const std::string candidate =
            (dir.empty() ? std::string(".") : std::string(dir)) + "/" + name;
        if (is_executable_file(candidate)) {
            return candidate;
        }
        start = colon + 1;
    }
    return std::nullopt;
}

std::optional<pid_t> spawn(const std::string& program, const std::vector<std::string>& argv,
                           FileActions& actions) {
    SpawnAttr attr;
    std::vector<char*> args = c_argv(argv);
    pid_t pid = -1;
    if (::posix_spawn(&pid, program.c_str(), actions.get(), attr.get(), args.data(), environ) !=
        0) {
        return std::nullopt;
    }
    return pid;
}

void kill_group(pid_t pid) {
    ::kill(-pid, SIGKILL);
}

// Returns the wait status of the child, blocking until it has exited; nullopt when waiting fails
// (the child was reaped elsewhere, or SIGCHLD is ignored).
std::optional<int> reap(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return std::nullopt;
        }
    }
    return status;
}

// Returns whether the child has exited, leaving it unreaped.
bool has_exited(pid_t pid) {
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
        return errno != EINTR;
    }
    return info.si_pid == pid;
}

Fd open_pidfd(pid_t pid) {
#ifdef SYS_pidfd_open
    return Fd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
#else
    (void)pid;
    return Fd();
#endif
}

// One captured output stream.
struct Capture {
    Fd fd;
    std::string bytes;

    // Reads what is there without blocking; closes the stream at its end or on an error.
    void drain() {
        std::array<char, 65536> buf;
        for (;;) {
            const ssize_t n = ::read(fd.get(), buf.data(), buf.size());
            if (n > 0) {
                const std::size_t room = kMaxCapture - std::min(kMaxCapture, bytes.size());
                bytes.append(buf.data(), std::min(room, static_cast<std::size_t>(n)));
                continue;
            }
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                return;
            }
            fd.reset(-1);
            return;
        }
    }
};

void make_nonblocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

enum class Waited { Exited, TimedOut };

// Collects both streams until the leader exits (left unreaped) or the deadline passes.
Waited collect(pid_t pid, Capture& out, Capture& err, std::chrono::milliseconds limit) {
    using Steady = std::chrono::steady_clock;
    const Steady::time_point deadline = Steady::now() + limit;
    const Fd pidfd = open_pidfd(pid);
    // Without a process descriptor the exit is checked at this interval instead.
    constexpr long long kExitCheckMs = 20;
    for (;;) {
        const long long left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now()).count();
        if (left <= 0) {
            return Waited::TimedOut;
        }
        std::array<pollfd, 3> fds{};
        fds[0] = pollfd{out.fd.get(), POLLIN, 0};
        fds[1] = pollfd{err.fd.get(), POLLIN, 0};
        fds[2] = pollfd{pidfd.get(), POLLIN, 0};
        const int timeout = static_cast<int>(pidfd.open() ? left : std::min(left, kExitCheckMs));
        if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) {
            return Waited::TimedOut;
        }
        for (Capture* c : {&out, &err}) {
            if (c->fd.open()) {
                c->drain();
            }
        }
        if (pidfd.open() ? (fds[2].revents & POLLIN) != 0 : has_exited(pid)) {
            return Waited::Exited;
        }
    }
}

CommandResult result_of(int status) {
    CommandResult result;
    if (WIFEXITED(status)) {
        result.status = CommandResult::Status::Exited;
        result.exit_code = WEXITSTATUS(status);
    } else {
        result.status = CommandResult::Status::Killed;
    }
    return result;
}

// Ends what is left of the run's process group, reaps its leader and returns the result with the
// rest of the output.
CommandResult finish(pid_t pid, Waited waited, Capture& out, Capture& err) {
    // The leader is still unreaped, so its group id cannot have been reused: this kills what is
    // left of the group (all of it on a time-out) and nothing else.
    kill_group(pid);
    const std::optional<int> status = reap(pid);
    for (Capture* c : {&out, &err}) {
        if (c->fd.open()) {
            c->drain();
        }
    }
    CommandResult result;
    if (waited == Waited::TimedOut) {
        result.status = CommandResult::Status::TimedOut;
    } else if (!status) {
        result.status = CommandResult::Status::WaitFailed;
    } else {
        result = result_of(*status);
    }
    result.out = to_valid_utf8(out.bytes);
    result.err = to_valid_utf8(err.bytes);
    return result;
}

}  // namespace

ProcessRunner::ProcessRunner(std::chrono::milliseconds limit) : limit_(limit) {}

CommandResult ProcessRunner::run(const std::vector<std::string>& argv) {
    const std::optional<std::string> program = argv.empty() ? std::nullopt : find_program(argv[0]);
    if (!program) {
        return {};
    }
    std::optional<Pipe> out_pipe = make_pipe();
    std::optional<Pipe> err_pipe = make_pipe();
    if (!out_pipe || !err_pipe) {
        return {};
    }
    FileActions actions;
    ::posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(actions.get(), out_pipe->write.get(), STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(actions.get(), err_pipe->write.get(), STDERR_FILENO);
    const std::optional<pid_t> pid = spawn(*program, argv, actions);
    out_pipe->write.reset(-1);
    err_pipe->write.reset(-1);
    if (!pid) {
        return {};
    }
    Capture out{std::move(out_pipe->read), {}};
    Capture err{std::move(err_pipe->read), {}};
    make_nonblocking(out.fd.get());
    make_nonblocking(err.fd.get());

    const Waited waited = collect(*pid, out, err, limit_);
    return finish(*pid, waited, out, err);
}

bool ProcessRunner::start_detached(const std::vector<std::string>& argv) {
    const std::optional<std::string> program = argv.empty() ? std::nullopt : find_program(argv[0]);
    if (!program) {
        return false;
    }
    FileActions actions;
    ::posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Its own messages would land in the middle of the tool's output.
    ::posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(actions.get(), STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::optional<pid_t> pid = spawn(*program, argv, actions);
    if (!pid) {
        return false;
    }
    // The program goes on by itself; a waiting thread only collects its exit status.
    try {
        std::thread([child = *pid] { reap(child); }).detach();
    } catch (const std::system_error&) {
        // Without the thread the exited child stays a zombie until the tool ends.
    }
    return true;
}

}  // namespace calorimon
