#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "common/platform/clock.h"
#include "common/platform/console.h"

namespace calorimon {

inline constexpr std::size_t kBarCells = 40;

// What one drawing of the bar shows.
struct ProgressView {
    std::chrono::nanoseconds elapsed{0};  // since the bar was created
    std::uint64_t position = 0;
    std::uint64_t length = 0;
    std::string message;  // already styled
};

// Returns the number (rounded to an integer, ties to even) as text; "NaN" for NaN.
std::string format_whole(double value);

// Returns "hh:mm:ss" for the duration: whole seconds, each field at least two digits.
std::string format_elapsed(std::chrono::nanoseconds elapsed);

// The bar's cells for position p of length L: floor(40·p/L) filled, then one "current" cell when
// 0 < p < L (a bar of length 0 counts as complete), the rest empty.
struct BarCells {
    std::size_t filled = 0;
    std::size_t current = 0;
    std::size_t empty = kBarCells;
};

// Returns how the 40 cells divide for the position and length.
BarCells bar_cells(std::uint64_t position, std::uint64_t length);

// Returns the bar line without line control: "  [hh:mm:ss] <40 cells> p/Ls message", filled and
// current cells cyan, empty cells blue (when standard error takes colour).
std::string format_progress_line(const ProgressView& view, const Console& console);

// Returns the bar line fitted to a terminal `width` columns wide without reaching its last column:
// when the whole line does not fit, the elapsed time goes first, then the message is written
// shorter ("CPU 97% 78° | GPU 99% 66°") and cut; the cells and the count stay while they fit.
std::string fit_progress_line(const ProgressView& view, const Console& console, std::size_t width);

// Returns the columns a text takes on a terminal: escape sequences take none, East Asian wide
// characters two, every other character one.
std::size_t display_columns(std::string_view text);

// Returns the text cut to at most `columns` display columns, escape sequences kept.
std::string cut_to_columns(std::string_view text, std::size_t columns);

// Returns the tick message: "CPU: u%" with the CPU temperature, the highest GPU usage so far and
// the GPU temperature appended when present.
std::string format_bar_message(double cpu_usage, std::optional<double> cpu_temp,
                               std::optional<double> max_gpu_usage, std::optional<double> gpu_temp);

// The live bar on standard error: drawn only when that is a terminal, redrawn when its position
// or message changes and at most 20 times a second, left on screen when finished.
class ProgressBar {
  public:
    ProgressBar(std::uint64_t length, Console& console, const Clock& clock);

    // Sets position (capped at the length) and message; draws when either changed and the last
    // drawing is at least 50 ms old, else leaves the drawing pending.
    void update(std::uint64_t position, std::string message);
    // Jumps to the full length with the message, draws once more and ends the line.
    void finish(std::string message);
    // Stays at the position it has with the message, draws once more and ends the line.
    void finish_here(std::string message);
    // Returns whether the bar line is on the screen and may be redrawn.
    bool on_screen() const;
    // Writes the text to the stream of `inner`; while the bar is on screen, its line is cleared
    // first and drawn again after. Safe to call from any thread.
    void write_around(Console& inner, Stream stream, std::string_view text);

  private:
    bool showing() const { return drawn_ && !finished_; }
    void finish_at(std::uint64_t position, std::string message);
    void draw();
    void draw_line();

    // Held while drawing or writing around the bar: load threads report through it as well.
    mutable std::mutex mutex_;

    Console& console_;
    const Clock& clock_;
    const bool enabled_;
    const SteadyTime created_;
    std::optional<SteadyTime> last_draw_;
    std::uint64_t length_;
    std::uint64_t position_ = 0;
    std::string message_;
    bool pending_ = false;
    bool drawn_ = false;
    bool finished_ = false;
};

// A console that keeps the bar intact: while the bar is on screen, whole lines are written
// between clearing the bar line and redrawing it; a line written in pieces waits for its end.
// One per thread: each holds its own unfinished lines.
class BarSafeConsole final : public Console {
  public:
    BarSafeConsole(Console& inner, ProgressBar& bar) : inner_(inner), bar_(bar) {}
    BarSafeConsole(const BarSafeConsole&) = delete;
    BarSafeConsole& operator=(const BarSafeConsole&) = delete;
    ~BarSafeConsole() override { flush(); }

    void write(Stream stream, std::string_view text) override;
    bool colour(Stream stream) const override { return inner_.colour(stream); }
    bool is_terminal(Stream stream) const override { return inner_.is_terminal(stream); }
    std::size_t columns(Stream stream) const override { return inner_.columns(stream); }
    std::optional<std::string> read_line() override { return inner_.read_line(); }
    // Writes out any unfinished line held back.
    void flush();

  private:
    void write_around_bar(Stream stream, std::string_view text);

    Console& inner_;
    ProgressBar& bar_;
    std::string held_out_;
    std::string held_err_;
};

}  // namespace calorimon
