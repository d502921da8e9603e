#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/platform/environment.h"
#include "common/platform/filesystem.h"
#include "common/platform/random.h"

namespace calorimon {

// Returns "cli-" and the 16-digit hexadecimal djb2 hash of "{host}:{cpu_model}"; the same on every
// run on one machine.
std::string compute_session_id(std::string_view host_name,
                               const std::optional<std::string>& cpu_model);

// A session id and where it came from.
struct Session {
    std::string id;
    bool keyed = false;  // from the machine's stored key; otherwise from host name and CPU model
};

// Returns "cli-" and the 16-digit hexadecimal FNV-1a hash of the key.
std::string keyed_session_id(std::string_view key);

// Returns this machine's session: from its stored key (made on first use), or from
// compute_session_id, not keyed, when the key can be neither read nor stored.
Session machine_session(const Filesystem& fs, const Environment& env, RandomSource& random,
                        std::string_view host_name, const std::optional<std::string>& cpu_model);

// Returns the operating system's host name as UTF-8 (invalid bytes replaced); empty when it cannot
// be read.
std::string system_host_name();

}  // namespace calorimon
