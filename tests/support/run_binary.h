#pragma once

#include <string>
#include <vector>

namespace calorimon::testing {

// What one run of the built program gave.
struct BinaryRun {
    int status = -1;  // exit status, or -1 when it did not exit normally
    std::string out;
    std::string err;
};

// How the program's standard input is set up.
enum class Input { Closed, Text, Zeros };

// The environment for a run: a clean one with PATH and the given extra variables.
struct RunOptions {
    Input input = Input::Text;
    std::string text;              // standard input when Input::Text (Zeros: /dev/zero)
    std::vector<std::string> env;  // extra "NAME=value" entries
    bool full_output = false;      // standard output on /dev/full
};

// Runs calorimon under `faketime -f '+0 x30'` with the arguments and returns what it did.
// In a child process: replaces it with the program argv[0] (a path) and its arguments; exits with
// 127 when that cannot be done.
[[noreturn]] void exec_argv(const std::vector<std::string>& argv);

BinaryRun run_calorimon(const std::vector<std::string>& args, const RunOptions& options = {});

// A running calorimon whose standard input and output are pipes, for a conversation.
class Conversation {
  public:
    explicit Conversation(const std::vector<std::string>& args);
    ~Conversation();
    Conversation(const Conversation&) = delete;
    Conversation& operator=(const Conversation&) = delete;

    // Reads standard output until the text has appeared; returns false at end of output first.
    bool wait_for(const std::string& text);
    // Writes a line to the program's standard input.
    void answer(const std::string& line);
    // Closes standard input, reads the rest of the output and returns the whole run.
    BinaryRun finish();

  private:
    // Reads what is available of standard output; returns false at its end.
    bool read_more();

    int pid_ = -1;
    int to_child_ = -1;
    int from_child_ = -1;
    std::string out_;
};

}  // namespace calorimon::testing
