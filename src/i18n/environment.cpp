/*
 * Looks a variable up in the process's environment or in a fixed map; both report an unset one as
 * nullopt and an empty one as an empty string.
 */
#include "i18n/environment.h"

#include <cstdlib>

namespace calorimon {

std::optional<std::string> ProcessEnvironment::get(const std::string& name) const {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) {
        return std::nullopt;
    }
    // Copies the text, since a later change to the environment may invalidate the pointer.
    return std::string(value);
}

std::optional<std::string> MapEnvironment::get(const std::string& name) const {
    const auto it = vars_.find(name);
    if (it == vars_.end()) {
        return std::nullopt;
    }
    return it->second;
}

}  // namespace calorimon
