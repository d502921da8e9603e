// The service program killed without warning while uploads arrive: every upload it answered with
// 201 must be there after a restart. And a polite stop ends it cleanly.
#include <signal.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "server/support/http_client.h"
#include "server/support/server_process.h"
#include "support/documents.h"
#include "support/fixture.h"

namespace calorimon::testing {
namespace {

// Client threads post distinct uploads and note the id of each one answered with 201, while the
// main thread waits for enough answers and then kills the server. A second server on the same data
// folder must then serve every noted id. The list of ids is shared under a mutex until the clients
// are joined. The other test stops a fresh server with each of two polite signals and expects exit
// status 0.
constexpr int CLIENTS = 4;
constexpr int MAX_UPLOADS_PER_CLIENT = 5000;
constexpr std::size_t ANSWERS_BEFORE_KILL = 200;
constexpr auto MAX_LOAD_TIME = std::chrono::seconds(20);

std::string upload(int client, int i) {
    SubmissionPayload p = sample_submission();
    // Each client has its own range of 5000 durations: client 0 sends 1 to 5000, and client 2 at i
    // = 7 sends 10008.
    p.testDuration = 1 + client * MAX_UPLOADS_PER_CLIENT + i;  // every document differs
    return to_json(p);
}

TEST(CrashSafety, EveryAnsweredUploadSurvivesAKill) {
    const TempDir dir;
    const std::string data = dir.path() + "/data";
    std::mutex mutex;
    std::vector<std::string> answered;
    {
        ServerProcess server(data, 0, {"--rate-limit", "0", "--no-access-log"});
        ASSERT_GT(server.port(), 0) << server.log();
        std::atomic<bool> killed{false};
        std::vector<std::thread> clients;
        for (int c = 0; c < CLIENTS; ++c) {
            // The client number is copied because the loop goes on changing it; the rest is shared
            // by reference, which holds as the threads are joined before this scope ends.
            clients.emplace_back([&, c] {
                for (int i = 0; i < MAX_UPLOADS_PER_CLIENT && !killed; ++i) {
                    const Reply reply = post_json(server.port(), "/api/submissions", upload(c, i));
                    if (reply.status != 201) {
                        return;  // the server is gone
                    }
                    std::lock_guard<std::mutex> lock(mutex);
                    // Only an upload whose answer arrived is noted. One cut off by the kill may be
                    // stored or not, and the test makes no claim about it.
                    answered.push_back(nlohmann::json::parse(reply.body).at("id"));
                }
            });
        }
        const auto deadline = std::chrono::steady_clock::now() + MAX_LOAD_TIME;
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (answered.size() >= ANSWERS_BEFORE_KILL) {
                    break;
                }
            }
            // Ends the wait when the server is too slow, so that the count check after the joins
            // fails instead of the test hanging.
            if (std::chrono::steady_clock::now() > deadline) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        server.signal_and_wait(SIGKILL, 5000);
        // Set only after the kill, so the clients are still uploading when the signal lands.
        killed = true;
        for (auto& client : clients) {
            client.join();
        }
    }
    ASSERT_GE(answered.size(), ANSWERS_BEFORE_KILL);

    ServerProcess restarted(data, 0, {"--no-access-log"});
    ASSERT_GT(restarted.port(), 0) << restarted.log();
    std::size_t missing = 0;
    for (const std::string& id : answered) {
        const Reply reply = http_request(restarted.port(), "GET", "/api/results/" + id);
        missing += reply.status == 200 ? 0 : 1;
    }
    EXPECT_EQ(missing, 0u) << "of " << answered.size() << " answered uploads";
}

TEST(CrashSafety, StopsCleanlyOnSigterm) {
    for (int signal : {SIGTERM, SIGINT}) {
        const TempDir dir;
        ServerProcess server(dir.path() + "/data", 0);
        ASSERT_GT(server.port(), 0) << server.log();
        EXPECT_EQ(post_json(server.port(), "/api/submissions", upload(0, 0)).status, 201);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(server.signal_and_wait(signal, 5000), 0);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_NE(server.log().find("calorimon-server stopped"), std::string::npos);
    }
}

}  // namespace
}  // namespace calorimon::testing
