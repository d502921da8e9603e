#include <gtest/gtest.h>

#include "server/pages/page_text.h"

namespace calorimon::testing {
namespace {

using namespace server;

TEST(PageText, SaysValuesInWords) {
    EXPECT_EQ(temperature_text(std::nullopt), "not measured");
    EXPECT_EQ(rise_text(20.0, 81.25), "+61.2 °C");
    EXPECT_EQ(duration_text(5400), "1 h 30 min");
}

}  // namespace
}  // namespace calorimon::testing
