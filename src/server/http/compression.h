#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "server/http/message.h"

namespace calorimon::server {

// Smaller answers are sent as they are: a gzip header and trailer would outweigh what is saved.
inline constexpr std::size_t COMPRESS_FROM = 1024;
// Larger answers are sent as they are, so that compressing one never holds a network thread long.
inline constexpr std::size_t COMPRESS_UP_TO = 4 * 1024 * 1024;

// Whether an Accept-Encoding value takes gzip: "gzip" or "*" listed without a q of 0.
bool accepts_gzip(std::string_view accept_encoding);

// Whether answers of the content type are text worth compressing (text/*, JSON, SVG).
bool compressible_type(std::string_view content_type);

// Returns the bytes in the gzip format (RFC 1952): deflate at the default level, then the CRC-32
// and size of the original.
std::string gzip(std::string_view bytes);

// Whether the answer is worth sending compressed: a compressible type of COMPRESS_FROM to
// COMPRESS_UP_TO bytes without a Content-Encoding of its own.
bool worth_compressing(const Response& response);

// Returns the entity tag of an answer's gzip form: its plain form's with "-gzip" before the
// closing quote, so that the two forms never share a strong tag.
std::string gzip_entity_tag(std::string_view etag);

// Sends an answer worth compressing with gzip when the client takes it (Content-Encoding: gzip, its
// `gzipped` form when it has one, its ETag renamed by gzip_entity_tag), and
// names Accept-Encoding in its one Vary header (after the names already there) for every answer
// worth compressing, compressed or not; leaves other answers alone.
void compress_if_worth(Response& response, std::string_view accept_encoding);

// Compresses an answer worth it once, ahead, into its `gzipped` form.
void precompress(Response& response);

}  // namespace calorimon::server
