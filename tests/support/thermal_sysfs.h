#pragma once

#include <string>

#include "support/thermal_model.h"

namespace calorimon::testing {

// Lays out a fake sysfs below `root` for the model's part: `class/` (a CPU hwmon chip, coretemp
// with temp1_max and temp1_crit for the laptop's part, else k10temp without them; a board chip
// with the fan; the RAPL package zone) and `cpu/` (cpu0's cpufreq, throttle count and package).
// Each file is replaced whole, so a reader never sees half of one.
void write_thermal_sysfs(const std::string& root, const ThermalModel& model,
                         const ThermalReading& reading);

}  // namespace calorimon::testing
