/*
 * Copies variables out of the process environment; a set but empty one gives an empty string, not
 * nullopt.
 */
#include "common/platform/environment.h"

#include <cstdlib>

namespace calorimon {

std::optional<std::string> ProcessEnvironment::get(const std::string& name) const {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

}  // namespace calorimon
