#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform/platform.h"
#include "common/protocol/kinds.h"

namespace calorimon {

// One reading, in degrees Celsius, with the names of the sensors that gave it.
struct Temperatures {
    std::optional<double> cpu_temp;
    std::optional<double> gpu_temp;
    // Default-initialised, so that readings written as {cpu, gpu} stay complete.
    std::optional<std::string> cpu_sensor = {};  // such as "hwmon:k10temp Tctl" or "board:acpitz"
    std::optional<std::string> gpu_sensor = {};  // such as "nvidia-smi:temperature.gpu"
};

// One temperature and the sensor it came from.
struct SensorValue {
    double celsius = 0.0;
    std::string sensor;  // "{kind}:{detail}"
};

// Returns a CPU and a GPU reading; a half that finds nothing prints its warning line on standard
// output and is absent.
Temperatures read_temperatures(const Platform& platform);

// The temperature warnings of one run, each shown at most once.
class TemperatureWarnings {
  public:
    // Returns the warning lines of the halves missing from the reading that were not shown yet,
    // and counts them as shown.
    std::string lines_for(const Temperatures& reading, const Console& console);

  private:
    bool cpu_shown_ = false;
    bool gpu_shown_ = false;
};

// Returns a reading like read_temperatures, printing only the warnings not shown yet in the run.
Temperatures read_temperatures(const Platform& platform, TemperatureWarnings& warnings);

// Returns the same reading without printing anything.
Temperatures read_temperatures_quietly(const Filesystem& fs, CommandRunner& commands);

// Returns degrees Celsius from a kernel millidegree text ("45123\n" gives 45.123): a signed 64-bit
// decimal integer with an optional sign, white space around it allowed; nullopt for anything else,
// including overflow.
std::optional<double> parse_millidegrees(std::string_view text);

// Returns the type and temp files of the thermal zones the CPU temperature methods look at.
std::vector<std::string> thermal_zone_files();

// Returns the value when a sensor can have read it: finite and from -50 to 200 degrees Celsius;
// nullopt for anything else.
std::optional<double> plausible_celsius(std::optional<double> celsius);

// Returns degrees Celsius from a millidegree file, or nullopt when it cannot be read or parsed or
// the value is not plausible.
std::optional<double> read_millidegrees(const Filesystem& fs, const std::string& path);

// Returns the CPU temperature from the typed thermal zones 0 to 9, else the first k10temp, coretemp
// or zenpower hwmon chip (coretemp's "Package id 0", k10temp's and zenpower's Tdie else Tctl, else
// temp1), else zone 0 as a board sensor; nullopt when none gives one.
std::optional<SensorValue> cpu_sensor_from_sysfs(const Filesystem& fs);

// Returns the temperature limit the first k10temp, coretemp or zenpower hwmon chip states for its
// first input, temp1_crit; nullopt when it states none (temp1_max is no limit of the part: k10temp
// gives 70 °C for every CPU).
std::optional<double> cpu_limit_from_sysfs(const Filesystem& fs);

// Returns the value of cpu_sensor_from_sysfs.
std::optional<double> cpu_temp_from_sysfs(const Filesystem& fs);

// Returns the first plausible GPU temperature from nvidia-smi, hotspot (0 < t < 150) then core; the
// outer nullopt means nvidia-smi could not be started at all, the inner one that it gave no value.
std::optional<std::optional<SensorValue>> nvidia_gpu_sensor(CommandRunner& commands);

// Returns the value of nvidia_gpu_sensor.
std::optional<std::optional<double>> nvidia_gpu_temp(CommandRunner& commands);

// Returns the first temp1_input of a DRM card's hwmon directory, named after the chip; nullopt
// when none parses.
std::optional<SensorValue> drm_gpu_sensor(const Filesystem& fs);

// Returns the value of drm_gpu_sensor.
std::optional<double> gpu_temp_from_drm(const Filesystem& fs);

// Returns the line printed when no CPU temperature could be read.
std::string cpu_temp_warning(const Console& console);

// Returns the line printed when no GPU temperature could be read.
std::string gpu_temp_warning(const Console& console);

}  // namespace calorimon
