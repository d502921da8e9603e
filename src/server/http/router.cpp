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

// Whether the segment is a {name*}, which takes the rest of the path.
bool is_rest(std::string_view segment) {
    return segment.size() > 3 && segment.front() == '{' &&
           segment.substr(segment.size() - 2) == "*}";
}

// Returns the {name} values when the path fits the pattern; a last {name*} gets the rest of the
// path, its slashes kept.
std::optional<std::map<std::string, std::string>> fit(std::string_view pattern,
                                                      std::string_view path) {
    auto want = segments(pattern);
    const auto have = segments(path);
    std::map<std::string, std::string> params;
    if (!want.empty() && is_rest(want.back()) && have.size() >= want.size()) {
        const std::string_view rest = want.back();
        std::size_t start = 0;
        for (std::size_t i = 0; i + 1 < want.size(); ++i) {
            start += have[i].size() + 1;
        }
        params[std::string(rest.substr(1, rest.size() - 3))] = std::string(path.substr(start));
        want.pop_back();
    } else if (want.size() != have.size()) {
        return std::nullopt;
    }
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
