#include "cli/submit/exchange.h"

#include "cli/submit/reply.h"
#include "common/util/text.h"

namespace calorimon {
namespace {

constexpr std::string_view kConnectFailed = "Failed to connect to Calorimon API: {}";
constexpr std::string_view kParseFailed = "Failed to parse API response: {}";

bool is_success(std::uint16_t status) {
    return status >= 200 && status <= 299;
}

SubmitOutcome from(const SendFailure& failure) {
    return Failed{fill_first(kConnectFailed, failure.description)};
}

SubmitOutcome from(const BodyFailure& failure) {
    if (is_success(failure.status)) {
        return Failed{fill_first(kParseFailed, failure.description)};
    }
    return Rejected{"", failure.status};
}

SubmitOutcome from(const Reply& reply) {
    if (!is_success(reply.status)) {
        return Rejected{refusal_message(to_valid_utf8(reply.body)), reply.status};
    }
    auto read = read_submission_response(reply.body);
    if (auto* error = std::get_if<ReplyError>(&read)) {
        return Failed{fill_first(kParseFailed, error->description)};
    }
    return Accepted{std::get<SubmissionResponse>(std::move(read)).id};
}

}  // namespace

SubmitOutcome outcome_from_exchange(const HttpExchange& exchange) {
    return std::visit([](const auto& e) { return from(e); }, exchange);
}

}  // namespace calorimon
