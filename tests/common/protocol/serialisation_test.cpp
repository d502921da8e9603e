/*
 * Pins down the JSON text written for numbers, strings and the two payload documents. The value
 * tests run json_double and json_string over tables of input and expected text. The document tests
 * then compare the result of to_json as a whole string, so a changed order, spacing or number form
 * fails them. One test also parses the document with an independent JSON library to show that it
 * is valid.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

#include "cli/submit/debug_log.h"
#include "cli/submit/payload.h"
#include "common/protocol/json_writer.h"

namespace calorimon {
namespace {

struct DoubleCase {
    double value;
    const char* text;
};

// GoogleTest finds this overload by the argument's type and prints the expected text for a case
// instead of its raw bytes.
void PrintTo(const DoubleCase& c, std::ostream* os) {
    *os << c.text;
}

class JsonDouble : public ::testing::TestWithParam<DoubleCase> {};

TEST_P(JsonDouble, WritesShortestRoundTripForm) {
    EXPECT_EQ(json_double(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, JsonDouble,
    ::testing::Values(
        DoubleCase{45.0, "45.0"}, DoubleCase{45.25, "45.25"}, DoubleCase{72.5, "72.5"},
        DoubleCase{0.1, "0.1"}, DoubleCase{1.0 / 3.0, "0.3333333333333333"}, DoubleCase{0.0, "0.0"},
        DoubleCase{-0.0, "-0.0"}, DoubleCase{-1.5, "-1.5"}, DoubleCase{0.00001, "0.00001"},
        DoubleCase{0.000012, "0.000012"}, DoubleCase{0.000001, "1e-6"},
        DoubleCase{1.5e-7, "1.5e-7"}, DoubleCase{1e15, "1000000000000000.0"},
        DoubleCase{1234567890123456.7, "1234567890123456.8"}, DoubleCase{1e16, "1e+16"},
        DoubleCase{-2.5e20, "-2.5e+20"}, DoubleCase{123456789.125, "123456789.125"},
        DoubleCase{std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        DoubleCase{std::numeric_limits<double>::denorm_min(), "5e-324"},
        DoubleCase{std::nan(""), "null"},
        DoubleCase{std::numeric_limits<double>::infinity(), "null"},
        DoubleCase{-std::numeric_limits<double>::infinity(), "null"}));

TEST(JsonDouble, ReadsBackToTheSameValue) {
    for (const double value : {0.1, 2.0 / 3.0, 1e-5, 9.999999999999999e15, 1e100, 4.35e-9}) {
        // Compares exactly, with no tolerance, because the written text must identify the very
        // same double.
        EXPECT_EQ(std::stod(json_double(value)), value) << json_double(value);
    }
}

struct StringCase {
    const char* name;
    std::string in;
    std::string out;
};

void PrintTo(const StringCase& c, std::ostream* os) {
    *os << c.name;
}

class JsonString : public ::testing::TestWithParam<StringCase> {};

TEST_P(JsonString, EscapesAsSpecified) {
    EXPECT_EQ(json_string(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, JsonString,
    ::testing::Values(
        StringCase{"Plain", "Ryzen 7", "\"Ryzen 7\""}, StringCase{"Empty", "", "\"\""},
        StringCase{"QuoteAndBackslash", "My \"G14\" C:\\", R"("My \"G14\" C:\\")"},
        StringCase{"ShortEscapes", "\b\t\n\f\r", R"("\b\t\n\f\r")"},
        StringCase{"OtherControls", std::string("\x01\x1b\x1f", 3) + std::string(1, '\0'),
                   R"("\u0001\u001b\u001f\u0000")"},
        StringCase{"DelAndSlashStay", "a/b\x7f", "\"a/b\x7f\""},
        StringCase{"NonAsciiStays", "Café — 45°C 한국", "\"Café — 45°C 한국\""},
        StringCase{"InvalidUtf8Replaced", "bad\xff\xfe!", "\"bad\xEF\xBF\xBD\xEF\xBF\xBD!\""}),
    [](const auto& info) { return std::string(info.param.name); });

// Leaves stressMethod and cpuThreads unset on purpose: the first must appear with its default and
// the second as null.
SubmissionPayload full_payload() {
    SubmissionPayload p;
    p.testType = "both";
    p.cpuModel = "AMD Ryzen 7 5800X";
    p.cpuCores = 8;
    p.gpuModel = "NVIDIA GeForce RTX 3070";
    p.gpuVram = "8 GB";
    p.os = "Ubuntu 24.04";
    p.deviceType = "laptop";
    p.laptopModel = "Zephyrus \"G14\" \\ é";
    p.coolingType = "stock";
    p.coolingModel = "Wraith";
    p.ambientTemp = 22.0;
    p.cpuTempIdle = 45.0;
    p.cpuTempLoad = 88.25;
    // A reading that is present but not a number must be written as null, just like an absent one.
    p.gpuTempIdle = std::nan("");
    p.gpuTempLoad = 71.5;
    p.cpuUsageMax = 100.0;
    p.gpuUsageMax = 97.3;
    p.testDuration = 120;
    p.cliVersion = "1.2.6";
    p.sessionId = "cli-000000017c93ee25";
    p.sessionKeyed = true;
    return p;
}

TEST(SubmissionDocument, WritesAllMembersInOrderCompactly) {
    EXPECT_EQ(to_json(full_payload()),
              R"({"testType":"both","stressMethod":"cli_tool","cpuModel":"AMD Ryzen 7 5800X",)"
              R"("cpuCores":8,"cpuThreads":null,"gpuModel":"NVIDIA GeForce RTX 3070",)"
              R"("gpuVram":"8 GB","os":"Ubuntu 24.04","deviceType":"laptop",)"
              R"("laptopModel":"Zephyrus \"G14\" \\ é","coolingType":"stock",)"
              R"("coolingModel":"Wraith","ambientTemp":22.0,"cpuTempIdle":45.0,)"
              R"("cpuTempLoad":88.25,"gpuTempIdle":null,"gpuTempLoad":71.5,)"
              R"("cpuUsageMax":100.0,"gpuUsageMax":97.3,"testDuration":120,)"
              R"("cliVersion":"1.2.6","sessionId":"cli-000000017c93ee25","sessionKeyed":true})");
}

// Unknown members are still written, as null, and not left out. The reader of these documents
// reports a missing member as an error.
TEST(SubmissionDocument, WritesNullForEverythingUnknown) {
    SubmissionPayload p;
    p.testType = "gpu";
    p.deviceType = "desktop";
    p.testDuration = 60;
    p.cliVersion = "1.2.6";
    p.sessionId = "cli-0000000000000001";
    EXPECT_EQ(to_json(p),
              R"({"testType":"gpu","stressMethod":"cli_tool","cpuModel":null,"cpuCores":null,)"
              R"("cpuThreads":null,"gpuModel":null,"gpuVram":null,"os":null,)"
              R"("deviceType":"desktop","laptopModel":null,"coolingType":null,)"
              R"("coolingModel":null,"ambientTemp":null,"cpuTempIdle":null,)"
              R"("cpuTempLoad":null,"gpuTempIdle":null,"gpuTempLoad":null,)"
              R"("cpuUsageMax":null,"gpuUsageMax":null,"testDuration":60,)"
              R"("cliVersion":"1.2.6","sessionId":"cli-0000000000000001","sessionKeyed":false})");
}

TEST(SubmissionDocument, IsValidJsonWithNegativeNumbersAndInvalidText) {
    SubmissionPayload p = full_payload();
    p.cpuCores = -1;
    // The smallest 64-bit value has no positive counterpart, so a writer that negates before
    // printing would overflow.
    p.testDuration = std::numeric_limits<std::int64_t>::min();
    p.ambientTemp = -12.5;
    // \xC0 is a lead byte without its continuation, so it is replaced. The \x01 is valid text that
    // is escaped on writing and restored by the parser.
    p.cpuModel = std::string("Intel\xC0 Core\x01");
    // The parser throws on invalid JSON, which would fail the test here. The ordered variant keeps
    // the members as written, so the first and last keys below check the order in the document.
    const auto parsed = nlohmann::ordered_json::parse(to_json(p));
    EXPECT_EQ(parsed.size(), 23u);
    EXPECT_EQ(parsed["cpuCores"], -1);
    EXPECT_EQ(parsed["testDuration"], std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(parsed["ambientTemp"], -12.5);
    EXPECT_EQ(parsed["cpuModel"], "Intel\xEF\xBF\xBD Core\x01");
    EXPECT_EQ(parsed.begin().key(), "testType");
    EXPECT_EQ(std::prev(parsed.end()).key(), "sessionKeyed");
}

TEST(DebugLogDocument, WritesFiveMembersInOrder) {
    // cliVersion is not set here, so the version in the expected text comes from the payload's
    // default. The unset gpuModel is written as null.
    DebugLogPayload p;
    p.log = "Calorimon CLI Debug Log — v1.2.6\nTimestamp: 2025-03-14 09:26:53\n\n\"q\" \\ 45°C\n";
    p.cpuModel = "AMD Ryzen 7 5800X";
    p.os = "Debian GNU/Linux 12";
    EXPECT_EQ(to_json(p),
              R"({"log":"Calorimon CLI Debug Log — v1.2.6\nTimestamp: )"
              R"(2025-03-14 09:26:53\n\n\"q\" \\ 45°C\n","cpuModel":"AMD Ryzen 7 5800X",)"
              R"("gpuModel":null,"os":"Debian GNU/Linux 12","cliVersion":"1.2.6"})");
}

}  // namespace
}  // namespace calorimon
