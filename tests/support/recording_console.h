/*
 * Stands in for a real console: a test queues input lines and sets the terminal properties, runs
 * the code under test, then inspects the captured text. Lines must be queued before they are read,
 * since an empty queue gives nullopt at once instead of waiting.
 */
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "common/platform/console.h"

namespace calorimon {

// Scripted input and captured output, for tests.
class RecordingConsole final : public Console {
  public:
    void write(Stream stream, std::string_view text) override;
    bool colour(Stream stream) const override {
        return stream == Stream::Out ? colour_out : colour_err;
    }
    bool is_terminal(Stream stream) const override {
        return stream == Stream::Out ? terminal_out : terminal_err;
    }
    std::size_t columns(Stream) const override { return width; }
    std::optional<std::string> read_line() override;

    void add_input(std::string line) { input_.push_back(std::move(line)); }
    const std::string& out_text() const { return out_; }
    const std::string& err_text() const { return err_; }
    // Everything written to either stream, in order.
    const std::string& all_text() const { return all_; }

    // Tests set these directly. The defaults describe output sent to a file: no colour, no
    // terminal.
    bool colour_out = false;
    bool colour_err = false;
    bool terminal_out = false;
    bool terminal_err = false;
    // One width answers for both streams.
    std::size_t width = 80;

  private:
    std::deque<std::string> input_;
    std::string out_;
    std::string err_;
    std::string all_;
};

}  // namespace calorimon
