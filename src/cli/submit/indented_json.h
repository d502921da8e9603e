#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace calorimon {

// Returns a compact JSON text laid out for reading: each member of an object, and each element of
// an array that holds objects or arrays, on a line of its own, two spaces deeper per level; an
// array of plain values on one line with ", " between them; "{}" and "[]" as they are. Inside
// strings DEL, the C1 controls and the bidirectional and line-separator characters (U+202A to
// U+202E, U+2066 to U+2069, U+2028, U+2029) are written as "\u" escapes. The result parses to the
// same JSON value as the input. With a width, an array of plain values that would run past that
// many columns goes on over further lines, one level deeper, broken only between its values.
std::string indented_json(std::string_view compact, std::size_t width = 0);

}  // namespace calorimon
