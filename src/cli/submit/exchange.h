#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "common/platform/http_client.h"

namespace calorimon {

// The request could not be sent, or no reply head arrived.
struct SendFailure {
    std::string description;
};
// A reply head arrived but its body could not be read in full.
struct BodyFailure {
    std::uint16_t status = 0;
    std::string description;
};
// A whole reply.
struct Reply {
    std::uint16_t status = 0;
    std::string body;
};

// A reply head with a 3xx status: not followed, whatever its body.
struct Redirect {
    std::uint16_t status = 0;
    std::string location;  // the absolute URL it pointed to; empty when it named none
};

using HttpExchange = std::variant<SendFailure, BodyFailure, Reply, Redirect>;

// Returns whether a result id may go into a page link: 1 to 128 ASCII letters, digits, "-", "_",
// "." and "~", and not a lone "." or "..".
bool usable_result_id(std::string_view id);

// Returns what one exchange with the service comes to: Accepted for a 2xx reply whose body holds
// a usable id (with its delete token when the body holds one of the same characters), Rejected
// for any other status, Redirected for a redirect, Failed otherwise.
SubmitOutcome outcome_from_exchange(const HttpExchange& exchange);

}  // namespace calorimon
