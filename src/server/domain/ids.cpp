/*
 * Makes random ids and checks a text for an id's length and alphabet, not whether it was ever
 * issued.
 */
#include "server/domain/ids.h"

#include <sys/random.h>

#include <cerrno>

#include "common/util/encoding.h"

namespace calorimon::server {
namespace {

// Each base64 character carries 6 bits, rounded up: (128 + 5) / 6 = 22.
constexpr std::size_t ID_CHARS = (ID_BYTES * 8 + 5) / 6;

}  // namespace

std::optional<std::string> new_id() {
    char bytes[ID_BYTES];
    std::size_t filled = 0;
    // The call may deliver fewer bytes than asked.
    while (filled < ID_BYTES) {
        const ssize_t n = ::getrandom(bytes + filled, ID_BYTES - filled, 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return std::nullopt;
        }
        filled += static_cast<std::size_t>(n);
    }
    return base64url(std::string_view(bytes, ID_BYTES));
}

bool looks_like_id(std::string_view text) {
    return text.size() == ID_CHARS && is_base64url(text);
}

}  // namespace calorimon::server
