// The HTTP front on loopback with a handler of its own: status lines, time limits that fit the
// work, room made at the caps, and a trusted proxy's clients counted one by one.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "server/http/handler.h"
#include "server/http/listener.h"
#include "server/support/http_client.h"

namespace calorimon::server {
namespace {

using testing::RawConnection;

// The longest wait for something that should happen. Checks that a connection stays open wait only
// 100 ms, since they use up their whole time when they pass.
constexpr int WAIT_MS = 3000;

Response text(int status, std::string body) {
    Response response;
    response.status = status;
    response.content_type = "text/plain";
    response.body = std::move(body);
    return response;
}

// Answers 200 at once, except GET /hold, whose answers wait until released.
class HoldingHandler final : public Handler {
  public:
    // One fixed limit of 1 MiB, well above the body lengths these tests declare, so a body is
    // never turned away for its size here.
    Admission admit(const RequestHead&) override {
        Admission admission;
        admission.body_limit = 1024 * 1024;
        return admission;
    }
    void handle(const Admission&, Request request, Respond done) const override {
        // Only the path is compared. Keeping the callback without calling it leaves the request
        // unanswered, which is how the tests keep a connection at work for as long as they need.
        if (request.head.path == "/hold") {
            std::lock_guard<std::mutex> lock(mutex_);
            held_.push_back(std::move(done));
            return;
        }
        // The answer carries the body's size, so a request without a body gets "ok:0".
        done(text(200, "ok:" + std::to_string(request.body.size())));
    }
    void finished(const RequestHead&, std::string_view, int, double) override {}
    Response body_too_large(std::size_t) const override { return text(413, ""); }
    Response unreadable(int status, std::string_view why) const override {
        return text(status, std::string(why));
    }
    // Answers every held request.
    void release() {
        // The callbacks are swapped out under the lock and called after it is let go, so one that
        // leads back into handle() can't block on the same mutex. Requests for /hold that come
        // later are held again until the next release.
        std::vector<Respond> held;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            held.swap(held_);
        }
        for (Respond& done : held) {
            done(text(200, "released"));
        }
    }

  private:
    // Mutable because handle() is const yet has to store the callback. The mutex guards held_
    // between the server's calls and the test's release().
    mutable std::mutex mutex_;
    mutable std::vector<Respond> held_;
};

// A server on a free loopback port with the limits given.
struct Front {
    // Port 0 asks the system for a free port. When the start fails, port stays 0, which the tests
    // catch with ASSERT_GT before connecting.
    explicit Front(ConnectionLimits limits) : server(handler, std::move(limits)) {
        const auto started = server.start("127.0.0.1", 0);
        port =
            std::holds_alternative<unsigned short>(started) ? std::get<unsigned short>(started) : 0;
    }
    ~Front() {
        // Held requests are answered before the stop, so that it doesn't find them still waiting
        // for an answer.
        handler.release();
        server.stop(std::chrono::milliseconds(500));
    }
    // Declared before the server that is built on it, so it is made first and destroyed last.
    HoldingHandler handler;
    HttpServer server;
    int port = 0;
};

// Without a line end find gives npos and the whole text comes back, so an empty answer gives an
// empty line and fails the comparison.
std::string status_line(const std::string& answer) {
    return answer.substr(0, answer.find("\r\n"));
}

// Extra header lines must each bring their own line end; the last one added here closes the head.
std::string get(const std::string& path, const std::string& extra = "") {
    return "GET " + path + " HTTP/1.1\r\nHost: a\r\n" + extra + "\r\n";
}

// Opens a connection from the source address, or nullptr when it cannot be made.
std::unique_ptr<RawConnection> connect(int port, const std::string& source = "") {
    // A source address lets one machine pass for several clients, since the whole 127 block is
    // loopback on Linux.
    auto raw = std::make_unique<RawConnection>(port, source);
    return raw->open() ? std::move(raw) : nullptr;
}

TEST(HttpFront, TooLargeHeadsGet431AndOnlyALongRequestLine414) {
    // 200 lines of 14 to 16 bytes make 3090 bytes. Sent three times over they come to 9270, so the
    // head is too large although no single line is long.
    std::string many_lines;
    for (int i = 0; i < 200; ++i) {
        many_lines += "X-Field-" + std::to_string(i) + ": 1\r\n";
    }
    const struct {
        const char* what;
        std::string bytes;
        const char* status;
    } cases[] = {
        {"20 KB header line", get("/", "X-Pad: " + std::string(20'000, 'p') + "\r\n"),
         "HTTP/1.1 431 Request Header Fields Too Large"},
        {"40 KB header line", get("/", "X-Pad: " + std::string(40'000, 'p') + "\r\n"),
         "HTTP/1.1 431 Request Header Fields Too Large"},
        {"200 KB header line", get("/", "X-Pad: " + std::string(200'000, 'p') + "\r\n"),
         "HTTP/1.1 431 Request Header Fields Too Large"},
        {"many small lines over the size", get("/", many_lines + many_lines + many_lines),
         "HTTP/1.1 431 Request Header Fields Too Large"},
        {"20 KB request line", get("/" + std::string(20'000, 'a')), "HTTP/1.1 414 URI Too Long"},
        {"200 KB request line", get("/" + std::string(200'000, 'a')), "HTTP/1.1 414 URI Too Long"},
    };
    Front front(ConnectionLimits{});
    ASSERT_GT(front.port, 0);
    for (const auto& c : cases) {
        // A fresh connection for each case, so that what is left of one oversized head can't be
        // read as the start of the next.
        const auto raw = connect(front.port);
        ASSERT_TRUE(raw);
        raw->send(c.bytes);
        EXPECT_EQ(status_line(raw->receive(WAIT_MS)), c.status) << c.what;
    }
}

TEST(HttpFront, ABodyMustKeepUpAMinimumRate) {
    ConnectionLimits limits;
    limits.body_rate_grace = std::chrono::milliseconds(300);
    Front front(limits);
    ASSERT_GT(front.port, 0);
    const std::string head = "POST /up HTTP/1.1\r\nHost: a\r\nContent-Length: 4000\r\n\r\n";
    const auto trickle = connect(front.port);
    ASSERT_TRUE(trickle);
    // One byte of the 4000 promised, then silence: once the grace of 300 ms is over the rate is
    // too low and the server hangs up.
    trickle->send(head + "x");
    EXPECT_TRUE(trickle->closed_within(WAIT_MS));

    const auto steady = connect(front.port);
    ASSERT_TRUE(steady);
    steady->send(head);
    // 1000 bytes every 100 ms is about 10 KB/s, and the body is complete after roughly 300 ms.
    for (int i = 0; i < 4; ++i) {
        steady->send(std::string(1000, 'y'));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(status_line(steady->receive(WAIT_MS)), "HTTP/1.1 200 OK");
}

TEST(HttpFront, AtTheCapTheLongestIdleOfABiggerAddressMakesRoomUnlessAllWork) {
    ConnectionLimits limits;
    limits.max_connections = 4;
    // Zero sets no cap per address: four connections from one address get in, and only
    // max_connections is at work here.
    limits.per_address = 0;
    Front front(limits);
    ASSERT_GT(front.port, 0);
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 4; ++i) {
        idle.push_back(connect(front.port, "127.0.0.2"));
        ASSERT_TRUE(idle.back());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // accepted in this order
    }
    // A newcomer is not made room for by one that came a moment ago.
    const auto early = connect(front.port);
    // This has to come before the long sleep below, while even the oldest of the four is still
    // within its time to send a head.
    ASSERT_TRUE(early);
    EXPECT_EQ(status_line(early->receive(WAIT_MS)), "HTTP/1.1 503 Service Unavailable");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // past their time to send a head
    // Nor by its own address's: one address that holds the most takes no one's room.
    const auto same = connect(front.port, "127.0.0.2");
    ASSERT_TRUE(same);
    EXPECT_EQ(status_line(same->receive(WAIT_MS)), "HTTP/1.1 503 Service Unavailable");
    // This one comes from an address that holds nothing, against one that holds four, so the
    // oldest of the four gives way.
    const auto newcomer = connect(front.port);
    ASSERT_TRUE(newcomer);
    newcomer->send(get("/"));
    EXPECT_EQ(status_line(newcomer->receive(WAIT_MS)), "HTTP/1.1 200 OK");
    EXPECT_TRUE(idle.front()->closed_within(WAIT_MS));
    // The youngest stays open, which shows that room was made by age and only as far as needed.
    EXPECT_FALSE(idle.back()->closed_within(100));
}

TEST(HttpFront, WhenEverySlotServesARequestTheNewcomerIsRefused) {
    ConnectionLimits limits;
    limits.max_connections = 4;
    limits.per_address = 0;
    Front front(limits);
    ASSERT_GT(front.port, 0);
    std::vector<std::unique_ptr<RawConnection>> working;
    for (int i = 0; i < 4; ++i) {
        working.push_back(connect(front.port, "127.0.0.2"));
        ASSERT_TRUE(working.back());
        working.back()->send(get("/hold"));
    }
    // Time for all four requests to reach the handler. Before that their connections would count
    // as idle, not as working.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto refused = connect(front.port);
    ASSERT_TRUE(refused);
    EXPECT_EQ(status_line(refused->receive(WAIT_MS)), "HTTP/1.1 503 Service Unavailable");
    // The refusal must have cost the working connections nothing: after the release each still
    // gets its answer.
    front.handler.release();
    for (const auto& raw : working) {
        EXPECT_EQ(status_line(raw->receive(WAIT_MS)), "HTTP/1.1 200 OK");
    }
}

TEST(HttpFront, ATricklingBodyGoesBeforeAnIdleConnection) {
    ConnectionLimits limits;
    limits.max_connections = 2;
    limits.per_address = 0;
    Front front(limits);
    ASSERT_GT(front.port, 0);
    const auto idle = connect(front.port, "127.0.0.2");
    ASSERT_TRUE(idle);
    const auto trickle = connect(front.port, "127.0.0.2");
    ASSERT_TRUE(trickle);
    // One byte of a declared 100000, so this connection is busy in name but hardly moves.
    trickle->send("POST /up HTTP/1.1\r\nHost: a\r\nContent-Length: 100000\r\n\r\nx");
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // its rate is known
    const auto newcomer = connect(front.port);
    ASSERT_TRUE(newcomer);
    newcomer->send(get("/"));
    EXPECT_EQ(status_line(newcomer->receive(WAIT_MS)), "HTTP/1.1 200 OK");
    // The idle connection is the older of the two, so going by age alone would have closed it
    // instead.
    EXPECT_TRUE(trickle->closed_within(WAIT_MS));
    EXPECT_FALSE(idle->closed_within(100));
}

TEST(HttpFront, PerAddressTheLongestIdleOfTheGroupMakesRoom) {
    ConnectionLimits limits;
    limits.per_address = 2;
    Front front(limits);
    ASSERT_GT(front.port, 0);
    // Older than the other two but from another address. It must survive, since the cap of two is
    // reached only within the group of first and second.
    const auto other = connect(front.port, "127.0.0.2");
    const auto first = connect(front.port, "127.0.0.3");
    // Sets first and second apart in age, so that it is certain which has been idle longest.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto second = connect(front.port, "127.0.0.3");
    ASSERT_TRUE(other && first && second);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // past their time to send a head
    const auto third = connect(front.port, "127.0.0.3");
    ASSERT_TRUE(third);
    third->send(get("/"));
    EXPECT_EQ(status_line(third->receive(WAIT_MS)), "HTTP/1.1 200 OK");
    EXPECT_TRUE(first->closed_within(WAIT_MS));
    EXPECT_FALSE(second->closed_within(100));
    EXPECT_FALSE(other->closed_within(100));
}

TEST(HttpFront, TheTrustedProxyIsCappedPerClientNotAsOne) {
    ConnectionLimits limits;
    limits.max_connections = 6;  // the five below crowd it: the per-client cap applies
    limits.per_address = 2;
    limits.trusted_proxy = "127.0.0.1";
    Front front(limits);
    ASSERT_GT(front.port, 0);
    std::vector<std::unique_ptr<RawConnection>> proxy;
    // Five connections from one address under a cap of two: were the proxy counted as a single
    // client, the later ones would not be served.
    for (int i = 0; i < 5; ++i) {
        proxy.push_back(connect(front.port, "127.0.0.1"));
        ASSERT_TRUE(proxy.back());
    }
    const std::string client_a = "X-Forwarded-For: 198.51.100.7\r\n";
    proxy[0]->send(get("/hold", client_a));
    // Two addresses are listed and the last one counts, the one the proxy itself added. So this is
    // the same client's second request, and together with the one above it fills the cap of two.
    proxy[1]->send(get("/hold", "X-Forwarded-For: 203.0.113.1, 198.51.100.7\r\n"));
    // Both held requests must be counted before the third is sent, or it would find room.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    proxy[2]->send(get("/", client_a));
    const std::string third = proxy[2]->receive(WAIT_MS);
    EXPECT_EQ(status_line(third), "HTTP/1.1 503 Service Unavailable");
    EXPECT_NE(third.find("Retry-After: 1"), std::string::npos);
    // Another client behind the same proxy has its own count and is served while the first is at
    // its cap.
    proxy[3]->send(get("/", "X-Forwarded-For: 198.51.100.8\r\n"));
    EXPECT_EQ(status_line(proxy[3]->receive(WAIT_MS)), "HTTP/1.1 200 OK");
    front.handler.release();
    // Reading this answer first makes sure that at least one of the client's two requests is done,
    // so the next one fits under the cap.
    EXPECT_EQ(status_line(proxy[0]->receive(WAIT_MS)), "HTTP/1.1 200 OK");
    proxy[4]->send(get("/", client_a));
    EXPECT_EQ(status_line(proxy[4]->receive(WAIT_MS)), "HTTP/1.1 200 OK");
    EXPECT_FALSE(proxy[0]->closed_within(100));  // a proxy's connection is kept
}

TEST(HttpFront, AProxysClientIsCappedOnlyWhenConnectionsRunShort) {
    ConnectionLimits limits;
    // With a cap of one, the second request below is already over it. It is served all the same,
    // because max_connections keeps its default and two connections don't crowd that.
    limits.per_address = 1;
    limits.trusted_proxy = "127.0.0.1";
    Front front(limits);
    ASSERT_GT(front.port, 0);
    const std::string client = "X-Forwarded-For: 198.51.100.7\r\n";
    const auto held = connect(front.port);
    const auto next = connect(front.port);
    ASSERT_TRUE(held && next);
    // This request is never released in the test body. The connections close first, being declared
    // after front, and then front's destructor answers what is held.
    held->send(get("/hold", client));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    next->send(get("/", client));
    EXPECT_EQ(status_line(next->receive(WAIT_MS)), "HTTP/1.1 200 OK");
}

}  // namespace
}  // namespace calorimon::server
