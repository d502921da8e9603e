#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
};

// A whole request: its head, its body and the values of the route's {name} segments.
struct Request {
    RequestHead head;
    std::string body;
    std::map<std::string, std::string> params;
};

// An answer.
struct Response {
    int status = 200;
    std::string content_type = "application/json";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

// Hands a request's answer back; may be called on any thread, exactly once.
using Respond = std::function<void(Response)>;

}  // namespace calorimon::server
