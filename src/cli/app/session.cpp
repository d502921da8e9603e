/*
 * Makes the session id of this machine. machine_session hashes the stored key if there is one and
 * otherwise falls back to host name and CPU model. Both ids look alike, so only the keyed flag
 * tells them apart.
 */
#include "cli/app/session.h"

#include <fmt/format.h>
#include <limits.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "cli/app/session_key.h"
#include "common/util/hash.h"
#include "common/util/text.h"

namespace calorimon {

std::string compute_session_id(std::string_view host_name,
                               const std::optional<std::string>& cpu_model) {
    const std::string key = std::string(host_name) + ":" + cpu_model.value_or("");
    // Overflow wraps modulo 2^64, as unsigned arithmetic does. The cast keeps bytes above 0x7F
    // from being added as negative numbers where char is signed.
    std::uint64_t hash = 5381;
    for (const char c : key) {
        hash = hash * 33 + static_cast<unsigned char>(c);
    }
    return fmt::format("cli-{:016x}", hash);
}

std::string keyed_session_id(std::string_view key) {
    return fmt::format("cli-{:016x}", fnv1a_64(key));
}

Session machine_session(const Filesystem& fs, const Environment& env, RandomSource& random,
                        std::string_view host_name, const std::optional<std::string>& cpu_model) {
    const std::variant<std::string, KeyFailure> key = machine_session_key(fs, env, random);
    if (const auto* stored = std::get_if<std::string>(&key)) {
        return Session{keyed_session_id(*stored), true};
    }
    return Session{compute_session_id(host_name, cpu_model), false};
}

std::string system_host_name() {
    // The buffer starts zeroed and its last byte is not offered to gethostname, so even a cut-off
    // name stays terminated.
    std::array<char, HOST_NAME_MAX + 1> buffer{};
    if (::gethostname(buffer.data(), buffer.size() - 1) != 0) {
        return {};
    }
    return to_valid_utf8(std::string_view(buffer.data(), ::strnlen(buffer.data(), buffer.size())));
}

}  // namespace calorimon
