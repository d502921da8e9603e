/*
 * Makes delete tokens, hashes them for the store and checks an offered token against a stored
 * hash.
 */
#include "server/domain/ownership.h"

#include "common/util/sha256.h"
#include "server/domain/ids.h"

namespace calorimon::server {

std::optional<std::string> new_delete_token() {
    return new_id();
}

std::string owner_hash_of(std::string_view token) {
    return sha256_hex(token);
}

bool token_matches(std::string_view token, std::string_view stored_hash) {
    const std::string offered = owner_hash_of(token);
    // An empty stored hash is turned away here, and the loop below can index both texts.
    if (stored_hash.size() != offered.size()) {
        return false;  // the length of a hash is no secret
    }
    unsigned char differ = 0;
    for (std::size_t i = 0; i < offered.size(); ++i) {
        // Differences are gathered over the full length, with no early exit.
        differ |= static_cast<unsigned char>(offered[i] ^ stored_hash[i]);
    }
    return differ == 0;
}

}  // namespace calorimon::server
