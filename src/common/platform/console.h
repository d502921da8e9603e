#pragma once

#include <fmt/color.h>

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "common/platform/environment.h"

namespace calorimon {

enum class Stream { Out, Err };

// Returns whether escape codes go to a stream: NO_COLOR (non-empty) turns them off,
// CLICOLOR_FORCE (set, not "0") turns them on, CLICOLOR=0 turns them off, else a terminal gets
// them.
bool colour_wanted(bool is_terminal, const Environment& env);

// The terminal: two output streams and line input.
class Console {
  public:
    virtual ~Console() = default;
    // Writes the text to the stream and flushes it.
    virtual void write(Stream stream, std::string_view text) = 0;
    // Returns whether escape codes are written to the stream.
    virtual bool colour(Stream stream) const = 0;
    // Returns whether the stream is an interactive terminal.
    virtual bool is_terminal(Stream stream) const = 0;
    // Flushes standard output, then returns one line of input without its line break; nullopt at
    // end of input or on a read error with nothing read.
    virtual std::optional<std::string> read_line() = 0;

    // Returns the text in the style's escape codes when the stream takes colour, else as it is.
    std::string paint(Stream stream, std::string_view text, fmt::text_style style) const;
    // Writes to standard output.
    void out(std::string_view text) { write(Stream::Out, text); }
    // Writes to standard error.
    void err(std::string_view text) { write(Stream::Err, text); }
};

// The process's standard streams.
class StdConsole final : public Console {
  public:
    explicit StdConsole(const Environment& env);
    void write(Stream stream, std::string_view text) override;
    bool colour(Stream stream) const override;
    bool is_terminal(Stream stream) const override;
    std::optional<std::string> read_line() override;

  private:
    bool out_tty_;
    bool err_tty_;
    bool out_colour_;
    bool err_colour_;
};

}  // namespace calorimon
