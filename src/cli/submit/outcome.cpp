/*
 * Turns the outcome of a submission into text for a person. outcome_text words a redirect with the
 * catalog's message and leaves the rest to display_form, which tests the variant's alternatives
 * one after another. Both name a redirect through target_of, so an empty location shows as the
 * status in either form.
 */
#include "cli/submit/outcome.h"

#include "common/util/text.h"

namespace calorimon {
namespace {

// The redirect's target, or its status when it named none.
std::string target_of(const Redirected& redirected) {
    return redirected.location.empty() ? "HTTP " + std::to_string(redirected.status)
                                       : redirected.location;
}

}  // namespace

std::string display_form(const SubmitOutcome& outcome) {
    if (const auto* r = std::get_if<Rejected>(&outcome)) {
        return "HTTP " + std::to_string(r->status) + ": " + r->message;
    }
    if (const auto* f = std::get_if<Failed>(&outcome)) {
        return f->error;
    }
    if (const auto* redirected = std::get_if<Redirected>(&outcome)) {
        return "redirect to " + target_of(*redirected) + " (HTTP " +
               std::to_string(redirected->status) + ")";
    }
    // Rejected, Failed and Redirected have returned above; std::get throws std::bad_variant_access
    // if the variant holds anything but Accepted.
    return std::get<Accepted>(outcome).id;
}

std::string outcome_text(const SubmitOutcome& outcome, const Messages& messages) {
    if (const auto* redirected = std::get_if<Redirected>(&outcome)) {
        return fill_first(messages.redirect_not_sent, target_of(*redirected));
    }
    return display_form(outcome);
}

}  // namespace calorimon
