// The result pages against a store filled with a known cohort: the figures on the page are
// worked out again here from the fixture's rows.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <future>
#include <map>

#include "common/util/text.h"
#include "server/support/http_client.h"
#include "server/support/test_service.h"
#include "support/documents.h"

namespace calorimon::testing {
namespace {

using namespace server;
using Json = nlohmann::json;

constexpr const char* MODEL = "Fixture CPU 9000";

struct Row {
    std::string id;
    std::vector<std::string> reasons;
    SubmissionPayload payload;
};

// Stores the row directly, past the reader (so texts it would refuse get in too).
void store_row(Store& store, const Row& row, std::int64_t received_ms) {
    std::promise<AddOutcome> answer;
    store.add_submission(
        {Arrival{row.id, "digest-" + row.id, received_ms, received_ms}, row.reasons, row.payload},
        [&](AddOutcome o) { answer.set_value(std::move(o)); });
    ASSERT_TRUE(std::holds_alternative<Added>(answer.get_future().get()));
}

// Thirty results of one CPU model with spread values, some implausible, some of another test
// type, one laptop, plus results of another model.
std::vector<Row> fixture() {
    static const char* coolers[] = {"Tower A", "Tower B", "Loop C"};
    static const char* types[] = {"air", "air", "aio"};
    std::vector<Row> rows;
    for (int i = 0; i < 40; ++i) {
        Row row{"fixture-row-" + std::to_string(1000 + i), {}, sample_submission()};
        row.id.resize(22, 'x');  // the form of an id
        SubmissionPayload& p = row.payload;
        p.cpuModel = i < 34 ? MODEL : "Other CPU";
        p.cpuTempLoad = 60.0 + (i * 7 % 23) + 0.5 * (i % 2);
        p.ambientTemp = i % 6 == 5 ? std::nullopt : std::optional<double>(20.0 + i % 5 * 0.5);
        p.coolingType = types[i % 3];
        p.coolingModel = coolers[i % 3];
        p.testType = i % 10 == 9 ? "gpu" : "cpu";
        p.sessionId = "cli-" + std::string(i < 3 ? "aaaaaaaaaaaaaaa0" : "bbbbbbbbbbbbbbb0");
        p.sessionKeyed = true;
        if (i % 11 == 4) {
            row.reasons = {"ambient temperature above CPU idle temperature"};
        }
        if (i == 33) {
            p.deviceType = "laptop";
            p.laptopModel = "Fixture Book";
        }
        rows.push_back(row);
    }
    return rows;
}

bool in_cpu_cohort(const Row& row, const Row& target) {
    const SubmissionPayload& p = row.payload;
    return row.id != target.id && row.reasons.empty() && p.cpuModel == target.payload.cpuModel &&
           p.testType == target.payload.testType && !p.laptopModel;
}

// "cooler than N%" worked out in floating point: others strictly hotter over all others.
int percent_hotter(const std::vector<double>& others, double mine) {
    const auto hotter =
        std::count_if(others.begin(), others.end(), [&](double v) { return v > mine; });
    return static_cast<int>(
        std::floor(100.0 * static_cast<double>(hotter) / static_cast<double>(others.size()) + 0.5));
}

double interpolated(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const double pos = p * static_cast<double>(values.size() - 1);
    const auto lo = static_cast<std::size_t>(std::floor(pos));
    if (lo + 1 >= values.size()) {
        return values[lo];
    }
    return values[lo] + (pos - static_cast<double>(lo)) * (values[lo + 1] - values[lo]);
}

std::string signed_degrees(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%+.1f °C", value);
    return text;
}

class Pages : public ::testing::Test {
  protected:
    void SetUp() override {
        rows_ = fixture();
        std::int64_t at = 1'700'000'000'000;
        for (const Row& row : rows_) {
            store_row(service_.store(), row, at += 1000);
        }
    }
    Reply get(const std::string& target) { return http_request(service_.port(), "GET", target); }

    TestService service_;
    std::vector<Row> rows_;
};

TEST_F(Pages, ResultPageShowsTheCohortFiguresOfTheFixture) {
    const Row& target = rows_.at(7);
    std::vector<double> loads, rises;
    std::vector<double> air_loads;
    for (const Row& row : rows_) {
        if (in_cpu_cohort(row, target)) {
            loads.push_back(*row.payload.cpuTempLoad);
            if (row.payload.ambientTemp) {
                rises.push_back(*row.payload.cpuTempLoad - *row.payload.ambientTemp);
            }
            if (row.payload.coolingType == target.payload.coolingType) {
                air_loads.push_back(*row.payload.cpuTempLoad);
            }
        }
    }
    const double load = *target.payload.cpuTempLoad;
    const double rise = load - *target.payload.ambientTemp;
    const Reply page = get("/results/" + target.id);
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(page.header("content-security-policy"),
              "default-src 'none'; style-src 'self'; img-src 'self'");
    EXPECT_EQ(page.header("content-type"), "text/html; charset=utf-8");
    const std::string all = std::to_string(loads.size());
    for (const std::string& expected :
         {"<span class=\"others\">" + all + "</span> other results",
          "cooler than <strong>" + std::to_string(percent_hotter(loads, load)) + "%</strong> of " +
              all + " results",
          "cooler than <strong>" + std::to_string(percent_hotter(rises, rise)) + "%</strong> of " +
              std::to_string(rises.size()) + " results with a known room temperature",
          "cooler than <strong>" + std::to_string(percent_hotter(air_loads, load)) +
              "%</strong> of " + std::to_string(air_loads.size()) + " results",
          std::string("<span class=\"confidence solid\">solid</span>"), std::string("<svg"),
          std::string("<html lang=\"en\" dir=\"ltr\">")}) {
        EXPECT_NE(page.body.find(expected), std::string::npos) << expected;
    }

    const Json compared = Json::parse(get("/api/compare/" + target.id).body);
    EXPECT_EQ(compared["cpu"]["all"]["load"]["others"], loads.size());
    EXPECT_EQ(compared["cpu"]["all"]["load"]["coolerThanPercent"], percent_hotter(loads, load));
    EXPECT_EQ(compared["cpu"]["all"]["rise"]["coolerThanPercent"], percent_hotter(rises, rise));
    EXPECT_EQ(compared["cpu"]["sameCoolingType"]["load"]["others"], air_loads.size());
    std::int64_t binned = 0;
    for (const Json& bin : compared["cpu"]["all"]["loadHistogram"]) {
        binned += bin["count"].get<std::int64_t>();
    }
    EXPECT_EQ(binned, static_cast<std::int64_t>(loads.size()) + 1);  // this one is in a bin too
}

TEST_F(Pages, LeaderboardHasTheQuartilesOfEachCoolerLowestMedianFirst) {
    std::map<std::pair<std::string, std::string>, std::vector<double>> rises;
    for (const Row& row : rows_) {
        const SubmissionPayload& p = row.payload;
        if (row.reasons.empty() && p.cpuModel == MODEL && p.testType != "gpu" && p.ambientTemp &&
            !p.laptopModel) {
            rises[{*p.coolingType, *p.coolingModel}].push_back(*p.cpuTempLoad - *p.ambientTemp);
        }
    }
    ASSERT_EQ(rises.size(), 3u);
    const Reply page = get("/cpus/Fixture%20CPU%209000");
    ASSERT_EQ(page.status, 200);
    std::vector<std::pair<double, std::size_t>> order;
    for (const auto& [cooler, values] : rises) {
        ASSERT_GE(values.size(), 3u);
        const std::string row = "<td>" + cooler.second + "</td><td>" +
                                std::to_string(values.size()) + "</td><td>" +
                                signed_degrees(interpolated(values, 0.5)) + "</td><td>";
        const std::string iqr = "(" + signed_degrees(interpolated(values, 0.25)) + " to " +
                                signed_degrees(interpolated(values, 0.75)) + ")";
        const auto at = page.body.find(row);
        EXPECT_NE(at, std::string::npos) << row << page.body;
        EXPECT_NE(page.body.find(iqr, at), std::string::npos) << iqr;
        order.emplace_back(interpolated(values, 0.5), at);
    }
    std::sort(order.begin(), order.end());
    for (std::size_t i = 1; i < order.size(); ++i) {
        EXPECT_LT(order[i - 1].second, order[i].second) << "not sorted by median";
    }
}

TEST_F(Pages, ImplausibleResultSaysWhyAndStandsOutsideItsCohort) {
    const Row& marked = rows_.at(4);
    ASSERT_FALSE(marked.reasons.empty());
    const Reply page = get("/results/" + marked.id);
    EXPECT_NE(page.body.find("This result looks implausible"), std::string::npos);
    EXPECT_NE(page.body.find(marked.reasons.front()), std::string::npos);
    std::size_t others = 0;
    for (const Row& row : rows_) {
        others += in_cpu_cohort(row, marked) ? 1 : 0;
    }
    const Json compared = Json::parse(get("/api/compare/" + marked.id).body);
    EXPECT_EQ(compared["plausible"], false);
    EXPECT_EQ(compared["cpu"]["all"]["load"]["others"], others);
}

TEST_F(Pages, OtherRunsOfTheMachineAreListedNewestFirstWithoutTheSessionId) {
    const std::string page = get("/results/" + rows_.at(0).id).body;
    const auto second = page.find("/results/" + rows_.at(2).id);
    const auto first = page.find("/results/" + rows_.at(1).id);
    ASSERT_NE(second, std::string::npos);
    ASSERT_NE(first, std::string::npos);
    EXPECT_LT(second, first);
    EXPECT_EQ(page.find("/results/" + rows_.at(3).id), std::string::npos);
    for (const std::string& answer : {page, get("/api/compare/" + rows_.at(0).id).body}) {
        EXPECT_EQ(answer.find("aaaaaaaaaaaaaaa0"), std::string::npos);
    }
}

TEST_F(Pages, LaptopsAreComparedWithTheirModel) {
    const Json compared = Json::parse(get("/api/compare/" + rows_.at(33).id).body);
    EXPECT_EQ(compared["cpu"]["groupedBy"], "laptopModel");
    EXPECT_EQ(compared["cpu"]["name"], "Fixture Book");
    EXPECT_EQ(compared["cpu"]["all"]["load"]["others"], 0);
    EXPECT_EQ(compared["cpu"]["all"]["load"]["confidence"], "too few to compare");
    EXPECT_NE(get("/results/" + rows_.at(33).id).body.find("Too few results to compare"),
              std::string::npos);
}

TEST_F(Pages, AbsentValuesSayNotMeasured) {
    const std::string page = get("/results/" + rows_.at(5).id).body;  // no room temperature
    EXPECT_NE(page.find("<dd id=\"room\">not measured</dd>"), std::string::npos);
    EXPECT_NE(page.find("<td>not measured</td>"), std::string::npos);  // no GPU temperatures
    EXPECT_EQ(page.find(">0.0 °C<"), std::string::npos);
}

TEST_F(Pages, UnknownIdsGetAnHtmlNotFoundPage) {
    for (const char* target : {"/results/AAAAAAAAAAAAAAAAAAAAAA", "/debug/AAAAAAAAAAAAAAAAAAAAAA",
                               "/results/%3Cscript%3E"}) {
        const Reply page = get(target);
        EXPECT_EQ(page.status, 404) << target;
        EXPECT_NE(page.body.find("<h1>Not found</h1>"), std::string::npos) << target;
        EXPECT_FALSE(page.header("content-security-policy").empty());
    }
    EXPECT_EQ(get("/api/compare/AAAAAAAAAAAAAAAAAAAAAA").status, 404);
    const Reply style = get("/static/style.css");
    EXPECT_EQ(style.status, 200);
    EXPECT_EQ(style.header("content-type"), "text/css; charset=utf-8");
}

// Hostile texts stored past the reader come out as text, never as markup, scripts or links.
TEST(PagesHostile, ClientTextsComeOutInert) {
    TestService service;
    Row row{"hostile-id-00000000001", {}, sample_submission()};
    row.payload.cpuModel = "javascript:alert(1)";
    row.payload.coolingModel = "<script>alert('x')</script>\" onmouseover=\"alert(2)";
    row.payload.os = std::string("bad \xff\xfe bytes");
    row.payload.laptopModel = "</dd><a href=\"javascript:alert(3)\">x</a>";
    store_row(service.store(), row, 1'700'000'000'000);
    std::promise<AddOutcome> logged;
    DebugLogPayload log = sample_debug_log();
    log.log = "<script>alert(4)</script>\n<a href='javascript:alert(5)'>\xc3\x28\n";
    log.cpuModel = "\"><img src=x onerror=alert(6)>";
    service.store().add_debug_log({Arrival{"hostile-log-0000000001", "d", 1, 1}, log},
                                  [&](AddOutcome o) { logged.set_value(std::move(o)); });
    ASSERT_TRUE(std::holds_alternative<Added>(logged.get_future().get()));

    for (const std::string& target :
         std::vector<std::string>{"/results/" + row.id, "/debug/hostile-log-0000000001",
                                  "/cpus/javascript%3Aalert%281%29"}) {
        const Reply page = http_request(service.port(), "GET", target);
        ASSERT_EQ(page.status, 200) << target;
        const std::string& html = page.body;
        EXPECT_TRUE(is_valid_utf8(html)) << target;
        for (const char* never : {"<script", "<img", "href=\"javascript:", "href='javascript:",
                                  "onmouseover=\"", "<a href=\"javascript"}) {
            EXPECT_EQ(html.find(never), std::string::npos) << target << ": " << never;
        }
    }
    const std::string page = http_request(service.port(), "GET", "/results/" + row.id).body;
    EXPECT_NE(page.find("&lt;script&gt;alert(&apos;x&apos;)&lt;/script&gt;&quot; onmouseover"),
              std::string::npos);
    EXPECT_NE(page.find("href=\"/cpus/javascript%3Aalert%281%29\""), std::string::npos);
    EXPECT_NE(page.find("bad \xef\xbf\xbd\xef\xbf\xbd bytes"), std::string::npos);
    const std::string debug =
        http_request(service.port(), "GET", "/debug/hostile-log-0000000001").body;
    EXPECT_NE(debug.find("<pre class=\"log\">&lt;script&gt;alert(4)&lt;/script&gt;"),
              std::string::npos);
}

}  // namespace
}  // namespace calorimon::testing
