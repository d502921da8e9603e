#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace calorimon {

// Returns whether the bytes are well-formed UTF-8.
bool is_valid_utf8(std::string_view bytes);

// Returns the bytes as UTF-8, each maximal subpart of an ill-formed sequence replaced by one
// U+FFFD (as Python's bytes.decode("utf-8", "replace") does).
std::string to_valid_utf8(std::string_view bytes);

// Returns the text without leading and trailing Unicode white space.
std::string_view trim(std::string_view text);

// Returns the pieces of the text between runs of Unicode white space, empty pieces dropped.
std::vector<std::string_view> split_words(std::string_view text);

// Returns the text with ASCII letters lower-cased; other bytes unchanged.
std::string ascii_lower(std::string_view text);

// Returns whether the text contains the needle.
inline bool contains(std::string_view text, std::string_view needle) {
    return text.find(needle) != std::string_view::npos;
}

// Returns the text with every occurrence of `from` replaced by `to`, scanning left to right.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to);

// Returns the catalog text with its first "{}" replaced by the value (unchanged when it has none).
std::string fill_first(std::string_view text, std::string_view value);

// Returns the catalog text with every "{}" replaced by the value.
inline std::string fill_all(std::string_view text, std::string_view value) {
    return replace_all(text, "{}", value);
}

// Returns the catalog text with each "{1}" to "{9}" replaced by the value of that number (the
// first value is {1}), so that a language may put the values in its own order; a number without
// a value, and every other text, stays as it is. Values are not searched again.
std::string fill_numbered(std::string_view text, std::initializer_list<std::string_view> values);

// Returns the lines of the text split at "\n", each without a "\r" before its "\n".
std::vector<std::string_view> split_lines(std::string_view text);

}  // namespace calorimon
