/*
 * Turns a position, a length and a message into one coloured terminal line and keeps that line
 * intact while other output is printed. Updates store the newest state under a mutex and draw it
 * at a limited rate; each drawing fits the line to the terminal width, measuring display columns
 * instead of bytes. Other writers go through BarSafeConsole, which collects text into whole lines
 * and hands them to the bar, so that clearing, writing and redrawing happen under the same mutex.
 * Finishing draws a last time, after which updates are ignored and text passes straight through.
 */
#include "cli/stress/progress.h"

#include <fmt/color.h>
#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "common/util/text.h"

namespace calorimon {

namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(50);
// Erases from the cursor to the end of the line, so a shorter drawing leaves no remains of a
// longer one.
constexpr std::string_view kClearToEnd = "\x1b[K";

std::string repeat(std::string_view cell, std::size_t count) {
    std::string out;
    out.reserve(cell.size() * count);
    for (std::size_t i = 0; i < count; ++i) {
        out.append(cell);
    }
    return out;
}

// Returns floor(cells · position / length) for position <= length without overflow.
std::size_t scaled_cells(std::uint64_t position, std::uint64_t length) {
    // Since position does not exceed length, this bound on length also keeps the product below
    // from overflowing. For 30 of 120 it gives 40 * 30 / 120 = 10 cells.
    if (length <= std::numeric_limits<std::uint64_t>::max() / kBarCells) {
        return static_cast<std::size_t>(kBarCells * position / length);
    }
    const long double fraction =
        static_cast<long double>(position) / static_cast<long double>(length);
    return static_cast<std::size_t>(fraction * kBarCells);
}

}  // namespace

std::string format_whole(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    // nearbyint rounds in the default mode: to nearest, ties to even.
    return fmt::format("{:.0f}", std::nearbyint(value));
}

std::string format_elapsed(std::chrono::nanoseconds elapsed) {
    // The cast drops fractions of a second. Hours are not wrapped at a day: 3725 seconds gives
    // 01:02:05, and 100 hours gives 100:00:00.
    const auto total = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
    return fmt::format("{:02}:{:02}:{:02}", total / 3600, (total / 60) % 60, total % 60);
}

BarCells bar_cells(std::uint64_t position, std::uint64_t length) {
    if (length == 0 || position >= length) {
        return BarCells{kBarCells, 0, 0};
    }
    const std::size_t filled = scaled_cells(position, length);
    const std::size_t current = position > 0 ? 1 : 0;
    // Below the full length at most 39 cells are filled, which leaves room for the current cell
    // and keeps this unsigned subtraction from wrapping. Position 1 of 120 gives 0 filled, 1
    // current and 39 empty.
    return BarCells{filled, current, kBarCells - filled - current};
}

std::string format_progress_line(const ProgressView& view, const Console& console) {
    const BarCells cells = bar_cells(view.position, view.length);
    const std::string done = repeat("█", cells.filled + cells.current);
    const std::string rest = repeat("░", cells.empty);
    std::string bar;
    if (!done.empty()) {
        bar += console.paint(Stream::Err, done, fmt::fg(fmt::terminal_color::cyan));
    }
    if (!rest.empty()) {
        bar += console.paint(Stream::Err, rest, fmt::fg(fmt::terminal_color::blue));
    }
    return fmt::format("  [{}] {} {}/{}s {}", format_elapsed(view.elapsed), bar, view.position,
                       view.length, view.message);
}

namespace {

bool is_continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Returns the length of the escape sequence at pos ("ESC [ ... final byte"), or 0.
std::size_t escape_length(std::string_view text, std::size_t pos) {
    if (text[pos] != '\x1b' || pos + 1 >= text.size() || text[pos + 1] != '[') {
        return 0;
    }
    std::size_t end = pos + 2;
    while (end < text.size() && (text[end] < 0x40 || text[end] > 0x7E)) {
        ++end;
    }
    // An unterminated sequence takes the rest of the text, so its bytes are not counted as visible
    // characters.
    return end < text.size() ? end + 1 - pos : text.size() - pos;
}

// Returns the code point of the UTF-8 character at pos and its length.
std::pair<char32_t, std::size_t> character_at(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = 1;
    // The length comes from the continuation bytes actually present, so a truncated character
    // cannot read past the end, and it is at least 1, so callers' loops always advance.
    while (pos + length < text.size() && is_continuation(text[pos + length])) {
        ++length;
    }
    // The mask strips the length marker from the lead byte. For "°" (C2 B0) the length is 2, the
    // mask 0x1F leaves 0x02, and the loop below makes 0xB0.
    char32_t code = length == 1 ? lead : lead & (0x7FU >> length);
    for (std::size_t i = 1; i < length; ++i) {
        code = (code << 6U) | (static_cast<unsigned char>(text[pos + i]) & 0x3FU);
    }
    return {code, length};
}

bool is_wide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF);
}

}  // namespace

std::size_t display_columns(std::string_view text) {
    std::size_t columns = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        if (const std::size_t escape = escape_length(text, pos)) {
            pos += escape;
            continue;
        }
        const auto [code, length] = character_at(text, pos);
        columns += is_wide(code) ? 2 : 1;
        pos += length;
    }
    return columns;
}

std::string cut_to_columns(std::string_view text, std::size_t columns) {
    std::string out;
    std::size_t used = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        if (const std::size_t escape = escape_length(text, pos)) {
            // Sequences are copied even after the cut, so a colour reset further on still takes
            // effect.
            out.append(text.substr(pos, escape));
            pos += escape;
            continue;
        }
        const auto [code, length] = character_at(text, pos);
        const std::size_t width = is_wide(code) ? 2 : 1;
        if (used + width <= columns) {
            out.append(text.substr(pos, length));
            used += width;
        } else {
            // Without this, a narrow character could slip in after a dropped wide one: with one
            // column left, a wide character is skipped and the next narrow one would still fit.
            used = columns;  // nothing after a character that did not fit
        }
        pos += length;
    }
    return out;
}

namespace {

// Returns the tick message written shorter: no colons after the labels, "°" for "°C".
std::string short_message(std::string_view message) {
    return replace_all(replace_all(message, ": ", " "), "°C", "°");
}

}  // namespace

std::string fit_progress_line(const ProgressView& view, const Console& console, std::size_t width) {
    // The last column stays free because a wrapped line would leave the next carriage return on a
    // different row, and the old drawing could not be overwritten.
    const std::size_t room = width > 1 ? width - 1 : 0;
    const std::string full = format_progress_line(view, console);
    if (display_columns(full) <= room) {
        return full;
    }
    const std::string count =
        std::to_string(view.position) + "/" + std::to_string(view.length) + "s";
    // The 4 covers two leading spaces and one space on either side of the count. With "30/120s"
    // the bar needs 40 + 7 + 4 = 51 columns; below that the cells are dropped.
    if (room < kBarCells + count.size() + 4) {
        return cut_to_columns("  " + count + " " + view.message, room);
    }
    const BarCells cells = bar_cells(view.position, view.length);
    std::string bar;
    if (cells.filled + cells.current > 0) {
        bar += console.paint(Stream::Err, repeat("█", cells.filled + cells.current),
                             fmt::fg(fmt::terminal_color::cyan));
    }
    if (cells.empty > 0) {
        bar += console.paint(Stream::Err, repeat("░", cells.empty),
                             fmt::fg(fmt::terminal_color::blue));
    }
    const std::string without_time = "  " + bar + " " + count + " " + view.message;
    if (display_columns(without_time) <= room) {
        return without_time;
    }
    // The check above has already made room for everything before the message, so this cut can
    // only shorten the message.
    return cut_to_columns("  " + bar + " " + count + " " + short_message(view.message), room);
}

std::string format_bar_message(double cpu_usage, std::optional<double> cpu_temp,
                               std::optional<double> max_gpu_usage,
                               std::optional<double> gpu_temp) {
    std::string message = "CPU: " + format_whole(cpu_usage) + "%";
    if (cpu_temp) {
        message += " " + format_whole(*cpu_temp) + "°C";
    }
    if (max_gpu_usage) {
        message += " | GPU: " + format_whole(*max_gpu_usage) + "%";
    }
    if (gpu_temp) {
        message += " " + format_whole(*gpu_temp) + "°C";
    }
    return message;
}

// Draws nothing yet; the clock reading taken here is the zero point for the elapsed time. The
// console and clock are held by reference and must outlive the bar.
ProgressBar::ProgressBar(std::uint64_t length, Console& console, const Clock& clock)
    : console_(console),
      clock_(clock),
      enabled_(console.is_terminal(Stream::Err)),
      created_(clock.now()),
      length_(length) {}

void ProgressBar::update(std::uint64_t position, std::string message) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (finished_) {
        return;
    }
    const std::uint64_t capped = position < length_ ? position : length_;
    if (capped != position_ || message != message_) {
        position_ = capped;
        message_ = std::move(message);
        pending_ = true;
    }
    // There is no timer, so a change that came too early waits for a later call. After a drawing
    // at 0 ms, a change at 30 ms stays pending, and an update at 60 ms draws it even if nothing
    // new arrived.
    if (pending_ && (!last_draw_ || clock_.now() - *last_draw_ >= kRedrawInterval)) {
        draw();
    }
}

void ProgressBar::finish(std::string message) {
    finish_at(length_, std::move(message));
}

void ProgressBar::finish_here(std::string message) {
    finish_at(position_, std::move(message));
}

void ProgressBar::finish_at(std::uint64_t position, std::string message) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (finished_) {
        return;
    }
    position_ = position;
    message_ = std::move(message);
    // Ignores the redraw interval, so the final state is shown however recent the last drawing
    // was.
    draw();
    if (enabled_) {
        console_.err("\n");
    }
    finished_ = true;
}

bool ProgressBar::on_screen() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return showing();
}

void ProgressBar::write_around(Console& inner, Stream stream, std::string_view text) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!showing()) {
        inner.write(stream, text);
        return;
    }
    // The mutex is held from here until the redraw, so no update can draw the bar in the middle of
    // the text.
    console_.err("\r" + std::string(kClearToEnd));
    inner.write(stream, text);
    // Calls draw_line rather than draw, leaving the redraw timing and the pending flag alone. The
    // redraw starts at column 0, so text that does not end in a newline would be overwritten.
    draw_line();
}

void ProgressBar::draw() {
    pending_ = false;
    if (!enabled_) {
        return;
    }
    last_draw_ = clock_.now();
    draw_line();
}

void ProgressBar::draw_line() {
    const SteadyTime now = clock_.now();
    const ProgressView view{now - created_, position_, length_, message_};
    console_.err("\r" + fit_progress_line(view, console_, console_.columns(Stream::Err)) +
                 std::string(kClearToEnd));
    drawn_ = true;
}

void BarSafeConsole::write(Stream stream, std::string_view text) {
    std::string& held = stream == Stream::Out ? held_out_ : held_err_;
    // on_screen releases the bar's mutex before write_around locks it again; the mutex is not
    // recursive, so the two must not be nested.
    if (!bar_.on_screen()) {
        bar_.write_around(inner_, stream, held + std::string(text));
        held.clear();
        return;
    }
    held.append(text);
    const std::size_t end = held.rfind('\n');
    if (end == std::string::npos) {
        return;
    }
    // Writes up to the last newline and keeps the remainder: "ab\ncd" prints "ab\n" and holds
    // "cd".
    write_around_bar(stream, std::string_view(held).substr(0, end + 1));
    held.erase(0, end + 1);
}

void BarSafeConsole::flush() {
    for (const Stream stream : {Stream::Out, Stream::Err}) {
        std::string& held = stream == Stream::Out ? held_out_ : held_err_;
        if (!held.empty()) {
            write_around_bar(stream, held);
            held.clear();
        }
    }
}

void BarSafeConsole::write_around_bar(Stream stream, std::string_view text) {
    bar_.write_around(inner_, stream, text);
}

}  // namespace calorimon
