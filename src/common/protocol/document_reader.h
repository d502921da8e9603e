#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "common/protocol/documents.h"

namespace calorimon {

// Why a document was refused: one human sentence naming the member and what was expected.
struct ReadError {
    std::string message;
};

// Reads a result document strictly: every member present with its type, no member twice, valid
// UTF-8; members it does not know are ignored.
std::variant<SubmissionPayload, ReadError> read_submission(std::string_view body);

// Reads a debug-log document under the same rules.
std::variant<DebugLogPayload, ReadError> read_debug_log(std::string_view body);

// Returns the offset of the first byte that breaks UTF-8 (overlong forms, surrogates and values
// above U+10FFFF included), or the text's size when it is valid.
std::size_t utf8_error_offset(std::string_view text);

}  // namespace calorimon
