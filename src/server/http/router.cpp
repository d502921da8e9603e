#include "server/http/router.h"

#include <optional>

namespace calorimon::server {
namespace {

std::vector<std::string_view> segments(std::string_view path) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        out.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

bool is_param(std::string_view segment) {
    return segment.size() > 2 && segment.front() == '{' && segment.back() == '}';
}

// Returns the {name} values when the path fits the pattern.
std::optional<std::map<std::string, std::string>> fit(std::string_view pattern,
                                                      std::string_view path) {
    const auto want = segments(pattern);
    const auto have = segments(path);
    if (want.size() != have.size()) {
        return std::nullopt;
    }
    std::map<std::string, std::string> params;
    for (std::size_t i = 0; i < want.size(); ++i) {
        if (is_param(want[i]) && !have[i].empty()) {
            params[std::string(want[i].substr(1, want[i].size() - 2))] = std::string(have[i]);
        } else if (want[i] != have[i]) {
            return std::nullopt;
        }
    }
    return params;
}

}  // namespace

void Router::add(Route route) {
    routes_.push_back(std::move(route));
}

std::variant<RouteMatch, MethodNotAllowed, NoRoute> Router::match(std::string_view method,
                                                                  std::string_view path) const {
    std::string allow;
    for (const Route& route : routes_) {
        auto params = fit(route.pattern, path);
        if (!params) {
            continue;
        }
        // HEAD is served by the GET route; the connection leaves the body out.
        if (route.method == method || (method == "HEAD" && route.method == "GET")) {
            return RouteMatch{&route, std::move(*params)};
        }
        if (allow.find(route.method) == std::string::npos) {
            allow += (allow.empty() ? "" : ", ") + route.method;
        }
    }
    if (!allow.empty()) {
        return MethodNotAllowed{allow};
    }
    return NoRoute{};
}

}  // namespace calorimon::server
