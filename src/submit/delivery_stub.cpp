// Placeholder until the submission client lands: reports the failure it would have.
#include "submit/delivery.h"

#include "i18n/text.h"

namespace calorimon {

std::optional<std::string> deliver_results(HttpClient&, Console& console, const Messages& messages,
                                           const std::string&, const SubmissionPayload&) {
    console.err(
        "  " +
        console.paint(Stream::Err, "✗", fmt::emphasis::bold | fmt::fg(fmt::terminal_color::red)) +
        " " + std::string(messages.submit_failed) + " submission is not built yet\n");
    return std::nullopt;
}

}  // namespace calorimon
