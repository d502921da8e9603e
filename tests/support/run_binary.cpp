/*
 * Runs the built program as a child process in a clean environment with its clock sped up, either
 * in one go or as a dialogue. The single run passes all three streams through files in a temporary
 * folder, so the parent can simply wait and then read them. The dialogue uses pipes, gathers
 * standard output as it is read, and must drain it before waiting for the exit. Both build the
 * same command line and replace the child through exec_argv.
 */
#include "support/run_binary.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/fixture.h"

namespace calorimon::testing {
namespace {

std::vector<std::string> command_line(const std::vector<std::string>& args,
                                      const std::vector<std::string>& extra_env) {
    const char* path = std::getenv("PATH");
    std::vector<std::string> argv = {"/usr/bin/env", "-i",
                                     std::string("PATH=") + (path != nullptr ? path : "")};
    argv.insert(argv.end(), extra_env.begin(), extra_env.end());
    // faketime is itself looked up on PATH, which is why the otherwise empty environment carries
    // PATH over.
    argv.insert(argv.end(), {"faketime", "-f", "+0 x30", CALORIMON_BINARY});
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

void redirect(int from, int to) {
    // open() can return the wanted descriptor itself when that one was free; closing it then would
    // undo the redirection.
    if (from != to) {
        ::dup2(from, to);
        ::close(from);
    }
}

int wait_status(int pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_all(int fd, const std::string& text) {
    std::size_t done = 0;
    // One write may take just part of the text, so the loop resumes at the first byte not yet
    // accepted.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

void exec_argv(const std::vector<std::string>& argv) {
    std::vector<char*> raw;
    for (const std::string& a : argv) {
        raw.push_back(const_cast<char*>(a.c_str()));
    }
    // execv finds the end of the list by this null pointer. It returns only on failure, and _exit
    // then ends the child without running the exit handlers or flushing the stream buffers copied
    // from the parent.
    raw.push_back(nullptr);
    ::execv(raw[0], raw.data());
    ::_exit(127);
}

BinaryRun run_calorimon(const std::vector<std::string>& args, const RunOptions& options) {
    const TempDir dir;
    const std::string in = dir.write("stdin", options.text);
    const std::string out = dir.path() + "/stdout";
    const std::string err = dir.path() + "/stderr";
    const std::vector<std::string> argv = command_line(args, options.env);
    const int pid = ::fork();
    if (pid == 0) {
        // Writes to /dev/full fail with "no space left". The stdout file is then never created,
        // and slurp gives an empty text for it.
        const std::string out_path = options.full_output ? "/dev/full" : out;
        redirect(::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
        redirect(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        // Closed means no descriptor at all, so a read fails instead of reporting an end of input
        // as an empty file would.
        if (options.input == Input::Closed) {
            ::close(0);
        } else if (options.input == Input::Zeros) {
            redirect(::open("/dev/zero", O_RDONLY), 0);
        } else {
            redirect(::open(in.c_str(), O_RDONLY), 0);
        }
        exec_argv(argv);
    }
    BinaryRun run;
    run.status = wait_status(pid);
    run.out = slurp(out);
    run.err = slurp(err);
    return run;
}

Conversation::Conversation(const std::vector<std::string>& args) {
    int to_child[2];
    int from_child[2];
    if (::pipe(to_child) != 0 || ::pipe(from_child) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const std::vector<std::string> argv = command_line(args, {});
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(to_child[0], 0);
        ::dup2(from_child[1], 1);
        // Standard error is dropped, so err stays empty in the run that finish() returns.
        redirect(::open("/dev/null", O_WRONLY), 2);
        ::close(to_child[1]);
        ::close(from_child[0]);
        exec_argv(argv);
    }
    ::close(to_child[0]);
    ::close(from_child[1]);
    to_child_ = to_child[1];
    from_child_ = from_child[0];
}

Conversation::~Conversation() {
    if (to_child_ >= 0) {
        ::close(to_child_);
    }
    if (from_child_ >= 0) {
        ::close(from_child_);
    }
    // The pipes are closed before this wait, so a program still reading its input sees the end of
    // it and can exit.
    if (pid_ > 0) {
        ::waitpid(pid_, nullptr, 0);
    }
}

bool Conversation::read_more() {
    char buffer[4096];
    const ssize_t n = ::read(from_child_, buffer, sizeof buffer);
    if (n <= 0) {
        return false;
    }
    out_.append(buffer, static_cast<std::size_t>(n));
    return true;
}

bool Conversation::wait_for(const std::string& text) {
    while (out_.find(text) == std::string::npos) {
        if (!read_more()) {
            return false;
        }
    }
    return true;
}

void Conversation::answer(const std::string& line) {
    write_all(to_child_, line + "\n");
}

BinaryRun Conversation::finish() {
    ::close(to_child_);
    to_child_ = -1;
    // Reading to the end comes before the wait: a program blocked on a full pipe would never exit.
    while (read_more()) {
    }
    BinaryRun run;
    run.status = wait_status(pid_);
    pid_ = -1;
    run.out = out_;
    return run;
}

}  // namespace calorimon::testing
