#pragma once

#include <boost/asio.hpp>
#include <boost/beast.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/http/listener.h"
#include "server/http/registry.h"

namespace calorimon::server {

// One client connection: reads requests one after another, each under the time limits, and
// writes their answers.
class Connection final : public Occupant, public std::enable_shared_from_this<Connection> {
  public:
    Connection(boost::asio::ip::tcp::socket socket, Handler& handler,
               const ConnectionLimits& limits, std::shared_ptr<ConnectionRegistry> registry);
    ~Connection() override;

    // Starts reading the first request.
    void start();
    // Answers 503 at once without reading a request, then closes.
    void turn_away(std::string_view why);
    // The client's address.
    const std::string& peer() const { return peer_; }
    // Closes the connection when it waits for a request; otherwise its answer closes it.
    void stop_when_idle() override;
    // Closes the connection when it waits for a head or reads a body.
    void give_up_slot() override;

  private:
    using Parser = boost::beast::http::request_parser<boost::beast::http::string_body>;

    void read_head();
    void on_head(boost::beast::error_code ec);
    void read_body();
    void read_body_part();
    // The time by which the next part of the body must have come.
    std::chrono::steady_clock::time_point body_deadline() const;
    void on_body(boost::beast::error_code ec);
    // Counts a request the trusted proxy forwards against its client's group; false when slots
    // run short and that group has its share of requests in flight.
    bool count_forwarded();
    void end_forwarded();
    void begin(Phase phase);
    void refuse(boost::beast::error_code ec);
    RequestHead head_of(const Parser::value_type& header) const;
    void deliver(Response response);
    void write(Response response, bool keep_alive);
    // Writes an answer whose body comes from a file: its head, then the file part by part, each
    // part under the write time limit, so a reader that stops is cut while one that keeps
    // reading may take a large file.
    void write_file(Response response, bool keep_alive);
    void send_file_part(bool keep_alive);
    void on_written(boost::beast::error_code ec, bool keep_alive);
    void linger_then_close();
    void close();

    boost::beast::tcp_stream stream_;
    boost::beast::flat_buffer buffer_;
    std::optional<Parser> parser_;
    Handler& handler_;
    const ConnectionLimits& limits_;
    std::shared_ptr<ConnectionRegistry> registry_;
    std::string peer_;
    RequestHead head_;
    Admission admission_;
    bool body_unread_ = false;
    bool idle_ = true;
    bool reading_body_ = false;
    std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::time_point body_started_;
    std::uint64_t body_bytes_ = 0;
    std::optional<std::string> forwarded_group_;
    std::shared_ptr<boost::beast::http::response<boost::beast::http::string_body>> response_;
    std::shared_ptr<boost::beast::http::response<boost::beast::http::empty_body>> file_head_;
    std::optional<FileBody> file_;
    std::uint64_t file_sent_ = 0;
    std::shared_ptr<std::vector<char>> file_part_;
    std::shared_ptr<std::array<char, 4096>> drain_;
};

}  // namespace calorimon::server
