#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace calorimon::server {

// Whether a Content-Type value names JSON ("application/json", any case, parameters allowed).
bool is_json_content_type(std::string_view value);

// Whether a Content-Type value names an HTML form's body ("application/x-www-form-urlencoded",
// any case, parameters allowed).
bool is_form_content_type(std::string_view value);

// Returns the client's address: the last X-Forwarded-For hop when the peer is the trusted proxy
// and sent one, else the peer itself.
std::string client_address(std::string_view peer, std::string_view forwarded_for,
                           const std::optional<std::string>& trusted_proxy);

// Returns the group an address's connections are counted in: the address itself for IPv4 (also
// when mapped into IPv6), its /64 network ("2001:db8::/64") for IPv6; the text unchanged when it is
// no address.
std::string address_group(std::string_view address);

// How many bytes of each field an access-log line shows.
inline constexpr std::size_t LOGGED_CLIENT_BYTES = 64;
inline constexpr std::size_t LOGGED_METHOD_BYTES = 16;
inline constexpr std::size_t LOGGED_PATH_BYTES = 512;

// Returns a field of an access-log line: at most `limit` bytes of the text, then "..." when it
// was longer; spaces, controls, quotes, backslashes, markup and bytes outside ASCII as "\xNN".
std::string log_field(std::string_view text, std::size_t limit);

// Returns one access-log line (with its line break): time, client, method, path, status and
// duration, each field as log_field shows it.
std::string access_line(std::int64_t now_ms, std::string_view client, std::string_view method,
                        std::string_view path, int status, double seconds);

// Returns the value of the first `name=value` pair of a query ("a=1&q=x+y"), '+' read as a space
// and %XX decoded; an empty text for a name without '='; nothing when the name is absent or its
// value is malformed.
std::optional<std::string> query_value(std::string_view query, std::string_view name);

// Whether an If-None-Match value names the entity tag (`"..."`, perhaps W/"..."): "*", or a tag
// of its list equal to it once a weak W/ is set aside on either (the weak comparison that
// If-None-Match uses); false for a malformed list from the first bad item on.
bool names_entity_tag(std::string_view if_none_match, std::string_view etag);

// Returns the HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT") of seconds since 1970.
std::string http_date(std::int64_t seconds);

}  // namespace calorimon::server
