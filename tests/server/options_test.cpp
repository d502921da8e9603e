/*
 * Runs the server's command line parser on made-up arguments and checks what it returns: filled
 * ServerOptions, or an ExitNow with the status the process should end with. A helper puts the
 * program's name in front and builds the argv array. Bad values must give status 2, and a request
 * for the version status 0. Tests that expect output capture the stream around the call, because
 * the parser prints by itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/protocol/version.h"
#include "server/options.h"

namespace calorimon::testing {
namespace {

using namespace server;

TEST(Options, SplitsListenAddresses) {
    // The port is what follows the last colon, and the brackets that keep an IPv6 address apart
    // from it are stripped.
    EXPECT_EQ(split_listen("127.0.0.1:3000"),
              std::make_pair(std::string("127.0.0.1"), static_cast<unsigned short>(3000)));
    EXPECT_EQ(split_listen("[::1]:80"),
              std::make_pair(std::string("::1"), static_cast<unsigned short>(80)));
    // In order: no port, no host, an empty port, a port one above the 16-bit maximum of 65535, and
    // a port with a letter after its digit.
    for (const char* bad : {"127.0.0.1", ":3000", "host:", "host:65536", "host:3x"}) {
        EXPECT_FALSE(split_listen(bad)) << bad;
    }
}

// Parses the arguments after the program's name.
std::variant<ServerOptions, ExitNow> parsed(std::vector<std::string> args) {
    // The insertion must come before the pointers are taken below, since it may move the strings.
    args.insert(args.begin(), "calorimon-server");
    std::vector<char*> argv;
    for (std::string& arg : args) {
        // The pointers lead into args, which lives until this function returns, so it outlasts the
        // parse.
        argv.push_back(arg.data());
    }
    return parse_options(static_cast<int>(argv.size()), argv.data());
}

// Besides plain range errors the table holds text that a lenient number parser would let through:
// infinities, NaN, hexadecimal, exponents in whole numbers and trailing letters. 0.0001 seconds is
// less than one millisecond, 18446744073709551616 is 2 to the power 64 and overflows 64 bits, and
// 2147483648 is one above the largest 32-bit int.
TEST(Options, RefusesNumbersOutsideTheirRangeAsUsageErrors) {
    const struct {
        const char* option;
        const char* value;
    } cases[] = {
        {"--header-timeout", "1e300"},
        {"--header-timeout", "inf"},
        {"--header-timeout", "nan"},
        {"--header-timeout", "0"},
        {"--header-timeout", "-1"},
        {"--header-timeout", "0.0001"},
        {"--header-timeout", "3600.5"},
        {"--header-timeout", "0x10"},
        {"--header-timeout", "10s"},
        {"--header-timeout", ""},
        {"--body-timeout", "1e300"},
        {"--body-timeout", "-inf"},
        {"--max-connections", "0"},
        {"--max-connections", "-1"},
        {"--max-connections", "1000001"},
        {"--max-connections", "18446744073709551616"},
        {"--max-connections", "1e3"},
        {"--max-connections-per-address", "-1"},
        {"--max-connections-per-address", "1000001"},
        {"--rate-limit", "-1"},
        {"--rate-limit", "1.5"},
        {"--rate-limit", "2147483648"},
        {"--rate-limit", "010x"},
        {"--threads", "0"},
        {"--threads", "65"},
        {"--database-connections", "0"},
        {"--database-connections", "1001"},
        {"--listen", "127.0.0.1:65536"},
    };
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        // Standard error is captured around this call because the message must name the option at
        // fault.
        const auto result = parsed({c.option, c.value});
        const std::string said = ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(std::holds_alternative<ExitNow>(result)) << c.option << " " << c.value;
        EXPECT_EQ(std::get<ExitNow>(result).status, 2) << c.option << " " << c.value;
        EXPECT_NE(said.find(c.option), std::string::npos) << said;
    }
}

// Together with the refusals above this pins both ends of several ranges: 1000000 connections pass
// and 1000001 do not, 64 threads pass and 65 do not. Zero is valid for the limit per address and
// the rate limit, but not for the total of connections.
TEST(Options, TakesNumbersAtTheEndsOfTheirRanges) {
    const auto result =
        parsed({"--header-timeout", "0.001", "--body-timeout", "3600", "--max-connections",
                "1000000", "--max-connections-per-address", "0", "--rate-limit", "0", "--threads",
                "64", "--database-connections", "1"});
    ASSERT_TRUE(std::holds_alternative<ServerOptions>(result));
    const ServerOptions& options = std::get<ServerOptions>(result);
    // Times are given in seconds and kept in milliseconds, so 0.001 is the smallest step that does
    // not become zero.
    EXPECT_EQ(options.limits.header_time, std::chrono::milliseconds(1));
    EXPECT_EQ(options.limits.body_time, std::chrono::milliseconds(3'600'000));
    EXPECT_EQ(options.limits.max_connections, 1'000'000u);
    EXPECT_EQ(options.limits.per_address, 0u);
    EXPECT_EQ(options.service.rate_limit_per_minute, 0);
    EXPECT_EQ(options.limits.threads, 64);
    EXPECT_EQ(options.database_connections, 1u);
}

TEST(Options, KeepsTheDefaultsAndReadsFractionsOfSeconds) {
    const auto defaults = parsed({});
    ASSERT_TRUE(std::holds_alternative<ServerOptions>(defaults));
    // This reference points into the variant, so defaults must stay alive and unchanged while it
    // is used.
    const ServerOptions& options = std::get<ServerOptions>(defaults);
    EXPECT_EQ(options.limits.header_time, std::chrono::milliseconds(10'000));
    EXPECT_EQ(options.limits.body_time, std::chrono::milliseconds(30'000));
    EXPECT_EQ(options.service.rate_limit_per_minute, 60);
    const auto fraction = parsed({"--header-timeout", "1.5", "--rate-limit", "120"});
    ASSERT_TRUE(std::holds_alternative<ServerOptions>(fraction));
    EXPECT_EQ(std::get<ServerOptions>(fraction).limits.header_time,
              std::chrono::milliseconds(1'500));
    EXPECT_EQ(std::get<ServerOptions>(fraction).service.rate_limit_per_minute, 120);
}

TEST(Options, BoundsTheStoreThreadsAndTheCacheBytes) {
    const auto defaults = parsed({});
    ASSERT_TRUE(std::holds_alternative<ServerOptions>(defaults));
    const ServiceOptions& standard = std::get<ServerOptions>(defaults).service;
    EXPECT_EQ(standard.store_threads, 4u);
    // No option sets the queue here. It follows the number of store threads, with sixteen places
    // for each: 4 threads give 64, and the 2 threads below give 32.
    EXPECT_EQ(standard.store_queue, 64u);
    EXPECT_EQ(standard.cache_bytes, 64u * 1024 * 1024);
    const auto given = parsed({"--store-threads", "2", "--cache-bytes", "1MiB"});
    ASSERT_TRUE(std::holds_alternative<ServerOptions>(given));
    const ServiceOptions& chosen = std::get<ServerOptions>(given).service;
    EXPECT_EQ(chosen.store_threads, 2u);
    EXPECT_EQ(chosen.store_queue, 32u);
    // Sizes accept a binary unit, so 1MiB is 1,048,576 bytes.
    EXPECT_EQ(chosen.cache_bytes, 1024u * 1024);
    for (const auto& bad : std::vector<std::vector<std::string>>{{"--store-threads", "0"},
                                                                 {"--store-threads", "65"},
                                                                 {"--cache-bytes", "17GiB"},
                                                                 {"--cache-bytes", "-1"},
                                                                 {"--cache-bytes", "lots"}}) {
        ::testing::internal::CaptureStderr();
        // The messages are captured and dropped just to keep them out of the test's output; the
        // status is what counts here.
        const auto refused = parsed(bad);
        ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(std::holds_alternative<ExitNow>(refused)) << bad[0] << " " << bad[1];
        EXPECT_EQ(std::get<ExitNow>(refused).status, 2) << bad[0] << " " << bad[1];
    }
}

// Replicas need a primary database beside them and must be given as PostgreSQL URLs.
TEST(Options, TakesReplicasOnlyBesideADatabase) {
    const std::string primary = "postgresql://u:p@db1/c";
    const auto both = parsed({"--database", primary, "--database-replica", "postgresql://u:p@db2/c",
                              "--database-replica", "postgres://u:p@db3/c", "--replica-max-lag",
                              "2.5", "--database-pooled", "--export-after", "600"});
    ASSERT_TRUE(std::holds_alternative<ServerOptions>(both));
    const ServerOptions& options = std::get<ServerOptions>(both);
    // A repeated option adds to the list instead of replacing it, and the order of the command
    // line is kept.
    EXPECT_EQ(options.database_replicas,
              (std::vector<std::string>{"postgresql://u:p@db2/c", "postgres://u:p@db3/c"}));
    EXPECT_EQ(options.replica_max_lag, std::chrono::milliseconds(2500));
    EXPECT_TRUE(options.database_pooled);
    // The option is given in seconds and stored in milliseconds, so 600 becomes 600,000.
    EXPECT_EQ(options.service.export_fresh_ms, 600'000);
    // Refused in turn: a replica without a primary, a replica that is a bare host name, an allowed
    // lag of zero, and half a second for the export.
    const std::vector<std::vector<std::string>> refused = {
        {"--database-replica", "postgresql://u:p@db2/c"},
        {"--database", primary, "--database-replica", "db2"},
        {"--database", primary, "--replica-max-lag", "0"},
        {"--export-after", "0.5"},
    };
    for (const auto& args : refused) {
        const auto outcome = parsed(args);
        ASSERT_TRUE(std::holds_alternative<ExitNow>(outcome)) << args.back();
        EXPECT_EQ(std::get<ExitNow>(outcome).status, 2) << args.back();
    }
}

TEST(Options, VersionPrintsTheNameAndVersionAndEndsWithStatusZero) {
    for (const std::string flag : {"-V", "--version"}) {
        ::testing::internal::CaptureStdout();
        // The version goes to standard output, unlike the usage errors, which go to standard
        // error.
        const auto result = parsed({flag});
        const std::string out = ::testing::internal::GetCapturedStdout();
        ASSERT_TRUE(std::holds_alternative<ExitNow>(result)) << flag;
        EXPECT_EQ(std::get<ExitNow>(result).status, 0) << flag;
        EXPECT_EQ(out, "calorimon-server " + std::string(CLI_VERSION) + "\n") << flag;
    }
}

}  // namespace
}  // namespace calorimon::testing
