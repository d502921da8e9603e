#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <variant>

#include "server/http/handler.h"

namespace calorimon::server {

// How long and how many: what keeps slow or idle clients from holding the server.
struct ConnectionLimits {
    std::chrono::milliseconds header_time{10'000};  // for a request's head, idle time included
    std::chrono::milliseconds body_time{30'000};    // for its body
    std::chrono::milliseconds write_time{30'000};   // for the answer
    std::size_t max_connections = 1024;             // more are answered 503 at once
    std::size_t per_address = 32;  // per client address (IPv6: per /64), 0: no cap; more get 503
    // How long a connection may wait for a request's head once three quarters of the
    // connections are open, instead of header_time.
    std::chrono::milliseconds crowded_header_time{1'000};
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
