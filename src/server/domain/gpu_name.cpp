/*
 * Reduces a GPU's model text to the name its results are grouped under. gpu_group_name() trims the
 * text, cuts a trailing revision and then a leading vendor name; the two cutting helpers return
 * their input as it is when the pattern does not fit.
 */
#include "server/domain/gpu_name.h"

#include <cctype>

namespace calorimon::server {
namespace {

bool is_space(char c) {
    // The cast is needed because std::isspace is undefined for negative values, which a plain char
    // can hold.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The text without a trailing " (rev X)", X one to four ASCII letters or digits.
std::string_view without_revision(std::string_view text) {
    constexpr std::string_view open = " (rev ";
    if (text.empty() || text.back() != ')') {
        return text;
    }
    const std::size_t at = text.rfind(open);
    if (at == std::string_view::npos) {
        return text;
    }
    // The text between the opening and the last bracket. In "X (rev a1)" the opening is found at 1
    // and is 6 long, so the length is 10 - 1 - 1 - 6 = 2.
    const std::string_view revision =
        text.substr(at + open.size(), text.size() - 1 - at - open.size());
    if (revision.empty() || revision.size() > 4) {
        return text;
    }
    for (char c : revision) {
        if (!std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) > 127) {
            return text;
        }
    }
    return trimmed(text.substr(0, at));
}

std::string_view without_vendor(std::string_view text) {
    for (std::string_view vendor : GPU_VENDOR_PREFIXES) {
        // At least one character must follow the space, so a bare vendor name is kept.
        if (text.size() > vendor.size() + 1 && text.substr(0, vendor.size()) == vendor &&
            text[vendor.size()] == ' ') {
            return trimmed(text.substr(vendor.size() + 1));
        }
    }
    return text;
}

}  // namespace

std::string gpu_group_name(std::string_view model) {
    const std::string_view whole = trimmed(model);
    const std::string_view grouped = without_vendor(without_revision(whole));
    return std::string(grouped.empty() ? whole : grouped);
}

}  // namespace calorimon::server
