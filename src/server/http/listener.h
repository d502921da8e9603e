#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "server/http/handler.h"

namespace calorimon::server {

// How long and how many: what keeps slow or idle clients from holding the server.
struct ConnectionLimits {
    std::chrono::milliseconds header_time{10'000};  // for a request's head, idle time included
    std::chrono::milliseconds body_time{30'000};    // for its body, all of it
    std::chrono::milliseconds write_time{30'000};   // for the answer
    // A body must come at least this fast: each part within body_part_time, and, once
    // body_rate_grace has passed, min_body_rate bytes per second on average since it began.
    std::chrono::milliseconds body_part_time{10'000};
    double min_body_rate = 1024;
    std::chrono::milliseconds body_rate_grace{2'000};
    // At the cap a newcomer takes the slot of the connection that trickles its body the slowest,
    // else of the one waiting longest for a head; it is answered 503 at once only when every
    // slot does real work.
    std::size_t max_connections = 1024;
    // Per client address (IPv6: per /64), the same way; 0: no cap.
    std::size_t per_address = 32;
    // How long a connection may wait for a request's head, and for each part of a body, once
    // three quarters of the connections are open, instead of header_time and body_part_time.
    std::chrono::milliseconds crowded_header_time{1'000};
    // A reverse proxy whose connections carry many clients: they are not capped per address;
    // its requests are, in flight, by the client its X-Forwarded-For names last, once three
    // quarters of the connections are open.
    std::optional<std::string> trusted_proxy;
    int threads = 2;  // I/O threads
};

// The HTTP/1.1 front of a Handler: accepts connections, reads requests under the limits, answers
// them with keep-alive, and stops gracefully.
class HttpServer {
  public:
    HttpServer(Handler& handler, ConnectionLimits limits);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Listens on the address and port (0 picks a free one) and starts the threads; returns the
    // port listened on, or why it could not listen.
    std::variant<unsigned short, std::string> start(const std::string& address,
                                                    unsigned short port);
    // Stops accepting, closes connections that wait for a request, lets requests in flight be
    // answered for up to `grace`, then stops the threads.
    void stop(std::chrono::milliseconds grace);

    struct State;

  private:
    std::shared_ptr<State> state_;
};

}  // namespace calorimon::server
