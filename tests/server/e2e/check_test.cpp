// calorimon-server --check on a real data folder: quiet success on true counts, status 1 and the
// drifted table named once a count is off.
#include <sys/wait.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <cstdio>

#include "server/support/http_client.h"
#include "server/support/server_process.h"
#include "support/documents.h"
#include "support/fixture.h"

namespace calorimon::testing {
namespace {

// Runs the server binary in its check mode through a shell and keeps its exit status and combined
// output. The test fills a data folder through a live server, whose scope closes before the first
// check. It checks the folder once as the server left it and once after raising n by one in every
// row of cooler_values, so the two outcomes differ by that edit alone.
struct CheckRun {
    // Stays -1 when the pipe cannot be opened, and is set to -1 when the shell ends by a signal,
    // so neither passes for an exit status.
    int status = -1;
    std::string out;
};

CheckRun check(const std::string& data) {
    const std::string command =
        std::string(CALORIMON_SERVER_BINARY) + " --check --data '" + data + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    CheckRun run;
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 4096> buffer{};
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        run.out.append(buffer.data(), got);
    }
    const int status = ::pclose(pipe);
    // pclose gives a wait status, not the exit code: an exit with 1 usually arrives as 256, and
    // WEXITSTATUS turns it back into 1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(CheckCommand, ReportsCountsThatDriftedFromTheResults) {
    const TempDir dir;
    const std::string data = dir.path() + "/data";
    {
        ServerProcess server(data, 0, {"--rate-limit", "0", "--no-access-log"});
        ASSERT_GT(server.port(), 0) << server.log();
        for (int i = 0; i < 5; ++i) {
            SubmissionPayload p = sample_submission();
            p.cpuTempLoad = 70.0 + i;
            ASSERT_EQ(post_json(server.port(), "/api/submissions", to_json(p)).status, 201);
        }
    }
    const CheckRun clean = check(data);
    EXPECT_EQ(clean.status, 0) << clean.out;
    EXPECT_NE(clean.out.find("cohort_values: 0 rows differ from a recount"), std::string::npos)
        << clean.out;

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data + "/calorimon.sqlite3").c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "UPDATE cooler_values SET n = n + 1", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const CheckRun drifted = check(data);
    EXPECT_EQ(drifted.status, 1) << drifted.out;
    EXPECT_NE(drifted.out.find("cooler_values: 10 rows differ from a recount"), std::string::npos)
        << drifted.out;
}

}  // namespace
}  // namespace calorimon::testing
