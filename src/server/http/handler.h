#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "server/http/message.h"
#include "server/http/router.h"

namespace calorimon::server {

// What to do after a request's head: answer `early` at once, or read a body of at most
// `body_limit` bytes and hand the request to Handler::handle.
struct Admission {
    std::optional<Response> early;
    RouteMatch match;
    std::size_t body_limit = 0;
    std::string label = "unmatched";  // the route pattern, for metrics
};

// What the HTTP front asks of the service behind it; called from the connections' threads.
class Handler {
  public:
    virtual ~Handler() = default;
    // Decides from the head alone whether to read the body or answer at once.
    virtual Admission admit(const RequestHead& head) = 0;
    // Serves an admitted request; `done` may be called later, on another thread.
    virtual void handle(const Admission& admission, Request request, Respond done) const = 0;
    // Counts an answered request, `label` being its admission's.
    virtual void finished(const RequestHead& head, std::string_view label, int status,
                          double seconds) = 0;
    // Returns the answer to a body that outgrew the admitted limit while it was read.
    virtual Response body_too_large(std::size_t limit) const = 0;
    // Returns the answer to a request that could not be read, with its status and why.
    virtual Response unreadable(int status, std::string_view why) const = 0;
};

}  // namespace calorimon::server
