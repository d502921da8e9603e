/*
 * Hashes bytes one at a time; the unsigned cast keeps high bytes from sign-extending.
 */
#include "common/util/hash.h"

namespace calorimon {

std::uint64_t fnv1a_64(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325;
    for (const char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3;
    }
    return hash;
}

}  // namespace calorimon
