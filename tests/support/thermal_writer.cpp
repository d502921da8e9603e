// Runs the thermal model against the wall clock (which a test fakes) and keeps a fake sysfs
// below ROOT up to date every tenth of a second, for at most `seconds` (default one hour).
// Usage: calorimon_thermal_writer ROOT COOLER SLOW_TAU ROOM SEED [SECONDS]
// It prints the truth on its first line: "die <°C> power <W> resistance <°C/W>".
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "support/thermal_model.h"
#include "support/thermal_sysfs.h"

using calorimon::testing::CoolerClass;

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s ROOT COOLER SLOW_TAU ROOM SEED [SECONDS]\n", argv[0]);
        return 2;
    }
    calorimon::testing::ThermalSetup setup;
    bool known = false;
    for (const CoolerClass cooler : calorimon::testing::kCoolerClasses) {
        if (calorimon::testing::cooler_name(cooler) == std::string_view(argv[2])) {
            setup.cooler = cooler;
            known = true;
        }
    }
    if (!known) {
        std::fprintf(stderr, "unknown cooler class %s\n", argv[2]);
        return 2;
    }
    setup.part = calorimon::testing::part_for(setup.cooler);
    setup.slow_tau = std::strtod(argv[3], nullptr);
    setup.room = std::strtod(argv[4], nullptr);
    setup.seed = std::strtoull(argv[5], nullptr, 10);
    const double limit = argc > 6 ? std::strtod(argv[6], nullptr) : 3600.0;
    calorimon::testing::ThermalModel model(setup);
    const auto& truth = model.truth();
    std::printf("die %.3f power %.3f resistance %.5f\n", truth.die, truth.power, truth.resistance);
    std::fflush(stdout);
    const auto start = std::chrono::system_clock::now();
    while (model.seconds() < limit) {
        const double now =
            std::chrono::duration<double>(std::chrono::system_clock::now() - start).count();
        if (now > model.seconds()) {
            model.advance(now - model.seconds());
        }
        calorimon::testing::write_thermal_sysfs(argv[1], model, model.read());
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
}
