/*
 * Keeps each write twice, per stream and in one joined text that preserves the order between
 * streams, and hands out scripted lines first in, first out.
 */
#include "support/recording_console.h"

namespace calorimon {

void RecordingConsole::write(Stream stream, std::string_view text) {
    (stream == Stream::Out ? out_ : err_).append(text);
    all_.append(text);
}

std::optional<std::string> RecordingConsole::read_line() {
    if (input_.empty()) {
        return std::nullopt;
    }
    std::string line = std::move(input_.front());
    input_.pop_front();
    return line;
}

}  // namespace calorimon
