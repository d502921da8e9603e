/*
 * Talks to the server on loopback in two ways. http_request() makes a whole exchange through Beast
 * on a fresh connection and turns any error into a Reply with status 0. RawConnection works on a
 * bare socket, where fd_ is -1 when connecting failed, and its reads use poll() to bound each
 * wait.
 */
#include "server/support/http_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <boost/asio.hpp>
#include <boost/beast.hpp>

#include <algorithm>
#include <cctype>

namespace calorimon::testing {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

// Names are stored in lower case and compared exactly, so the name must be passed in lower case.
std::string Reply::header(const std::string& name) const {
    const auto found = headers.find(name);
    return found == headers.end() ? "" : found->second;
}

Reply http_request(int port, const std::string& method, const std::string& target,
                   const std::string& body, const std::string& content_type,
                   const std::vector<std::pair<std::string, std::string>>& headers) {
    net::io_context io;
    beast::tcp_stream stream(io);
    beast::error_code ec;
    stream.expires_after(std::chrono::seconds(30));
    stream.connect(net::ip::tcp::endpoint(net::ip::make_address("127.0.0.1"),
                                          static_cast<unsigned short>(port)),
                   ec);
    if (ec) {
        return {};
    }
    http::request<http::string_body> request(http::string_to_verb(method), target, 11);
    // Sets the method as text, so a name Beast does not know is still sent as spelled.
    request.method_string(method);
    request.set(http::field::host, "127.0.0.1");
    if (!content_type.empty()) {
        request.set(http::field::content_type, content_type);
    }
    for (const auto& [name, value] : headers) {
        // set() replaces: a header given here overrides the host or content type above, and of a
        // repeated name the last value is sent.
        request.set(name, value);
    }
    request.body() = body;
    // Must follow the body, since it derives Content-Length from it.
    request.prepare_payload();
    http::write(stream, request, ec);
    beast::flat_buffer buffer;
    http::response<http::string_body> response;
    if (!ec) {
        http::read(stream, buffer, response, ec);
    }
    if (ec) {
        return {};
    }
    Reply reply{static_cast<int>(response.result_int()), response.body(), {}};
    for (const auto& field : response) {
        std::string name(field.name_string());
        for (char& c : name) {
            // The cast to unsigned char is needed because tolower() is undefined for negative
            // values.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        // When the response repeats a header, the last value stays.
        reply.headers[name] = std::string(field.value());
    }
    return reply;
}

Reply post_json(int port, const std::string& target, const std::string& body) {
    return http_request(port, "POST", target, body, "application/json");
}

RawConnection::RawConnection(int port, const std::string& source, int receive_buffer) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (receive_buffer > 0) {
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
    }
    if (!source.empty()) {
        sockaddr_in from{};
        // The port stays 0, so the system picks a free one for the source address.
        from.sin_family = AF_INET;
        ::inet_pton(AF_INET, source.c_str(), &from.sin_addr);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

RawConnection::~RawConnection() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool RawConnection::send(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error; without it SIGPIPE
        // would end the test process. The kernel may take only part of the bytes, hence the loop.
        const ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The full timeout covers the first bytes only; after that a pause of 200 ms ends the read, so a
// server that keeps a connection open does not cost the full wait again. On a failed connection
// poll() ignores the negative descriptor and just times out.
std::string RawConnection::receive(int timeout_ms) {
    std::string out;
    pollfd p{fd_, POLLIN, 0};
    char chunk[4096];
    while (::poll(&p, 1, timeout_ms) == 1) {
        const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n <= 0) {
            break;
        }
        out.append(chunk, static_cast<std::size_t>(n));
        timeout_ms = 200;  // after the first bytes, take what follows at once
    }
    return out;
}

std::size_t RawConnection::receive_up_to(std::size_t limit, int timeout_ms) {
    std::size_t got = 0;
    pollfd p{fd_, POLLIN, 0};
    char chunk[16 * 1024];
    while (got < limit && ::poll(&p, 1, timeout_ms) == 1) {
        // Never asks for more than is still wanted, so bytes past the limit stay unread and the
        // window can fill up.
        const ssize_t n = ::recv(fd_, chunk, std::min(sizeof chunk, limit - got), 0);
        if (n <= 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    return got;
}

// Data still arriving is read and thrown away, since the end of stream comes only after it;
// receive what matters first.
bool RawConnection::closed_within(int timeout_ms) {
    pollfd p{fd_, POLLIN, 0};
    char chunk[256];
    while (::poll(&p, 1, timeout_ms) == 1) {
        const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n <= 0) {
            return true;
        }
    }
    return false;
}

}  // namespace calorimon::testing
