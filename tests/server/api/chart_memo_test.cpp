#include <gtest/gtest.h>

#include "server/api/chart_memo.h"

namespace calorimon::testing {
namespace {

using namespace server;

DrawnChart chart_of(std::size_t svg_bytes) {
    return RecordChart{std::string(svg_bytes, 's'), {}, {}};
}

TEST(ChartMemo, DrawsEachKeyOnceAndKeepsWhatDrewNothingToo) {
    ChartMemo memo(64 * 1024);
    int drawn = 0;
    const auto draw = [&] {
        ++drawn;
        return chart_of(100);
    };
    EXPECT_EQ(memo.get("a:en", draw)->value().svg, std::string(100, 's'));
    EXPECT_EQ(memo.get("a:en", draw)->value().svg, std::string(100, 's'));
    EXPECT_EQ(drawn, 1);
    memo.get("a:fr", draw);
    EXPECT_EQ(drawn, 2);
    EXPECT_FALSE(*memo.get("b:en", [] { return DrawnChart{}; }));
    EXPECT_FALSE(*memo.get("b:en", [&] { return ++drawn, chart_of(1); }));
    EXPECT_EQ(drawn, 2);
}

TEST(ChartMemo, ForgetsTheOldestToStayWithinItsBytes) {
    ChartMemo probe(64 * 1024);
    probe.get("a", [] { return chart_of(1000); });
    const std::size_t one = probe.bytes();  // every key below costs as much
    EXPECT_GT(one, 1000u);
    ChartMemo memo(2 * one);
    int drawn = 0;
    const auto draw = [&] {
        ++drawn;
        return chart_of(1000);
    };
    for (const char* key : {"a", "b", "c", "b", "c"}) {
        memo.get(key, draw);
    }
    EXPECT_EQ(drawn, 3);
    EXPECT_EQ(memo.bytes(), 2 * one);
    memo.get("a", draw);  // forgotten when c came
    EXPECT_EQ(drawn, 4);
    ChartMemo small(one - 1);
    small.get("a", draw);
    EXPECT_EQ(small.bytes(), 0u);
}

}  // namespace
}  // namespace calorimon::testing
