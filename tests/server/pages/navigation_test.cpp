// The site's navigation against a store filled with a few known results: the home page, the lists
// of models, the boards of GPU and laptop models, the search and the pages of what is not found.
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "server/domain/figures.h"
#include "server/support/http_client.h"
#include "server/support/test_service.h"
#include "support/documents.h"

namespace calorimon::testing {
namespace {

using namespace server;

// The same card spelled in two ways: rows 0 to 3 and 6 carry the vendor and the revision, row 4
// the bare name. The tests expect both spellings to be counted as one model, shown and linked
// under the bare name.
constexpr const char* RTX_REV = "NVIDIA Corporation GA102 [GeForce RTX 3080] (rev a1)";
constexpr const char* RTX_BARE = "GA102 [GeForce RTX 3080]";
// The bare name percent-encoded as one path segment: a space is %20, the brackets are %5B and %5D.
// It serves both as a request target and as the exact text of the links expected in the pages, so
// the two must keep the same spelling.
constexpr const char* RTX_HREF = "/gpus/GA102%20%5BGeForce%20RTX%203080%5D";

// What sets one stored result apart from the next. Everything not named here comes from
// sample_submission().
struct Row {
    std::string id;
    std::string test;
    std::string cpu;
    std::string gpu;
    // Without a value the result is stored as a desktop's; with one, as a laptop's of that model.
    std::optional<std::string> laptop;
    // Last and with a default, so that only the rows meant to be implausible need to name it.
    bool plausible = true;
};

// Ids of the form the service gives, numbered.
std::string id_of(int n) {
    // "nav-result-4" has 12 characters and is filled up with x to 22. The resize would also cut a
    // longer text, so the number must stay short enough to keep the ids distinct.
    std::string id = "nav-result-" + std::to_string(n);
    id.resize(22, 'x');
    return id;
}

// The position in this list is the number in the id and the order of arrival. The counts the tests
// expect follow from it: five plausible results with a CPU test (0, 1, 2, 4, 5), two with a GPU
// test (3, 4) and one laptop (4). Rows 6 and 7 must not show up in any count; a new row changes
// most of these numbers.
std::vector<Row> rows() {
    return {
        {id_of(0), "cpu", "Ryzen 7 5800X", RTX_REV, std::nullopt},
        {id_of(1), "cpu", "Ryzen 7 5800X", RTX_REV, std::nullopt},
        {id_of(2), "cpu", "Ryzen 7 5800X", RTX_REV, std::nullopt},
        {id_of(3), "gpu", "Ryzen 7 5800X", RTX_REV, std::nullopt},
        {id_of(4), "both", "Core i5-1240P", RTX_BARE, "ThinkPad X1"},
        {id_of(5), "cpu", "Athlon 3000G", "Radeon Vega", std::nullopt},
        {id_of(6), "cpu", "Ryzen 7 5800X", RTX_REV, std::nullopt, false},
        {id_of(7), "cpu", "Xeon <b>", "Matrox", std::nullopt, false},
    };
}

// Each test gets its own fixture object and so its own service, filled again by SetUp. The tests
// then read pages over HTTP and compare their text.
class Navigation : public ::testing::Test {
  protected:
    void SetUp() override {
        std::int64_t at = 1'700'000'000'000;
        for (const Row& row : rows()) {
            SubmissionPayload p = sample_submission();
            p.testType = row.test;
            p.cpuModel = row.cpu;
            p.gpuModel = row.gpu;
            // The same GPU reading in all rows. With the sample's room of 21.75 °C it gives the
            // rise of 48.25, written +48.2, that the GPU board is checked for.
            p.gpuTempLoad = 70.0;
            p.deviceType = row.laptop ? "laptop" : "desktop";
            p.laptopModel = row.laptop;
            // An empty list of reasons is what makes a result plausible; one entry is enough to
            // keep it out of the lists.
            std::vector<std::string> reasons;
            if (!row.plausible) {
                reasons.push_back("made up");
            }
            // The store answers through a callback. Waiting on the future in each round keeps the
            // promise alive until it is set, and stores the rows one after the other.
            std::promise<AddOutcome> answer;
            // Braced initialisers are evaluated from left to right, so at is raised by a second
            // first and both times of the arrival get the raised value. Row 0 arrives at
            // 1'700'000'001'000, and a higher row number is a newer result. The figures are taken
            // after the last change to p.
            service_.store().add_submission(
                {Arrival{row.id, "digest-" + row.id, at += 1000, at}, reasons, p, figures_of(p)},
                [&](AddOutcome o) { answer.set_value(std::move(o)); });
            // A fatal failure in SetUp makes gtest skip the test's body, so no test runs against a
            // store that is only partly filled.
            ASSERT_TRUE(std::holds_alternative<Added>(answer.get_future().get()));
        }
    }
    Reply get(const std::string& target) { return http_request(service_.port(), "GET", target); }
    // Returns the page, expecting the status.
    std::string page(const std::string& target, int status = 200) {
        // Checks that do not stop the test: the body is returned even with a wrong status. Pages
        // of what is not found are expected to be HTML too, hence the same content type for 200
        // and 404.
        const Reply reply = get(target);
        EXPECT_EQ(reply.status, status) << target;
        EXPECT_EQ(reply.header("content-type"), "text/html; charset=utf-8") << target;
        return reply.body;
    }

    TestService service_;
};

// Whether the texts come in this order in the page.
::testing::AssertionResult in_order(const std::string& page,
                                    const std::vector<std::string>& texts) {
    // Where the next search starts. Other text may lie between two matches, as only the order
    // counts.
    std::size_t at = 0;
    for (const std::string& text : texts) {
        const std::size_t found = page.find(text, at);
        if (found == std::string::npos) {
            return ::testing::AssertionFailure() << "missing after " << at << ": " << text;
        }
        // Going on behind the match means that a text listed twice has to be in the page twice, as
        // the laptop board's test relies on for its two "CPU and GPU" cells.
        at = found + text.size();
    }
    return ::testing::AssertionSuccess();
}

// The Ryzen is listed with 3 results, not 5: row 3 is a GPU test and row 6 is implausible. Athlon
// and Core have one each and follow in the order of their names.
TEST_F(Navigation, HomeSaysWhatItIsAndLinksToModelsAndTheLatestResults) {
    const std::string home = page("/");
    EXPECT_TRUE(in_order(
        home, {"<a class=\"brand\" href=\"/\">Calorimon</a>",
               "<form class=\"search\" action=\"/search\" method=\"get\"", "name=\"q\"",
               "<a href=\"/cpus/\">CPUs</a>: 5 results", "<a href=\"/gpus/\">GPUs</a>: 2 results",
               "<a href=\"/laptops/\">Laptops</a>: 1 result"}));
    EXPECT_TRUE(
        in_order(home, {"id=\"top-cpu\"", "<a href=\"/cpus/Ryzen%207%205800X\">", "3 results",
                        "<a href=\"/cpus/Athlon%203000G\">", "<a href=\"/cpus/Core%20i5-1240P\">",
                        "id=\"top-gpu\"", std::string("<a href=\"") + RTX_HREF + "\">" + RTX_BARE,
                        "id=\"top-laptop\"", "<a href=\"/laptops/ThinkPad%20X1\">"}));
    // newest first, the implausible left out
    EXPECT_TRUE(
        in_order(home, {"id=\"latest\"", "/results/" + id_of(5), "/results/" + id_of(4),
                        "/results/" + id_of(3), "/results/" + id_of(2), "/results/" + id_of(1)}));
    // Row 6 is newer than row 5, so it would come first among the latest if implausible results
    // were let in.
    EXPECT_EQ(home.find(id_of(6)), std::string::npos);
    EXPECT_EQ(home.find("<script"), std::string::npos);
}

// By default the model with the most results comes first and equal counts go by name: Ryzen with
// 3, then Athlon and Core with 1 each. By name alone Ryzen moves to the end.
TEST_F(Navigation, ListsSortByNameOrByResultsThroughLinks) {
    const std::string by_count = page("/cpus/");
    EXPECT_TRUE(in_order(by_count, {"href=\"/cpus/?sort=name\"", "href=\"/cpus/\"",
                                    ">Ryzen 7 5800X</a></td><td data-label=\"Results\">3<",
                                    ">Athlon 3000G</a>", ">Core i5-1240P</a>"}));
    EXPECT_EQ(by_count.find("Xeon"), std::string::npos);  // only implausible results
    EXPECT_TRUE(in_order(page("/cpus/?sort=name"),
                         {">Athlon 3000G</a>", ">Core i5-1240P</a>", ">Ryzen 7 5800X</a>"}));
    // An unknown sort falls back to the default order and gives the very same page, as does naming
    // page 1 below.
    EXPECT_EQ(page("/cpus/?sort=whatever"), by_count);
    EXPECT_TRUE(in_order(page("/gpus/"), {std::string(RTX_HREF), "<td data-label=\"Results\">2<"}));
    EXPECT_TRUE(in_order(page("/laptops/"), {"/laptops/ThinkPad%20X1", ">ThinkPad X1</a>"}));
    EXPECT_EQ(page("/cpus/?page=1"), by_count);
    // The few models fit on one page, so page 2 is already beyond the end. Zero, a text and a
    // number too large for 32 bits are answered the same way, with a link home.
    for (const char* beyond :
         {"/cpus/?page=2", "/cpus/?page=0", "/cpus/?page=x", "/gpus/?page=99999999999"}) {
        EXPECT_NE(page(beyond, 404).find("href=\"/\""), std::string::npos) << beyond;
    }
}

// Rows 3 and 4 spell the card differently and share one board, newest first. It has one address:
// the full name with vendor and revision is not found.
TEST_F(Navigation, AGpuBoardHoldsTheCardWithAndWithoutRevisionAndVendor) {
    const std::string board = page(RTX_HREF);
    EXPECT_TRUE(in_order(
        board, {std::string("<h1>") + RTX_BARE + "</h1>", "2 plausible results of this GPU model",
                "<a href=\"/results/" + id_of(4) + "\">",
                "<a href=\"/laptops/ThinkPad%20X1\">ThinkPad X1</a>",
                "<a href=\"/results/" + id_of(3) + "\">",
                "<td data-label=\"Temperature\">70.0 °C</td>", "<a href=\"/gpus/\">"}));
    // CPU tests list no GPU results
    EXPECT_EQ(board.find(id_of(1)), std::string::npos);
    EXPECT_EQ(get("/gpus/NVIDIA%20Corporation%20GA102%20%5BGeForce%20RTX%203080%5D").status, 404);
    const std::string laptop = page("/laptops/ThinkPad%20X1");
    EXPECT_TRUE(in_order(laptop, {"<h1>Laptop ThinkPad X1</h1>", "1 plausible result of",
                                  "/results/" + id_of(4), "<a href=\"/laptops/\">"}));
}

// Results are grouped by part and test. Row 4 tested both parts, so it makes one group on the GPU
// board but two on the laptop's, one for the CPU and one for the GPU.
TEST_F(Navigation, GpuAndLaptopBoardsSumUpTheirResultsPerTestAndReading) {
    const std::string board = page(RTX_HREF);
    // the GPU test before the test of both parts, each row linking to its newest run
    EXPECT_TRUE(in_order(
        board,
        {"id=\"groups\"", "<th scope=\"col\">Reading</th>", "<td data-label=\"Test\">GPU</td>",
         "<td data-label=\"Results\">1</td>",
         "<td data-label=\"Median rise\">+48.2 °C</td>",  // 70 °C in a 21.75 °C room
         "data-label=\"Newest run\"><a href=\"/results/" + id_of(3) + "\">",
         "<td data-label=\"Test\">CPU and GPU</td>",
         "data-label=\"Newest run\"><a href=\"/results/" + id_of(4) + "\">", "id=\"latest\""}));
    EXPECT_EQ(board.find("data-label=\"Part\""), std::string::npos);  // one part: the GPU
    const std::string laptop = page("/laptops/ThinkPad%20X1");
    EXPECT_TRUE(in_order(
        laptop, {"id=\"groups\"", "<td data-label=\"Part\">CPU</td>",
                 "<td data-label=\"Test\">CPU and GPU</td>", "<td data-label=\"Part\">GPU</td>",
                 "<td data-label=\"Test\">CPU and GPU</td>", "id=\"latest\""}));
}

TEST_F(Navigation, TheCpuBoardLinksEachCoolerToItsNewestRunAndListsTheNewestResults) {
    const std::string board = page("/cpus/Ryzen%207%205800X");
    // three plausible desktop CPU runs of the sample's cooler, the newest of them the third
    EXPECT_TRUE(in_order(
        board,
        {"id=\"board-single\"", "data-label=\"Newest run\"><a href=\"/results/" + id_of(2) + "\">",
         "id=\"latest\"", "3 plausible results of this CPU", "/results/" + id_of(2),
         "/results/" + id_of(1), "/results/" + id_of(0), "<a href=\"/cpus/\">"}));
    // Row 3 ran on the same CPU and is newer than row 2, so its absence shows that the board goes
    // by the test and not just by the model.
    EXPECT_EQ(board.find("/results/" + id_of(3)), std::string::npos);  // a GPU test
}

TEST_F(Navigation, UnknownModelsAndPathsAnswerNotFoundWithLinksBack) {
    // The Xeon is in the store, but only with an implausible result, so its board does not exist.
    // "%zz" is no valid percent escape and must end in the same page rather than in another kind
    // of error.
    for (const char* target : {"/cpus/Nothing", "/gpus/Nothing", "/laptops/Nothing",
                               "/cpus/Xeon%20%3Cb%3E", "/results/", "/no/such/page", "/cpus/%zz"}) {
        const std::string body = page(target, 404);
        EXPECT_TRUE(
            in_order(body, {"<a class=\"brand\" href=\"/\">", "<h1>Not found</h1>",
                            "<a href=\"/\">Home</a>", "<a href=\"/cpus/\">CPUs</a>",
                            "<a href=\"/gpus/\">GPUs</a>", "<a href=\"/laptops/\">Laptops</a>"}))
            << target;
    }
    // Paths under /api/ answer with JSON even when nothing is found.
    const Reply api = get("/api/nothing");
    EXPECT_EQ(api.status, 404);
    EXPECT_EQ(api.header("content-type"), "application/json");
}

TEST_F(Navigation, SearchFindsModelsOfEveryKindInAnyCase) {
    EXPECT_TRUE(in_order(
        page("/search?q=rYZEN"),
        {"value=\"rYZEN\"", "1 models whose name holds “rYZEN”", "<td data-label=\"Kind\">CPU</td>",
         "<a href=\"/cpus/Ryzen%207%205800X\">Ryzen 7 5800X</a>"}));
    // A plus stands for a space. The space in front has to be trimmed for this to hold: "Ryzen 7
    // 5800X" contains an x, but no space followed by an x.
    EXPECT_TRUE(in_order(page("/search?q=+x"),
                         {"<td data-label=\"Kind\">CPU</td>", "/cpus/Ryzen%207%205800X",
                          "<td data-label=\"Kind\">laptop</td>", "/laptops/ThinkPad%20X1"}));
    EXPECT_TRUE(in_order(page("/search?q=rtx+3080"), {RTX_HREF}));
    // %25 decodes to a percent sign, which is searched for as a plain character. Taken as an SQL
    // wildcard it would match every model.
    const std::string nothing = page("/search?q=%25");
    EXPECT_NE(nothing.find("No model's name holds “%”"), std::string::npos);
    // No parameter, an empty one and one of spaces alone all show the form without a table of
    // results.
    for (const char* empty : {"/search", "/search?q=", "/search?q=++"}) {
        const std::string form = page(empty);
        EXPECT_NE(form.find("<form class=\"search\""), std::string::npos) << empty;
        EXPECT_EQ(form.find("<table"), std::string::npos) << empty;
    }
    // The text is cut to 100 characters. The second check covers the whole page, so the longer
    // text must not appear in the heading or elsewhere either.
    const std::string long_text = page("/search?q=" + std::string(5000, 'r'));
    EXPECT_NE(long_text.find("value=\"" + std::string(100, 'r') + "\""), std::string::npos);
    EXPECT_EQ(long_text.find(std::string(101, 'r')), std::string::npos);
    EXPECT_NE(page("/search?q=%3Cscript%3E").find("&lt;script&gt;"), std::string::npos);
}

}  // namespace
}  // namespace calorimon::testing
