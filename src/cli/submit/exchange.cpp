/*
 * Translates a raw HTTP exchange into the outcome the rest of the program acts on.
 * outcome_from_exchange picks the overload of from for the kind of exchange it holds. Only a
 * complete 2xx reply that parses and carries a usable id becomes Accepted.
 */
#include "cli/submit/exchange.h"

#include "cli/submit/reply.h"
#include "common/util/text.h"

namespace calorimon {
namespace {

constexpr std::string_view kConnectFailed = "Failed to connect to Calorimon API: {}";
constexpr std::string_view kParseFailed = "Failed to parse API response: {}";
constexpr std::string_view kUnusableId =
    "The service's result id is unusable: it must be 1 to 128 letters, digits, \"-\", \"_\", "
    "\".\" or \"~\"";
constexpr std::size_t kLongestId = 128;

bool id_character(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~';
}

bool is_success(std::uint16_t status) {
    return status >= 200 && status <= 299;
}

SubmitOutcome from(const SendFailure& failure) {
    return Failed{fill_first(kConnectFailed, failure.description)};
}

// The id would have been in the body, so a 2xx without a full body is a failure. For other
// statuses the status alone is enough, and the message stays empty.
SubmitOutcome from(const BodyFailure& failure) {
    if (is_success(failure.status)) {
        return Failed{fill_first(kParseFailed, failure.description)};
    }
    return Rejected{"", failure.status};
}

// A refusal may hold any bytes, so its body is made valid UTF-8 before a message is taken from it.
SubmitOutcome from(const Reply& reply) {
    if (!is_success(reply.status)) {
        return Rejected{refusal_message(to_valid_utf8(reply.body)), reply.status};
    }
    auto read = read_submission_response(reply.body);
    if (auto* error = std::get_if<ReplyError>(&read)) {
        return Failed{fill_first(kParseFailed, error->description)};
    }
    SubmissionResponse response = std::get<SubmissionResponse>(std::move(read));
    // An id that does not fit a page link fails the whole submission, whereas an unsuitable token
    // is merely dropped.
    if (!usable_result_id(response.id)) {
        return Failed{std::string(kUnusableId)};
    }
    std::optional<std::string> token = std::move(response.deleteToken);
    if (token && !usable_result_id(*token)) {
        token.reset();  // shown only when it is plain text, as an id is
    }
    return Accepted{std::move(response.id), std::move(token)};
}

SubmitOutcome from(const Redirect& redirect) {
    return Redirected{redirect.location, redirect.status};
}

}  // namespace

// "." and ".." consist of allowed characters but would act as path steps in a link, so they are
// excluded by name.
bool usable_result_id(std::string_view id) {
    if (id.empty() || id.size() > kLongestId || id == "." || id == "..") {
        return false;
    }
    for (const char c : id) {
        if (!id_character(c)) {
            return false;
        }
    }
    return true;
}

SubmitOutcome outcome_from_exchange(const HttpExchange& exchange) {
    // The overload is chosen at compile time, so a new kind of exchange needs its own from before
    // this builds.
    return std::visit([](const auto& e) { return from(e); }, exchange);
}

}  // namespace calorimon
