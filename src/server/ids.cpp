#include "server/ids.h"

#include <sys/random.h>

#include <cerrno>

namespace calorimon::server {
namespace {

constexpr char DIGITS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr std::size_t ID_CHARS = (ID_BYTES * 8 + 5) / 6;

}  // namespace

std::string base64url(std::string_view bytes) {
    std::string out;
    std::uint32_t bits = 0;
    int pending = 0;
    for (char c : bytes) {
        bits = (bits << 8) | static_cast<unsigned char>(c);
        pending += 8;
        while (pending >= 6) {
            pending -= 6;
            out.push_back(DIGITS[(bits >> pending) & 0x3F]);
        }
    }
    if (pending > 0) {
        out.push_back(DIGITS[(bits << (6 - pending)) & 0x3F]);
    }
    return out;
}

std::optional<std::string> new_id() {
    char bytes[ID_BYTES];
    std::size_t filled = 0;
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
    if (text.size() != ID_CHARS) {
        return false;
    }
    for (char c : text) {
        if (std::string_view(DIGITS).find(c) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

}  // namespace calorimon::server
