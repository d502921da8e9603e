#include "cli/submit/outcome.h"

namespace calorimon {

std::string display_form(const SubmitOutcome& outcome) {
    if (const auto* r = std::get_if<Rejected>(&outcome)) {
        return "HTTP " + std::to_string(r->status) + ": " + r->message;
    }
    if (const auto* f = std::get_if<Failed>(&outcome)) {
        return f->error;
    }
    return std::get<Accepted>(outcome).id;
}

}  // namespace calorimon
