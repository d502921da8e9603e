#include "server/http/connection.h"

namespace calorimon::server {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

namespace {

constexpr std::uint32_t HEADER_LIMIT = 16 * 1024;
// How long a refused upload's remaining bytes are read (and dropped) before the socket closes,
// so the client gets to read the answer instead of a reset.
constexpr std::chrono::seconds LINGER_TIME{2};

}  // namespace

bool ConnectionRegistry::enter(const std::shared_ptr<Connection>& connection, std::size_t cap) {
    std::lock_guard<std::mutex> lock(mutex);
    if (stopping || live.size() >= cap) {
        return false;
    }
    live.emplace(connection.get(), connection);
    return true;
}

void ConnectionRegistry::leave(const Connection* connection) {
    std::lock_guard<std::mutex> lock(mutex);
    live.erase(connection);
    changed.notify_all();
}

Connection::Connection(net::ip::tcp::socket socket, Handler& handler,
                       const ConnectionLimits& limits, std::shared_ptr<ConnectionRegistry> registry)
    : stream_(std::move(socket)),
      handler_(handler),
      limits_(limits),
      registry_(std::move(registry)) {
    beast::error_code ec;
    const auto remote = stream_.socket().remote_endpoint(ec);
    peer_ = ec ? "unknown" : remote.address().to_string();
    stream_.socket().set_option(net::ip::tcp::no_delay(true), ec);
}

Connection::~Connection() {
    registry_->leave(this);
}

void Connection::start() {
    net::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->read_head(); });
}

void Connection::stop_when_idle() {
    net::post(stream_.get_executor(), [self = shared_from_this()] {
        if (self->idle_) {
            self->close();
        }
    });
}

void Connection::read_head() {
    idle_ = true;
    parser_.emplace();
    parser_->header_limit(HEADER_LIMIT);
    parser_->body_limit(boost::none);  // each route's limit is set once its head is known
    stream_.expires_after(limits_.header_time);
    http::async_read_header(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->on_head(ec); });
}

RequestHead Connection::head_of(const Parser::value_type& header) const {
    RequestHead head;
    head.method = std::string(header.method_string());
    const std::string_view target = header.target();
    head.path = std::string(target.substr(0, target.find('?')));
    head.content_type = std::string(header[http::field::content_type]);
    head.forwarded_for = std::string(header["X-Forwarded-For"]);
    if (auto length = parser_->content_length()) {
        head.content_length = *length;
    }
    head.chunked = parser_->chunked();
    head.peer = peer_;
    return head;
}

void Connection::on_head(beast::error_code ec) {
    if (ec) {
        return close();  // timed out, closed by the client, or not HTTP
    }
    idle_ = false;
    started_ = std::chrono::steady_clock::now();
    head_ = head_of(parser_->get());
    body_unread_ = head_.chunked || head_.content_length.value_or(0) > 0;
    admission_ = handler_.admit(head_);
    if (admission_.early) {
        return write(std::move(*admission_.early), !body_unread_);
    }
    parser_->body_limit(admission_.body_limit);
    stream_.expires_after(limits_.body_time);
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code read_ec, std::size_t) {
                         self->on_body(read_ec);
                     });
}

void Connection::on_body(beast::error_code ec) {
    if (ec == http::error::body_limit) {
        return write(handler_.body_too_large(admission_.body_limit), false);
    }
    if (ec) {
        return close();
    }
    body_unread_ = false;
    stream_.expires_never();  // the handler may wait for a commit
    Request request{head_, std::move(parser_->get().body()), {}};
    handler_.handle(admission_, std::move(request), [self = shared_from_this()](Response response) {
        self->deliver(std::move(response));
    });
}

void Connection::deliver(Response response) {
    // At once when called from within the connection's own handler, else queued to it.
    net::dispatch(stream_.get_executor(),
                  [self = shared_from_this(), response = std::move(response)]() mutable {
                      self->write(std::move(response), true);
                  });
}

void Connection::write(Response response, bool keep_alive) {
    keep_alive = keep_alive && !body_unread_ && parser_->get().keep_alive() && !registry_->stopping;
    response_ = std::make_shared<http::response<http::string_body>>(
        static_cast<http::status>(response.status), parser_->get().version());
    response_->set(http::field::server, "calorimon-server");
    response_->set(http::field::content_type, response.content_type);
    for (const auto& [name, value] : response.headers) {
        response_->set(name, value);
    }
    response_->body() = std::move(response.body);
    response_->keep_alive(keep_alive);
    response_->prepare_payload();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started_;
    handler_.finished(head_, admission_.label, response.status, took.count());
    stream_.expires_after(limits_.write_time);
    http::async_write(stream_, *response_,
                      [self = shared_from_this(), keep_alive](beast::error_code ec, std::size_t) {
                          self->on_written(ec, keep_alive);
                      });
}

void Connection::on_written(beast::error_code ec, bool keep_alive) {
    response_.reset();
    if (ec) {
        return close();
    }
    if (body_unread_) {
        return linger_then_close();
    }
    if (keep_alive && !registry_->stopping) {
        return read_head();
    }
    close();
}

void Connection::linger_then_close() {
    beast::error_code ec;
    stream_.socket().shutdown(net::ip::tcp::socket::shutdown_send, ec);
    if (!drain_) {
        drain_ = std::make_shared<std::array<char, 4096>>();
        stream_.expires_after(LINGER_TIME);
    }
    stream_.async_read_some(net::buffer(*drain_),
                            [self = shared_from_this()](beast::error_code read_ec, std::size_t) {
                                if (read_ec) {
                                    return self->close();
                                }
                                self->linger_then_close();
                            });
}

void Connection::close() {
    beast::error_code ec;
    stream_.socket().shutdown(net::ip::tcp::socket::shutdown_both, ec);
    stream_.close();
}

}  // namespace calorimon::server
