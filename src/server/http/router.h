#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "server/http/message.h"

namespace calorimon::server {

// One method on one path pattern and what serves it: "/api/results/{id}" takes one segment as
// `id`; a last "{ids*}" takes the rest of the path, one or more segments, as `ids`.
struct Route {
    std::string method;
    std::string pattern;
    std::size_t body_limit = 0;  // bytes; larger bodies are refused before they are read
    bool json_body = false;      // the request must declare application/json
    bool rate_limited = false;   // counts against the client's request budget
    std::function<void(const Request&, Respond)> handler;
    bool form_body = false;  // the request must declare application/x-www-form-urlencoded
};

// The route found for a request, with its {name} segments' values.
struct RouteMatch {
    const Route* route = nullptr;
    std::map<std::string, std::string> params;
};

// The path exists, but not for this method; `allow` lists the methods it takes.
struct MethodNotAllowed {
    std::string allow;
};

// No route has this path.
struct NoRoute {};

// Maps method and path to a route.
class Router {
  public:
    // Adds a route; later routes never shadow earlier ones.
    void add(Route route);
    // Returns the route for the request, or why there is none.
    std::variant<RouteMatch, MethodNotAllowed, NoRoute> match(std::string_view method,
                                                              std::string_view path) const;
    // Returns every route, in the order added.
    const std::vector<Route>& routes() const { return routes_; }

  private:
    std::vector<Route> routes_;
};

}  // namespace calorimon::server
