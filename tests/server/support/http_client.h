#pragma once

#include <map>
#include <string>
#include <vector>

namespace calorimon::testing {

// An answer as a client saw it; status 0 when no answer came.
struct Reply {
    int status = 0;
    std::string body;
    std::map<std::string, std::string> headers;  // lower-case names

    // Returns the header's value, or an empty text.
    std::string header(const std::string& name) const;
};

// Sends one request to 127.0.0.1:port on a new connection and returns the answer.
Reply http_request(int port, const std::string& method, const std::string& target,
                   const std::string& body = "", const std::string& content_type = "",
                   const std::vector<std::pair<std::string, std::string>>& headers = {});

// Posts a JSON body.
Reply post_json(int port, const std::string& target, const std::string& body);

// A plain loopback TCP connection for byte-level tests; closed with the object.
class RawConnection {
  public:
    // Connects from `source` (a loopback address) when given, with a receive buffer of
    // `receive_buffer` bytes when given (set before connecting, so the window stays that small).
    explicit RawConnection(int port, const std::string& source = "", int receive_buffer = 0);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // Whether the connection was made.
    bool open() const { return fd_ >= 0; }
    // Sends the bytes; false when the peer has closed or reset the connection.
    bool send(const std::string& bytes);
    // Reads whatever arrives within the time; an empty text at end of stream or time out.
    std::string receive(int timeout_ms);
    // Reads up to `limit` bytes, waiting at most `timeout_ms` for each piece, and returns how
    // many came; fewer when the stream ended or stalled.
    std::size_t receive_up_to(std::size_t limit, int timeout_ms);
    // Whether the peer has closed the connection (end of stream or reset) within the time.
    bool closed_within(int timeout_ms);

  private:
    int fd_ = -1;
};

}  // namespace calorimon::testing
