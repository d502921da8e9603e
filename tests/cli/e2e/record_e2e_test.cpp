// A whole `--test cpu` run on a machine whose sensors move with time: a writer under the same
// faked clock raises the package temperature towards 70 °C and counts 65 W into the RAPL energy
// counter. The sysfs class folder is a fixture bound over /sys/class in a mount namespace of our
// own, so the program reads it where it reads the real one.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "support/fixture.h"
#include "support/http_server.h"

namespace calorimon::testing {
namespace {

// Writes the temperature (70 °C - 30 °C * e^(-t/10 s)) and the energy (65 W since the start) t
// fake seconds after it began, every tenth of a fake second, each file replaced whole.
constexpr const char* kWriter = R"py(import os, sys, time
sysfs = sys.argv[1]
def put(path, value):
    with open(path + ".new", "w") as f:
        f.write("%d\n" % value)
    os.replace(path + ".new", path)
start = time.time()
while True:
    t = time.time() - start
    put(sysfs + "/thermal/thermal_zone0/temp", 70000 - 30000 * 2.718281828 ** (-t / 10))
    put(sysfs + "/powercap/intel-rapl:0/energy_uj", 1000000 + t * 65000000)
    time.sleep(0.1)
)py";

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

TEST(RecordBinary, PowerPlateauSteadyAndThermalResistanceInTheSummaryAndTheDocument) {
    if (!can_bind_over_sys()) {
        GTEST_SKIP() << "no user and mount namespaces here to put a fixture over /sys/class";
    }
    const TestHttpServer server(
        {R"({"/api/submissions": {"status": 201, "body": "{\"id\": \"r-7\"}"}})"});
    ASSERT_TRUE(server.running());
    const TempDir dir;
    dir.write("class/thermal/thermal_zone0/type", "x86_pkg_temp\n");
    dir.write("class/thermal/thermal_zone0/temp", "40000\n");
    dir.write("class/powercap/intel-rapl:0/name", "package-0\n");
    dir.write("class/powercap/intel-rapl:0/energy_uj", "1000000\n");
    dir.write("class/powercap/intel-rapl:0/max_energy_range_uj", "262143328850\n");
    dir.write("writer.py", kWriter);
    const FakePath fakes;  // no vendor tools, no browser
    fakes.add("xdg-open", "exit 0\n");
    const std::string script =
        "mount --bind '" + dir.path() + "/class' /sys/class || exit 97\n" +
        "faketime -f '+0 x10' python3 '" + dir.path() + "/writer.py' /sys/class & writer=$!\n" +
        "sleep 0.3\n" + "faketime -f '+0 x10' '" + CALORIMON_BINARY +
        "' --test cpu --duration 180 --cooling-type air --cooling-model Tower --ambient-temp 25 " +
        "--api-url '" + server.url("/api/submissions") + "' < /dev/null\n" +
        "status=$?\nkill $writer\nexit $status\n";
    const std::string run = dir.write("run.sh", script);
    const std::string command = "env -i PATH='" + fakes.dir() + ":/usr/sbin:/usr/bin:/sbin:/bin' " +
                                "unshare --user --map-root-user --mount sh '" + run + "' > '" +
                                dir.path() + "/out' 2> '" + dir.path() + "/err'";
    const int status = std::system(command.c_str());
    const std::string out = slurp(dir.path() + "/out");
    ASSERT_EQ(status, 0) << out << slurp(dir.path() + "/err");

    EXPECT_NE(out.find("  CPU Plateau: 70.0°C\n"), std::string::npos) << out;
    EXPECT_NE(out.find("  Steady State: reached\n"), std::string::npos) << out;
    // The writer and the sampling thread share two busy CPUs ten times faster than real time:
    // the counter is read some fake tenths of a second late, so the watts are near 65 (within
    // 15%), not exact, and 45 °C over the room makes 0.60 to 0.81 °C/W.
    EXPECT_TRUE(
        std::regex_search(out, std::regex("\n  CPU Power: (5[5-9]|6[0-9]|7[0-4])\\.\\d W\n")))
        << out;
    EXPECT_TRUE(std::regex_search(
        out, std::regex("\n  Thermal Resistance: 0\\.(6[0-9]|7[0-9]|8[01]) °C/W\n")))
        << out;

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto document = nlohmann::ordered_json::parse(requests[0].body);
    EXPECT_EQ(std::prev(document.end(), 5).key(), "sessionId");
    EXPECT_EQ(document["cpuSensor"], "zone:x86_pkg_temp");
    EXPECT_EQ(document["gpuSensor"], nullptr);
    const auto& record = document["record"];
    ASSERT_TRUE(record.is_object()) << requests[0].body;
    EXPECT_EQ(record["interval"], 1);
    ASSERT_EQ(record["cpuTemp"].size(), 180u);
    ASSERT_EQ(record["cpuPower"].size(), 180u);
    // The last minute: 70 °C wherever a sample was taken, and 65 W on average.
    int present = 0;
    double power = 0.0;
    int powers = 0;
    for (std::size_t i = 120; i < 180; ++i) {
        if (!record["cpuTemp"][i].is_null()) {
            EXPECT_NEAR(record["cpuTemp"][i].get<double>(), 70.0, 0.1) << i;
            ++present;
        }
        if (!record["cpuPower"][i].is_null()) {
            power += record["cpuPower"][i].get<double>();
            ++powers;
        }
    }
    // A second whose counter the writer had not moved yet (it shares the busy CPUs at ten
    // times real speed) has no power: seen as few as 16 of 60 on a loaded two-core machine.
    ASSERT_GE(powers, 10);
    EXPECT_NEAR(power / powers, 65.0, 10.0);
    EXPECT_GT(present, 30);
    EXPECT_TRUE(record["gpuTemp"].is_null());
    EXPECT_TRUE(record["fan"].is_null());
}

}  // namespace
}  // namespace calorimon::testing
