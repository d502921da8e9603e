// The pages in a real browser: headless Chromium loads a result page and a debug page from the
// server program on loopback, the DOM holds the figures and the histogram, the console reports no
// blocked resource, and screenshots at desktop and phone widths land in the build's
// Testing/screenshots folder.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "server/support/http_client.h"
#include "server/support/server_process.h"
#include "support/documents.h"
#include "support/fixture.h"

namespace calorimon::testing {
namespace {

using Json = nlohmann::json;

constexpr const char* CHROMIUM = "/usr/bin/chromium";
constexpr int BROWSER_SECONDS = 90;

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct BrowserRun {
    std::string dom;
    std::string console;
};

// Runs headless Chromium once on the URL with the extra flags, its output in the folder.
BrowserRun browse(const TempDir& dir, const std::string& url, const std::string& flags) {
    const std::string out = dir.path() + "/browser.out";
    const std::string err = dir.path() + "/browser.err";
    const std::string command =
        "timeout " + std::to_string(BROWSER_SECONDS) + " " + CHROMIUM +
        " --headless --no-sandbox --disable-gpu --disable-quic --no-first-run"
        " --disable-background-networking --disable-component-update --disable-sync"
        " --enable-logging=stderr --v=0 --user-data-dir=" +
        dir.path() + "/profile " + flags + " '" + url + "' >" + out + " 2>" + err;
    const int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << command << "\n" << read_file(err);
    return {read_file(out), read_file(err)};
}

std::string id_of(const Reply& reply) {
    return Json::parse(reply.body).at("id");
}

class Browser : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(CHROMIUM)) {
            if (std::getenv("CALORIMON_REQUIRE_CHROMIUM") != nullptr) {
                FAIL() << CHROMIUM << " is missing, but CALORIMON_REQUIRE_CHROMIUM is set";
            }
            GTEST_SKIP() << CHROMIUM << " is missing (bash scripts/install-deps.sh test)";
        }
    }
};

TEST_F(Browser, ResultAndDebugPagesRenderWithoutPolicyViolations) {
    TempDir dir;
    ServerProcess server(dir.path() + "/data", 0, {"--no-access-log", "--rate-limit", "0"});
    ASSERT_NE(server.port(), 0) << server.log();
    const std::string base = "http://127.0.0.1:" + std::to_string(server.port());
    std::string id;
    for (int i = 0; i < 8; ++i) {
        SubmissionPayload p = sample_submission();
        p.cpuTempLoad = 70.0 + 2.0 * i;
        p.coolingModel = i % 2 == 0 ? "Tower <b>A</b>" : "Liquid \"B\"";
        p.sessionKeyed = true;  // one machine with its own key: its other runs are shown
        const Reply posted = post_json(server.port(), "/api/submissions", to_json(p));
        ASSERT_EQ(posted.status, 201) << posted.body;
        id = id_of(posted);  // the last: 84.0 °C, hotter than all seven others
    }
    const Reply logged = post_json(server.port(), "/api/debug-logs", to_json(sample_debug_log()));
    ASSERT_EQ(logged.status, 201) << logged.body;

    const BrowserRun result = browse(dir, base + "/results/" + id, "--dump-dom");
    for (const char* expected :
         {"84.0 °C", "cooler than <strong>0%</strong> of 7 results", "<svg class=\"histogram\"",
          "<rect class=\"bar mine\"", "Liquid \"B\"", "Runs of this machine", "rough"}) {
        EXPECT_NE(result.dom.find(expected), std::string::npos) << expected << "\n" << result.dom;
    }
    const BrowserRun debug = browse(dir, base + "/debug/" + id_of(logged), "--dump-dom");
    EXPECT_NE(debug.dom.find("<pre class=\"log\">Calorimon CLI Debug Log"), std::string::npos)
        << debug.dom;
    for (const BrowserRun* run : {&result, &debug}) {
        for (const char* violation : {"Content Security Policy", "Refused to"}) {
            EXPECT_EQ(run->console.find(violation), std::string::npos) << run->console;
        }
    }

    const std::string shots = std::string(CALORIMON_SCREENSHOT_DIR);
    std::filesystem::create_directories(shots);
    for (const auto& [name, url] : {std::pair<std::string, std::string>{"result", "/results/" + id},
                                    {"debug", "/debug/" + id_of(logged)}}) {
        for (const char* width : {"1280", "360"}) {
            const std::string file = shots + "/" + name + "-" + width + ".png";
            std::filesystem::remove(file);
            browse(dir, base + url,
                   "--hide-scrollbars --screenshot=" + file + " --window-size=" + width + ",1000");
            EXPECT_EQ(read_file(file).substr(0, 8), "\x89PNG\r\n\x1a\n") << file;
        }
    }
}

}  // namespace
}  // namespace calorimon::testing
