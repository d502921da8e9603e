// Results side by side: which rows there are, the differences to the first result, the marks of
// the lowest values and the cautions when results were not measured alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/pages/page_texts.h"
#include "server/pages/side_by_side.h"
#include "support/documents.h"

namespace calorimon::testing {
namespace {

using namespace server;

const PageTexts& EN = page_texts(Lang::En);

StoredSubmission result(const std::string& id, double load, double room) {
    StoredSubmission r{id, 1'700'000'000'000, {}, sample_submission()};
    r.payload.cpuTempLoad = load;
    r.payload.ambientTemp = room;
    return r;
}

const SideRow& row_of(const SideBySide& table, const std::string& slug) {
    for (const SideRow& row : table.rows) {
        if (row.slug == slug) {
            return row;
        }
    }
    ADD_FAILURE() << "no row " << slug;
    static const SideRow none;
    return none;
}

std::vector<std::string> slugs(const SideBySide& table) {
    std::vector<std::string> out;
    for (const SideRow& row : table.rows) {
        out.push_back(row.slug);
    }
    return out;
}

TEST(SideBySide, GivesEachDifferenceToTheFirstResultAndMarksTheLowest) {
    const SideBySide table = side_by_side(
        {result("a", 81.0, 21.5), result("b", 78.5, 22.0), result("c", 84.1, 20.0)}, EN);
    EXPECT_EQ(slugs(table),
              (std::vector<std::string>{"cpu", "gpu", "cooling", "test", "room", "cpu-reading",
                                        "cpu-temp", "cpu-rise", "cpu-power", "cpu-resistance"}));
    EXPECT_TRUE(table.cautions.empty());
    const struct {
        std::string slug;
        std::string best_word;
        std::vector<std::string> texts;
        std::vector<std::string> differences;
        std::vector<bool> best;
    } cases[] = {
        {"room", "", {"21.5 °C", "22.0 °C", "20.0 °C"}, {"", "+0.5 °C", "-1.5 °C"}, {0, 0, 0}},
        {"cpu-temp",
         "lowest",
         {"81.0 °C", "78.5 °C", "84.1 °C"},
         {"", "-2.5 °C", "+3.1 °C"},
         {0, 1, 0}},
        {"cpu-rise",
         "lowest",
         {"+59.5 °C", "+56.5 °C", "+64.1 °C"},
         {"", "-3.0 °C", "+4.6 °C"},
         {0, 1, 0}},
        {"cpu-reading",
         "",
         {"single reading", "single reading", "single reading"},
         {"", "", ""},
         {0, 0, 0}},
        {"cpu-resistance",
         "",
         {"not measured", "not measured", "not measured"},
         {"", "", ""},
         {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slug);
        const SideRow& row = row_of(table, c.slug);
        EXPECT_EQ(row.best_word, c.best_word);
        ASSERT_EQ(row.cells.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(row.cells[i].text, c.texts[i]) << i;
            EXPECT_EQ(row.cells[i].difference, c.differences[i]) << i;
            EXPECT_EQ(row.cells[i].best, c.best[i]) << i;
        }
    }
}

TEST(SideBySide, MarksEveryResultTiedForTheLowest) {
    const SideBySide table = side_by_side({result("a", 75.0, 21.0), result("b", 75.0, 22.0)}, EN);
    const SideRow& temp = row_of(table, "cpu-temp");
    EXPECT_TRUE(temp.cells[0].best);
    EXPECT_TRUE(temp.cells[1].best);
    EXPECT_EQ(temp.cells[1].difference, "+0.0 °C");
    const SideRow& rise = row_of(table, "cpu-rise");
    EXPECT_FALSE(rise.cells[0].best);
    EXPECT_TRUE(rise.cells[1].best);
}

TEST(SideBySide, SaysNotLoadedForAPartATestLeftAloneAndCautionsAgainstUnlikeTests) {
    StoredSubmission gpu = result("b", 70.0, 21.0);
    gpu.payload.testType = "gpu";
    gpu.payload.gpuTempLoad = 66.0;
    StoredSubmission no_room = result("c", 80.0, 21.0);
    no_room.payload.ambientTemp.reset();
    const SideBySide table = side_by_side({result("a", 81.0, 21.0), gpu, no_room}, EN);
    const SideRow& cpu_temp = row_of(table, "cpu-temp");
    EXPECT_EQ(cpu_temp.cells[1].text, "not loaded");
    EXPECT_EQ(cpu_temp.cells[1].difference, "");
    EXPECT_EQ(cpu_temp.cells[2].difference, "-1.0 °C");
    EXPECT_TRUE(cpu_temp.cells[2].best);
    const SideRow& cpu_rise = row_of(table, "cpu-rise");
    EXPECT_EQ(cpu_rise.cells[2].text, "not measured");
    EXPECT_FALSE(cpu_rise.cells[0].best) << "one rise alone is nobody's best";
    EXPECT_EQ(cpu_rise.best_word, "");
    const SideRow& gpu_temp = row_of(table, "gpu-temp");
    EXPECT_EQ(gpu_temp.cells[0].text, "not loaded");
    EXPECT_EQ(gpu_temp.cells[1].text, "66.0 °C");
    EXPECT_FALSE(gpu_temp.cells[1].best);
    ASSERT_EQ(table.cautions.size(), 1u);
    EXPECT_NE(table.cautions[0].find("The tests differ (CPU, GPU)"), std::string::npos);
}

TEST(SideBySide, CautionsWhenAPartsReadingsDifferAndNamesALaptop) {
    StoredSubmission steady = result("a", 75.0, 21.0);
    steady.payload.record = sample_record(300);
    for (auto& value : *steady.payload.record->cpuTemp) {
        value = 75.0;
    }
    StoredSubmission laptop = result("b", 80.0, 21.0);
    laptop.payload.deviceType = "laptop";
    laptop.payload.laptopModel = "Book <Pro>";
    const SideBySide table = side_by_side({steady, laptop}, EN);
    EXPECT_EQ(row_of(table, "cpu-reading").cells[0].text, "steady");
    EXPECT_EQ(row_of(table, "laptop").cells[1].text, "Book <Pro>");
    EXPECT_EQ(row_of(table, "laptop").cells[0].text, "not given");
    ASSERT_EQ(table.cautions.size(), 1u);
    EXPECT_NE(table.cautions[0].find("The CPU temperatures were not taken alike (steady, single "
                                     "reading)"),
              std::string::npos);
}

}  // namespace
}  // namespace calorimon::testing
