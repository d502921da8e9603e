/*
 * Accepts TCP connections and spreads them over several single-threaded event loops, asking the
 * registry whether each newcomer may stay. The acceptor and its pause timer belong to the first
 * loop, where a finished accept opens the connection and starts the next accept. Pending handlers
 * hold a shared pointer to the state, which itself owns the loops, so a stop has to drain them to
 * break that cycle. Stopping goes from refusing newcomers, through closing idle connections and
 * waiting out the grace, to joining the threads.
 */
#include "server/http/listener.h"

#include <optional>
#include <thread>
#include <vector>

#include "server/http/connection.h"
#include "server/http/request_rules.h"

namespace calorimon::server {

namespace net = boost::asio;
using net::ip::tcp;

namespace {

// How long accepting rests when the process or system has no descriptor left.
constexpr std::chrono::milliseconds ACCEPT_PAUSE{100};

bool out_of_descriptors(const boost::system::error_code& ec) {
    return ec == net::error::no_descriptors || ec == net::error::no_buffer_space ||
           ec == net::error::no_memory || ec == boost::system::errc::too_many_files_open_in_system;
}

}  // namespace

// One event loop per thread, each running alone (no locking between threads inside a loop); a
// connection lives on one loop for its whole life, so its handlers never run concurrently.
struct HttpServer::State : std::enable_shared_from_this<HttpServer::State> {
    State(Handler& h, ConnectionLimits l) : handler(h), limits(l) {
        // At least one loop exists even for a count of zero or less, since the acceptor needs the
        // first one and accept() divides by their number. The work guards keep run() from
        // returning while a loop has no connections.
        const int count = std::max(1, limits.threads);
        for (int i = 0; i < count; ++i) {
            loops.push_back(std::make_unique<net::io_context>(1));
            work.push_back(net::make_work_guard(*loops.back()));
        }
        acceptor.emplace(*loops.front());
        pause.emplace(*loops.front());
    }

    void accept() {
        // Takes the loops in turn: with two, sockets go to 0, 1, 0, 1. The counter needs no lock,
        // because this runs once before the threads start and afterwards only in handlers of the
        // first loop.
        net::io_context& loop = *loops[next_loop++ % loops.size()];
        acceptor->async_accept(
            loop, [self = shared_from_this()](boost::system::error_code ec, tcp::socket socket) {
                if (ec == net::error::operation_aborted || !self->acceptor->is_open()) {
                    return;
                }
                if (out_of_descriptors(ec)) {
                    return self->pause_accepting();
                }
                if (!ec) {
                    self->open(std::move(socket));
                }
                // Other errors concern a single client, so accepting simply goes on.
                self->accept();
            });
    }

    // Waits a moment before accepting again, so a full descriptor table is not polled in a loop;
    // connections that end meanwhile free descriptors, and waiting clients stay in the backlog.
    void pause_accepting() {
        pause->expires_after(ACCEPT_PAUSE);
        pause->async_wait([self = shared_from_this()](boost::system::error_code ec) {
            if (!ec && self->acceptor->is_open()) {
                self->accept();
            }
        });
    }

    void open(tcp::socket socket) {
        auto connection =
            std::make_shared<Connection>(std::move(socket), handler, limits, registry);
        const bool from_proxy = limits.trusted_proxy && connection->peer() == *limits.trusted_proxy;
        // The connection enters the registry before it starts, because the registry ignores
        // reports about an occupant it does not hold. One that is turned away has no slot, so a
        // stop does not wait for it.
        switch (registry->enter(connection, address_group(connection->peer()), !from_proxy, limits,
                                std::chrono::steady_clock::now())) {
            case Entry::Entered:
                return connection->start();
            case Entry::Full:
                return connection->turn_away("too many connections, retry later");
            case Entry::AddressIsFull:
                return connection->turn_away("too many connections from this address");
            case Entry::Stopping:
                return;
        }
    }

    Handler& handler;
    ConnectionLimits limits;
    // Members are destroyed in reverse order, so the loops stay declared before the guards,
    // acceptor and timer that refer to them.
    std::vector<std::unique_ptr<net::io_context>> loops;
    std::vector<net::executor_work_guard<net::io_context::executor_type>> work;
    std::optional<tcp::acceptor> acceptor;
    std::optional<net::steady_timer> pause;
    std::size_t next_loop = 0;
    std::shared_ptr<ConnectionRegistry> registry = std::make_shared<ConnectionRegistry>();
    std::vector<std::thread> threads;
};

HttpServer::HttpServer(Handler& handler, ConnectionLimits limits)
    : state_(std::make_shared<State>(handler, limits)) {}

HttpServer::~HttpServer() {
    stop(std::chrono::milliseconds(0));
}

std::variant<unsigned short, std::string> HttpServer::start(const std::string& address,
                                                            unsigned short port) {
    boost::system::error_code ec;
    const auto ip = net::ip::make_address(address, ec);
    if (ec) {
        return "not an IP address: " + address;
    }
    const tcp::endpoint endpoint(ip, port);
    tcp::acceptor& acceptor = *state_->acceptor;
    acceptor.open(endpoint.protocol(), ec);
    if (!ec) {
        acceptor.set_option(net::socket_base::reuse_address(true), ec);
        acceptor.bind(endpoint, ec);
    }
    if (!ec) {
        acceptor.listen(net::socket_base::max_listen_connections, ec);
    }
    if (ec) {
        return "cannot listen on " + address + ":" + std::to_string(port) + ": " + ec.message();
    }
    // Asks the socket for its port, as a requested port of 0 is replaced by the system's choice.
    const unsigned short bound = acceptor.local_endpoint(ec).port();
    state_->accept();
    for (auto& loop : state_->loops) {
        state_->threads.emplace_back([state = state_, io = loop.get()] { io->run(); });
    }
    return bound;
}

void HttpServer::stop(std::chrono::milliseconds grace) {
    State& state = *state_;
    // No threads means the server never started, failed to listen or has already stopped, so the
    // destructor may follow an explicit stop.
    if (state.threads.empty()) {
        return;
    }
    std::vector<std::shared_ptr<Occupant>> open = state.registry->stop();
    // The first loop's thread may be using the acceptor and timer right now, so closing them is
    // posted to that loop instead of done here.
    net::post(state.acceptor->get_executor(), [s = state_] {
        boost::system::error_code ec;
        s->acceptor->close(ec);
        s->pause->cancel();
    });
    for (const auto& connection : open) {
        connection->stop_when_idle();
    }
    // A reference kept here would hold a finished connection alive, and with it its slot, until
    // the grace ran out.
    open.clear();
    state.registry->wait_until_empty(grace);
    state.work.clear();
    for (auto& loop : state.loops) {
        loop->stop();
    }
    for (std::thread& thread : state.threads) {
        thread.join();
    }
    state.threads.clear();
    // Runs what completed meanwhile (the aborted accept above all), so no handler keeps the state.
    boost::system::error_code ec;
    // With the threads joined, the acceptor can be touched directly. A stopped loop runs nothing
    // until it is restarted; poll() then runs what is ready, including the close posted above if
    // its loop stopped first, and returns without waiting.
    state.acceptor->close(ec);
    for (auto& loop : state.loops) {
        loop->restart();
        loop->poll();
    }
}

}  // namespace calorimon::server
