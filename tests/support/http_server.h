#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

#include "support/fixture.h"

namespace calorimon::testing {

// One request as the test server received it.
struct RecordedRequest {
    std::string method;
    std::string version;
    std::string path;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // Returns the position of the first header with this name (any case), or -1.
    int header_index(std::string_view name) const;
    // Returns the value of the first header with this name (any case), or an empty text.
    std::string header(std::string_view name) const;
};

// How the server is started.
struct HttpServerOptions {
    // JSON object: request path -> {"status", "body", "repeat", "location", "headers", "hang",
    // "truncate"}; unknown paths get 404.
    std::string routes_json = "{}";
    int port = 0;
    bool tls = false;
    // Also listen on [::1] (for servers that stand in for "localhost").
    bool ipv6_too = false;
};

// The loopback server of tests/support/http_server.py, run as a child process for the object's
// life. It records every request and answers as its routes say.
class TestHttpServer {
  public:
    explicit TestHttpServer(const HttpServerOptions& options);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    // Whether the server listens; false when it could not start (see busy()).
    bool running() const { return port_ > 0; }
    // Whether the requested port was taken by another program.
    bool busy() const { return busy_; }
    int port() const { return port_; }
    // Returns "http://127.0.0.1:<port>" (https with TLS) followed by the path.
    std::string url(std::string_view path) const;
    // Returns every request received so far, in order.
    std::vector<RecordedRequest> requests() const;

  private:
    TempDir dir_;
    bool tls_ = false;
    pid_t pid_ = -1;
    int port_ = 0;
    bool busy_ = false;
};

// Clears the proxy variables while the object lives, so loopback requests go straight to the test
// server; restores them afterwards.
class NoProxies {
  public:
    NoProxies();
    ~NoProxies();
    NoProxies(const NoProxies&) = delete;
    NoProxies& operator=(const NoProxies&) = delete;

  private:
    std::vector<std::pair<std::string, std::string>> saved_;
};

// Returns a loopback port that nothing listens on right now.
int closed_loopback_port();

}  // namespace calorimon::testing
