#pragma once

#include <string>
#include <string_view>

namespace calorimon {

// Returns the text safe to print on a terminal: invalid UTF-8 replaced by U+FFFD, and every C0
// control, DEL and C1 control written as "\x" and two lower-case hexadecimal digits (ESC as
// "\x1b"); printable characters unchanged.
std::string visible_controls(std::string_view text);

}  // namespace calorimon
