#include "common/platform/console.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>

namespace calorimon {

bool colour_wanted(bool is_terminal, const Environment& env) {
    const auto no_color = env.get("NO_COLOR");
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

StdConsole::StdConsole(const Environment& env)
    : out_tty_(::isatty(STDOUT_FILENO) == 1),
      err_tty_(::isatty(STDERR_FILENO) == 1),
      out_colour_(colour_wanted(out_tty_, env)),
      err_colour_(colour_wanted(err_tty_, env)) {}

void StdConsole::write(Stream stream, std::string_view text) {
    std::FILE* f = stream == Stream::Out ? stdout : stderr;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fflush(f);
}

bool StdConsole::colour(Stream stream) const {
    return stream == Stream::Out ? out_colour_ : err_colour_;
}

bool StdConsole::is_terminal(Stream stream) const {
    return stream == Stream::Out ? out_tty_ : err_tty_;
}

std::optional<std::string> StdConsole::read_line() {
    std::fflush(stdout);
    std::string line;
    bool got_any = false;
    int c = 0;
    while ((c = std::fgetc(stdin)) != EOF) {
        got_any = true;
        if (c == '\n') {
            break;
        }
        line.push_back(static_cast<char>(c));
    }
    if (!got_any) {
        return std::nullopt;
    }
    return line;
}

}  // namespace calorimon
