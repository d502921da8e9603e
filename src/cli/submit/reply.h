#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "cli/submit/payload.h"

namespace calorimon {

// Why a reply body does not read as the expected document.
struct ReplyError {
    std::string description;
};

// Returns the reply of a successful exchange when the body is exactly one JSON object holding one
// string member "id", with its string members "deleteToken" and "headline" when it has them
// (anything else there is taken as absent); otherwise the reader's description of the problem.
std::variant<SubmissionResponse, ReplyError> read_submission_response(std::string_view body);

// Returns the message of a refusal: the body's top-level "error" string when the body is such a
// JSON object, otherwise the whole body text.
std::string refusal_message(std::string_view body_text);

}  // namespace calorimon
