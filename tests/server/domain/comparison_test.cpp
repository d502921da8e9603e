/*
 * Pins the rounding of the percentage and the cohort sizes at which the confidence wording
 * changes.
 */
#include <gtest/gtest.h>

#include "server/domain/comparison.h"

namespace calorimon::testing {
namespace {

using namespace server;

TEST(Comparison, CoolerThanRoundsHalvesUp) {
    struct Case {
        std::int64_t greater, others;
        int percent;
    };
    // 1 of 8 is 12.5 and gives 13, 1 of 200 is 0.5 and gives 1, but 1 of 400 is 0.25 and gives 0.
    for (const Case& c : {Case{0, 7, 0}, Case{1, 8, 13}, Case{1, 3, 33}, Case{2, 3, 67},
                          Case{1, 200, 1}, Case{1, 400, 0}, Case{7, 7, 100}}) {
        EXPECT_EQ(cooler_than_percent(c.greater, c.others), c.percent)
            << c.greater << "/" << c.others;
    }
}

TEST(Comparison, ConfidenceFollowsTheCohortSize) {
    EXPECT_EQ(confidence_word(0), "too few to compare");
    EXPECT_EQ(confidence_word(4), "too few to compare");
    EXPECT_EQ(confidence_word(5), "rough");
    EXPECT_EQ(confidence_word(20), "rough");
    EXPECT_EQ(confidence_word(21), "solid");
}

}  // namespace
}  // namespace calorimon::testing
