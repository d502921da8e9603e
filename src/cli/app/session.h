#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace calorimon {

// Returns "cli-" and the 16-digit hexadecimal djb2 hash of "{host}:{cpu_model}"; the same on every
// run on one machine.
std::string compute_session_id(std::string_view host_name,
                               const std::optional<std::string>& cpu_model);

// Returns the operating system's host name as UTF-8 (invalid bytes replaced); empty when it cannot
// be read.
std::string system_host_name();

}  // namespace calorimon
