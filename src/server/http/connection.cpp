#include "server/http/connection.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>

#include "server/http/compression.h"
#include "server/http/request_rules.h"

namespace calorimon::server {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

namespace {

constexpr std::uint32_t HEADER_LIMIT = 16 * 1024;
// More header lines than this are refused, whatever their size.
constexpr std::ptrdiff_t FIELD_LIMIT = 100;
constexpr std::string_view CONTINUE = "HTTP/1.1 100 Continue\r\n\r\n";
// Why a request the trusted proxy forwards is answered 503 at once.
constexpr std::string_view CLIENT_IS_FULL = "too many requests at once from this address";

// A request that could not be read, and how it is answered.
struct Refusal {
    int status;
    const char* why;
};

// Returns how to answer a request whose head or body could not be read, or nothing when no answer
// can be written (the client went away or was too slow). `line_read` tells whether its request
// line was read whole: the parser took it (and may have dropped it from the buffer), or the
// unparsed bytes hold its end within the head's limit.
std::optional<Refusal> refusal_of(beast::error_code ec, bool line_read) {
    if (ec == http::error::header_limit) {
        return line_read ? Refusal{431, "request head too large"}
                         : Refusal{414, "request line too long"};
    }
    if (ec.category() != http::make_error_code(http::error::bad_method).category() ||
        ec == http::error::end_of_stream || ec == http::error::partial_message ||
        ec == http::error::short_read) {
        return std::nullopt;
    }
    return Refusal{400, "malformed request"};
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
// How long a refused upload's remaining bytes are read (and dropped) before the socket closes,
// so the client gets to read the answer instead of a reset.
constexpr std::chrono::seconds LINGER_TIME{2};
// The bytes of a file body read and written at a time.
constexpr std::size_t FILE_PART = 64 * 1024;
// The socket's send buffer while it sends a file body. The kernel wakes a writer waiting for room
// only once about a third of the buffer has drained, so a buffer grown to megabytes would make a
// slow but steady reader look stalled; this one keeps that wait short (and the kernel memory a
// download holds bounded) while leaving room for fast clients far away.
constexpr int FILE_SEND_BUFFER = 1024 * 1024;

// Sets what every answer's head carries: the server, the date, the content type and the
// answer's own headers.
template <class Message>
void set_head(Message& message, const Response& response) {
    message.set(http::field::server, "calorimon-server");
    message.set(http::field::date, http_date(std::time(nullptr)));
    message.set(http::field::content_type, response.content_type);
    message.set("X-Content-Type-Options", "nosniff");
    for (const auto& [name, value] : response.headers) {
        message.set(name, value);
    }
}

// Turns a 200 answer into 304 without its body when the client names its ETag (the tag of the
// form it is sent in) in If-None-Match; its other headers, Vary among them, stay.
void unless_unchanged(Response& response, std::string_view if_none_match) {
    if (response.status != 200 || if_none_match.empty()) {
        return;
    }
    for (const auto& [name, value] : response.headers) {
        if (equal_ignoring_case(name, "etag") && names_entity_tag(if_none_match, value)) {
            response.status = 304;
            response.body.clear();
            return;
        }
    }
}

}  // namespace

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
    end_forwarded();
    registry_->leave(this);
}

void Connection::start() {
    net::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->read_head(); });
}

void Connection::turn_away(std::string_view why) {
    net::dispatch(stream_.get_executor(), [self = shared_from_this(), why = std::string(why)] {
        self->parser_.emplace();
        self->idle_ = false;
        self->started_ = std::chrono::steady_clock::now();
        self->head_ = RequestHead{};
        self->head_.method = "-";
        self->head_.path = "-";
        self->head_.peer = self->peer_;
        self->admission_ = Admission{};
        self->body_unread_ = true;  // whatever it sends is drained before the close
        Response answer = self->handler_.unreadable(503, why);
        answer.headers.emplace_back("Retry-After", "1");
        self->write(std::move(answer), false);
    });
}

void Connection::stop_when_idle() {
    net::post(stream_.get_executor(), [self = shared_from_this()] {
        if (self->idle_) {
            self->close();
        }
    });
}

void Connection::give_up_slot() {
    net::post(stream_.get_executor(), [self = shared_from_this()] {
        if (self->idle_ || self->reading_body_ || self->drain_) {
            self->close();
        }
    });
}

void Connection::begin(Phase phase) {
    registry_->begin(this, phase, std::chrono::steady_clock::now());
}

bool Connection::count_forwarded() {
    if (!limits_.trusted_proxy || peer_ != *limits_.trusted_proxy) {
        return true;
    }
    std::string group =
        address_group(client_address(peer_, head_.forwarded_for, limits_.trusted_proxy));
    // Counted always, capped only when slots run short: one address behind the proxy may be many
    // people, and until then its requests take no one's room.
    const bool crowded = registry_->crowded(limits_.max_connections);
    if (!registry_->begin_forwarded(group, crowded ? limits_.per_address : 0)) {
        return false;
    }
    forwarded_group_ = std::move(group);
    return true;
}

void Connection::end_forwarded() {
    if (forwarded_group_) {
        registry_->end_forwarded(*forwarded_group_);
        forwarded_group_.reset();
    }
}

void Connection::read_head() {
    idle_ = true;
    begin(Phase::WaitingHead);
    parser_.emplace();
    parser_->header_limit(HEADER_LIMIT);
    parser_->body_limit(boost::none);  // each route's limit is set once its head is known
    stream_.expires_after(registry_->crowded(limits_.max_connections)
                              ? std::min(limits_.header_time, limits_.crowded_header_time)
                              : limits_.header_time);
    http::async_read_header(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->on_head(ec); });
}

RequestHead Connection::head_of(const Parser::value_type& header) const {
    RequestHead head;
    head.method = std::string(header.method_string());
    const std::string_view target = header.target();
    const std::size_t mark = target.find('?');
    head.path = std::string(target.substr(0, mark));
    head.query = mark == std::string_view::npos ? "" : std::string(target.substr(mark + 1));
    head.accept_language = std::string(header[http::field::accept_language]);
    head.if_none_match = std::string(header[http::field::if_none_match]);
    head.content_type = std::string(header[http::field::content_type]);
    // Every X-Forwarded-For line, in order, as one list: a client's own line before the
    // proxy's must not hide the entry the proxy added.
    const auto lines = header.equal_range("X-Forwarded-For");
    for (auto line = lines.first; line != lines.second; ++line) {
        head.forwarded_for += (head.forwarded_for.empty() ? "" : ", ") + std::string(line->value());
    }
    if (auto length = parser_->content_length()) {
        head.content_length = *length;
    }
    head.chunked = parser_->chunked();
    head.peer = peer_;
    return head;
}

void Connection::on_head(beast::error_code ec) {
    idle_ = false;
    started_ = std::chrono::steady_clock::now();
    if (ec) {
        return refuse(ec);
    }
    begin(Phase::Working);
    const auto& header = parser_->get();
    head_ = head_of(header);
    body_unread_ = head_.chunked || head_.content_length.value_or(0) > 0;
    if (std::distance(header.begin(), header.end()) > FIELD_LIMIT) {
        admission_ = Admission{};
        body_unread_ = true;
        return write(handler_.unreadable(431, "too many header lines"), false);
    }
    if (!count_forwarded()) {
        admission_ = Admission{};
        Response answer = handler_.unreadable(503, CLIENT_IS_FULL);
        answer.headers.emplace_back("Retry-After", "1");
        return write(std::move(answer), !body_unread_);
    }
    admission_ = handler_.admit(head_);
    if (admission_.early) {
        return write(std::move(*admission_.early), !body_unread_);
    }
    parser_->body_limit(admission_.body_limit);
    if (body_unread_ && header.version() >= 11 &&
        equal_ignoring_case(header[http::field::expect], "100-continue")) {
        return net::async_write(
            stream_, net::buffer(CONTINUE.data(), CONTINUE.size()),
            [self = shared_from_this()](beast::error_code write_ec, std::size_t) {
                if (write_ec) {
                    return self->close();
                }
                self->read_body();
            });
    }
    read_body();
}

void Connection::read_body() {
    if (parser_->is_done()) {
        return on_body({});
    }
    reading_body_ = true;
    body_started_ = std::chrono::steady_clock::now();
    body_bytes_ = 0;
    registry_->begin(this, Phase::ReadingBody, body_started_);
    read_body_part();
}

std::chrono::steady_clock::time_point Connection::body_deadline() const {
    const auto part_time = registry_->crowded(limits_.max_connections)
                               ? std::min(limits_.body_part_time, limits_.crowded_header_time)
                               : limits_.body_part_time;
    // Where min_body_rate would have brought the bytes read so far.
    const auto rate_allows = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(static_cast<double>(body_bytes_) / limits_.min_body_rate));
    return std::min({std::chrono::steady_clock::now() + part_time,
                     body_started_ + limits_.body_time,
                     body_started_ + limits_.body_rate_grace + rate_allows});
}

void Connection::read_body_part() {
    stream_.expires_at(body_deadline());
    http::async_read_some(stream_, buffer_, *parser_,
                          [self = shared_from_this()](beast::error_code read_ec, std::size_t read) {
                              if (!read_ec && !self->parser_->is_done()) {
                                  self->body_bytes_ += read;
                                  self->registry_->count_body(self.get(), read);
                                  return self->read_body_part();
                              }
                              self->on_body(read_ec);
                          });
}

void Connection::refuse(beast::error_code ec) {
    const auto data = buffer_.data();
    const std::string_view buffered(static_cast<const char*>(data.data()), data.size());
    const bool line_read = !parser_->get().target().empty() || buffered.find("\r\n") < HEADER_LIMIT;
    const auto refusal = refusal_of(ec, line_read);
    if (!refusal) {
        return close();  // timed out, or closed by the client
    }
    head_ = RequestHead{};
    head_.method = "-";
    head_.path = "-";
    head_.peer = peer_;
    admission_ = Admission{};
    body_unread_ = true;  // what follows is unread: drained before the close
    write(handler_.unreadable(refusal->status, refusal->why), false);
}

void Connection::on_body(beast::error_code ec) {
    reading_body_ = false;
    begin(Phase::Working);
    if (ec == http::error::body_limit) {
        return write(handler_.body_too_large(admission_.body_limit), false);
    }
    if (ec) {
        const auto refusal = refusal_of(ec, true);
        if (!refusal) {
            return close();
        }
        return write(handler_.unreadable(refusal->status, refusal->why), false);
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
    keep_alive =
        keep_alive && !body_unread_ && parser_->get().keep_alive() && !registry_->stopping();
    if (response.file) {
        return write_file(std::move(response), keep_alive);
    }
    compress_if_worth(response, parser_->get()[http::field::accept_encoding]);
    unless_unchanged(response, head_.if_none_match);
    response_ = std::make_shared<http::response<http::string_body>>(
        static_cast<http::status>(response.status), parser_->get().version());
    set_head(*response_, response);
    response_->body() = std::move(response.body);
    response_->keep_alive(keep_alive);
    response_->prepare_payload();
    if (head_.method == "HEAD") {
        response_->body().clear();  // its Content-Length stays that of the GET answer
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started_;
    handler_.finished(head_, admission_.label, response.status, took.count());
    stream_.expires_after(limits_.write_time);
    http::async_write(stream_, *response_,
                      [self = shared_from_this(), keep_alive](beast::error_code ec, std::size_t) {
                          self->on_written(ec, keep_alive);
                      });
}

void Connection::write_file(Response response, bool keep_alive) {
    file_head_ = std::make_shared<http::response<http::empty_body>>(
        static_cast<http::status>(response.status), parser_->get().version());
    set_head(*file_head_, response);
    file_head_->content_length(response.file->size);
    file_head_->keep_alive(keep_alive);
    file_ = std::move(response.file);
    file_sent_ = 0;
    beast::error_code ignored;  // without it the kernel's own sizing stays: still correct
    stream_.socket().set_option(net::socket_base::send_buffer_size(FILE_SEND_BUFFER), ignored);
    if (head_.method == "HEAD") {
        file_sent_ = file_->size;  // its Content-Length stays that of the GET answer
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started_;
    handler_.finished(head_, admission_.label, response.status, took.count());
    stream_.expires_after(limits_.write_time);
    http::async_write(stream_, *file_head_,
                      [self = shared_from_this(), keep_alive](beast::error_code ec, std::size_t) {
                          self->file_head_.reset();
                          if (ec) {
                              self->file_.reset();
                              return self->close();
                          }
                          self->send_file_part(keep_alive);
                      });
}

void Connection::send_file_part(bool keep_alive) {
    if (file_sent_ >= file_->size) {
        file_.reset();
        file_part_.reset();
        return on_written({}, keep_alive);
    }
    if (!file_part_) {
        file_part_ = std::make_shared<std::vector<char>>(FILE_PART);
    }
    const std::size_t wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(FILE_PART, file_->size - file_sent_));
    ssize_t got = -1;
    do {
        got = ::pread(file_->fd->get(), file_part_->data(), wanted, static_cast<off_t>(file_sent_));
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
        // The file ended early or could not be read: the answer cannot be completed.
        file_.reset();
        return close();
    }
    stream_.expires_after(limits_.write_time);
    net::async_write(
        stream_, net::buffer(file_part_->data(), static_cast<std::size_t>(got)),
        [self = shared_from_this(), keep_alive](beast::error_code ec, std::size_t written) {
            if (ec) {
                self->file_.reset();
                return self->close();
            }
            self->file_sent_ += written;
            self->send_file_part(keep_alive);
        });
}

void Connection::on_written(beast::error_code ec, bool keep_alive) {
    response_.reset();
    end_forwarded();
    if (ec) {
        return close();
    }
    if (body_unread_) {
        return linger_then_close();
    }
    if (keep_alive && !registry_->stopping()) {
        return read_head();
    }
    close();
}

void Connection::linger_then_close() {
    beast::error_code ec;
    stream_.socket().shutdown(net::ip::tcp::socket::shutdown_send, ec);
    if (!drain_) {
        begin(Phase::WaitingHead);  // nothing more is served: its slot may go to a newcomer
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
