#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace calorimon::server {

// Returns a new delete token: 128 random bits from the kernel's random source, URL-safe base64
// (22 characters); nothing when that source fails.
std::optional<std::string> new_delete_token();

// Returns what the store keeps of a delete token: its SHA-256 as 64 lower-case hex digits.
std::string owner_hash_of(std::string_view token);

// Whether the token's hash is the stored one, compared in time that does not depend on where
// they differ; an empty stored hash (an upload kept before tokens) matches no token.
bool token_matches(std::string_view token, std::string_view stored_hash);

}  // namespace calorimon::server
