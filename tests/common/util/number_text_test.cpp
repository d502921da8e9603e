#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "common/util/number_text.h"

namespace calorimon {
namespace {

struct U64Case {
    const char* text;
    PlusSign plus;
    std::optional<std::uint64_t> value;
};

TEST(ParseU64, ReadsDigitsWithAPlusOnlyWhereAllowed) {
    const U64Case cases[] = {
        {"0", PlusSign::Allowed, 0},
        {"010", PlusSign::Allowed, 10},
        {"+12", PlusSign::Allowed, 12},
        {"+12", PlusSign::Refused, std::nullopt},
        {"12", PlusSign::Refused, 12},
        {"18446744073709551615", PlusSign::Refused, UINT64_MAX},
        {"18446744073709551616", PlusSign::Allowed, std::nullopt},
        {"-1", PlusSign::Allowed, std::nullopt},
        {"+", PlusSign::Allowed, std::nullopt},
        {"", PlusSign::Refused, std::nullopt},
        {" 1", PlusSign::Allowed, std::nullopt},
        {"1 ", PlusSign::Allowed, std::nullopt},
        {"0x10", PlusSign::Allowed, std::nullopt},
        {"1.0", PlusSign::Allowed, std::nullopt},
        {"++1", PlusSign::Allowed, std::nullopt},
    };
    for (const U64Case& c : cases) {
        EXPECT_EQ(parse_u64(c.text, c.plus), c.value) << c.text;
    }
}

struct I64Case {
    const char* text;
    PlusSign plus;
    std::optional<std::int64_t> value;
};

TEST(ParseI64, ReadsAnOptionalSignAndDigits) {
    const I64Case cases[] = {
        {"42000", PlusSign::Allowed, 42000},
        {"-1", PlusSign::Refused, -1},
        {"-0", PlusSign::Allowed, 0},
        {"+7", PlusSign::Allowed, 7},
        {"+7", PlusSign::Refused, std::nullopt},
        {"9223372036854775807", PlusSign::Allowed, INT64_MAX},
        {"9223372036854775808", PlusSign::Allowed, std::nullopt},
        {"-9223372036854775808", PlusSign::Allowed, INT64_MIN},
        {"-9223372036854775809", PlusSign::Allowed, std::nullopt},
        {"-", PlusSign::Allowed, std::nullopt},
        {"+-5", PlusSign::Allowed, std::nullopt},
        {"--5", PlusSign::Allowed, std::nullopt},
        {"- 5", PlusSign::Allowed, std::nullopt},
        {"", PlusSign::Allowed, std::nullopt},
        {"5 ", PlusSign::Allowed, std::nullopt},
        {"5e3", PlusSign::Allowed, std::nullopt},
    };
    for (const I64Case& c : cases) {
        EXPECT_EQ(parse_i64(c.text, c.plus), c.value) << c.text;
    }
}

}  // namespace
}  // namespace calorimon
