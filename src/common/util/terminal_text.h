#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace calorimon {

// Returns the text safe to print on a terminal: invalid UTF-8 replaced by U+FFFD, every C0
// control, DEL and C1 control written as "\x" and two lower-case hexadecimal digits (ESC as
// "\x1b"), and the bidirectional and line-separator characters (U+202A to U+202E, U+2066 to
// U+2069, U+2028, U+2029) as "\u" and four (U+202E as "\u202e"); printable characters unchanged.
std::string visible_controls(std::string_view text);

// The most characters of a foreign text shown on the terminal.
inline constexpr std::size_t kShownCharacters = 300;

// Returns a text from outside (the service, the machine) as the terminal shows it: visible_controls
// cut after `limit` characters, with "…" marking the cut.
std::string terminal_text(std::string_view text, std::size_t limit = kShownCharacters);

}  // namespace calorimon

namespace calorimon {

// Returns the code point that starts at `at` in valid UTF-8 and moves `at` past it.
char32_t next_code_point(std::string_view text, std::size_t& at);

// Returns how many terminal columns valid UTF-8 text takes: two for a wide East Asian character,
// none for a combining mark, one for any other character.
std::size_t display_width(std::string_view text);

// Returns the text's words (split at Unicode white space) put on lines that each start with
// `indent` and fit `width` columns, indent included, every line ending in "\n"; a word wider than
// that is never broken but stands alone on its line. Nothing for a text without words.
std::string wrap_words(std::string_view text, std::size_t width, std::string_view indent);

}  // namespace calorimon
