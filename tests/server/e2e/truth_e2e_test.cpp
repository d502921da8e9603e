// The tool run until steady on a machine that is the thermal model (a tower cooler whose slow
// part warms in 60 s), under a clock ten times faster, posting to the service as built: the
// summary's °C/W is the one the service answers, and near the model's truth. The sysfs class and
// cpu folders are the model's, bound over /sys in a mount namespace of our own.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "server/support/http_client.h"
#include "server/support/server_process.h"
#include "support/fixture.h"

namespace calorimon::testing {
namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool can_bind_over_sys() {
    return std::system(
               "unshare --user --map-root-user --mount sh -c "
               "'mount --bind /tmp /sys/class' >/dev/null 2>&1") == 0;
}

std::string captured(const std::string& text, const std::string& pattern) {
    std::smatch match;
    return std::regex_search(text, match, std::regex(pattern)) ? match[1].str() : "";
}

TEST(TruthBinary, UntilSteadyTheSummaryAndTheServiceShowTheSameResistance) {
    if (!can_bind_over_sys()) {
        GTEST_SKIP() << "no user and mount namespaces here to put a fixture over /sys";
    }
    const TempDir dir;
    ServerProcess server(dir.path() + "/data", 0);
    ASSERT_GT(server.port(), 0) << server.log();
    const std::string base = "http://127.0.0.1:" + std::to_string(server.port());
    dir.mkdir("sys/class/thermal");
    const FakePath fakes;  // no vendor tools, no browser
    fakes.add("xdg-open", "exit 0\n");
    const std::string sys = dir.path() + "/sys";
    const std::string script =
        "faketime -f '+0 x10' '" + std::string(CALORIMON_THERMAL_WRITER) + "' '" + sys +
        "' tower 60 25 7 2400 > '" + dir.path() + "/truth' & writer=$!\n" + "sleep 0.5\n" +
        "mount --bind '" + sys + "/class' /sys/class || exit 97\n" + "faketime -f '+0 x10' '" +
        CALORIMON_BINARY +
        "' --test cpu --duration steady --cooling-type air --cooling-model Tower " +
        "--ambient-temp 25 --api-url '" + base + "/api/submissions' < /dev/null\n" +
        "status=$?\nkill $writer\nexit $status\n";
    const std::string run = dir.write("run.sh", script);
    const std::string command = "env -i PATH='" + fakes.dir() + ":/usr/sbin:/usr/bin:/sbin:/bin' " +
                                "unshare --user --map-root-user --mount sh '" + run + "' > '" +
                                dir.path() + "/out' 2> '" + dir.path() + "/err'";
    const int status = std::system(command.c_str());
    const std::string out = slurp(dir.path() + "/out");
    ASSERT_EQ(status, 0) << out << slurp(dir.path() + "/err");

    EXPECT_TRUE(std::regex_search(out, std::regex("\n  Steady after \\d+ min \\d+ s\\.\n"))) << out;
    EXPECT_NE(out.find("  Steady State: reached\n"), std::string::npos) << out;
    const std::string printed = captured(out, "\n  Thermal Resistance: (\\d+\\.\\d\\d) °C/W\n");
    ASSERT_FALSE(printed.empty()) << out;
    const double truth = std::stod(captured(slurp(dir.path() + "/truth"), "resistance (\\S+)"));
    // Under a clock ten times faster the power counter is read some fake tenths of a second
    // late now and then: the watts, and so the °C/W, come within 10 % of the truth.
    EXPECT_NEAR(std::stod(printed), truth, 0.1 * truth) << out;

    const std::string id = captured(out, "View at:\n    " + base + "/results/(\\S+)\n");
    ASSERT_FALSE(id.empty()) << out;
    const Reply compared = http_request(server.port(), "GET", "/api/compare/" + id);
    ASSERT_EQ(compared.status, 200) << compared.body;
    const auto answer = nlohmann::json::parse(compared.body);
    EXPECT_EQ(answer["cpu"]["reading"], "steady") << compared.body;
    char stored[32];
    std::snprintf(stored, sizeof stored, "%.2f", answer["cpu"]["thermalResistance"].get<double>());
    EXPECT_EQ(stored, printed) << compared.body;
    const Reply result = http_request(server.port(), "GET", "/api/results/" + id);
    ASSERT_EQ(result.status, 200);
    const auto document = nlohmann::json::parse(result.body);
    EXPECT_EQ(document["record"]["cpuTemp"].size(), document["testDuration"].get<std::size_t>());
    EXPECT_LT(document["testDuration"].get<int>(), 1800);
}

}  // namespace
}  // namespace calorimon::testing
