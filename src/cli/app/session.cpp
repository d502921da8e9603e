#include "cli/app/session.h"

#include <fmt/format.h>
#include <limits.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "common/util/text.h"

namespace calorimon {

std::string compute_session_id(std::string_view host_name,
                               const std::optional<std::string>& cpu_model) {
    const std::string key = std::string(host_name) + ":" + cpu_model.value_or("");
    std::uint64_t hash = 5381;
    for (const char c : key) {
        hash = hash * 33 + static_cast<unsigned char>(c);
    }
    return fmt::format("cli-{:016x}", hash);
}

std::string system_host_name() {
    std::array<char, HOST_NAME_MAX + 1> buffer{};
    if (::gethostname(buffer.data(), buffer.size() - 1) != 0) {
        return {};
    }
    return to_valid_utf8(std::string_view(buffer.data(), ::strnlen(buffer.data(), buffer.size())));
}

}  // namespace calorimon
