/*
 * Turns one model reading into small text files under a root directory, scaling each value to the
 * integer unit sysfs uses. Setup picks the chip's names and limits, the reading supplies the
 * changing values, and every file goes through the same write-then-rename helper.
 */
#include "support/thermal_sysfs.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace calorimon::testing {
namespace {

void put(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    {
        // The inner scope closes and flushes the stream before the rename, so the final path gets
        // the complete text; the temporary sits in the same directory, keeping the rename within
        // one filesystem.
        std::ofstream out(path + ".new", std::ios::trunc);
        out << text << "\n";
    }
    std::rename((path + ".new").c_str(), path.c_str());
}

std::string whole(double value) {
    // Rounds to nearest, halves away from zero; converting the double directly would print
    // decimals.
    return std::to_string(static_cast<std::int64_t>(std::llround(value)));
}

}  // namespace

void write_thermal_sysfs(const std::string& root, const ThermalModel& model,
                         const ThermalReading& reading) {
    const PartParams& part = model.setup().part;
    const bool laptop = model.setup().cooler == CoolerClass::Laptop;
    const std::string chip = root + "/class/hwmon/hwmon0/";
    put(chip + "name", laptop ? "coretemp" : "k10temp");
    put(chip + "temp1_label", laptop ? "Package id 0" : "Tctl");
    // Millidegrees: 61.125 °C is written as 61125.
    put(chip + "temp1_input", whole(reading.die * 1000.0));
    if (laptop) {
        put(chip + "temp1_max", whole(part.temp_max * 1000.0));
        put(chip + "temp1_crit", whole(part.temp_limit * 1000.0));
    }
    const std::string board = root + "/class/hwmon/hwmon1/";
    put(board + "name", "nct6775");
    put(board + "fan1_input", whole(reading.fan_rpm));
    const std::string rapl = root + "/class/powercap/intel-rapl:0/";
    put(rapl + "name", "package-0");
    put(rapl + "max_energy_range_uj", "262143328850");
    // Microjoules with a one-joule offset, so the counter starts at 1000000 and 2.5 J gives
    // 3500000.
    put(rapl + "energy_uj", whole(1.0e6 + reading.energy_joules * 1.0e6));
    const std::string cpu = root + "/cpu/cpu0/";
    // MHz to kHz: 5000 becomes 5000000.
    put(cpu + "cpufreq/scaling_cur_freq", whole(reading.clock_mhz * 1000.0));
    put(cpu + "thermal_throttle/package_throttle_count", std::to_string(reading.throttle_count));
    put(cpu + "topology/physical_package_id", "0");
}

}  // namespace calorimon::testing
