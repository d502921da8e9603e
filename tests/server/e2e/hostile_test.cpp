// The service program against clients and surroundings that misbehave: each case runs the real
// binary on loopback and checks that an ordinary request is still answered within a second.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/support/http_client.h"
#include "server/support/server_process.h"
#include "support/documents.h"
#include "support/fixture.h"

namespace calorimon::testing {
namespace {

// Starts the service on a port of its own choosing over a fresh folder, then presses it with
// broken requests, idle or slow connections, forged headers or a lack of descriptors.
// RawConnection sends exact bytes and watches for the close, while http_request plays the ordinary
// client that must still be served. Several cases depend on timing: the pauses between steps fix
// the order of accepted connections or let a time limit pass, so shortening them changes what is
// tested.
constexpr int REQUESTS = 20;
constexpr auto PROMPT = std::chrono::seconds(1);
constexpr int ANSWER_WAIT_MS = 3000;

// Whether GET /healthz is answered 200 within a second.
bool answered_promptly(int port) {
    // The clock starts before connecting, so time spent waiting to be accepted counts too. A quick
    // refusal such as 503 is still a failure.
    const auto start = std::chrono::steady_clock::now();
    const Reply reply = http_request(port, "GET", "/healthz");
    return reply.status == 200 && std::chrono::steady_clock::now() - start < PROMPT;
}

// The processor time the process has used so far, in seconds.
double cpu_seconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The second field is the command name in parentheses and may itself hold spaces or
    // parentheses. Searching for the last ')' and skipping two characters lands on field 3, from
    // where splitting at spaces is reliable.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i >= 14) {
            ticks += std::stod(field);  // utime and stime
        }
    }
    // The kernel counts in clock ticks: at 100 ticks a second, 250 ticks make 2.5 seconds.
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

std::string status_line(const std::string& answer) {
    // Without a line break the whole text is returned, so an empty answer gives an empty string
    // and fails the comparison with any status.
    return answer.substr(0, answer.find("\r\n"));
}

TEST(Hostile, LogReaderGoneLeavesTheServiceAnswering) {
    const TempDir dir;
    // The access log stays on here, so requests make the service write to a pipe nobody reads.
    // Such a write raises SIGPIPE, which ends a process that does not handle or ignore it.
    ServerProcess server(dir.path() + "/data", 0, {}, ErrorOutput::ClosedPipe);
    ASSERT_GT(server.port(), 0) << server.log();
    for (int i = 0; i < REQUESTS; ++i) {
        ASSERT_EQ(http_request(server.port(), "GET", "/healthz").status, 200) << "request " << i;
    }
    EXPECT_TRUE(server.running());
}

TEST(Hostile, MalformedRequestsGetAStatusLine) {
    // Left without its closing blank line, so that each case can add its own framing headers and
    // end the head itself.
    const std::string post =
        "POST /api/submissions HTTP/1.1\r\nHost: a\r\n"
        "Content-Type: application/json\r\n";
    std::string many_fields = "GET /healthz HTTP/1.1\r\nHost: a\r\n";
    // The 200 lines come to about 3 KB, far less than the padded heads below, so this case is
    // about the number of lines and not their size.
    for (int i = 0; i < 200; ++i) {
        many_fields += "X-Field-" + std::to_string(i) + ": 1\r\n";
    }
    const struct {
        const char* what;
        std::string bytes;
        const char* status;
        // Only the request without a length sets this to false: its head is complete and well
        // formed, so the case demands no close.
        bool closes = true;  // the rest of the stream cannot be read as requests
    } cases[] = {
        {"bad length", post + "Content-Length: 12x\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"two lengths", post + "Content-Length: 5\r\nContent-Length: 6\r\n\r\n{}",
         "HTTP/1.1 400 Bad Request"},
        {"length and chunked", post + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n",
         "HTTP/1.1 400 Bad Request"},
        {"bad chunk size", post + "Transfer-Encoding: chunked\r\n\r\nzz\r\n{}\r\n",
         "HTTP/1.1 400 Bad Request"},
        {"no length", post + "\r\n", "HTTP/1.1 411 Length Required", false},
        {"head over the limit",
         "GET /healthz HTTP/1.1\r\nHost: a\r\nX-Pad: " + std::string(20'000, 'p') + "\r\n\r\n",
         "HTTP/1.1 431 Request Header Fields Too Large"},
        {"40 KB header line",
         "GET /healthz HTTP/1.1\r\nHost: a\r\nX-Pad: " + std::string(40'000, 'p') + "\r\n\r\n",
         "HTTP/1.1 431 Request Header Fields Too Large"},
        {"too many header lines", many_fields + "\r\n",
         "HTTP/1.1 431 Request Header Fields Too Large"},
        {"100 KB request line",
         "GET /" + std::string(100'000, 'a') + " HTTP/1.1\r\nHost: a\r\n\r\n",
         "HTTP/1.1 414 URI Too Long"},
        {"bare line feeds", "GET /healthz HTTP/1.1\nHost: a\n\n", "HTTP/1.1 400 Bad Request"},
    };
    const TempDir dir;
    ServerProcess server(dir.path() + "/data", 0, {"--rate-limit", "0"});
    ASSERT_GT(server.port(), 0) << server.log();
    for (const auto& c : cases) {
        // Each case gets a new connection, because most of them end with the service closing it.
        RawConnection raw(server.port());
        ASSERT_TRUE(raw.open());
        raw.send(c.bytes);
        // Asked before the bad request's answer is read, so a service stuck on that connection
        // would show here.
        EXPECT_TRUE(answered_promptly(server.port())) << c.what;
        const std::string answer = raw.receive(ANSWER_WAIT_MS);
        EXPECT_EQ(status_line(answer), c.status) << c.what;
        if (c.closes) {
            EXPECT_NE(answer.find("Connection: close"), std::string::npos) << c.what;
            EXPECT_TRUE(raw.closed_within(ANSWER_WAIT_MS)) << c.what;
        }
    }
}

TEST(Hostile, HeadAnswersLikeGetWithoutABody) {
    const TempDir dir;
    ServerProcess server(dir.path() + "/data", 0);
    ASSERT_GT(server.port(), 0) << server.log();
    const Reply get = http_request(server.port(), "GET", "/healthz");
    ASSERT_EQ(get.status, 200);
    EXPECT_EQ(get.header("x-content-type-options"), "nosniff");
    EXPECT_NE(get.header("date").find(" GMT"), std::string::npos) << get.header("date");
    // Covers a generated answer, a static file and an error, since a HEAD must match its GET for a
    // 404 as well.
    for (const char* path : {"/healthz", "/static/style.css", "/api/results/nothing-here"}) {
        RawConnection raw(server.port());
        ASSERT_TRUE(raw.open());
        raw.send("HEAD " + std::string(path) + " HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n");
        std::string answer;
        // One receive may return only part of the answer. Collecting until nothing more comes also
        // picks up a body that should not be there.
        for (std::string part; !(part = raw.receive(ANSWER_WAIT_MS)).empty();) {
            answer += part;
        }
        const Reply same = http_request(server.port(), "GET", path);
        EXPECT_EQ(status_line(answer), "HTTP/1.1 " + std::to_string(same.status) +
                                           (same.status == 200 ? " OK" : " Not Found"))
            << path;
        // The header must announce the length of the body GET would send, although no body
        // follows.
        EXPECT_NE(answer.find("Content-Length: " + std::to_string(same.body.size()) + "\r\n"),
                  std::string::npos)
            << path << answer;
        EXPECT_EQ(answer.substr(answer.find("\r\n\r\n") + 4), "") << path;
    }
}

TEST(Hostile, ExpectContinueIsAnsweredBeforeTheBody) {
    const TempDir dir;
    ServerProcess server(dir.path() + "/data", 0, {"--rate-limit", "0"});
    ASSERT_GT(server.port(), 0) << server.log();
    RawConnection raw(server.port());
    ASSERT_TRUE(raw.open());
    const std::string body = "{}";
    raw.send(
        "POST /api/submissions HTTP/1.1\r\nHost: a\r\nContent-Type: application/json\r\n"
        "Expect: 100-continue\r\nContent-Length: " +
        std::to_string(body.size()) + "\r\n\r\n");
    // Comparing everything received, and not just the first line, shows that the final answer does
    // not come before the body was sent.
    EXPECT_EQ(raw.receive(500), "HTTP/1.1 100 Continue\r\n\r\n");
    raw.send(body);
    // An empty object is valid JSON but no valid submission, so the 400 can only be the verdict on
    // the body.
    EXPECT_EQ(status_line(raw.receive(ANSWER_WAIT_MS)), "HTTP/1.1 400 Bad Request");
}

TEST(Hostile, OneAddressCannotHoldEveryConnection) {
    constexpr int HELD = 32;
    constexpr int EXTRA = 8;
    const TempDir dir;
    // The limit per address is left at its default. The 32 held and 8 extra connections make 40 of
    // the 64 allowed, so the total is never short and a newcomer can only displace one of its own
    // address.
    ServerProcess server(dir.path() + "/data", 0, {"--max-connections", "64", "--no-access-log"});
    ASSERT_GT(server.port(), 0) << server.log();
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < HELD; ++i) {
        held.push_back(std::make_unique<RawConnection>(server.port()));
        ASSERT_TRUE(held.back()->open()) << i;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));  // accepted in this order
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // past their time to send a head
    // Each newcomer of the address (kept open) takes the slot of its connection idle the longest.
    std::vector<std::unique_ptr<RawConnection>> newcomers;
    for (int i = 0; i < EXTRA; ++i) {
        newcomers.push_back(std::make_unique<RawConnection>(server.port()));
        ASSERT_TRUE(newcomers.back()->open());
        newcomers.back()->send("GET /healthz HTTP/1.1\r\nHost: a\r\n\r\n");
        EXPECT_EQ(status_line(newcomers.back()->receive(1000)), "HTTP/1.1 200 OK") << i;
        // The order of acceptance decides who goes: newcomer 0 displaces held[0], newcomer 7
        // displaces held[7].
        EXPECT_TRUE(held[static_cast<std::size_t>(i)]->closed_within(1000)) << i;
    }
    // Eight newcomers cost eight connections, so the last one held must still be open.
    EXPECT_FALSE(held.back()->closed_within(100));
    const auto start = std::chrono::steady_clock::now();
    // Linux accepts any 127.x.x.x address as a loopback source, so this connection counts as a
    // different client.
    RawConnection other(server.port(), "127.0.0.2");
    ASSERT_TRUE(other.open());
    other.send("GET /healthz HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(status_line(other.receive(1000)), "HTTP/1.1 200 OK");
    EXPECT_LT(std::chrono::steady_clock::now() - start, PROMPT);
}

TEST(Hostile, SlowBodiesLockNoOneOut) {
    constexpr int CAP = 64;
    const TempDir dir;
    ServerProcess server(
        dir.path() + "/data", 0,
        {"--max-connections", std::to_string(CAP), "--no-access-log", "--rate-limit", "0"});
    ASSERT_GT(server.port(), 0) << server.log();
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < CAP; ++i) {
        slow.push_back(std::make_unique<RawConnection>(server.port(),
                                                       "127.0.0." + std::to_string(10 + i % 4)));
        ASSERT_TRUE(slow.back()->open()) << i;
        // Announces 1000 bytes and sends one, so the service is left waiting for the other 999.
        slow.back()->send(
            "POST /api/submissions HTTP/1.1\r\nHost: a\r\nContent-Type: application/json\r\n"
            "Content-Length: 1000\r\n\r\n{");
    }
    // Once their rate shows, a trickling body's slot goes to a newcomer.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_TRUE(answered_promptly(server.port()));
    // Under the least rate a body must keep, each is cut within a few seconds.
    EXPECT_TRUE(slow.front()->closed_within(5000));
    EXPECT_TRUE(slow.back()->closed_within(5000));
}

TEST(Hostile, IdleSocketsGetLittleTimeWhenConnectionsRunShort) {
    // Three quarters of 8 is 6, so the sixth, seventh and eighth sockets arrive when connections
    // count as short.
    constexpr int CAP = 8;
    const TempDir dir;
    // With the limit per address switched off, one address can fill all eight places and only the
    // total matters.
    ServerProcess server(dir.path() + "/data", 0,
                         {"--max-connections", std::to_string(CAP), "--no-access-log",
                          "--max-connections-per-address", "0"});
    ASSERT_GT(server.port(), 0) << server.log();
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < CAP; ++i) {
        held.push_back(std::make_unique<RawConnection>(server.port()));
        ASSERT_TRUE(held.back()->open()) << i;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // accepted in this order
    }
    // The first five came while fewer than three quarters were open: they keep the head time.
    EXPECT_TRUE(held.back()->closed_within(3000));
    // Checked after the last socket has closed: the oldest one is still open, so the shorter time
    // went to the late arrivals and not to everyone.
    EXPECT_FALSE(held.front()->closed_within(100));
    EXPECT_TRUE(answered_promptly(server.port()));
}

TEST(Hostile, AKnownSessionIdOpensNoOneElsesHistory) {
    const TempDir dir;
    ServerProcess server(dir.path() + "/data", 0, {"--rate-limit", "0", "--no-access-log"});
    ASSERT_GT(server.port(), 0) << server.log();
    int duration = 100;
    const auto post = [&](const std::string& session, bool keyed) {
        SubmissionPayload p = sample_submission();
        // A repeated document would be answered with the earlier id and 200, and the comparisons
        // below need a separate id for each upload.
        p.testDuration = duration++;  // every document differs
        p.sessionId = session;
        p.sessionKeyed = keyed;
        const Reply reply = post_json(server.port(), "/api/submissions", to_json(p));
        EXPECT_EQ(reply.status, 201) << reply.body;
        return reply.status == 201 ? nlohmann::json::parse(reply.body).at("id").get<std::string>()
                                   : std::string("none");
    };
    const auto page = [&](const std::string& id) {
        return http_request(server.port(), "GET", "/results/" + id).body;
    };
    // The victim's id is the guessable one of its host name and CPU model.
    const std::string guessable = "cli-0000000017c93ee2";
    const std::string victim[] = {post(guessable, false), post(guessable, false)};
    const std::string keyed[] = {post("cli-5e1f0a22b3c4d5e6", true),
                                 post("cli-5e1f0a22b3c4d5e6", true)};
    // The intruder tries the victim's session id both ways, unkeyed and claiming to be keyed. The
    // loops below then check both directions, as neither side's page may name the other's results.
    const std::string intruder[] = {post(guessable, false), post(guessable, true)};
    for (const std::string& id : intruder) {
        const std::string text = page(id);
        for (const std::string& other : victim) {
            EXPECT_EQ(text.find(other), std::string::npos)
                << "intruder " << id << " sees " << other;
        }
    }
    for (const std::string& id : victim) {
        const std::string text = page(id);
        for (const std::string& other : intruder) {
            EXPECT_EQ(text.find(other), std::string::npos) << "victim " << id << " sees " << other;
        }
    }
    EXPECT_EQ(page(victim[0]).find(victim[1]), std::string::npos);  // no history for such ids
    EXPECT_NE(page(keyed[0]).find(keyed[1]), std::string::npos);    // a keyed machine keeps its own
}

TEST(Hostile, ALineBeforeTheProxysDoesNotEscapeTheRateLimit) {
    constexpr int LIMIT = 2;
    const TempDir dir;
    ServerProcess server(dir.path() + "/data", 0,
                         {"--rate-limit", std::to_string(LIMIT), "--trusted-proxy", "127.0.0.1"});
    ASSERT_GT(server.port(), 0) << server.log();
    // Runs one time more than the limit: requests 0 and 1 are accepted, request 2 must get 429.
    for (int i = 0; i <= LIMIT; ++i) {
        SubmissionPayload p = sample_submission();
        p.testDuration = 100 + i;
        const std::string body = to_json(p);
        RawConnection raw(server.port());
        ASSERT_TRUE(raw.open());
        // The first X-Forwarded-For line changes with every request, as a client could make it,
        // while the second stays the same, as the proxy would add it. If the first were counted,
        // each request would look like a new address and the third would pass.
        raw.send(
            "POST /api/submissions HTTP/1.1\r\nHost: a\r\nContent-Type: application/json\r\n"
            "X-Forwarded-For: 10.9.9." +
            std::to_string(i) + "\r\nX-Forwarded-For: 203.0.113.5\r\nContent-Length: " +
            std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        EXPECT_EQ(status_line(raw.receive(ANSWER_WAIT_MS)),
                  i < LIMIT ? "HTTP/1.1 201 Created" : "HTTP/1.1 429 Too Many Requests")
            << i;
    }
    RawConnection marked(server.port());
    ASSERT_TRUE(marked.open());
    marked.send("GET /healthz HTTP/1.1\r\nHost: a\r\nX-Forwarded-For: <b>\"x\"</b>\t" +
                std::string(8000, 'y') + "\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(status_line(marked.receive(ANSWER_WAIT_MS)), "HTTP/1.1 200 OK");
    std::string logged;
    // The log line may appear after the answer, so the log is read again for up to a second.
    for (int i = 0; i < 50 && logged.find("/healthz") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        logged = server.log();
    }
    const std::string line = logged.substr(logged.rfind('\n', logged.find("/healthz")) + 1);
    // The address is the text between the line's first space and " GET ". The header's first 11
    // characters are markup, quotes and a tab, written as \x escapes where needed; 53 letters
    // follow to make 64, then dots mark the cut. The 64 counts characters received, not the longer
    // escaped form.
    EXPECT_EQ(line.substr(line.find(' ') + 1, line.find(" GET ") - line.find(' ') - 1),
              "\\x3cb\\x3e\\x22x\\x22\\x3c/b\\x3e\\x09" + std::string(64 - 11, 'y') + "...")
        << line;
}

TEST(Hostile, FullDescriptorTableRestsInsteadOfSpinning) {
    constexpr int DESCRIPTORS = 256;
    constexpr int SOCKETS = 300;
    const TempDir dir;
    // prlimit lowers the limit and then runs the service in its own place, so the process watched
    // below is the service itself.
    ServerProcess server(
        dir.path() + "/data", 0, {"--no-access-log", "--max-connections-per-address", "0"},
        ErrorOutput::File, {"prlimit", "--nofile=" + std::to_string(DESCRIPTORS), "--"});
    ASSERT_GT(server.port(), 0) << server.log();
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < SOCKETS; ++i) {
        held.push_back(std::make_unique<RawConnection>(server.port()));
        // Connecting succeeds even after the service has run out of descriptors, because the
        // kernel completes connections and queues them until they are accepted.
        ASSERT_TRUE(held.back()->open()) << i;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // it accepts what it can
    const double before = cpu_seconds(server.pid());
    std::this_thread::sleep_for(std::chrono::seconds(2));
    // Retrying a failing accept without a pause would use close to 2 seconds of processor time in
    // these 2 seconds; 0.3 allows about 15 percent of one core.
    EXPECT_LT(cpu_seconds(server.pid()) - before, 0.3);
    // Closing the clients frees descriptors, after which the service must accept again without a
    // restart.
    held.clear();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the closes are seen
    EXPECT_TRUE(answered_promptly(server.port()));
    EXPECT_TRUE(server.running());
}

}  // namespace
}  // namespace calorimon::testing
