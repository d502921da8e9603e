// The result pages against a store filled with a known cohort: the figures on the page are
// worked out again here from the fixture's rows.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <future>
#include <map>
#include <regex>

#include "common/util/text.h"
#include "server/domain/comparison.h"
#include "server/domain/figures.h"
#include "server/pages/page_text.h"
#include "server/support/http_client.h"
#include "server/support/test_service.h"
#include "support/documents.h"

namespace calorimon::testing {
namespace {

// The pages' English texts.
const server::PageTexts& EN = server::page_texts(Lang::En);

using namespace server;
using Json = nlohmann::json;

// Rows 0 to 33 of the fixture carry this name. It holds nothing that needs escaping in HTML, so
// the tests can search for it as it stands; in paths its spaces are written %20.
constexpr const char* MODEL = "Fixture CPU 9000";

// The result as handed to the store, kept so that the tests can work out the expected figures from
// it. Empty reasons mean plausible.
struct Row {
    std::string id;
    std::vector<std::string> reasons;
    SubmissionPayload payload;
};

// Stores the row directly, past the reader (so texts it would refuse get in too).
void store_row(Store& store, const Row& row, std::int64_t received_ms) {
    // The answer comes through a callback, and waiting for it below keeps the promise alive until
    // then. A failed ASSERT leaves only this helper: called from SetUp it keeps the test body from
    // running, called from a test body the test goes on.
    std::promise<AddOutcome> answer;
    store.add_submission({Arrival{row.id, "digest-" + row.id, received_ms, received_ms},
                          row.reasons, row.payload, figures_of(row.payload)},
                         [&](AddOutcome o) { answer.set_value(std::move(o)); });
    ASSERT_TRUE(std::holds_alternative<Added>(answer.get_future().get()));
}

// Thirty results of one CPU model with spread values, some implausible, some of another test
// type, one laptop, plus results of another model.
std::vector<Row> fixture() {
    // Cooler and type share the index i % 3, so a cooler has one type throughout: Tower A and
    // Tower B are air, Loop C is aio.
    static const char* coolers[] = {"Tower A", "Tower B", "Loop C"};
    static const char* types[] = {"air", "air", "aio"};
    std::vector<Row> rows;
    // The values are formulas of i, so a test can pick a row by its index and know its traits: 4
    // is implausible, 5 has no room temperature, 7 is a plain air-cooled run, 9 is a GPU test and
    // 33 is the laptop. Changing a formula moves these traits to other rows.
    for (int i = 0; i < 40; ++i) {
        Row row{"fixture-row-" + std::to_string(1000 + i), {}, sample_submission()};
        row.id.resize(22, 'x');  // the form of an id
        SubmissionPayload& p = row.payload;
        p.cpuModel = i < 34 ? MODEL : "Other CPU";
        // Multiplying by 7 modulo 23 scatters the values, so they do not rise with the time of
        // arrival. Row 7 gives 49 % 23 = 3, hence 60 + 3 + 0.5 = 63.5 °C; with its room of 21.0 °C
        // the rise is 42.5.
        p.cpuTempLoad = 60.0 + (i * 7 % 23) + 0.5 * (i % 2);
        // Rows 5, 11, 17, 23, 29 and 35 have no room temperature and so no rise. The others lie
        // between 20.0 and 22.0 °C.
        p.ambientTemp = i % 6 == 5 ? std::nullopt : std::optional<double>(20.0 + i % 5 * 0.5);
        p.coolingType = types[i % 3];
        p.coolingModel = coolers[i % 3];
        p.testType = i % 10 == 9 ? "gpu" : "cpu";
        // Rows 0 to 2 share one session and count as one machine's runs; all the others share a
        // second one. The tests search the answers for the first id to show that it is not given
        // out.
        p.sessionId = "cli-" + std::string(i < 3 ? "aaaaaaaaaaaaaaa0" : "bbbbbbbbbbbbbbb0");
        p.sessionKeyed = true;
        // Rows 4, 15, 26 and 37. A stored reason is what keeps a result from being ranked; the
        // text is shown on its page.
        if (i % 11 == 4) {
            row.reasons = {"ambient temperature above CPU idle temperature"};
        }
        // Row 33 is a plausible CPU test with a room temperature, so being a laptop is all that
        // keeps it out of the desktop cohort.
        if (i == 33) {
            p.deviceType = "laptop";
            p.laptopModel = "Fixture Book";
        }
        rows.push_back(row);
    }
    return rows;
}

// Whether the row is one of the others the target's CPU rise is ranked among: plausible, of the
// same model and test, not a laptop, with a room temperature (every fixture row is a single
// reading).
bool in_cpu_cohort(const Row& row, const Row& target) {
    // The conditions the expected figures rest on. For row 7 they leave 22 others, 17 of them
    // air-cooled.
    const SubmissionPayload& p = row.payload;
    return row.id != target.id && row.reasons.empty() && p.cpuModel == target.payload.cpuModel &&
           p.testType == target.payload.testType && !p.laptopModel && p.ambientTemp;
}

double rise_of(const Row& row) {
    // Both readings must be there: an empty optional may not be dereferenced. Callers check the
    // room temperature first or pick a row known to have one.
    return *row.payload.cpuTempLoad - *row.payload.ambientTemp;
}

// "cooler than N%" worked out in floating point: others strictly hotter over all others.
int percent_hotter(const std::vector<double>& others, double mine) {
    // The list must not be empty, as the count is divided by its size. Equal values are not
    // hotter. Adding 0.5 before the floor rounds halves up: 19 of 22 is 86.36 and gives 86.
    const auto hotter =
        std::count_if(others.begin(), others.end(), [&](double v) { return v > mine; });
    return static_cast<int>(
        std::floor(100.0 * static_cast<double>(hotter) / static_cast<double>(others.size()) + 0.5));
}

// Sorts its own copy, so the caller's order stays as it is. The values must not be empty.
double interpolated(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    // The place between the sorted values, counted from 0. For eight values and p = 0.25 it is
    // 1.75: three quarters of the way from the second value to the third.
    const double pos = p * static_cast<double>(values.size() - 1);
    const auto lo = static_cast<std::size_t>(std::floor(pos));
    // At the last value there is no next one to go towards.
    if (lo + 1 >= values.size()) {
        return values[lo];
    }
    return values[lo] + (pos - static_cast<double>(lo)) * (values[lo + 1] - values[lo]);
}

std::string signed_degrees(double value) {
    char text[32];
    // The plus is written for positive values too, as the pages do for rises and differences.
    std::snprintf(text, sizeof text, "%+.1f °C", value);
    return text;
}

// Every test starts with a new service and the whole fixture in its store. The kept rows are what
// the expected figures are computed from.
class Pages : public ::testing::Test {
  protected:
    void SetUp() override {
        rows_ = fixture();
        std::int64_t at = 1'700'000'000'000;
        for (const Row& row : rows_) {
            // One second apart, in the order of the rows, so a higher index is a newer run. Row 0
            // arrives at 1'700'000'001 seconds, which is 2023-11-14 22:13:21 UTC.
            store_row(service_.store(), row, at += 1000);
        }
    }
    Reply get(const std::string& target) { return http_request(service_.port(), "GET", target); }

    TestService service_;
    std::vector<Row> rows_;
};

// Row 7 has a rise of 42.5 °C. Of the 22 others only rows 0, 10 and 20 are cooler, with 40, 41 and
// 42, so 19 are hotter and the page must say 86%. Among the 17 air-cooled ones 15 are hotter,
// which is 88%.
TEST_F(Pages, ResultPageOpensWithWhereTheRiseStandsInItsCohort) {
    const Row& target = rows_.at(7);
    std::vector<double> rises, air_rises;
    for (const Row& row : rows_) {
        if (in_cpu_cohort(row, target)) {
            rises.push_back(rise_of(row));
            if (row.payload.coolingType == target.payload.coolingType) {
                air_rises.push_back(rise_of(row));
            }
        }
    }
    const double rise = rise_of(target);
    const Reply page = get("/results/" + target.id);
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(page.header("content-security-policy"),
              "default-src 'none'; style-src 'self'; img-src 'self'; connect-src 'self'");
    EXPECT_EQ(page.header("content-type"), "text/html; charset=utf-8");
    const std::string all = std::to_string(rises.size());
    // Built as one text, so the check covers the order of its parts as well. The tag is included
    // to make sure that it is the page's heading and not a copy of the sentence elsewhere.
    const std::string headline =
        "<h1 id=\"headline\">" + signed_degrees(rise) + " over a " +
        temperature_text(target.payload.ambientTemp, EN) +
        " room at the end of the load: cooler than " + std::to_string(percent_hotter(rises, rise)) +
        "% of " + all + " " + MODEL + " runs (" +
        std::string(confidence_word(static_cast<std::int64_t>(rises.size()))) + ").</h1>";
    for (const std::string& expected :
         {headline, "<span class=\"others\">" + all + "</span> other results",
          "cooler than <strong>" + std::to_string(percent_hotter(rises, rise)) + "%</strong> of " +
              all + " results",
          "cooler than <strong>" + std::to_string(percent_hotter(air_rises, rise)) +
              "%</strong> of " + std::to_string(air_rises.size()) + " results",
          std::string("single readings at the end of the load"), std::string("<svg"),
          std::string("<html lang=\"en\" dir=\"ltr\">")}) {
        EXPECT_NE(page.body.find(expected), std::string::npos) << expected;
    }
    // The sentence has to come before the table of facts.
    EXPECT_LT(page.body.find("id=\"headline\""), page.body.find("<dl class=\"facts\">"));

    // The JSON answer is held against the same numbers as the page, so the two cannot drift apart
    // unnoticed.
    const Json compared = Json::parse(get("/api/compare/" + target.id).body);
    EXPECT_EQ(compared["cpu"]["rankedBy"], "rise");
    EXPECT_EQ(compared["cpu"]["reading"], "single");
    EXPECT_EQ(compared["cpu"]["all"]["standing"]["others"], rises.size());
    EXPECT_EQ(compared["cpu"]["all"]["standing"]["coolerThanPercent"], percent_hotter(rises, rise));
    EXPECT_EQ(compared["cpu"]["sameCoolingType"]["standing"]["others"], air_rises.size());
    EXPECT_TRUE(compared["gpu"].is_null());  // a CPU test leaves the GPU out
    // The bins must hold every other result once and this one too: 22 + 1 = 23. A value falling
    // outside the bins or into two of them would change the sum.
    std::int64_t binned = 0;
    for (const Json& bin : compared["cpu"]["all"]["histogram"]) {
        binned += bin["count"].get<std::int64_t>();
    }
    EXPECT_EQ(binned, static_cast<std::int64_t>(rises.size()) + 1);  // this one is in a bin too
}

// Row 9 has a room temperature and a CPU reading, yet neither part is ranked: the test type rules
// out the CPU and the GPU has no reading.
TEST_F(Pages, GpuTestsRankTheGpu) {
    const Row& gpu_test = rows_.at(9);
    ASSERT_EQ(gpu_test.payload.testType, "gpu");
    const Json compared = Json::parse(get("/api/compare/" + gpu_test.id).body);
    EXPECT_TRUE(compared["cpu"].is_null());
    EXPECT_TRUE(compared["gpu"].is_null());  // the fixture's GPU tests read no GPU temperature
    const std::string page = get("/results/" + gpu_test.id).body;
    // The page gives the missing reading as the reason instead of leaving the part out silently.
    EXPECT_NE(page.find("No GPU temperature was read under load"), std::string::npos);
    EXPECT_EQ(page.find("id=\"temps-cpu\""), std::string::npos);
}

// A GPU test ranks the GPU among GPU tests of its model, never by the CPU's cooler.
TEST(PagesGpu, GpuTestsRankTheGpuAmongGpuTestsOfItsModel) {
    // Its own service, as the rows of the Pages fixture have no GPU reading under load. The seven
    // rows differ in GPU temperature and alternate between two CPU cooling types.
    TestService service;
    std::string last;
    for (int i = 0; i < 7; ++i) {
        Row row{"gpu-row-" + std::to_string(1000 + i), {}, sample_submission()};
        row.id.resize(22, 'x');
        row.payload.testType = "gpu";
        row.payload.gpuTempIdle = 35.0;
        row.payload.gpuTempLoad = 70.0 + i;
        row.payload.coolingType = i % 2 == 0 ? "air" : "aio";
        store_row(service.store(), row, 1'700'000'000'000 + i);
        // The last row is the one asked for, leaving six others.
        last = row.id;
    }
    const Json compared =
        Json::parse(http_request(service.port(), "GET", "/api/compare/" + last).body);
    EXPECT_TRUE(compared["cpu"].is_null());
    EXPECT_EQ(compared["gpu"]["name"], "NVIDIA GeForce RTX 3070");
    EXPECT_EQ(compared["gpu"]["all"]["standing"]["others"], 6);
    // Rows 0, 2, 4 and 6 are all air-cooled, so there would be a group to compare with. It is left
    // out because the cooling type describes the CPU's cooler.
    EXPECT_TRUE(compared["gpu"]["sameCoolingType"].is_null());
    const std::string page = http_request(service.port(), "GET", "/results/" + last).body;
    EXPECT_NE(page.find("NVIDIA GeForce RTX 3070 · GPU test"), std::string::npos);
    EXPECT_NE(page.find("of 6 NVIDIA GeForce RTX 3070 runs"), std::string::npos);
    EXPECT_EQ(page.find("Same cooling"), std::string::npos);
}

TEST_F(Pages, LeaderboardHasTheQuartilesOfEachCoolerLowestMedianFirst) {
    std::map<std::pair<std::string, std::string>, std::vector<double>> rises;
    for (const Row& row : rows_) {
        const SubmissionPayload& p = row.payload;
        if (row.reasons.empty() && p.cpuModel == MODEL && p.testType != "gpu" && p.ambientTemp &&
            !p.laptopModel) {
            rises[{*p.coolingType, *p.coolingModel}].push_back(rise_of(row));
        }
    }
    ASSERT_EQ(rises.size(), 3u);
    const Reply page = get("/cpus/Fixture%20CPU%209000");
    ASSERT_EQ(page.status, 200);
    // The rows are searched from this heading on, so a match in an earlier part of the page does
    // not count.
    const auto single = page.body.find("id=\"board-single\"");
    ASSERT_NE(single, std::string::npos);
    std::vector<std::pair<double, std::size_t>> order;
    for (const auto& [cooler, values] : rises) {
        // With three runs or more a cooler gets its row in the board; the page says at the end of
        // this test that none reaches 3 steady runs.
        ASSERT_GE(values.size(), 3u);
        // The cells are joined into one text, so all figures must stand in the same row and in
        // this order.
        const std::string row =
            "<td class=\"text\" data-label=\"Cooler\">" + cooler.second +
            "</td><td data-label=\"Runs\">" + std::to_string(values.size()) +
            "</td><td data-label=\"Median rise\">" + signed_degrees(interpolated(values, 0.5)) +
            "</td><td data-label=\"Spread (IQR)\">" + signed_degrees(interpolated(values, 0.25)) +
            " to " + signed_degrees(interpolated(values, 0.75)) + "</td>";
        const auto at = page.body.find(row, single);
        EXPECT_NE(at, std::string::npos) << row << page.body;
        // Pairs the median worked out here with the place of the row in the page. Once the pairs
        // are sorted by median, the places must rise as well.
        order.emplace_back(interpolated(values, 0.5), at);
    }
    std::sort(order.begin(), order.end());
    for (std::size_t i = 1; i < order.size(); ++i) {
        EXPECT_LT(order[i - 1].second, order[i].second) << "not sorted by median";
    }
    EXPECT_NE(page.body.find("No cooler has 3 such runs"), std::string::npos);  // no steady runs
}

// Row 4 carries a reason but has all its readings, so only the reason can keep it from being
// ranked.
TEST_F(Pages, ImplausibleResultIsNotRankedAndSaysWhy) {
    const Row& marked = rows_.at(4);
    ASSERT_FALSE(marked.reasons.empty());
    const Reply page = get("/results/" + marked.id);
    EXPECT_NE(page.body.find("not ranked, because the result looks implausible"),
              std::string::npos);
    EXPECT_NE(page.body.find("<li>" + marked.reasons.front() + "</li>"), std::string::npos);
    // No comparison may slip through anywhere in the page, neither in the headline nor further
    // down.
    EXPECT_EQ(page.body.find("cooler than"), std::string::npos);
    const Json compared = Json::parse(get("/api/compare/" + marked.id).body);
    EXPECT_EQ(compared["plausible"], false);
    EXPECT_EQ(compared["notRanked"], Json(marked.reasons));
    EXPECT_TRUE(compared["cpu"].is_null());
}

// The page of row 0 lists rows 2 and 1 before itself. The change shown for row 2 is 53.0 - 47.0,
// so +6.0 °C.
TEST_F(Pages, RunsOfTheMachineAreListedNewestFirstWithoutTheSessionId) {
    const std::string page = get("/results/" + rows_.at(0).id).body;
    const auto second = page.find("/results/" + rows_.at(2).id);
    const auto first = page.find("/results/" + rows_.at(1).id);
    const auto current = page.find("(this run)");
    ASSERT_NE(second, std::string::npos);
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(current, std::string::npos);
    EXPECT_LT(second, first);
    EXPECT_LT(first, current);
    // Row 3 arrived right after them but belongs to the other session.
    EXPECT_EQ(page.find("/results/" + rows_.at(3).id), std::string::npos);
    // rows 0 to 2 are seconds apart: the dates are to the second
    EXPECT_NE(page.find("2023-11-14 22:13:21 UTC"), std::string::npos);
    // the change of rise against the run before
    EXPECT_NE(page.find("<td data-label=\"Change\">" +
                        signed_degrees(rise_of(rows_.at(2)) - rise_of(rows_.at(1))) + "</td></tr>"),
              std::string::npos);
    // The session id ties the runs together inside the store but must appear neither in the page
    // nor in the JSON answer.
    for (const std::string& answer : {page, get("/api/compare/" + rows_.at(0).id).body}) {
        EXPECT_EQ(answer.find("aaaaaaaaaaaaaaa0"), std::string::npos);
    }
}

// The link names the older run first, so Result 2 is the newer one and the difference is read as
// newer minus older. Rows 1 and 2 have 67.5 and 74.0 °C under load, which makes +6.5 °C.
TEST_F(Pages, ARunLinksToItsComparisonWithTheMachinesRunBefore) {
    const Row& before = rows_.at(1);
    const Row& latest = rows_.at(2);
    const std::string href = "/compare/" + before.id + "/" + latest.id;
    EXPECT_NE(get("/results/" + latest.id).body.find("<a href=\"" + href + "\">"),
              std::string::npos);
    EXPECT_EQ(get("/results/" + rows_.at(0).id).body.find("/compare/"), std::string::npos)
        << "the machine's first run has none before it";
    const Reply compared = get(href);
    ASSERT_EQ(compared.status, 200) << compared.body;
    EXPECT_NE(compared.body.find("<a href=\"/results/" + before.id + "\">Result 1</a>"),
              std::string::npos);
    EXPECT_NE(compared.body.find("<a href=\"/results/" + latest.id + "\">Result 2</a>"),
              std::string::npos);
    const double change = *latest.payload.cpuTempLoad - *before.payload.cpuTempLoad;
    // With the fixture's values the newer run is the hotter one, so the cell has no mark and has
    // to end right after the difference. The other branch keeps the expectation right if the
    // values change.
    const bool latest_cooler = change < 0;
    char expected[160];
    std::snprintf(expected, sizeof expected,
                  "<td data-label=\"Result 2\"%s>%.1f °C <span class=\"diff\">%+.1f °C</span>%s",
                  latest_cooler ? " class=\"best\"" : "", *latest.payload.cpuTempLoad, change,
                  latest_cooler ? " <strong class=\"best-mark\">lowest</strong>" : "</td>");
    EXPECT_NE(compared.body.find(expected), std::string::npos) << expected << compared.body;
    EXPECT_EQ(compared.body.find("aaaaaaaaaaaaaaa0"), std::string::npos);
}

// Row 33 is the one laptop of the fixture. Laptops are compared by laptop model rather than by CPU
// model, so it has no others although 33 rows share its CPU.
TEST_F(Pages, TheFirstOfItsKindInvitesInsteadOfEmptyBoxes) {
    const Json compared = Json::parse(get("/api/compare/" + rows_.at(33).id).body);
    EXPECT_EQ(compared["cpu"]["groupedBy"], "laptopModel");
    EXPECT_EQ(compared["cpu"]["name"], "Fixture Book");
    EXPECT_EQ(compared["cpu"]["all"]["standing"]["others"], 0);
    const std::string page = get("/results/" + rows_.at(33).id).body;
    EXPECT_NE(page.find("the first Fixture Book run of its kind here."), std::string::npos);
    EXPECT_NE(page.find("id=\"first\""), std::string::npos);
    // With nobody to compare with, the counts and the histogram must be absent altogether, not
    // shown with zeros.
    EXPECT_EQ(page.find("other results"), std::string::npos);  // no empty boxes
    EXPECT_EQ(page.find("<svg class=\"histogram\""), std::string::npos);
}

// Row 5 is plausible and has a CPU reading of 72.5 °C. Without a room there is no rise to rank, so
// the headline gives the plain temperature and the reason.
TEST_F(Pages, WithoutARoomTemperatureNothingIsRankedAndAbsentValuesSayNotMeasured) {
    const Row& row = rows_.at(5);
    ASSERT_FALSE(row.payload.ambientTemp);
    const std::string page = get("/results/" + row.id).body;
    EXPECT_NE(page.find("<h1 id=\"headline\">CPU " + temperature_text(row.payload.cpuTempLoad, EN) +
                        " at the end of the load: not ranked, because no room temperature was "
                        "given.</h1>"),
              std::string::npos);
    EXPECT_NE(page.find("<dd id=\"room\">not measured</dd>"), std::string::npos);
    EXPECT_NE(page.find("<td data-label=\"Rise over room\">not measured</td>"), std::string::npos);
    // An absent value must not pass for a measured zero.
    EXPECT_EQ(page.find(">0.0 °C<"), std::string::npos);
}

// Steady runs with power known: ranked by thermal resistance among steady runs only, the record
// drawn.
TEST(PagesSteady, SteadyRunsWithPowerAreRankedByThermalResistance) {
    // Eight runs with a steady record, each one degree hotter than the one before, in a service of
    // their own.
    TestService service;
    std::vector<double> resistances;
    std::string last;
    for (int i = 0; i < 8; ++i) {
        Row row{"steady-row-" + std::to_string(1000 + i), {}, sample_submission()};
        row.id.resize(22, 'x');
        SubmissionPayload& p = row.payload;
        p.ambientTemp = 20.0;
        // The record has to be set before the reference below is taken from it.
        p.record = sample_record(300);
        LoadRecord& r = *p.record;
        // Constant series: whatever part of the record is averaged, the result is this value. The
        // expected figures therefore do not depend on how the steady part is chosen.
        r.cpuTemp->assign(300, 60.0 + i);
        r.cpuPower->assign(300, 100.0);
        // The single reading is kept in step with the record, so both tell the same temperature.
        p.cpuTempLoad = 60.0 + i;
        store_row(service.store(), row, 1'700'000'000'000 + i);
        // (60 + i - 20) / 100 W runs from 0.40 to 0.47 °C/W.
        resistances.push_back((60.0 + i - 20.0) / 100.0);
        last = row.id;
    }
    Row single{"single-row-00000000000", {}, sample_submission()};  // counted apart
    // The hottest and newest run of the model. Were it counted among the steady ones, there would
    // be 8 others instead of 7 and 9 runs on the board.
    single.payload.cpuTempLoad = 99.0;
    store_row(service.store(), single, 1'700'000'001'000);

    const std::string page = http_request(service.port(), "GET", "/results/" + last).body;
    // The last run has 67 °C at 100 W, so 47 / 100 = 0.47. It is the worst of the eight, hence
    // cooler than 0% of the 7 others.
    EXPECT_NE(page.find("<h1 id=\"headline\">0.47 °C/W at steady state (+47.0 °C over a 20.0 °C "
                        "room at 100 W): cooler than 0% of 7"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("<svg class=\"chart\""), std::string::npos);
    EXPECT_NE(page.find("steady-state runs"), std::string::npos);
    const Json compared =
        Json::parse(http_request(service.port(), "GET", "/api/compare/" + last).body);
    EXPECT_EQ(compared["cpu"]["rankedBy"], "resistance");
    EXPECT_EQ(compared["cpu"]["reading"], "steady");
    // Compared with a tolerance of a few units in the last place, since the quotient need not be
    // the exact double of 0.47.
    EXPECT_DOUBLE_EQ(compared["cpu"]["thermalResistance"].get<double>(), 0.47);
    EXPECT_EQ(compared["cpu"]["all"]["standing"]["others"], 7);
    const std::string board =
        http_request(service.port(), "GET", "/cpus/AMD%20Ryzen%207%205800X%208-Core%20Processor")
            .body;
    const auto by_resistance = board.find("id=\"board-resistance\"");
    ASSERT_NE(by_resistance, std::string::npos);
    const auto per_watt = [](double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f °C/W", value);
        return std::string(text);
    };
    // The quartiles are taken at places 1.75, 3.5 and 5.25 of the eight sorted values. The rises
    // run from 40 to 47, which puts their median at 43.5, with the number of runs in brackets.
    const std::string row = "<td data-label=\"Runs\">8</td><td data-label=\"Median °C/W\">" +
                            per_watt(interpolated(resistances, 0.5)) +
                            "</td><td data-label=\"Spread (IQR)\">" +
                            per_watt(interpolated(resistances, 0.25)) + " to " +
                            per_watt(interpolated(resistances, 0.75)) +
                            "</td><td data-label=\"Median rise (runs)\">+43.5 °C (8)</td>";
    EXPECT_NE(board.find(row, by_resistance), std::string::npos) << row << board;
}

// An id of the right form that is not stored and one that cannot be an id get the same page. The
// content security policy must be sent with these answers too.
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

// The description of a result page repeats its headline word for word, while a board has a
// sentence of its own.
TEST_F(Pages, EveryPageHasADescriptionAndTheSiteAnIconAndRobotsRules) {
    const Row& target = rows_.at(7);
    const std::string page = get("/results/" + target.id).body;
    const auto at = page.find("<h1 id=\"headline\">");
    ASSERT_NE(at, std::string::npos);
    // 18 is the length of the opening tag searched for above, so the text runs from behind it to
    // the closing tag.
    const std::string sentence = page.substr(at + 18, page.find("</h1>", at) - at - 18);
    EXPECT_NE(page.find("<meta name=\"description\" content=\"" + sentence + "\">"),
              std::string::npos);
    EXPECT_NE(
        get("/cpus/Fixture%20CPU%209000").body.find("<meta name=\"description\" content=\"How far"),
        std::string::npos);
    for (const char* path : {"/favicon.ico", "/static/favicon.svg"}) {
        const Reply icon = get(path);
        EXPECT_EQ(icon.status, 200) << path;
        EXPECT_EQ(icon.header("content-type"), "image/svg+xml") << path;
        // Finding the text backwards from position 0 tests whether the body starts with it. The
        // .ico path is answered with SVG as well.
        EXPECT_EQ(icon.body.rfind("<svg", 0), 0u) << path;
    }
    const Reply robots = get("/robots.txt");
    EXPECT_EQ(robots.status, 200);
    EXPECT_NE(robots.body.find("Disallow: /api/"), std::string::npos);
}

// The address of the stylesheet carries 16 hex digits and may be kept for 31536000 seconds, which
// is 365 days, without asking again. The icon's address has no such part and is kept for an hour
// only.
TEST_F(Pages, TheStylesheetIsLinkedByADigestOfItsTextAndKeptForAYear) {
    const std::string page = get("/results/" + rows_.at(7).id).body;
    const std::regex link(
        "<link rel=\"stylesheet\" href=\"(/static/style\\.css\\?v=[0-9a-f]{16})\">");
    // The match points into page, which therefore has to be a named string that outlives it.
    std::smatch found;
    ASSERT_TRUE(std::regex_search(page, found, link)) << page;
    // Another kind of page has to link to the very same address, or the stylesheet would be
    // fetched twice.
    EXPECT_NE(get("/cpus/Fixture%20CPU%209000").body.find(found[1].str()), std::string::npos);
    const Reply style = get(found[1].str());
    EXPECT_EQ(style.status, 200);
    EXPECT_NE(style.body.find("table.side"), std::string::npos);
    EXPECT_EQ(style.header("cache-control"), "public, max-age=31536000, immutable");
    EXPECT_EQ(get("/static/favicon.svg").header("cache-control"), "public, max-age=3600");
}

// Hostile texts stored past the reader come out as text, never as markup, scripts or links.
TEST(PagesHostile, ClientTextsComeOutInert) {
    // Each text targets another place of the page: a link's address, an attribute, an element's
    // content or the encoding. They are put into the store directly by store_row.
    TestService service;
    Row row{"hostile-id-00000000001", {}, sample_submission()};
    row.payload.cpuModel = "javascript:alert(1)";
    row.payload.coolingModel = "<script>alert('x')</script>\" onmouseover=\"alert(2)";
    // Neither byte can occur in UTF-8. Each is expected to be replaced by U+FFFD, the bytes ef bf
    // bd, as the check further down spells out.
    row.payload.os = std::string("bad \xff\xfe bytes");
    row.payload.laptopModel = "</dd><a href=\"javascript:alert(3)\">x</a>";
    store_row(service.store(), row, 1'700'000'000'000);
    std::promise<AddOutcome> logged;
    DebugLogPayload log = sample_debug_log();
    // Markup and a broken sequence at once: c3 opens a character of two bytes, but 28 is a plain
    // bracket and cannot continue it.
    log.log = "<script>alert(4)</script>\n<a href='javascript:alert(5)'>\xc3\x28\n";
    log.cpuModel = "\"><img src=x onerror=alert(6)>";
    service.store().add_debug_log({Arrival{"hostile-log-0000000001", "d", 1, 1}, log},
                                  [&](AddOutcome o) { logged.set_value(std::move(o)); });
    ASSERT_TRUE(std::holds_alternative<Added>(logged.get_future().get()));

    // A second result with the same texts, changed in GPU and cooling type, so that the comparison
    // page has two sides and differing values to show.
    Row other{"hostile-id-00000000002", {}, row.payload};
    other.payload.gpuModel = "<svg onload=alert(7)>";
    other.payload.coolingType = "<b>loop</b>";
    store_row(service.store(), other, 1'700'000'001'000);
    const std::string compare = "/compare/" + row.id + "/" + other.id;
    for (const std::string& target :
         std::vector<std::string>{"/results/" + row.id, "/debug/hostile-log-0000000001",
                                  "/cpus/javascript%3Aalert%281%29", compare}) {
        const Reply page = http_request(service.port(), "GET", target);
        ASSERT_EQ(page.status, 200) << target;
        const std::string& html = page.body;
        // Checked on the whole page: one stray byte taken over from a stored text would make all
        // of it invalid.
        EXPECT_TRUE(is_valid_utf8(html)) << target;
        // These are forms that would act as markup. The words themselves may appear as text: with
        // its quote escaped, onmouseover=&quot; no longer matches.
        for (const char* never : {"<script", "<img", "href=\"javascript:", "href='javascript:",
                                  "onmouseover=\"", "<a href=\"javascript"}) {
            EXPECT_EQ(html.find(never), std::string::npos) << target << ": " << never;
        }
    }
    const std::string side = http_request(service.port(), "GET", compare).body;
    for (const char* escaped :
         {"&lt;script&gt;alert(&apos;x&apos;)&lt;/script&gt;&quot; onmouseover",
          "&lt;svg onload=alert(7)&gt;", "&lt;b&gt;loop&lt;/b&gt;"}) {
        EXPECT_NE(side.find(escaped), std::string::npos) << escaped;
    }
    const std::string page = http_request(service.port(), "GET", "/results/" + row.id).body;
    EXPECT_NE(page.find("&lt;script&gt;alert(&apos;x&apos;)&lt;/script&gt;&quot; onmouseover"),
              std::string::npos);
    // The model's name is still linked, but as one encoded segment behind /cpus/, so its colon
    // cannot make the start of the address a scheme.
    EXPECT_NE(page.find("href=\"/cpus/javascript%3Aalert%281%29\""), std::string::npos);
    EXPECT_NE(page.find("bad \xef\xbf\xbd\xef\xbf\xbd bytes"), std::string::npos);
    const std::string debug =
        http_request(service.port(), "GET", "/debug/hostile-log-0000000001").body;
    EXPECT_NE(debug.find("<pre class=\"log\">&lt;script&gt;alert(4)&lt;/script&gt;"),
              std::string::npos);
}

}  // namespace
}  // namespace calorimon::testing

namespace calorimon::testing {
namespace {

// The page of a target in a language, as the service answers it.
class PageLanguages : public Pages {
  protected:
    // Sends the language as a header, where get() leaves the choice to the address. An empty text
    // stands for no preference in the tests below.
    Reply get_with(const std::string& target, const std::string& accept_language) {
        return http_request(service_.port(), "GET", target, "", "",
                            {{"Accept-Language", accept_language}});
    }
    // The opening tag as the pages write it. Language and direction are checked together, so a
    // page in the right language with the wrong direction is noticed.
    static std::string html_open(const char* code, const char* dir) {
        return std::string("<html lang=\"") + code + "\" dir=\"" + dir + "\">";
    }
};

// Both pages name their language in the address. The Arabic one is checked for direction, heading
// and links, the French one for numbers.
TEST_F(PageLanguages, ArabicRunsRightToLeftAndFrenchWritesDecimalCommas) {
    const Row& target = rows_.at(0);  // one of three runs of its machine
    const Reply arabic = get("/results/" + target.id + "?lang=ar");
    ASSERT_EQ(arabic.status, 200);
    EXPECT_NE(arabic.body.find(html_open("ar", "rtl")), std::string::npos);
    EXPECT_NE(arabic.body.find(std::string(page_texts(Lang::Ar).temperatures_heading)),
              std::string::npos);
    EXPECT_EQ(arabic.body.find("<h2>Temperatures</h2>"), std::string::npos);
    // its links to other pages keep the language named in its address
    EXPECT_NE(arabic.body.find("/results/" + rows_.at(1).id + "?lang=ar\""), std::string::npos);
    EXPECT_NE(arabic.body.find("/cpus/Fixture%20CPU%209000?lang=ar\""), std::string::npos);
    // The address alone decides here, so a cache need not tell requests apart by Accept-Language.
    EXPECT_EQ(arabic.header("vary"), "Accept-Encoding");  // chosen by its address

    const PageTexts& fr = page_texts(Lang::Fr);
    const std::string room = temperature_text(target.payload.ambientTemp, fr);
    // Makes sure the expected text is in the French form, "20,0 °C", before the page is searched
    // for it.
    ASSERT_NE(room.find(','), std::string::npos);
    const Reply french = get("/results/" + target.id + "?lang=fr");
    EXPECT_NE(french.body.find(html_open("fr", "ltr")), std::string::npos);
    EXPECT_NE(french.body.find("<dd id=\"room\">" + room + "</dd>"), std::string::npos);
    EXPECT_NE(french.body.find(room + " à la fin de la charge"), std::string::npos);
}

// Returns the text an HTML text node of the pages spells.
std::string html_unescaped(std::string text) {
    // The ampersand comes last: replaced first, "&amp;lt;" would turn into "&lt;" and then into
    // "<". Both spellings of the apostrophe are in the list, since &apos; and &#39; both occur in
    // the texts checked here.
    for (const auto& [entity, character] : {std::pair{"&lt;", "<"},
                                            {"&gt;", ">"},
                                            {"&quot;", "\""},
                                            {"&apos;", "'"},
                                            {"&#39;", "'"},
                                            {"&amp;", "&"}}) {
        text = std::regex_replace(text, std::regex(entity), character);
    }
    return text;
}

TEST_F(PageLanguages, TheResultPageSaysWhatIsSentAndWhatIsNotInEachLanguage) {
    // The note has to be a single text without tags inside, as the group stops at the first "<".
    static const std::regex SENT_NOTE("<p class=\"note\" id=\"sent\">([^<]*)</p>");
    const std::string path = "/results/" + rows_.at(0).id + "?lang=";
    for (const Lang lang : ALL_LANGUAGES) {
        const std::string code(lang_code(lang));
        const Reply page = get(path + code);
        ASSERT_EQ(page.status, 200) << code;
        std::smatch note;
        ASSERT_TRUE(std::regex_search(page.body, note, SENT_NOTE)) << code;
        // The page's text is unescaped rather than the expected one escaped, so the check does not
        // depend on which entity is used for an apostrophe.
        EXPECT_EQ(html_unescaped(note[1].str()), page_texts(lang).sent_note) << code;
    }
    EXPECT_NE(std::string(EN.sent_note).find("Not sent: host name, user name, serial numbers"),
              std::string::npos);
}

// The result page links to its delete page, which names the result; the home page says how to
// get and run the tool; each in every language.
TEST_F(PageLanguages, TheOwnersWayInAndTheNewcomersWayIn) {
    const std::string id = rows_.at(0).id;
    for (const Lang lang : ALL_LANGUAGES) {
        const std::string code(lang_code(lang));
        const PageTexts& t = page_texts(lang);
        const Reply result = get("/results/" + id + "?lang=" + code);
        ASSERT_EQ(result.status, 200) << code;
        // The link keeps the language in its address, so the owner stays in it on the way to the
        // delete page.
        EXPECT_NE(result.body.find("<small><a href=\"/results/" + id + "/delete?lang=" + code +
                                   "\" rel=\"nofollow\">" + html_escaped(t.delete_this_result) +
                                   "</a></small>"),
                  std::string::npos)
            << code;
        const Reply form = get("/results/" + id + "/delete?lang=" + code);
        ASSERT_EQ(form.status, 200) << code;
        static const std::regex NAMES("<p class=\"names\" id=\"names\">([^<]*)</p>");
        std::smatch names;
        ASSERT_TRUE(std::regex_search(form.body, names, NAMES)) << code;
        const std::string named = html_unescaped(names[1].str());
        // The form must name the model, the test and the time, so the owner can tell which result
        // is about to go. Row 0 is a CPU test, hence the text for that one.
        for (const std::string& part : {rows_.at(0).payload.cpuModel.value_or("?"),
                                        std::string(t.test_cpu), std::string("UTC")}) {
            EXPECT_NE(named.find(part), std::string::npos) << code << ": " << named;
        }
        const Reply home = get("/?lang=" + code);
        ASSERT_EQ(home.status, 200) << code;
        for (const std::string_view text :
             {t.start_heading, t.start_what, t.start_package, t.start_source, t.start_run}) {
            EXPECT_NE(html_unescaped(home.body).find(text), std::string::npos) << code << text;
        }
        // A command is typed from left to right in every language, so its direction is fixed even
        // within the Arabic page.
        EXPECT_NE(home.body.find("<pre dir=\"ltr\"><code>calorimon</code></pre>"),
                  std::string::npos);
    }
}

// The language in the address wins if it is known, else the header decides, else English. The
// header is read by weight: de-AT counts as German, and Dutch, which is not offered, gives way to
// Arabic with 0.2. Names in the address are matched as written, so "FR" is not taken.
TEST_F(PageLanguages, AcceptLanguageChoosesWhenTheAddressNamesNone) {
    const std::string path = "/results/" + rows_.at(7).id;
    const struct {
        const char* query;
        const char* header;
        const char* code;
        const char* dir;
        bool varies;
    } cases[] = {
        {"", "", "en", "ltr", true},
        {"", "de-AT;q=0.9, fr;q=0.5", "de", "ltr", true},
        {"", "nl, ar;q=0.2", "ar", "rtl", true},
        {"", "*", "en", "ltr", true},
        {"?lang=zz", "ko", "ko", "ltr", true},
        {"?lang=FR", "", "en", "ltr", true},
        {"?lang=ru", "ko", "ru", "ltr", false},
        {"?x=1&lang=es", "de", "es", "ltr", false},
    };
    for (const auto& c : cases) {
        const Reply page = get_with(path + c.query, c.header);
        ASSERT_EQ(page.status, 200) << c.query << c.header;
        EXPECT_NE(page.body.find(html_open(c.code, c.dir)), std::string::npos)
            << c.query << " " << c.header;
        // Whenever the header had a say, or would have had one, the answer must name it in Vary.
        // Otherwise a cache could hand a German page to a reader who asked for Korean.
        EXPECT_EQ(page.header("vary"),
                  c.varies ? "Accept-Language, Accept-Encoding" : "Accept-Encoding")
            << c.query << c.header;
    }
    // the API answers stay as they are, whatever the header
    const Reply json = get_with("/api/compare/" + rows_.at(7).id, "fr");
    EXPECT_EQ(json.header("vary"), "Accept-Encoding");
    EXPECT_EQ(json.body, get("/api/compare/" + rows_.at(7).id).body);
}

TEST_F(PageLanguages, KeptPagesAreKeptApartByLanguage) {
    const std::string path = "/results/" + rows_.at(0).id;
    // The same requests twice, so that a page kept under too narrow a key would show up as the
    // wrong language or the wrong links.
    for (int round = 0; round < 2; ++round) {  // the second round is answered from memory
        EXPECT_NE(get_with(path, "fr").body.find(html_open("fr", "ltr")), std::string::npos);
        EXPECT_NE(get_with(path, "ar").body.find(html_open("ar", "rtl")), std::string::npos);
        // The same French page reached in two ways has to be kept twice: with the language in the
        // address its links carry ?lang=fr, chosen by the header they carry none.
        const std::string named = get(path + "?lang=fr").body;
        const std::string chosen = get_with(path, "fr").body;
        const std::string other_run = "/results/" + rows_.at(1).id + "?lang=fr\"";
        EXPECT_NE(named.find(other_run), std::string::npos);
        EXPECT_EQ(chosen.find(other_run), std::string::npos);
        // The quote right behind the id shows that the link ends there, without a query.
        EXPECT_NE(chosen.find("/results/" + rows_.at(1).id + "\""), std::string::npos);
        // The Russian request comes first and, in the second round, after a German one. Neither
        // may be answered with the other's page.
        EXPECT_EQ(get_with("/cpus/Fixture%20CPU%209000", "ru").body.find(html_open("de", "ltr")),
                  std::string::npos);
        EXPECT_NE(get_with("/cpus/Fixture%20CPU%209000", "de").body.find(html_open("de", "ltr")),
                  std::string::npos);
    }
}

// Covers a missing result, an address that is no id, and a board, each in another language. The
// errors follow the address or the header just as the other pages do.
TEST_F(PageLanguages, EveryPageKindSpeaksTheLanguage) {
    const PageTexts& ko = page_texts(Lang::Ko);
    const Reply missing = get("/results/AAAAAAAAAAAAAAAAAAAAAA?lang=ko");
    EXPECT_EQ(missing.status, 404);
    EXPECT_NE(missing.body.find("<h1>" + std::string(ko.not_found) + "</h1>"), std::string::npos);
    EXPECT_NE(missing.body.find(std::string(ko.no_result)), std::string::npos);
    const Reply bad = get_with("/results/%3Cscript%3E", "tr");
    EXPECT_NE(bad.body.find(html_open("tr", "ltr")), std::string::npos);
    EXPECT_EQ(bad.header("vary"), "Accept-Language, Accept-Encoding");
    const std::string board = get("/cpus/Fixture%20CPU%209000?lang=pt").body;
    // The expected title is filled with the model in the same way for any word order, since the
    // placeholder stands where the translation needs it.
    EXPECT_NE(board.find(fill_numbered(page_texts(Lang::Pt).coolers_title, {MODEL})),
              std::string::npos);
    EXPECT_NE(board.find(std::string(page_texts(Lang::Pt).board_resistance)), std::string::npos);
    // the language links lead to the same page in each language
    for (const Lang lang : ALL_LANGUAGES) {
        const std::string code(lang_code(lang));
        // The address is a bare query, which a browser resolves against the current path, so the
        // reader stays on the same page.
        EXPECT_NE(board.find("<a href=\"?lang=" + code + "\" hreflang=\"" + code + "\""),
                  std::string::npos)
            << code;
    }
    // The language in use is marked as the current one, under its own name.
    EXPECT_NE(board.find("aria-current=\"page\">Português</a>"), std::string::npos);
}

}  // namespace
}  // namespace calorimon::testing
