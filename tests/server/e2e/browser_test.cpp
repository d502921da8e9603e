// The pages in a real browser: headless Chromium loads a result page and a debug page from the
// server program on loopback, the DOM holds the figures and the histogram, the console reports no
// blocked resource, and screenshots at desktop and phone widths land in the build's
// Testing/screenshots folder. Through puppeteer-core (tests/browser/measure.mjs) each kind of
// result page, two compare pages, a cooler board, the home page, a list of models, a GPU board,
// the search, the not-found page and a debug log's page are measured at phone and desktop widths:
// the headline on the first screen, nothing scrolling sideways, a quiet console.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <vector>

#include "common/util/encoding.h"
#include "server/support/http_client.h"
#include "server/support/server_process.h"
#include "support/documents.h"
#include "support/fixture.h"

namespace calorimon::testing {
namespace {

using Json = nlohmann::json;

constexpr const char* CHROMIUM = "/usr/bin/chromium";
constexpr int BROWSER_SECONDS = 90;
// Measuring every page at both widths, in one browser: the bound of each page and of the whole.
constexpr int PAGE_SECONDS = 30;
constexpr int MEASURE_SECONDS = 240;
// measure.mjs's exit status when puppeteer-core is not installed.
constexpr int PUPPETEER_MISSING = 3;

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

// The points of a recorded run: five minutes, one a second.
constexpr std::size_t RECORD_POINTS = 300;

// A record whose loaded part warms from `idle` towards `plateau` (steady by its last two
// minutes) at `watts`; the other channels hold values as wide as real ones get.
LoadRecord warming_record(const std::string& part, double idle, double plateau, double watts) {
    LoadRecord record = sample_record(RECORD_POINTS);
    RecordChannel& temps = part == "gpu" ? record.gpuTemp : record.cpuTemp;
    RecordChannel& power = part == "gpu" ? record.gpuPower : record.cpuPower;
    for (std::size_t i = 0; i < RECORD_POINTS; ++i) {
        const double t = static_cast<double>(i);
        (*temps)[i] = plateau - (plateau - idle) * std::exp(-t / 40.0);
        (*power)[i] = watts - static_cast<double>(i % 5) * 0.4;
    }
    return record;
}

// A CPU test of the sample machine with its cooler, recorded warming to `plateau` at 120 W.
SubmissionPayload recorded_cpu_run(double plateau, const std::string& cooler) {
    SubmissionPayload p = sample_submission();
    p.coolingModel = cooler;
    p.testDuration = static_cast<std::int64_t>(RECORD_POINTS);
    p.record = warming_record("cpu", 40.0, plateau, 120.0);
    p.cpuTempLoad = plateau;
    p.cpuSensor = "k10temp Tctl";
    p.sessionKeyed = true;  // one machine with its own key: its other runs are shown
    return p;
}

// One page to measure: its name (the screenshots' file names), its path on the server and what
// its HTML holds when it is the kind of page meant.
struct PageToMeasure {
    std::string name;
    std::string path;
    std::vector<std::string> kind;  // regular expressions, each found on one line
    bool has_headline = true;
    std::string dir = "ltr";  // the way its text runs, as the browser takes it
    int status = 200;
};

// Posts the result and returns the path of its page.
std::string posted_page(int port, const SubmissionPayload& payload) {
    const Reply posted = post_json(port, "/api/submissions", to_json(payload));
    EXPECT_EQ(posted.status, 201) << posted.body;
    return posted.status == 201 ? "/results/" + id_of(posted) : "/results/not-posted";
}

// Posts results that make each kind of result page, and a debug log, and returns the pages to
// measure: the result pages, the cooler board of the full cohort's CPU, the debug log's page.
std::vector<PageToMeasure> post_every_kind(int port) {
    std::vector<PageToMeasure> pages;
    // A full cohort: steady runs with power of one CPU model, three runs of each cooler (enough
    // for the board), its last run in the middle.
    const char* coolers[] = {"Noctua \"NH-D15\" \\ Ü", "Thermalright Peerless Assassin",
                             "Arctic Liquid Freezer II 360 A-RGB"};
    const double plateaus[] = {68.0, 74.5, 71.0, 77.5, 65.0, 80.0, 70.0, 75.5, 73.0};
    std::string path;
    std::vector<std::string> compared;  // a page of each kind but the implausible one
    for (std::size_t i = 0; i < std::size(plateaus); ++i) {
        path = posted_page(port, recorded_cpu_run(plateaus[i], coolers[i % std::size(coolers)]));
        if (i == 0) {
            compared.push_back(path);
        }
    }
    compared.push_back(path);
    pages.push_back({"cohort", path, {"<h1 id=\"headline\">[0-9.]+ °C/W at steady state"}});
    pages.push_back(
        {"cohort-ar",
         path + "?lang=ar",
         {"<html lang=\"ar\" dir=\"rtl\">", "<h1 id=\"headline\">\u2066[0-9.]+ °C/W\u2069 "},
         true,
         "rtl"});
    // A GPU test among others of its GPU.
    for (int i = 0; i < 6; ++i) {
        SubmissionPayload p = sample_submission();
        p.testType = "gpu";
        p.gpuTempIdle = 34.0;
        p.gpuTempLoad = 66.0 + 2.5 * i;
        p.gpuUsageMax = 99.0;
        p.gpuSensor = "nvidia-smi";
        p.testDuration = static_cast<std::int64_t>(RECORD_POINTS);
        p.record = warming_record("gpu", 34.0, *p.gpuTempLoad, 210.0);
        path = posted_page(port, p);
    }
    pages.push_back({"gpu", path, {"id=\"compare-gpu\"", "<svg class=\"histogram\""}});
    compared.push_back(path);
    // An implausible result: idle above load; its cooler's name one long word, as users type them.
    SubmissionPayload implausible =
        recorded_cpu_run(72.0, "CustomLoopQuantumVelocity2NickelPlexiWith360mmAnd420mmRadiators");
    implausible.cpuTempIdle = 90.0;
    pages.push_back(
        {"implausible", posted_page(port, implausible), {"<section class=\"warning\""}});
    // Single readings without a record, the last of them shown.
    for (int i = 0; i < 6; ++i) {
        SubmissionPayload p = sample_submission();
        p.cpuTempLoad = 70.0 + 2.0 * i;
        path = posted_page(port, p);
    }
    pages.push_back({"single", path, {"at the end of the load: cooler than [0-9]+%"}});
    compared.push_back(path);
    // The first of its kind: a CPU model nobody else has.
    SubmissionPayload first = recorded_cpu_run(76.0, "Dynatron S7 4U server cooler");
    first.cpuModel = "Intel(R) Xeon(R) w9-3495X 56-Core Processor";
    first.cpuCores = 56;
    first.cpuThreads = 112;
    first.sessionId = "cli-00000000a1b2c3d4";
    pages.push_back({"first", posted_page(port, first), {"<p class=\"invite\" id=\"first\">"}});
    // Results side by side: two runs of one machine, and four results of three kinds.
    const std::string results_path = "/results/";
    std::string two = "/compare", four = "/compare";
    for (std::size_t i = 0; i < compared.size(); ++i) {
        const std::string id = compared[i].substr(results_path.size());
        two += i < 2 ? "/" + id : "";
        four += "/" + id;
    }
    pages.push_back({"compare-2",
                     two,
                     {"<h1 id=\"headline\">2 results side by side", "<svg class=\"chart\"",
                      "<td data-label=\"Result [12]\" class=\"best\">"}});
    pages.push_back({"compare-4",
                     four,
                     {"<h1 id=\"headline\">4 results side by side", "<p class=\"caution\">",
                      "id=\"row-gpu-temp\""}});
    pages.push_back({"board",
                     "/cpus/" + percent_encode_segment(*sample_submission().cpuModel),
                     {"id=\"board-resistance\"", "<td data-label=\"Runs\">3</td>"},
                     false});
    pages.push_back({"home", "/", {"<form class=\"search\"", "id=\"latest\"", "/cpus/"}, false});
    pages.push_back({"cpus", "/cpus/?sort=name", {"<table class=\"models stack\">"}, false});
    pages.push_back({"gpu-board",
                     "/gpus/" + percent_encode_segment(*sample_submission().gpuModel),
                     {"id=\"latest\"", "<td data-label=\"Temperature\">"},
                     false});
    pages.push_back({"search", "/search?q=ryzen", {"<td data-label=\"Kind\">CPU</td>"}, false});
    pages.push_back(
        {"not-found", "/gpus/No%20such%20GPU", {"<h1>Not found</h1>"}, false, "ltr", 404});
    const Reply logged = post_json(port, "/api/debug-logs", to_json(sample_debug_log()));
    EXPECT_EQ(logged.status, 201) << logged.body;
    pages.push_back({"debug-log",
                     "/debug/" + (logged.status == 201 ? id_of(logged) : ""),
                     {"<pre class=\"log\">"},
                     false});
    return pages;
}

// What measure.mjs gave: its exit status, one JSON line per page and width, its errors.
struct Measured {
    int status = -1;
    std::vector<Json> lines;
    std::string errors;
};

// Runs tests/browser/measure.mjs on the pages at 360 and 1280 px, the screenshots into `shots`.
Measured measure(const TempDir& dir, const std::string& base,
                 const std::vector<PageToMeasure>& pages, const std::string& shots) {
    const std::string out = dir.path() + "/measure.out";
    const std::string err = dir.path() + "/measure.err";
    std::string command = "timeout " + std::to_string(MEASURE_SECONDS + 30) + " node '" +
                          std::string(CALORIMON_TEST_DATA) + "/browser/measure.mjs' --chromium " +
                          CHROMIUM + " --shots '" + shots + "' --widths 360,1280 --page-seconds " +
                          std::to_string(PAGE_SECONDS) + " --total-seconds " +
                          std::to_string(MEASURE_SECONDS);
    for (const PageToMeasure& page : pages) {
        command += " '" + page.name + "=" + base + page.path + "'";
    }
    command += " >" + out + " 2>" + err;
    const int status = std::system(command.c_str());
    Measured measured;
    measured.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    measured.errors = read_file(err);
    std::istringstream lines(read_file(out));
    for (std::string line; std::getline(lines, line);) {
        measured.lines.push_back(Json::parse(line, nullptr, false));
    }
    return measured;
}

// Returns the figures of a line as the report shows them.
std::string figures_of(const Json& line) {
    std::ostringstream text;
    text << line.value("name", "?") << " @" << line.value("width", 0) << ": scrollWidth/innerWidth "
         << line.value("scrollWidth", -1) << "/" << line.value("innerWidth", -1)
         << ", headline bottom/innerHeight " << line.value("headlineBottom", Json()).dump() << "/"
         << line.value("innerHeight", -1) << ", boxes scrolling sideways "
         << line.value("scrollingBoxes", Json()).dump();
    return text.str();
}

// Checks one measured line: loaded, no wider than the window and no box in it scrolling sideways,
// the headline on the first screen when the page has one, a quiet console, every resource
// loaded, the screenshot written.
void check_line(const Json& line, const PageToMeasure& page, int width) {
    SCOPED_TRACE(figures_of(line));
    ASSERT_TRUE(line.is_object()) << line.dump();
    ASSERT_FALSE(line.contains("error")) << line.dump();
    EXPECT_EQ(line.value("status", 0), page.status);
    EXPECT_EQ(line.value("innerWidth", 0), width);
    EXPECT_LE(line.value("scrollWidth", 1 << 20), line.value("innerWidth", 0))
        << "the page scrolls sideways";
    EXPECT_EQ(line["scrollingBoxes"], Json::array()) << "cut at the screen's edge";
    EXPECT_EQ(line.value("dir", ""), page.dir);
    if (page.has_headline) {
        ASSERT_TRUE(line["headlineBottom"].is_number()) << "no #headline";
        EXPECT_LE(line["headlineBottom"].get<double>(), line.value("innerHeight", 0))
            << "the headline is below the first screen";
    }
    EXPECT_EQ(line["console"], Json::array()) << line["console"].dump(1);
    EXPECT_EQ(line["failedRequests"], Json::array()) << line["failedRequests"].dump(1);
    EXPECT_EQ(read_file(line.value("screenshot", "")).substr(0, 8), "\x89PNG\r\n\x1a\n");
}

TEST_F(Browser, EveryKindOfPageFitsPhoneAndDesktopWidths) {
    if (std::system("command -v node >/dev/null 2>&1") != 0) {
        if (std::getenv("CALORIMON_REQUIRE_CHROMIUM") != nullptr) {
            FAIL() << "node is missing, but CALORIMON_REQUIRE_CHROMIUM is set";
        }
        GTEST_SKIP() << "node is missing (bash scripts/install-deps.sh test)";
    }
    TempDir dir;
    ServerProcess server(dir.path() + "/data", 0, {"--no-access-log", "--rate-limit", "0"});
    ASSERT_NE(server.port(), 0) << server.log();
    const std::vector<PageToMeasure> pages = post_every_kind(server.port());
    for (const PageToMeasure& page : pages) {
        const Reply html = http_request(server.port(), "GET", page.path);
        EXPECT_EQ(html.status, page.status) << page.name;
        for (const std::string& mark : page.kind) {
            EXPECT_TRUE(std::regex_search(html.body, std::regex(mark)))
                << page.name << " is not the page meant: " << mark << "\n"
                << html.body;
        }
    }
    const std::string shots = std::string(CALORIMON_SCREENSHOT_DIR);
    std::filesystem::create_directories(shots);

    const Measured measured =
        measure(dir, "http://127.0.0.1:" + std::to_string(server.port()), pages, shots);
    if (measured.status == PUPPETEER_MISSING) {
        if (std::getenv("CALORIMON_REQUIRE_CHROMIUM") != nullptr) {
            FAIL() << measured.errors << "but CALORIMON_REQUIRE_CHROMIUM is set";
        }
        GTEST_SKIP() << measured.errors;
    }
    ASSERT_EQ(measured.status, 0) << measured.errors;
    const int widths[] = {360, 1280};
    ASSERT_EQ(measured.lines.size(), pages.size() * std::size(widths)) << measured.errors;
    for (std::size_t i = 0; i < measured.lines.size(); ++i) {
        const Json& line = measured.lines[i];
        check_line(line, pages[i / std::size(widths)], widths[i % std::size(widths)]);
        std::cout << figures_of(line) << "\n";
    }
}

}  // namespace
}  // namespace calorimon::testing
