#pragma once

#include <string>
#include <string_view>

namespace calorimon {

// Whether a code point is hidden from a reader or changes how the text around it is read:
// a control (Unicode category Cc), a format character (Cf: U+061C, U+200B to U+200F, the
// direction embeddings, overrides and isolates, U+FEFF, ...) or a line or paragraph separator
// (Zl, Zp).
bool is_hidden_code_point(char32_t code_point);

// Whether valid UTF-8 `text` holds a hidden code point; tab, LF and CR are let through when
// `lines_allowed`.
bool has_hidden_characters(std::string_view text, bool lines_allowed);

// Returns valid UTF-8 `text` without its hidden code points.
std::string without_hidden_characters(std::string_view text);

}  // namespace calorimon
