#pragma once

#include <boost/asio.hpp>
#include <boost/beast.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/http/listener.h"

namespace calorimon::server {

class Connection;

// Whether a new connection may stay.
enum class Entry {
    Entered,
    Stopping,       // the server stops
    Full,           // the connection cap is reached
    AddressIsFull,  // its address has as many connections as one may
};

// The open connections, so a stop can reach them and wait for them, and their count per client
// address.
struct ConnectionRegistry {
    // An open connection and the address group it counts against.
    struct Live {
        std::weak_ptr<Connection> connection;
        std::string group;
    };

    std::mutex mutex;
    std::condition_variable changed;
    std::map<const Connection*, Live> live;
    std::map<std::string, std::size_t> per_group;
    std::atomic<bool> stopping{false};

    // Adds a connection of the address group unless a cap is reached or the server stops.
    Entry enter(const std::shared_ptr<Connection>& connection, const std::string& group,
                const ConnectionLimits& limits);
    // Removes a connection (nothing when it never entered).
    void leave(const Connection* connection);
    // Whether three quarters of `cap` connections or more are open.
    bool crowded(std::size_t cap);
};

// One client connection: reads requests one after another, each under the time limits, and
// writes their answers.
class Connection : public std::enable_shared_from_this<Connection> {
  public:
    Connection(boost::asio::ip::tcp::socket socket, Handler& handler,
               const ConnectionLimits& limits, std::shared_ptr<ConnectionRegistry> registry);
    ~Connection();

    // Starts reading the first request.
    void start();
    // Answers 503 at once without reading a request, then closes.
    void turn_away(std::string_view why);
    // The client's address.
    const std::string& peer() const { return peer_; }
    // Closes the connection when it waits for a request; otherwise its answer closes it.
    void stop_when_idle();

  private:
    using Parser = boost::beast::http::request_parser<boost::beast::http::string_body>;

    void read_head();
    void on_head(boost::beast::error_code ec);
    void read_body();
    void on_body(boost::beast::error_code ec);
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
    std::chrono::steady_clock::time_point started_;
    std::shared_ptr<boost::beast::http::response<boost::beast::http::string_body>> response_;
    std::shared_ptr<boost::beast::http::response<boost::beast::http::empty_body>> file_head_;
    std::optional<FileBody> file_;
    std::uint64_t file_sent_ = 0;
    std::shared_ptr<std::vector<char>> file_part_;
    std::shared_ptr<std::array<char, 4096>> drain_;
};

}  // namespace calorimon::server
