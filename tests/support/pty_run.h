#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace calorimon::testing {

// A calorimon run on a pseudo-terminal of 80 columns, sped up 30 times by libfaketime (loaded
// directly, so that the program is the only process of its group), for typing answers and
// sending Ctrl+C as a terminal would.
class PtyRun {
  public:
    // Starts the program with the arguments and extra "NAME=value" environment entries.
    PtyRun(const std::vector<std::string>& args, const std::vector<std::string>& env = {});
    ~PtyRun();
    PtyRun(const PtyRun&) = delete;
    PtyRun& operator=(const PtyRun&) = delete;

    // Reads the terminal until the text has appeared after `from` (a position in output());
    // returns false at the end of output or after the time limit (real time).
    bool wait_for(const std::string& text, std::size_t from = 0,
                  std::chrono::milliseconds limit = std::chrono::seconds(60));
    // Reads the terminal until one of the texts has appeared; false as wait_for.
    bool wait_for_any(const std::vector<std::string>& texts,
                      std::chrono::milliseconds limit = std::chrono::seconds(60));
    // Types a line.
    void type(const std::string& line);
    // Sends SIGINT to the program's process group, as Ctrl+C on its terminal does.
    void interrupt();
    // Reads the rest of the output and returns the exit status: the status when it exited,
    // 128 + the signal when a signal ended it, -1 after 60 s (the program is then killed).
    int finish();
    // Everything the terminal received so far.
    const std::string& output() const { return out_; }

  private:
    // Reads what arrives within the wait; returns false at the end of output.
    bool read_some(std::chrono::milliseconds wait);

    int pid_ = -1;
    int master_ = -1;
    std::string out_;
};

}  // namespace calorimon::testing
