#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/util/fd.h"

namespace calorimon::server {

// What the service looks at in a request's head.
struct RequestHead {
    std::string method;
    std::string path;   // the target without its query
    std::string query;  // what follows the target's "?", empty when it has none
    std::string content_type;
    std::optional<std::uint64_t> content_length;
    bool chunked = false;
    std::string forwarded_for;    // X-Forwarded-For, empty when absent
    std::string peer;             // the socket's remote address
    std::string accept_language;  // Accept-Language, empty when absent
    std::string if_none_match;    // If-None-Match, empty when absent
};

// A whole request: its head, its body and the values of the route's {name} segments.
struct Request {
    RequestHead head;
    std::string body;
    std::map<std::string, std::string> params;
};

// A body sent from an open file as the client takes it: `size` bytes from its start. The
// descriptor stays open until the last byte is sent, so a file renamed over meanwhile does not
// change what this answer sends.
struct FileBody {
    std::shared_ptr<const Fd> fd;
    std::uint64_t size = 0;
};

// An answer.
struct Response {
    int status = 200;
    std::string content_type = "application/json";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    std::optional<FileBody> file = {};  // sent instead of `body` when present, never compressed
    // `body` gzip-compressed ahead, sent instead of it to clients that take gzip; none: the body is
    // compressed when sent, if worth it
    std::shared_ptr<const std::string> gzipped = {};
};

// Hands a request's answer back; may be called on any thread, exactly once.
using Respond = std::function<void(Response)>;

}  // namespace calorimon::server
