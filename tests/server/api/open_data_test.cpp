// The open-data export: its lines, its file and digest, its README, and how the service serves it.
#include "server/api/open_data.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "common/protocol/paths.h"
#include "common/util/sha256.h"
#include "server/api/result_json.h"
#include "server/http/request_rules.h"
#include "server/support/fake_store.h"
#include "server/support/gunzip.h"
#include "server/support/http_client.h"
#include "server/support/test_service.h"
#include "support/documents.h"
#include "support/fixture.h"

namespace calorimon::testing {
namespace {

using namespace server;
using Json = nlohmann::ordered_json;

constexpr std::int64_t NOW = 1'700'000'000'000;

std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Adds a result to the fake store with an id of its own.
void add_result(FakeStore& store, const std::string& id, SubmissionPayload payload,
                std::vector<std::string> reasons = {}) {
    Arrival arrival{id, "digest-" + id, NOW, NOW};
    store.add_submission({arrival, std::move(reasons), std::move(payload), {}}, [](AddOutcome) {});
}

// Returns the lines of the export file, each parsed.
std::vector<Json> export_lines(const std::string& file) {
    const auto text = gunzip(read_bytes(file));
    EXPECT_TRUE(text) << "not a gzip file: " << file;
    std::vector<Json> lines;
    std::istringstream in(text.value_or(""));
    for (std::string line; std::getline(in, line);) {
        lines.push_back(Json::parse(line));
    }
    return lines;
}

// The names of the folder's files.
std::set<std::string> files_in(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

TEST(OpenData, WritesALineWithTheDocumentAndFiguresButNeverTheSession) {
    ExportedResult row;
    row.result = {"abc", NOW, {}, sample_submission()};
    row.result.payload.sessionKeyed = true;
    row.result.payload.record = sample_record(3);
    row.figures.cpu = {Reading::Steady, 71.5, 88.0, 0.58};
    row.figures.gpu_group = "RTX 4070";
    ASSERT_TRUE(row.result.payload.sessionId);
    const std::string line = exported_json(row);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(line.find(*row.result.payload.sessionId), std::string::npos);
    const Json json = Json::parse(line);
    EXPECT_EQ(json.at("schemaVersion"), EXPORT_SCHEMA_VERSION);
    EXPECT_EQ(json.at("id"), "abc");
    EXPECT_EQ(json.at("receivedAt"), "2023-11-14T22:13:20Z");
    EXPECT_FALSE(json.contains("sessionId"));
    EXPECT_FALSE(json.contains("sessionKeyed"));
    EXPECT_EQ(json.at("record").at("cpuTemp").size(), 3u);
    EXPECT_EQ(json.at("figures").at("cpu").at("reading"), "steady");
    EXPECT_EQ(json.at("figures").at("cpu").at("temperature"), 71.5);
    EXPECT_EQ(json.at("figures").at("cpu").at("thermalResistance"), 0.58);
    EXPECT_TRUE(json.at("figures").at("gpu").is_null());
    EXPECT_EQ(json.at("figures").at("gpuGroup"), "RTX 4070");

    // the members the README lists, in order, and each with the name and value of the API's
    std::vector<std::string> listed;
    for (const auto& [name, what] : exported_members()) {
        listed.push_back(name);
    }
    std::vector<std::string> written;
    for (const auto& member : json.items()) {
        written.push_back(member.key());
    }
    EXPECT_EQ(written, listed);
    const Json api = Json::parse(submission_json(row.result));
    for (const auto& member : api.items()) {
        if (member.key() != "implausible" && member.key() != "implausibleReasons") {
            EXPECT_EQ(json.at(member.key()), member.value()) << member.key();
        }
    }
}

TEST(OpenData, WritesThePlausibleResultsCompressedWithTheirDigestBeside) {
    const TempDir dir;
    FakeStore store;
    add_result(store, "r1", sample_submission());
    add_result(store, "r2", sample_submission(), {"made up"});
    add_result(store, "r3", sample_submission());
    const std::string file = dir.path() + "/" + EXPORT_FILE_NAME;

    const ExportOutcome outcome = write_export(store, file);
    ASSERT_TRUE(std::holds_alternative<ExportWritten>(outcome)) << export_log_line(file, outcome);
    const ExportWritten& written = std::get<ExportWritten>(outcome);
    const std::string bytes = read_bytes(file);
    EXPECT_EQ(written.rows, 2);
    EXPECT_EQ(written.bytes, bytes.size());
    EXPECT_EQ(written.digest, sha256_hex(bytes));
    const std::vector<Json> lines = export_lines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].at("id"), "r1");
    EXPECT_EQ(lines[1].at("id"), "r3");
    EXPECT_EQ(files_in(dir.path()),
              (std::set<std::string>{EXPORT_FILE_NAME, std::string(EXPORT_FILE_NAME) + ".sha256"}));

    auto opened = open_export(file);
    ASSERT_TRUE(std::holds_alternative<OpenExport>(opened));
    const OpenExport& open = std::get<OpenExport>(opened);
    EXPECT_EQ(open.etag, "\"" + written.digest + "\"");
    EXPECT_EQ(open.size, bytes.size());
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(open.modified_s, info.st_mtim.tv_sec);
}

TEST(OpenData, LeavesTheFileInPlaceWhenAnExportFailsOrIsStopped) {
    const TempDir dir;
    FakeStore store;
    add_result(store, "r1", sample_submission());
    const std::string file = dir.path() + "/" + EXPORT_FILE_NAME;
    ASSERT_TRUE(std::holds_alternative<ExportWritten>(write_export(store, file)));
    const std::string before = read_bytes(file);
    add_result(store, "r2", sample_submission());

    EXPECT_TRUE(
        std::holds_alternative<ExportStopped>(write_export(store, file, [] { return false; })));
    // what an export that crashed left is gone with the next one
    dir.write(std::string(EXPORT_FILE_NAME) + ".partial-999999", "half");
    dir.write(std::string(EXPORT_FILE_NAME) + ".sha256.partial-999999", "half");
    dir.write(std::string(EXPORT_FILE_NAME) + ".partial-notes", "kept");
    store.fail_reads(StoreFailure{"disk on fire"});
    const ExportOutcome failed = write_export(store, file);
    ASSERT_TRUE(std::holds_alternative<ExportFailure>(failed));
    EXPECT_NE(std::get<ExportFailure>(failed).message.find("disk on fire"), std::string::npos);
    EXPECT_EQ(read_bytes(file), before);
    EXPECT_EQ(files_in(dir.path()),  // no partial file left behind
              (std::set<std::string>{EXPORT_FILE_NAME, std::string(EXPORT_FILE_NAME) + ".sha256",
                                     std::string(EXPORT_FILE_NAME) + ".partial-notes"}));
    EXPECT_TRUE(std::holds_alternative<OpenExport>(open_export(file)));

    const std::string elsewhere = dir.path() + "/missing/" + EXPORT_FILE_NAME;
    EXPECT_TRUE(std::holds_alternative<ExportFailure>(write_export(store, elsewhere)));
}

TEST(OpenData, OpensAnExportOnlyWithTheDigestOfThatVeryFile) {
    const TempDir dir;
    FakeStore store;
    const std::string file = dir.path() + "/" + EXPORT_FILE_NAME;
    EXPECT_TRUE(std::holds_alternative<NoExport>(open_export(file)));
    ASSERT_TRUE(std::holds_alternative<ExportWritten>(write_export(store, file)));
    ASSERT_TRUE(std::holds_alternative<OpenExport>(open_export(file)));
    // another file of the same bytes renamed into place: the digest kept names the old one
    const std::string copy = dir.write("copy", read_bytes(file));
    ASSERT_EQ(std::rename(copy.c_str(), file.c_str()), 0);
    EXPECT_TRUE(std::holds_alternative<ExportFailure>(open_export(file)));
}

TEST(OpenData, IsDueWhenMissingOrADayOld) {
    struct Case {
        std::optional<std::int64_t> modified;
        std::int64_t due_in;
    };
    const Case cases[] = {
        {std::nullopt, 0},
        {NOW, EXPORT_EVERY_MS},
        {NOW - 1000, EXPORT_EVERY_MS - 1000},
        {NOW - EXPORT_EVERY_MS, 0},
        {NOW - 3 * EXPORT_EVERY_MS, 0},
        {NOW + 5000, EXPORT_EVERY_MS},  // written by a clock ahead of ours
    };
    for (const Case& c : cases) {
        EXPECT_EQ(export_due_in_ms(c.modified, NOW), c.due_in) << c.modified.value_or(-1);
    }
}

TEST(OpenData, ReadmeNamesTheMembersTheLicenceAndWhenItIsMade) {
    const std::string text = export_readme();
    for (const std::string& needed :
         {std::string("CC0 1.0"), std::string("https://creativecommons.org/publicdomain/zero/1.0/"),
          std::string(EXPORT_PATH), std::string("once a day"), std::string("schemaVersion"),
          std::to_string(EXPORT_SCHEMA_VERSION)}) {
        EXPECT_NE(text.find(needed), std::string::npos) << needed;
    }
    for (const auto& [name, what] : exported_members()) {
        EXPECT_NE(text.find("  " + name + ": "), std::string::npos) << name;
    }
    EXPECT_EQ(text.find("sessionId:"), std::string::npos);
}

// Service options that serve the export in `file`.
ServiceOptions serving(const std::string& file) {
    ServiceOptions options = TestService::quiet();
    options.export_file = file;
    return options;
}

// Returns the head of a HEAD request's answer, read until the connection closes.
std::string head_of(int port, const std::string& target) {
    RawConnection connection(port);
    connection.send("HEAD " + target + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    return connection.receive(5000);
}

TEST(OpenDataRoutes, ServesTheExportWithItsValidators) {
    const TempDir dir;
    FakeStore store;
    add_result(store, "r1", sample_submission());
    const std::string file = dir.path() + "/" + EXPORT_FILE_NAME;
    ASSERT_TRUE(std::holds_alternative<ExportWritten>(write_export(store, file)));
    const std::string bytes = read_bytes(file);
    TestService service(serving(file), {}, &store);

    const Reply got = http_request(service.port(), "GET", std::string(EXPORT_PATH), "", "",
                                   {{"Accept-Encoding", "gzip"}});
    ASSERT_EQ(got.status, 200) << got.body;
    EXPECT_EQ(got.header("content-type"), "application/gzip");
    EXPECT_EQ(got.header("content-length"), std::to_string(bytes.size()));
    EXPECT_EQ(got.header("content-encoding"), "");  // the file is sent as it is
    EXPECT_EQ(got.header("etag"), "\"" + sha256_hex(bytes) + "\"");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(got.header("last-modified"), http_date(info.st_mtim.tv_sec));
    EXPECT_EQ(got.body, bytes);

    for (const std::string& tag : {got.header("etag"), "W/" + got.header("etag"),
                                   std::string("\"other\", ") + got.header("etag")}) {
        const Reply again = http_request(service.port(), "GET", std::string(EXPORT_PATH), "", "",
                                         {{"If-None-Match", tag}});
        EXPECT_EQ(again.status, 304) << tag;
        EXPECT_EQ(again.body, "");
        EXPECT_EQ(again.header("etag"), got.header("etag"));
    }
    EXPECT_EQ(http_request(service.port(), "GET", std::string(EXPORT_PATH), "", "",
                           {{"If-None-Match", "\"other\""}})
                  .status,
              200);
    const std::string head = head_of(service.port(), std::string(EXPORT_PATH));
    EXPECT_NE(head.find("Content-Length: " + std::to_string(bytes.size()) + "\r\n"),
              std::string::npos)
        << head;
    EXPECT_EQ(head.substr(head.size() - 4), "\r\n\r\n");  // and no body

    const Reply readme = http_request(service.port(), "GET", std::string(EXPORT_README_PATH));
    EXPECT_EQ(readme.status, 200);
    EXPECT_EQ(readme.header("content-type"), "text/plain; charset=utf-8");
    EXPECT_NE(readme.body.find("CC0 1.0"), std::string::npos);
}

TEST(OpenDataRoutes, AnswersUnavailableUntilTheFirstExportIsWritten) {
    const TempDir dir;
    FakeStore store;
    // a folder that does not exist: no export can be written there
    TestService service(serving(dir.path() + "/missing/" + EXPORT_FILE_NAME), {}, &store);
    const Reply got = http_request(service.port(), "GET", std::string(EXPORT_PATH));
    EXPECT_EQ(got.status, 503);
    EXPECT_EQ(got.header("retry-after"), std::to_string(EXPORT_RETRY_SECONDS));
}

// Fills the store with results whose cooler model is `bytes` of noise each, so that the export
// comes to about three quarters of rows * bytes compressed.
void add_noisy_results(FakeStore& store, int rows, std::size_t bytes) {
    std::mt19937 random(7);
    const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+/";
    for (int i = 0; i < rows; ++i) {
        SubmissionPayload p = sample_submission();
        p.coolingModel = std::string(bytes, ' ');
        for (char& c : *p.coolingModel) {
            c = letters[random() % letters.size()];
        }
        add_result(store, "r" + std::to_string(100000 + i), p);
    }
}

// Sends a GET of the export on a connection whose receive window stays small (128 KiB: a window
// below the loopback's segment size would make the sender wait on its persist timer).
std::unique_ptr<RawConnection> start_download(int port) {
    auto connection = std::make_unique<RawConnection>(port, "", 128 * 1024);
    connection->send("GET " + std::string(EXPORT_PATH) +
                     " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    return connection;
}

TEST(OpenDataRoutes, CutsAStalledDownloadAndLetsASlowOneFinishWhileANewExportComes) {
    const TempDir dir;
    FakeStore store;
    add_noisy_results(store, 2500, 4096);  // about 8 MB compressed, well beyond socket buffers
    const std::string file = dir.path() + "/" + EXPORT_FILE_NAME;
    ASSERT_TRUE(std::holds_alternative<ExportWritten>(write_export(store, file)));
    const std::uint64_t size = read_bytes(file).size();
    ASSERT_GT(size, 6'000'000u);
    ConnectionLimits limits;
    limits.write_time = std::chrono::milliseconds(1000);
    TestService service(serving(file), limits, &store);

    // a reader that takes nothing is cut once a part waits longer than the write time
    auto stalled = start_download(service.port());
    const auto began = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(http_request(service.port(), "GET", "/healthz").status, 200);
    std::this_thread::sleep_for(std::chrono::milliseconds(2300));
    const std::size_t taken = stalled->receive_up_to(size + 4096, 2000);
    EXPECT_LT(taken, size);
    EXPECT_TRUE(stalled->closed_within(2000));
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(20));

    // a reader that keeps taking a little at a time gets it all, though it takes far longer
    // than the write time, and a new export renamed in meanwhile does not change what it gets
    const std::string next = dir.mkdir("next") + "/" + EXPORT_FILE_NAME;
    add_result(store, "new", sample_submission());
    ASSERT_TRUE(std::holds_alternative<ExportWritten>(write_export(store, next)));
    auto slow = start_download(service.port());
    std::size_t got = slow->receive_up_to(256 * 1024, 2000);
    ASSERT_EQ(std::rename(digest_file(next).c_str(), digest_file(file).c_str()), 0);
    ASSERT_EQ(std::rename(next.c_str(), file.c_str()), 0);
    ASSERT_NE(std::filesystem::file_size(file), size);
    for (int step = 0; step < 400 && got < size; ++step) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const std::size_t piece = slow->receive_up_to(512 * 1024, 2000);
        if (piece == 0) {
            break;
        }
        got += piece;
    }
    // the head came first: the whole answer is the file's size and a few hundred bytes more
    EXPECT_GT(got, size);
    EXPECT_LT(got, size + 1024);
    EXPECT_TRUE(slow->closed_within(2000));
}

}  // namespace
}  // namespace calorimon::testing
