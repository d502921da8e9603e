/*
 * Builds the indented lines that report a delivery and returns them as strings; printing is left
 * to the caller. Each line is painted and measured for one stream, so it has to be written to that
 * same stream. Labels and hints go in as passed, while links, tokens, messages and errors go
 * through terminal_text first.
 */
#include "cli/submit/outcome_lines.h"

#include "common/util/terminal_text.h"

namespace calorimon {
namespace {

std::string check_mark(const Console& console) {
    return console.paint(Stream::Out, "✓",
                         fmt::emphasis::bold | fmt::fg(fmt::terminal_color::green));
}

std::string cross(const Console& console) {
    return console.paint(Stream::Err, "✗", fmt::emphasis::bold | fmt::fg(fmt::terminal_color::red));
}

}  // namespace

std::string success_line(const Console& console, std::string_view label, std::string_view link) {
    const std::string shown =
        console.paint(Stream::Out, terminal_text(link), fmt::fg(fmt::terminal_color::cyan));
    // A line of its own, so that a narrow terminal does not break the link inside it.
    return "  " + check_mark(console) + " " + std::string(label) + "\n    " + shown + "\n";
}

std::string headline_lines(const Console& console, std::string_view headline) {
    // Control characters are replaced before wrapping, so the width is measured on the text that
    // is really shown.
    return wrap_words(terminal_text(headline), console.columns(Stream::Out), "    ");
}

std::string delete_lines(const Console& console, std::string_view open_page, std::string_view link,
                         std::string_view enter_token, std::string_view token) {
    const std::size_t width = console.columns(Stream::Out);
    const std::string shown_link =
        console.paint(Stream::Out, terminal_text(link), fmt::fg(fmt::terminal_color::cyan));
    // The link and the token bypass wrap_words; the four literal spaces match the indent given to
    // it, so all four parts line up. No line break is added after the wrapped texts, as that is
    // left to wrap_words.
    return wrap_words(open_page, width, "    ") + "    " + shown_link + "\n" +
           wrap_words(enter_token, width, "    ") + "    " + terminal_text(token) + "\n";
}

std::string failure_line(const Console& console, std::string_view label, std::string_view text) {
    return "  " + cross(console) + " " + std::string(label) + " " + terminal_text(text) + "\n";
}

std::string rejected_line(const Console& console, std::string_view label,
                          const Rejected& rejected) {
    // Label "Upload", message "too large" and status 413 give "  ✗ Upload too large (HTTP 413)".
    return "  " + cross(console) + " " + std::string(label) + " " +
           terminal_text(rejected.message) + " (HTTP " + std::to_string(rejected.status) + ")\n";
}

std::string fallback_line(const Console& console, std::string_view text) {
    return "  " + console.paint(Stream::Out, "⚠", fmt::fg(fmt::terminal_color::yellow)) + " " +
           std::string(text) + "\n";
}

std::string not_saved_line(const Console& console, std::string_view text) {
    return "  " + console.paint(Stream::Err, text, fmt::emphasis::faint) + "\n";
}

}  // namespace calorimon
