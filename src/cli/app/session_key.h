#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <variant>

#include "common/platform/environment.h"
#include "common/platform/filesystem.h"
#include "common/platform/random.h"

namespace calorimon {

// The length of the machine's session key in bytes (256 bits).
inline constexpr std::size_t SESSION_KEY_BYTES = 32;

// Why the machine's session key could be neither read nor created.
struct KeyFailure {
    std::string reason;
};

// Returns the file that holds the key: "calorimon/session-key" in $XDG_STATE_HOME when that is an
// absolute path, else in $HOME/.local/state; nullopt when neither gives a folder.
std::optional<std::string> session_key_path(const Environment& env);

// Returns the machine's session key: read from its file, or on first use made from the random
// source and stored there (folders 0700, file 0600, written whole or not at all; when another run
// stored one first, that one is read). A file that does not hold a key is left alone.
std::variant<std::string, KeyFailure> machine_session_key(const Filesystem& fs,
                                                          const Environment& env,
                                                          RandomSource& random);

}  // namespace calorimon
