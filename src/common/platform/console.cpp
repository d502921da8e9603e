/*
 * Settles whether text may carry escape codes, writes to the two standard streams and reads input
 * lines of bounded length. The StdConsole constructor fixes the terminal, colour and COLUMNS
 * answers once, while the width is asked of the terminal at each call. The first failed write to
 * standard output is kept for output_error(). Once an input line overruns the discard limit,
 * read_line() gives no more lines.
 */
#include "common/platform/console.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <utility>

namespace calorimon {

bool colour_wanted(bool is_terminal, const Environment& env) {
    const auto no_color = env.get("NO_COLOR");
    // Tested first, so it wins even when CLICOLOR_FORCE is set as well.
    if (no_color && !no_color->empty()) {
        return false;
    }
    const auto force = env.get("CLICOLOR_FORCE");
    if (force && *force != "0") {
        return true;
    }
    const auto clicolor = env.get("CLICOLOR");
    if (clicolor && *clicolor == "0") {
        return false;
    }
    return is_terminal;
}

std::string Console::paint(Stream stream, std::string_view text, fmt::text_style style) const {
    if (!colour(stream)) {
        return std::string(text);
    }
    return fmt::format(style, "{}", text);
}

namespace {

constexpr std::size_t kDefaultColumns = 80;

std::optional<std::size_t> positive_number(const std::optional<std::string>& text) {
    // The digit check rules out signs and spaces, and the six-digit cap keeps std::stoul from
    // overflowing: "120" gives 120, while "-5", "0" and "1234567" give nullopt.
    if (!text || text->empty() || text->size() > 6 ||
        text->find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const std::size_t value = std::stoul(*text);
    return value > 0 ? std::optional<std::size_t>(value) : std::nullopt;
}

}  // namespace

std::size_t Console::columns(Stream /*stream*/) const {
    return kDefaultColumns;
}

StdConsole::StdConsole(const Environment& env)
    : out_tty_(::isatty(STDOUT_FILENO) == 1),
      err_tty_(::isatty(STDERR_FILENO) == 1),
      out_colour_(colour_wanted(out_tty_, env)),
      err_colour_(colour_wanted(err_tty_, env)),
      columns_variable_(positive_number(env.get("COLUMNS"))) {}

std::size_t StdConsole::columns(Stream stream) const {
    winsize size{};
    const int fd = stream == Stream::Out ? STDOUT_FILENO : STDERR_FILENO;
    // The call fails on a redirected stream, and a terminal may report zero columns; both cases
    // fall through to COLUMNS.
    if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    return columns_variable_.value_or(kDefaultColumns);
}

void StdConsole::write(Stream stream, std::string_view text) {
    std::FILE* f = stream == Stream::Out ? stdout : stderr;
    // Cleared so that an error left by an earlier call is not recorded for this write.
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // The flush stands first so that it runs even after a short write. Failures on standard error
    // are not recorded.
    if ((std::fflush(f) != 0 || !written) && stream == Stream::Out && !out_error_) {
        out_error_ = errno != 0 ? errno : EIO;
    }
}

std::optional<int> StdConsole::output_error() {
    errno = 0;
    if (std::fflush(stdout) != 0 && !out_error_) {
        out_error_ = errno != 0 ? errno : EIO;
    }
    return out_error_;
}

bool StdConsole::colour(Stream stream) const {
    return stream == Stream::Out ? out_colour_ : err_colour_;
}

bool StdConsole::is_terminal(Stream stream) const {
    return stream == Stream::Out ? out_tty_ : err_tty_;
}

namespace {

bool is_continuation_byte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Drops a UTF-8 sequence that the cut left unfinished at the end of the text.
void drop_cut_sequence(std::string& text) {
    std::size_t start = text.size();
    while (start > 0 && text.size() - start < 4 && is_continuation_byte(text[start - 1])) {
        --start;
    }
    if (start == 0) {
        return;
    }
    // A text ending in E2 82 has the lead E2, which needs three bytes; only two are there, so both
    // go. With E2 82 AC the sequence is complete and stays.
    const auto lead = static_cast<unsigned char>(text[start - 1]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length > text.size() - start + 1) {
        text.resize(start - 1);
    }
}

}  // namespace

CappedLine read_capped_line(std::FILE* stream, std::size_t limit) {
    CappedLine result;
    std::string line;
    bool got_any = false;
    std::size_t discarded = 0;
    int c = 0;
    while ((c = std::fgetc(stream)) != EOF && c != '\n') {
        got_any = true;
        if (line.size() < limit) {
            // Excess bytes are still consumed, so that the next call starts on a new line.
            line.push_back(static_cast<char>(c));
        } else if (++discarded > kDiscardLimit) {
            result.input_ended = true;
            break;
        }
    }
    // A bare line break gives an empty line, and a last line without a break still counts.
    if (got_any || c == '\n') {
        if (discarded > 0) {
            drop_cut_sequence(line);
        }
        result.line = std::move(line);
    }
    return result;
}

std::optional<std::string> StdConsole::read_line() {
    // Shows a prompt that has no line break before the read blocks.
    std::fflush(stdout);
    if (input_ended_) {
        return std::nullopt;
    }
    CappedLine read = read_capped_line(stdin);
    // The overrunning line itself is still returned; the next call gives nullopt.
    input_ended_ = read.input_ended;
    return std::move(read.line);
}

}  // namespace calorimon
