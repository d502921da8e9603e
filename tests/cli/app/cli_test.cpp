/*
 * Checks the command-line parser by its two outcomes: a Cli with the accepted options, or a
 * ParserExit with a status, output text and error text. The helpers parsed and parser_exit unwrap
 * the outcome a test expects, while the table tests look at the variant themselves, since a row
 * may end either way. Status 0 stands for help and version, 2 for a usage error.
 */
#include "cli/app/cli.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cli/submit/endpoints.h"

namespace calorimon {
namespace {

// Returns a copy, since the pointer from get_if leads into the local result. ASSERT macros need a
// void function, so a wrong outcome is recorded with EXPECT and a default Cli lets the test go on
// without a null dereference.
Cli parsed(const std::vector<std::string>& args) {
    auto result = parse_command_line(args);
    const Cli* cli = std::get_if<Cli>(&result);
    EXPECT_NE(cli, nullptr) << "parser ended the run for the arguments";
    return cli != nullptr ? *cli : Cli{};
}

ParserExit parser_exit(const std::vector<std::string>& args) {
    auto result = parse_command_line(args);
    const ParserExit* exit = std::get_if<ParserExit>(&result);
    EXPECT_NE(exit, nullptr) << "parser accepted the arguments";
    // Status -1 matches neither 0 nor 2, so the caller's status check fails as well.
    return exit != nullptr ? *exit : ParserExit{-1, {}, {}};
}

// An option left out stays absent, so the caller can still tell it from a given value; the API URL
// is the one that gets a default.
TEST(CommandLine, NothingGivenLeavesEverythingOpen) {
    const Cli cli = parsed({});
    EXPECT_FALSE(cli.test);
    EXPECT_FALSE(cli.duration);
    EXPECT_EQ(cli.api_url, PRODUCTION_API_URL);
    EXPECT_FALSE(cli.no_submit);
    EXPECT_FALSE(cli.detect_only);
    EXPECT_FALSE(cli.cooling_type);
    EXPECT_FALSE(cli.cooling_model);
    EXPECT_FALSE(cli.ambient_temp);
    EXPECT_FALSE(cli.lang);
}

TEST(CommandLine, EveryOptionIsTaken) {
    // The options go in together, which also shows that none of them excludes another. 21.75 has
    // an exact binary form, so plain equality is enough.
    const Cli cli =
        parsed({"-t", "gpu", "-d", "45", "--api-url", "http://127.0.0.1:9/x", "--no-submit",
                "--detect-only", "--cooling-type", "aio", "--cooling-model", "Noctua NH-D15",
                "--ambient-temp", "21.75", "--lang", "fr"});
    EXPECT_EQ(cli.test, "gpu");
    EXPECT_EQ(cli.duration, 45U);
    EXPECT_EQ(cli.api_url, "http://127.0.0.1:9/x");
    EXPECT_TRUE(cli.no_submit);
    EXPECT_TRUE(cli.detect_only);
    EXPECT_EQ(cli.cooling_type, "aio");
    EXPECT_EQ(cli.cooling_model, "Noctua NH-D15");
    EXPECT_EQ(cli.ambient_temp, 21.75);
    EXPECT_EQ(cli.lang, "fr");
}

TEST(CommandLine, LongFormsWithEqualsSign) {
    const Cli cli = parsed({"--test=cpu", "--duration=+7", "--ambient-temp=3.5"});
    EXPECT_EQ(cli.test, "cpu");
    EXPECT_EQ(cli.duration, 7U);
    EXPECT_EQ(cli.ambient_temp, 3.5);
}

// Unknown words and other letter case pass through unchanged, so checking them is left to the
// caller.
TEST(CommandLine, TextValuesAreNotCheckedByTheParser) {
    EXPECT_EQ(parsed({"--test", "CPU"}).test, "CPU");
    EXPECT_EQ(parsed({"--cooling-type", "water"}).cooling_type, "water");
    EXPECT_EQ(parsed({"--lang", "xx"}).lang, "xx");
}

TEST(CommandLine, DurationForms) {
    struct Case {
        std::string text;
        std::optional<std::uint64_t> value;  // nullopt: usage error
    };
    // Accepted values run from 1 to 86400 seconds, a full day, both ends included. A leading zero
    // does not mean octal, so 010 is 10, and a unit letter multiplies: 2m is 2 * 60 = 120. The two
    // twenty-digit rows are the largest 64-bit unsigned value and one more, for out of range and
    // overflow.
    const std::vector<Case> cases = {
        {"5", 5},
        {"1", 1},
        {"010", 10},
        {"+45", 45},
        {"86400", 86400},
        {"0", std::nullopt},
        {"86401", std::nullopt},
        {"18446744073709551615", std::nullopt},
        {"18446744073709551616", std::nullopt},
        {"-5", std::nullopt},
        {"0x10", std::nullopt},
        {"2m", 120},
        {"1h", 3600},
        {"4.5", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"1e3", std::nullopt},
    };
    for (const Case& c : cases) {
        auto result = parse_command_line({"--duration", c.text});
        if (c.value) {
            ASSERT_TRUE(std::holds_alternative<Cli>(result)) << c.text;
            EXPECT_EQ(std::get<Cli>(result).duration, c.value) << c.text;
        } else {
            ASSERT_TRUE(std::holds_alternative<ParserExit>(result)) << c.text;
            const ParserExit& exit = std::get<ParserExit>(result);
            EXPECT_EQ(exit.status, 2) << c.text;
            EXPECT_NE(exit.err.find("--duration"), std::string::npos) << exit.err;
            EXPECT_EQ(exit.out, "");
        }
    }
}

TEST(CommandLine, AmbientForms) {
    struct Case {
        std::string text;
        std::optional<double> value;  // nullopt: usage error
    };
    // The range is 0 to 50 with both ends allowed: 50 passes and 50.01 fails. 1e308 fits a double
    // and fails on range, while 1e400 does not fit at all. The whole text must be a number, so a
    // trailing space, a decimal comma or a unit is refused.
    const std::vector<Case> cases = {
        {"21.75", 21.75},
        {"-5", std::nullopt},
        {"+3", 3.0},
        {"22.", 22.0},
        {".5", 0.5},
        {"1e1", 10.0},
        {"2.5E-1", 0.25},
        {"inf", std::nullopt},
        {"-Infinity", std::nullopt},
        {"1e400", std::nullopt},
        {"1e308", std::nullopt},
        {"-300", std::nullopt},
        {"60.5", std::nullopt},
        {"0", 0.0},
        {"50", 50.0},
        {"50.01", std::nullopt},
        {"-0.1", std::nullopt},
        {"72f", std::nullopt},
        {"0x10", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {"5 ", std::nullopt},
        {"1e", std::nullopt},
        {"22,5", std::nullopt},
        {"nan(1)", std::nullopt},
    };
    for (const Case& c : cases) {
        auto result = parse_command_line({"--ambient-temp", c.text});
        if (c.value) {
            ASSERT_TRUE(std::holds_alternative<Cli>(result)) << c.text;
            EXPECT_EQ(std::get<Cli>(result).ambient_temp, c.value) << c.text;
        } else {
            ASSERT_TRUE(std::holds_alternative<ParserExit>(result)) << c.text;
            EXPECT_EQ(std::get<ParserExit>(result).status, 2) << c.text;
        }
    }
    // NaN compares false with both bounds, so a check such as x < 0 or x > 50 would let it pass;
    // its spellings are tried separately.
    for (const char* nan : {"NaN", "nan", "-nan"}) {
        auto result = parse_command_line({"--ambient-temp", nan});
        ASSERT_TRUE(std::holds_alternative<ParserExit>(result)) << nan;
        EXPECT_EQ(std::get<ParserExit>(result).status, 2) << nan;
    }
}

TEST(CommandLine, UsageErrorsEndWithStatusTwo) {
    // In order: an unknown option, a missing value, a stray word, an option given twice and a
    // value on a plain flag. A row needs at least one word, because front() labels the failures.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"}, {"--test"}, {"extra"}, {"-d", "5", "-d", "6"}, {"--no-submit=false"},
    };
    for (const auto& args : cases) {
        const ParserExit exit = parser_exit(args);
        EXPECT_EQ(exit.status, 2) << args.front();
        EXPECT_FALSE(exit.err.empty()) << args.front();
        EXPECT_EQ(exit.out, "") << args.front();
    }
}

TEST(CommandLine, HelpListsTheOptionsAndEndsWithStatusZero) {
    for (const std::string flag : {"-h", "--help"}) {
        const ParserExit exit = parser_exit({flag});
        EXPECT_EQ(exit.status, 0);
        EXPECT_EQ(exit.err, "");
        for (const char* piece :
             {"Calorimon CLI — stress test your hardware and submit real temperature data",
              "Usage: calorimon", "-t,--test TEST",
              "Test type: cpu, gpu, or both (interactive if omitted)", "-d,--duration DURATION",
              "--api-url API_URL", "--no-submit", "--detect-only", "--cooling-type COOLING_TYPE",
              "--cooling-model COOLING_MODEL", "Cooling model (e.g. \"Noctua NH-D15\")",
              "--ambient-temp AMBIENT_TEMP", "Ambient room temperature in °C", "--lang LANG",
              "Language override: en, fr, es, de, pt, tr, ru, ko, ar (auto-detected from OS if "
              "omitted)",
              "Detects your hardware, runs CPU/GPU stress tests, reads real temperatures\n"
              "via system APIs, and submits results to Calorimon for community comparison."}) {
            // Looking for pieces leaves the column layout free, but the last piece spans a line
            // break and so fixes where the closing text wraps.
            EXPECT_NE(exit.out.find(piece), std::string::npos) << piece << "\n" << exit.out;
        }
    }
}

TEST(CommandLine, VersionEndsWithStatusZero) {
    for (const std::string flag : {"-V", "--version"}) {
        const ParserExit exit = parser_exit({flag});
        EXPECT_EQ(exit.status, 0);
        // The version is spelled out here, so it has to change together with CLI_VERSION.
        EXPECT_EQ(exit.out, "calorimon 1.2.6\n");
    }
}

}  // namespace
}  // namespace calorimon
