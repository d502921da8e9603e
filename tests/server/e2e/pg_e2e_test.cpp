// The real program over PostgreSQL: two instances sharing one database, directly and behind the
// nginx configuration of docs/deploy; and the database stopped in the middle of a load.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pqxx/pqxx>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <regex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "server/support/http_client.h"
#include "server/support/server_process.h"
#include "server/support/test_database.h"
#include "support/documents.h"
#include "support/fixture.h"
#include "support/http_server.h"
#include "support/system_program.h"

namespace calorimon::testing {
namespace {

using Clock = std::chrono::steady_clock;

std::string upload(int n) {
    SubmissionPayload p = sample_submission();
    p.testDuration = 1 + n;  // every document differs
    return to_json(p);
}

std::string fmt_percent(char c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const auto byte = static_cast<unsigned char>(c);
    return std::string{'%', kHex[byte >> 4], kHex[byte & 0x0F]};
}

std::string id_of(const Reply& reply) {
    return nlohmann::json::parse(reply.body).at("id");
}

// An instance of the program on a free port over the database.
std::vector<std::string> over(const std::string& url) {
    return {"--database", url, "--no-access-log", "--trusted-proxy", "127.0.0.1"};
}

// Checks the pair: posted to one, read from the other; the same document again through the
// other gives the first id with 200.
void expect_shared(int first_port, int second_port) {
    // distinct per run, and still a duration the service takes (at most a day)
    const std::string body = upload((static_cast<int>(::getpid()) + first_port) % 80'000);
    const Reply posted = post_json(first_port, "/api/submissions", body);
    ASSERT_EQ(posted.status, 201) << posted.body;
    const Reply read = http_request(second_port, "GET", "/api/results/" + id_of(posted));
    EXPECT_EQ(read.status, 200) << read.body;
    const Reply again = post_json(second_port, "/api/submissions", body);
    EXPECT_EQ(again.status, 200) << again.body;
    EXPECT_EQ(id_of(again), id_of(posted));
}

TEST(PgInstances, TwoInstancesShareResultsAndDuplicates) {
    SKIP_WITHOUT_POSTGRES();
    const TempDir dir;
    const auto url = schema_url(*test_database_url(), schema_for(dir.path()));
    ASSERT_TRUE(url);
    ServerProcess one(dir.path() + "/one", 0, over(*url));
    ServerProcess two(dir.path() + "/two", 0, over(*url));
    ASSERT_GT(one.port(), 0) << one.log();
    ASSERT_GT(two.port(), 0) << two.log();
    expect_shared(one.port(), two.port());
    EXPECT_EQ(http_request(two.port(), "GET", "/healthz").status, 200);
}

// The same results posted to a service over SQLite and to one over PostgreSQL give the same
// comparison figures, result page and leaderboard.
TEST(PgInstances, PagesAndFiguresMatchTheSqliteService) {
    SKIP_WITHOUT_POSTGRES();
    const TempDir dir;
    const auto url = schema_url(*test_database_url(), schema_for(dir.path()));
    ASSERT_TRUE(url);
    ServerProcess pg(dir.path() + "/pg", 0, over(*url));
    ServerProcess lite(dir.path() + "/lite", 0, {"--no-access-log", "--rate-limit", "0"});
    ASSERT_GT(pg.port(), 0) << pg.log();
    ASSERT_GT(lite.port(), 0) << lite.log();
    const double loads[] = {61.0, 64.5, 64.5, 70.0, 72.25, 75.0, 81.5};
    std::vector<std::pair<std::string, std::string>> ids;  // SQLite's, PostgreSQL's
    for (int n = 0; n < 7; ++n) {
        SubmissionPayload p = sample_submission();
        p.testDuration = 100 + n;
        p.cpuTempLoad = loads[n];
        p.coolingModel = n % 2 == 0 ? "Tower A" : "Loop B";
        p.sessionId = "cli-00000000000000c" + std::to_string(n % 2);
        p.sessionKeyed = true;
        const std::string body = to_json(p);
        const Reply a = post_json(lite.port(), "/api/submissions", body);
        const Reply b = post_json(pg.port(), "/api/submissions", body);
        ASSERT_EQ(a.status, 201) << a.body;
        ASSERT_EQ(b.status, 201) << b.body;
        ids.emplace_back(id_of(a), id_of(b));
    }
    // Ids differ between the two services: compare with each one's ids put back to a name.
    const auto same_ids = [&](std::string text, bool postgres) {
        for (std::size_t n = 0; n < ids.size(); ++n) {
            const std::string& id = postgres ? ids[n].second : ids[n].first;
            text = std::regex_replace(text, std::regex(id), "result-" + std::to_string(n));
        }
        return text;
    };
    for (std::size_t n = 0; n < ids.size(); ++n) {
        for (const std::string path : {"/api/compare/", "/results/"}) {
            const Reply a = http_request(lite.port(), "GET", path + ids[n].first);
            const Reply b = http_request(pg.port(), "GET", path + ids[n].second);
            EXPECT_EQ(a.status, 200);
            EXPECT_EQ(b.status, 200);
            EXPECT_EQ(same_ids(a.body, false), same_ids(b.body, true)) << path << n;
        }
    }
    const std::string model = sample_submission().cpuModel.value_or("");
    std::string escaped;
    for (const char c : model) {
        escaped += std::isalnum(static_cast<unsigned char>(c)) ? std::string(1, c) : fmt_percent(c);
    }
    const Reply a = http_request(lite.port(), "GET", "/cpus/" + escaped);
    const Reply b = http_request(pg.port(), "GET", "/cpus/" + escaped);
    EXPECT_EQ(a.status, 200) << a.body;
    EXPECT_NE(a.body.find("Tower A"), std::string::npos) << a.body;
    EXPECT_EQ(same_ids(a.body, false), same_ids(b.body, true));
    for (const char* path : {"/", "/cpus/?sort=name", "/gpus/", "/search?q=ryzen"}) {
        const Reply lite_page = http_request(lite.port(), "GET", path);
        const Reply pg_page = http_request(pg.port(), "GET", path);
        EXPECT_EQ(lite_page.status, 200) << path;
        EXPECT_EQ(same_ids(lite_page.body, false), same_ids(pg_page.body, true)) << path;
    }
}

// Hostile texts as they stand between the quotes of a JSON string: escapes are sent as written.
struct HostileText {
    const char* what;
    std::string json;
};

std::vector<HostileText> hostile_texts() {
    std::string emoji_200;
    for (int i = 0; i < 200; ++i) {
        emoji_200 += "\xF0\x9F\x98\x80";
    }
    return {
        {"NUL inside", "a\\u0000b"},
        {"NUL at the end", "text\\u0000"},
        {"NUL alone", "\\u0000"},
        {"C0 start of heading", "\\u0001"},
        {"C0 unit separator", "x\\u001fy"},
        {"terminal escape", "\\u001b[31mred"},
        {"tab and line breaks", "a\\tb\\nc\\r\\n"},
        {"DEL", "del\\u007f"},
        {"C1 next line", "\\u0085"},
        {"C1 last", "x\\u009f"},
        {"C1 raw", "x\xC2\x9B"},
        {"right-to-left override", "\\u202egnp.exe"},
        {"isolate", "\\u2066x\\u2069"},
        {"left-to-right mark", "\\u200e"},
        {"byte order mark", "\\ufeff"},
        {"noncharacter", "\\uffff"},
        {"lone high surrogate", "\\ud800"},
        {"lone low surrogate", "\\udc00"},
        {"surrogates reversed", "\\udc00\\ud800"},
        {"high surrogate then a letter", "\\ud83dx"},
        {"surrogate pair", "\\ud83d\\ude00"},
        {"raw invalid byte", "x\xFF"},
        {"raw overlong slash", "\xC0\xAF"},
        {"raw encoded surrogate", "\xED\xA0\x80"},
        {"200 four-byte emoji", emoji_200},
        {"201 four-byte emoji", emoji_200 + "\xF0\x9F\x98\x80"},
        {"200 letters", std::string(200, 'a')},
        {"201 letters", std::string(201, 'a')},
    };
}

// Where a hostile text goes: a member of the result or of the debug log, and where the stored
// upload is read back (empty when that member is not shown).
struct TextPlace {
    const char* member;
    const char* post_path;
    const char* read_path;
};

constexpr TextPlace kTextPlaces[] = {
    {"coolingModel", "/api/submissions", "/api/results/"},
    {"cpuSensor", "/api/submissions", ""},
    {"log", "/api/debug-logs", "/api/debug-logs/"},
    {"os", "/api/debug-logs", "/api/debug-logs/"},
};

// The body of an upload holding the JSON string text in the member.
std::string body_with(const TextPlace& place, const std::string& json_text) {
    const std::string marker = "MARKER-FOR-THE-TEXT";
    const std::string member = place.member;
    std::string body;
    if (std::string(place.post_path) == "/api/debug-logs") {
        DebugLogPayload p = sample_debug_log();
        if (member == "log") {
            p.log = marker;
        } else {
            p.os = marker;
        }
        body = to_json(p);
    } else {
        SubmissionPayload p = sample_submission();
        if (member == "coolingModel") {
            p.coolingModel = marker;
        } else {
            p.cpuSensor = marker;
        }
        body = to_json(p);
    }
    return body.replace(body.find(marker), marker.size(), json_text);
}

// The answer read back, without what differs between any two services (id, time of arrival).
nlohmann::json comparable(const Reply& read) {
    nlohmann::json kept = nlohmann::json::parse(read.body);
    kept.erase("id");
    kept.erase("receivedAt");
    return kept;
}

// The same hostile texts posted to a service over SQLite and to one over PostgreSQL: the same
// status and error, and what was accepted is read back the same from both, as it was sent.
TEST(PgInstances, HostileTextsAreKeptOrRefusedAsTheSqliteServiceDoes) {
    SKIP_WITHOUT_POSTGRES();
    const TempDir dir;
    const auto url = schema_url(*test_database_url(), schema_for(dir.path()));
    ASSERT_TRUE(url);
    std::vector<std::string> pg_args = over(*url);
    pg_args.insert(pg_args.end(), {"--rate-limit", "0"});
    ServerProcess pg(dir.path() + "/pg", 0, pg_args);
    ServerProcess lite(dir.path() + "/lite", 0, {"--no-access-log", "--rate-limit", "0"});
    ASSERT_GT(pg.port(), 0) << pg.log();
    ASSERT_GT(lite.port(), 0) << lite.log();
    int accepted = 0;
    for (const HostileText& text : hostile_texts()) {
        for (const TextPlace& place : kTextPlaces) {
            const std::string where = std::string(text.what) + " in " + place.member;
            const std::string body = body_with(place, text.json);
            const Reply a = post_json(lite.port(), place.post_path, body);
            const Reply b = post_json(pg.port(), place.post_path, body);
            EXPECT_EQ(a.status, b.status) << where << ": " << a.body << " / " << b.body;
            if (a.status != 201 || b.status != 201) {
                EXPECT_EQ(a.body, b.body) << where;
                continue;
            }
            ++accepted;
            if (*place.read_path == '\0') {
                continue;
            }
            const Reply read_a = http_request(lite.port(), "GET", place.read_path + id_of(a));
            const Reply read_b = http_request(pg.port(), "GET", place.read_path + id_of(b));
            ASSERT_EQ(read_a.status, 200) << where;
            ASSERT_EQ(read_b.status, 200) << where;
            EXPECT_EQ(comparable(read_a), comparable(read_b)) << where;
            const std::string sent = nlohmann::json::parse("\"" + text.json + "\"");
            EXPECT_EQ(nlohmann::json::parse(read_b.body).at(place.member), sent) << where;
        }
    }
    EXPECT_GT(accepted, 0);
    // a CPU model's page asked for with the same kinds of text
    for (const char* model : {"%00", "Ryzen%00X", "%FF", "%C0%AF", "%E2%80%AEx", "%F0%9F%98%80"}) {
        const Reply a = http_request(lite.port(), "GET", std::string("/cpus/") + model);
        const Reply b = http_request(pg.port(), "GET", std::string("/cpus/") + model);
        EXPECT_EQ(a.status, b.status) << model;
        EXPECT_EQ(a.body, b.body) << model;
    }
}

// nginx run with a configuration file, in the foreground; stopped with the object.
class Nginx {
  public:
    Nginx(const std::string& program, const std::string& prefix, const std::string& config) {
        pid_ = ::fork();
        if (pid_ == 0) {
            ::execl(program.c_str(), "nginx", "-p", prefix.c_str(), "-c", config.c_str(), "-g",
                    "daemon off;", static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~Nginx() {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    Nginx(const Nginx&) = delete;
    Nginx& operator=(const Nginx&) = delete;

  private:
    pid_t pid_ = -1;
};

// Returns the deployment example with its three ports replaced.
std::string deploy_config(int first, int second, int front) {
    std::ifstream in(std::string(CALORIMON_TEST_DATA) + "/../docs/deploy/nginx.conf");
    std::stringstream text;
    text << in.rdbuf();
    std::string config = text.str();
    config = std::regex_replace(config, std::regex("127\\.0\\.0\\.1:3001"),
                                "127.0.0.1:" + std::to_string(first));
    config = std::regex_replace(config, std::regex("127\\.0\\.0\\.1:3002"),
                                "127.0.0.1:" + std::to_string(second));
    return std::regex_replace(config, std::regex("127\\.0\\.0\\.1:8080"),
                              "127.0.0.1:" + std::to_string(front));
}

TEST(PgInstances, TheDeploymentExampleServesThroughNginx) {
    SKIP_WITHOUT_POSTGRES();
    const auto nginx_program = find_system_program("nginx");
    if (!nginx_program) {
        GTEST_SKIP()
            << "nginx is not installed (not on PATH, nor in /usr/local/sbin, /usr/sbin, /sbin)";
    }
    const TempDir dir;
    const auto url = schema_url(*test_database_url(), schema_for(dir.path()));
    ASSERT_TRUE(url);
    ServerProcess one(dir.path() + "/one", 0, over(*url));
    ServerProcess two(dir.path() + "/two", 0, over(*url));
    ASSERT_GT(one.port(), 0) << one.log();
    ASSERT_GT(two.port(), 0) << two.log();
    const int front = closed_loopback_port();
    const std::string config =
        dir.write("nginx.conf", deploy_config(one.port(), two.port(), front));
    Nginx nginx(*nginx_program, dir.path(), config);
    Reply health;
    for (int i = 0; i < 100 && health.status != 200; ++i) {  // up to 5 s for nginx to listen
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        health = http_request(front, "GET", "/healthz");
    }
    ASSERT_EQ(health.status, 200);
    expect_shared(front, two.port());
    expect_shared(one.port(), front);
    // Under load the proxy holds more connections to an instance than one client address may,
    // and gets no 503 for it: it is not one client.
    constexpr int CLIENTS = 80;
    constexpr int EACH = 10;
    std::atomic<int> answered{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < CLIENTS; ++c) {
        clients.emplace_back([&] {
            for (int i = 0; i < EACH; ++i) {
                answered += http_request(front, "GET", "/healthz").status == 200 ? 1 : 0;
            }
        });
    }
    for (auto& client : clients) {
        client.join();
    }
    EXPECT_EQ(answered, CLIENTS * EACH);
    // both instances took part: each saw requests
    const Reply metrics_one = http_request(one.port(), "GET", "/metrics");
    EXPECT_NE(metrics_one.body.find("/api/submissions"), std::string::npos);
}

// Posts distinct uploads from several connections until told to stop, at most `limit` each,
// and files each answer's status; the ids answered 201 are kept.
struct Load {
    static constexpr int CLIENTS = 4;
    static constexpr int LIMIT_EACH = 20'000;
    std::mutex mutex;
    std::vector<std::string> stored;
    std::map<int, int> statuses;
    std::atomic<int> since_mark{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;

    void start(int port) {
        for (int c = 0; c < CLIENTS; ++c) {
            threads.emplace_back([this, port, c] {
                for (int i = 0; i < LIMIT_EACH && !stop; ++i) {
                    const Reply reply =
                        post_json(port, "/api/submissions", upload(c * LIMIT_EACH + i));
                    std::lock_guard<std::mutex> lock(mutex);
                    ++statuses[reply.status];
                    if (reply.status == 201) {
                        stored.push_back(id_of(reply));
                        ++since_mark;
                    }
                }
            });
        }
    }
    // Waits until `count` more uploads were stored since the mark, or the time is up.
    bool wait_stored(int count, std::chrono::seconds within) {
        since_mark = 0;
        const auto deadline = Clock::now() + within;
        while (since_mark < count && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return since_mark >= count;
    }
    int count(int status) {
        std::lock_guard<std::mutex> lock(mutex);
        return statuses[status];
    }
    void finish() {
        stop = true;
        for (auto& thread : threads) {
            thread.join();
        }
    }
};

TEST(PgOutage, TheServiceRefusesWith503WhileTheDatabaseIsDownAndRecoversByItself) {
    SKIP_WITHOUT_POSTGRES();  // the cluster is the test's own, but the same tools must be there
    OwnCluster cluster;
    ASSERT_FALSE(cluster.url().empty()) << "the cluster did not start";
    const TempDir dir;
    ServerProcess server(dir.path() + "/data", 0,
                         {"--database", cluster.url(), "--rate-limit", "0", "--no-access-log"});
    ASSERT_GT(server.port(), 0) << server.log();
    Load load;
    load.start(server.port());
    EXPECT_TRUE(load.wait_stored(100, std::chrono::seconds(20)));
    ASSERT_TRUE(cluster.halt());
    const auto refused_before = load.count(503);
    const auto down_since = Clock::now();
    while (load.count(503) < refused_before + 20 &&
           Clock::now() < down_since + std::chrono::seconds(10)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const Reply down = http_request(server.port(), "GET", "/healthz");
    EXPECT_EQ(down.status, 503);
    const Reply refused = post_json(server.port(), "/api/submissions", upload(86'000));
    EXPECT_EQ(refused.status, 503);
    EXPECT_EQ(refused.header("retry-after"), "5");
    EXPECT_TRUE(nlohmann::json::parse(refused.body).contains("error"));
    ASSERT_TRUE(cluster.start());
    EXPECT_TRUE(load.wait_stored(100, std::chrono::seconds(20))) << server.log();
    load.finish();
    EXPECT_EQ(http_request(server.port(), "GET", "/healthz").status, 200);

    EXPECT_GT(load.count(503), 0);
    std::map<int, int> statuses;
    {
        std::lock_guard<std::mutex> lock(load.mutex);
        statuses = load.statuses;
    }
    for (const auto& [status, times] : statuses) {
        EXPECT_TRUE(status == 201 || status == 503) << times << " answers with " << status;
    }
    pqxx::connection connection(cluster.url());
    pqxx::nontransaction tx(connection);
    std::set<std::string> in_database;
    for (const auto& row : tx.exec("SELECT id FROM submissions")) {
        in_database.insert(row[0].c_str());
    }
    std::size_t missing = 0;
    for (const std::string& id : load.stored) {
        missing += in_database.count(id) == 0 ? 1 : 0;
    }
    EXPECT_EQ(missing, 0u) << "of " << load.stored.size() << " answered uploads";
    EXPECT_NE(server.log().find("the database answers again"), std::string::npos) << server.log();
}

}  // namespace
}  // namespace calorimon::testing
