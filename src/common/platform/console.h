#pragma once

#include <fmt/color.h>

#include <cstddef>
#include <cstdio>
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

// The longest answer kept from one input line, in bytes.
inline constexpr std::size_t kAnswerLimit = 4096;
// The most bytes of an over-long line read past the kept part before input counts as ended.
inline constexpr std::size_t kDiscardLimit = std::size_t{1} << 20;

// One line read by read_capped_line.
struct CappedLine {
    std::optional<std::string> line;  // without its line break; nullopt at end of input
    bool input_ended = false;         // the line ran past kDiscardLimit: take no further input
};

// Reads one line from the stream keeping at most `limit` bytes (cut back to the start of a UTF-8
// sequence) and discarding the rest of that line, at most kDiscardLimit bytes of it.
CappedLine read_capped_line(std::FILE* stream, std::size_t limit = kAnswerLimit);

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
    // Returns the width of the stream's terminal in columns; 80 when it is not known.
    virtual std::size_t columns(Stream stream) const;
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
    // Asks the terminal (TIOCGWINSZ), then takes COLUMNS, else 80.
    std::size_t columns(Stream stream) const override;
    std::optional<std::string> read_line() override;
    // Flushes standard output; returns the error number of the first failed write to it, if any.
    std::optional<int> output_error();

  private:
    std::optional<int> out_error_;
    bool out_tty_;
    bool err_tty_;
    bool out_colour_;
    bool err_colour_;
    std::optional<std::size_t> columns_variable_;
    bool input_ended_ = false;
};

}  // namespace calorimon
