#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "common/protocol/documents.h"

namespace calorimon {

// Why a document was refused: one human sentence naming the member and what was expected.
struct ReadError {
    std::string message;
};

// The deepest nesting of objects and arrays a body may hold; documents are flat.
inline constexpr std::size_t MAX_BODY_DEPTH = 64;
// The most values (members' values and array elements, at every depth) a body may hold: room for
// a few dozen members and arrays of some thousands of samples.
inline constexpr std::size_t MAX_BODY_VALUES = 32768;

// Reads a result document strictly: every member present with its type (the optional ones may be
// left out), no member twice, valid UTF-8; members it does not know are ignored.
std::variant<SubmissionPayload, ReadError> read_submission(std::string_view body);

// Reads a record as record_json writes it, under the rules a document's "record" member keeps.
std::variant<LoadRecord, ReadError> read_record(std::string_view text);

// Reads a debug-log document under the same rules.
std::variant<DebugLogPayload, ReadError> read_debug_log(std::string_view body);

// Returns the offset of the first byte that breaks UTF-8 (overlong forms, surrogates and values
// above U+10FFFF included), or the text's size when it is valid.
std::size_t utf8_error_offset(std::string_view text);

}  // namespace calorimon
