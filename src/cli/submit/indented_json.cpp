#include "cli/submit/indented_json.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace calorimon {
namespace {

constexpr std::size_t kIndentStep = 2;

bool opens(char c) {
    return c == '{' || c == '[';
}

bool closes(char c) {
    return c == '}' || c == ']';
}

// Returns the position just past the string that starts at `at` (its opening quote).
std::size_t string_end(std::string_view text, std::size_t at) {
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == '"') {
            return i + 1;
        }
    }
    return text.size();
}

// Returns, for each position of the text, whether an array opens there that holds no object or
// array; false everywhere else.
std::vector<bool> flat_arrays(std::string_view text) {
    std::vector<bool> flat(text.size(), false);
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '"') {
            i = string_end(text, i);
            continue;
        }
        if (opens(c)) {
            if (!open.empty()) {
                flat[open.back()] = false;
            }
            flat[i] = c == '[';
            open.push_back(i);
        } else if (closes(c) && !open.empty()) {
            open.pop_back();
        }
        ++i;
    }
    return flat;
}

// Returns the "\u" escape of the character that starts at `at` inside a string when it is one
// shown escaped, with the number of bytes it takes; an empty escape otherwise.
std::pair<std::string, std::size_t> hidden_character(std::string_view text, std::size_t at) {
    constexpr char kHex[] = "0123456789abcdef";
    const auto byte = [&](std::size_t i) {
        return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u;
    };
    const unsigned first = byte(at);
    if (first == 0x7F) {
        return {"\\u007f", 1};
    }
    if (first == 0xC2 && byte(at + 1) >= 0x80 && byte(at + 1) <= 0x9F) {
        const unsigned low = byte(at + 1);
        return {std::string("\\u00") + kHex[low >> 4] + kHex[low & 0x0F], 2};
    }
    const unsigned third = byte(at + 2);
    const bool separators = byte(at + 1) == 0x80 && third >= 0xA8 && third <= 0xAE;
    const bool isolates = byte(at + 1) == 0x81 && third >= 0xA6 && third <= 0xA9;
    if (first == 0xE2 && (separators || isolates)) {
        const unsigned code = (byte(at + 1) & 0x3F) << 6 | (third & 0x3F);
        return {std::string("\\u20") + kHex[(code >> 4) & 0x0F] + kHex[code & 0x0F], 3};
    }
    return {{}, 0};
}

// Appends the string that starts at `at` with its hidden characters escaped; returns the position
// past it.
std::size_t copy_string(std::string_view text, std::size_t at, std::string& out) {
    const std::size_t end = string_end(text, at);
    for (std::size_t i = at; i < end;) {
        if (text[i] == '\\') {
            out.append(text.substr(i, 2));
            i += 2;
            continue;
        }
        const auto [escape, length] = hidden_character(text, i);
        if (length > 0) {
            out += escape;
            i += length;
        } else {
            out.push_back(text[i++]);
        }
    }
    return end;
}

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Returns how many bytes the plain value that starts at `at` takes (a string with its quotes).
std::size_t value_length(std::string_view text, std::size_t at) {
    std::size_t end = at;
    if (end < text.size() && text[end] == '"') {
        for (++end; end < text.size() && text[end] != '"'; ++end) {
            end += text[end] == '\\' ? 1 : 0;
        }
        return std::min(end + 1, text.size()) - at;
    }
    while (end < text.size() && text[end] != ',' && text[end] != ']' && !is_space(text[end])) {
        ++end;
    }
    return end - at;
}

// Returns the columns of the text's last line: its characters, not its bytes.
std::size_t last_line_columns(const std::string& text) {
    const std::size_t start = text.rfind('\n');
    std::size_t columns = 0;
    for (std::size_t i = start == std::string::npos ? 0 : start + 1; i < text.size(); ++i) {
        columns += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 ? 1 : 0;
    }
    return columns;
}

}  // namespace

std::string indented_json(std::string_view compact, std::size_t width) {
    const std::vector<bool> flat = flat_arrays(compact);
    std::vector<bool> levels;  // per open container: whether it is a flat array
    std::string out;
    out.reserve(compact.size() * 2);
    const auto new_line = [&] { out += "\n" + std::string(levels.size() * kIndentStep, ' '); };
    for (std::size_t i = 0; i < compact.size();) {
        const char c = compact[i];
        if (c == '"') {
            i = copy_string(compact, i, out);
            continue;
        }
        ++i;
        if (is_space(c)) {
            continue;
        }
        if (opens(c) && i < compact.size() && closes(compact[i])) {
            out.push_back(c);
            out.push_back(compact[i++]);
        } else if (opens(c)) {
            out.push_back(c);
            levels.push_back(flat[i - 1]);
            if (!levels.back()) {
                new_line();
            }
        } else if (closes(c)) {
            const bool was_flat = !levels.empty() && levels.back();
            if (!levels.empty()) {
                levels.pop_back();
            }
            if (!was_flat) {
                new_line();
            }
            out.push_back(c);
        } else if (c == ',') {
            out.push_back(',');
            if (!levels.empty() && levels.back()) {
                const bool fits =
                    width == 0 ||
                    last_line_columns(out) + 1 + value_length(compact, i) + 1 <= width;
                if (fits) {
                    out.push_back(' ');
                } else {
                    new_line();
                }
            } else {
                new_line();
            }
        } else if (c == ':') {
            out += ": ";
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace calorimon
