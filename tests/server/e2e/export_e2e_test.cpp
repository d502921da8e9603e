// calorimon-server --export FILE over a data folder filled through the real service, and the
// running service writing and serving its own export.
#include <sys/wait.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "server/support/gunzip.h"
#include "server/support/http_client.h"
#include "server/support/server_process.h"
#include "support/documents.h"
#include "support/fixture.h"

namespace calorimon::testing {
namespace {

using Json = nlohmann::json;

// Fills a data folder through a running service, lets that service go out of scope, then runs the
// program again with --export and unpacks what it wrote. The ids returned by the posts are the
// reference: those of plausible, undeleted results must equal the ids in the export, while the
// implausible and the deleted one stay out. A second case asks for a file in a folder that does
// not exist and checks the exit status and the message.
constexpr const char* FORM = "application/x-www-form-urlencoded";

struct ExportRun {
    // Stays -1 when the command could not be started or did not exit normally, so it cannot be
    // taken for a real exit status.
    int status = -1;
    std::string out;  // standard output and error together
};

ExportRun export_to(const std::string& data, const std::string& file) {
    // The shell splits this line, so both paths stand in single quotes and must contain none
    // themselves. The final 2>&1 sends error messages into the same pipe.
    const std::string command = std::string(CALORIMON_SERVER_BINARY) + " --data '" + data +
                                "' --export '" + file + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ExportRun run;
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 4096> buffer{};
    std::size_t got = 0;
    // Reading to the end before pclose matters: a child with much to say would otherwise block on
    // a full pipe.
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        run.out.append(buffer.data(), got);
    }
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Posts the document and returns the service's answer to it.
Json post(int port, const SubmissionPayload& p) {
    const Reply posted = post_json(port, "/api/submissions", to_json(p));
    EXPECT_EQ(posted.status, 201) << posted.body;
    return Json::parse(posted.body);
}

TEST(ExportCommand, WritesEveryPlausibleResultAndNothingElse) {
    const TempDir dir;
    const std::string data = dir.path() + "/data";
    std::set<std::string> expected;
    std::string session;
    {
        // The inner block ends the service object before the export command opens the same folder.
        ServerProcess server(data, 0, {"--rate-limit", "0", "--no-access-log"});
        ASSERT_GT(server.port(), 0) << server.log();
        const int port = server.port();
        // the service writes its first export at start, before any result came
        Reply first;
        // Up to 200 tries, 50 ms apart, give the service about ten seconds for its first export.
        for (int i = 0; i < 200 && first.status != 200; ++i) {
            first = http_request(port, "GET", "/data/results.ndjson.gz");
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_EQ(first.status, 200) << first.body;
        EXPECT_EQ(gunzip(first.body), std::optional<std::string>(""));
        // An entity tag is sent with its quotes, so 66 characters leave 64 for the value.
        EXPECT_EQ(first.header("etag").size(), 66u);

        for (int i = 0; i < 3; ++i) {
            SubmissionPayload p = sample_submission();
            // Loads of 70, 71 and 72 make three different documents; a repeated one would not be
            // answered 201, which post() expects.
            p.cpuTempLoad = 70.0 + i;
            p.record = sample_record(5);
            session = p.sessionId.value_or("");
            expected.insert(post(port, p).at("id").get<std::string>());
        }
        SubmissionPayload implausible = sample_submission();
        implausible.cpuTempIdle = 95.0;  // above load: stored, but marked
        const std::string marked = post(port, implausible).at("id");
        SubmissionPayload deleted = sample_submission();
        deleted.cpuTempLoad = 81.0;
        const Json gone = post(port, deleted);
        const Reply removed =
            http_request(port, "POST", "/results/" + gone.at("id").get<std::string>() + "/delete",
                         "token=" + gone.at("deleteToken").get<std::string>(), FORM);
        EXPECT_EQ(removed.status, 200) << removed.body;
        EXPECT_EQ(expected.count(marked), 0u);
    }
    // An empty string is found at position 0 of every text, so the search for the session below
    // needs a real id.
    ASSERT_FALSE(session.empty());

    const std::string file = dir.path() + "/open.ndjson.gz";
    const ExportRun run = export_to(data, file);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("wrote 3 results"), std::string::npos) << run.out;
    const std::string packed = read_bytes(file);
    const auto text = gunzip(packed);
    ASSERT_TRUE(text) << "not one gzip member";
    EXPECT_EQ(text->find("sessionId"), std::string::npos);
    EXPECT_EQ(text->find(session), std::string::npos);
    std::set<std::string> ids;
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);) {
        const Json row = Json::parse(line);
        EXPECT_EQ(row.at("schemaVersion"), 1);
        // Five samples went in through sample_record(5), and all five must come out.
        EXPECT_EQ(row.at("record").at("cpuTemp").size(), 5u);
        EXPECT_FALSE(row.at("figures").at("cpu").is_null());
        ids.insert(row.at("id").get<std::string>());
    }
    // Comparing whole sets catches a missing id as well as an extra one, such as the marked or the
    // deleted result.
    EXPECT_EQ(ids, expected);
}

TEST(ExportCommand, EndsWithStatusOneAndSaysWhyWhenItCannotWrite) {
    const TempDir dir;
    const ExportRun run = export_to(dir.path() + "/data", dir.path() + "/no/such/folder/x.gz");
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find("export failed: cannot create"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace calorimon::testing
