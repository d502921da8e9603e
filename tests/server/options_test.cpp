#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/options.h"

namespace calorimon::testing {
namespace {

using namespace server;

TEST(Options, SplitsListenAddresses) {
    EXPECT_EQ(split_listen("127.0.0.1:3000"),
              std::make_pair(std::string("127.0.0.1"), static_cast<unsigned short>(3000)));
    EXPECT_EQ(split_listen("[::1]:80"),
              std::make_pair(std::string("::1"), static_cast<unsigned short>(80)));
    for (const char* bad : {"127.0.0.1", ":3000", "host:", "host:65536", "host:3x"}) {
        EXPECT_FALSE(split_listen(bad)) << bad;
    }
}

TEST(Options, BoundsTheStoreThreadsAndTheCacheBytes) {
    const auto parse = [](std::vector<std::string> args) {
        args.insert(args.begin(), "calorimon-server");
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        return parse_options(static_cast<int>(argv.size()), argv.data());
    };
    const auto defaults = parse({});
    ASSERT_TRUE(std::holds_alternative<ServerOptions>(defaults));
    const ServiceOptions& standard = std::get<ServerOptions>(defaults).service;
    EXPECT_EQ(standard.store_threads, 4u);
    EXPECT_EQ(standard.store_queue, 64u);
    EXPECT_EQ(standard.cache_bytes, 64u * 1024 * 1024);
    const auto given = parse({"--store-threads", "2", "--cache-bytes", "1MiB"});
    ASSERT_TRUE(std::holds_alternative<ServerOptions>(given));
    const ServiceOptions& chosen = std::get<ServerOptions>(given).service;
    EXPECT_EQ(chosen.store_threads, 2u);
    EXPECT_EQ(chosen.store_queue, 32u);
    EXPECT_EQ(chosen.cache_bytes, 1024u * 1024);
    for (const auto& bad : std::vector<std::vector<std::string>>{{"--store-threads", "0"},
                                                                 {"--store-threads", "65"},
                                                                 {"--cache-bytes", "17GiB"},
                                                                 {"--cache-bytes", "-1"},
                                                                 {"--cache-bytes", "lots"}}) {
        const auto refused = parse(bad);
        ASSERT_TRUE(std::holds_alternative<ExitNow>(refused)) << bad[0] << " " << bad[1];
        EXPECT_NE(std::get<ExitNow>(refused).status, 0);
    }
}

}  // namespace
}  // namespace calorimon::testing
