/*
 * Fills a string with kernel random bytes, all or nothing, through one shared source.
 */
#include "common/platform/random.h"

#include <sys/random.h>

#include <cerrno>

namespace calorimon {

std::optional<std::string> SystemRandom::bytes(std::size_t count) {
    std::string out(count, '\0');
    std::size_t filled = 0;
    while (filled < count) {
        const ssize_t n = ::getrandom(out.data() + filled, count - filled, 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return std::nullopt;
        }
        // getrandom may give fewer bytes than asked: after 256 of 1000, the next pass asks for
        // 744.
        filled += static_cast<std::size_t>(n);
    }
    return out;
}

RandomSource& system_random() {
    static SystemRandom random;
    return random;
}

}  // namespace calorimon
