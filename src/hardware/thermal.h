#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "hardware/command_runner.h"
#include "hardware/console.h"
#include "hardware/filesystem.h"

namespace calorimon {

// Returns degrees Celsius from a kernel millidegree text ("45123\n" gives 45.123): a signed 64-bit
// decimal integer with an optional sign, white space around it allowed; nullopt for anything else,
// including overflow.
std::optional<double> parse_millidegrees(std::string_view text);

// Returns the value when a sensor can have read it: finite and from -50 to 200 degrees Celsius;
// nullopt for anything else.
std::optional<double> plausible_celsius(std::optional<double> celsius);

// Returns degrees Celsius from a millidegree file, or nullopt when it cannot be read or parsed or
// the value is not plausible.
std::optional<double> read_millidegrees(const Filesystem& fs, const std::string& path);

// Returns the CPU temperature from the typed thermal zones 0 to 9, else zone 0, else the first
// k10temp, coretemp or zenpower hwmon chip; nullopt when none gives one.
std::optional<double> cpu_temp_from_sysfs(const Filesystem& fs);

// Returns the first plausible GPU temperature from nvidia-smi, hotspot (0 < t < 150) then core; the
// outer
// nullopt means nvidia-smi could not be started at all, the inner one that it gave no value.
std::optional<std::optional<double>> nvidia_gpu_temp(CommandRunner& commands);

// Returns the first temp1_input of a DRM card's hwmon directory; nullopt when none parses.
std::optional<double> gpu_temp_from_drm(const Filesystem& fs);

// Returns the line printed when no CPU temperature could be read.
std::string cpu_temp_warning(const Console& console);

// Returns the line printed when no GPU temperature could be read.
std::string gpu_temp_warning(const Console& console);

}  // namespace calorimon
