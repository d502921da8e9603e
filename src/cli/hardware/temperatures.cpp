/*
 * Finds one CPU and one GPU temperature by trying sources in a fixed order and keeping the first
 * plausible value, paired with a text that names its sensor. The CPU is read from sysfs through
 * the Filesystem; the GPU is asked through nvidia-smi first and the DRM hwmon directories second.
 * Raw millidegree texts go through parse_millidegrees and then plausible_celsius, so a failed
 * read, a malformed text and an absurd number all become nullopt and the search goes on. Only
 * TemperatureWarnings keeps state between calls.
 */
#include "cli/hardware/temperatures.h"

#include <fmt/color.h>
#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "cli/hardware/vendor_tools.h"
#include "common/util/number_text.h"
#include "common/util/text.h"

namespace calorimon {
namespace {

// Zones are probed by number without listing the directory. thermal_zone_files uses the same
// bound, so its list stays in step with what typed_zone_sensor reads.
constexpr int kTypedZones = 10;

std::string zone_dir(int zone) {
    return fmt::format("/sys/class/thermal/thermal_zone{}", zone);
}

// Matches substrings in lower case, so "x86_pkg_temp" and "cpu-thermal" pass while "acpitz" does
// not.
bool cpu_zone_type(std::string_view type) {
    const std::string lower = ascii_lower(trim(type));
    return contains(lower, "cpu") || contains(lower, "x86_pkg") || contains(lower, "soc");
}

std::optional<SensorValue> typed_zone_sensor(const Filesystem& fs) {
    for (int zone = 0; zone < kTypedZones; ++zone) {
        const std::string dir = zone_dir(zone);
        const auto type = fs.read(dir + "/type");
        const auto temp = fs.read(dir + "/temp");
        if (!type || !temp || !cpu_zone_type(*type)) {
            continue;
        }
        // A CPU zone with an implausible value does not end the search; a later zone may still
        // answer.
        if (const auto celsius = plausible_celsius(parse_millidegrees(*temp))) {
            return SensorValue{*celsius, sensor_name(SensorKind::CpuZone, trim(*type))};
        }
    }
    return std::nullopt;
}

// Returns the labels a chip's CPU input may carry, best first.
std::vector<std::string_view> preferred_labels(std::string_view chip) {
    if (chip == "coretemp") {
        return {"Package id 0"};
    }
    // Tctl can carry an offset above the die temperature on some CPUs, so Tdie goes first.
    return {"Tdie", "Tctl"};
}

// Returns the input of a named CPU chip: the one with the best label, else temp1_input.
std::optional<SensorValue> chip_sensor(const Filesystem& fs, const std::string& dir,
                                       std::string_view chip) {
    std::vector<std::pair<std::string, std::string>> labelled;  // label, input file
    for (const std::string& file : fs.list(dir).value_or(std::vector<std::string>{})) {
        const std::size_t suffix = file.rfind("_label");
        // For "temp3_label" the suffix starts at 5 and 5 + 6 is the length 11, so the input is
        // "temp3_input". The npos test is needed because npos + 6 wraps to 5, which would let a
        // five-letter name such as "temp1" through.
        if (file.rfind("temp", 0) == 0 && suffix != std::string::npos &&
            suffix + 6 == file.size()) {
            if (const auto label = fs.read(dir + "/" + file)) {
                labelled.emplace_back(std::string(trim(*label)), file.substr(0, suffix) + "_input");
            }
        }
    }
    // The wanted labels form the outer loop, so a Tdie listed last still beats a Tctl listed
    // first. A label whose input gives no value falls through to the next.
    for (const std::string_view wanted : preferred_labels(chip)) {
        for (const auto& [label, input] : labelled) {
            if (label != wanted) {
                continue;
            }
            if (const auto celsius = read_millidegrees(fs, dir + "/" + input)) {
                return SensorValue{
                    *celsius, sensor_name(SensorKind::HwmonChip, std::string(chip) + " " + label)};
            }
        }
    }
    if (const auto celsius = read_millidegrees(fs, dir + "/temp1_input")) {
        return SensorValue{*celsius,
                           sensor_name(SensorKind::HwmonChip, std::string(chip) + " temp1")};
    }
    return std::nullopt;
}

// Returns the first answer `read(dir, chip)` gives for a k10temp, coretemp or zenpower hwmon chip.
template <class Read>
auto first_cpu_chip(const Filesystem& fs, Read&& read) -> decltype(read(std::string(), "")) {
    const auto entries = fs.list("/sys/class/hwmon");
    if (!entries) {
        return std::nullopt;
    }
    for (const std::string& entry : *entries) {
        const std::string dir = "/sys/class/hwmon/" + entry;
        const auto name = fs.read(dir + "/name");
        if (!name) {
            continue;
        }
        // This view points into name, which lives for one iteration, so a callback must copy the
        // text if its answer keeps it, as chip_sensor does.
        const std::string_view chip = trim(*name);
        if (chip != "k10temp" && chip != "coretemp" && chip != "zenpower") {
            continue;
        }
        // A matching chip without an answer is passed over, so a second chip of a known name can
        // still supply one.
        if (auto answer = read(dir, chip)) {
            return answer;
        }
    }
    return std::nullopt;
}

std::optional<SensorValue> named_hwmon_sensor(const Filesystem& fs) {
    return first_cpu_chip(fs, [&](const std::string& dir, std::string_view chip) {
        return chip_sensor(fs, dir, chip);
    });
}

}  // namespace

// This search is separate from the one for the temperature: the limit may come from a different
// chip than the reading, or exist when a thermal zone gave the reading.
std::optional<double> cpu_limit_from_sysfs(const Filesystem& fs) {
    return first_cpu_chip(fs, [&](const std::string& dir, std::string_view) {
        return read_millidegrees(fs, dir + "/temp1_crit");
    });
}

namespace {

// Zone 0 whatever its type: often the board's ACPI sensor, so it is named as one.
std::optional<SensorValue> board_zone_sensor(const Filesystem& fs) {
    const std::string dir = zone_dir(0);
    const auto celsius = read_millidegrees(fs, dir + "/temp");
    if (!celsius) {
        return std::nullopt;
    }
    const auto type = fs.read(dir + "/type");
    // The detail may point into type, so type has to stay alive until sensor_name has run.
    const std::string_view detail = type ? trim(*type) : std::string_view("thermal_zone0");
    return SensorValue{*celsius, sensor_name(SensorKind::BoardZone, detail)};
}

// Returns the tool's first-line value; the outer nullopt means it could not be started.
std::optional<std::optional<double>> nvidia_value(CommandRunner& commands,
                                                  const std::vector<std::string>& argv) {
    const CommandResult result = commands.run(argv);
    if (!result.started()) {
        return std::nullopt;
    }
    // The typed empty value keeps the outer optional engaged: the tool ran but gave nothing. A
    // plain nullopt here would say that it could not be started.
    if (!result.succeeded()) {
        return std::optional<double>();
    }
    return plausible_celsius(first_line_number(result.out));
}

}  // namespace

std::vector<std::string> thermal_zone_files() {
    std::vector<std::string> files;
    for (int zone = 0; zone < kTypedZones; ++zone) {
        files.push_back(zone_dir(zone) + "/type");
        files.push_back(zone_dir(zone) + "/temp");
    }
    return files;
}

std::optional<double> parse_millidegrees(std::string_view text) {
    const std::optional<std::int64_t> value = parse_i64(trim(text));
    if (!value) {
        return std::nullopt;
    }
    // The cast comes before the division, so -5500 gives -5.5 and not -5.
    return static_cast<double>(*value) / 1000.0;
}

std::optional<double> plausible_celsius(std::optional<double> celsius) {
    constexpr double kColdest = -50.0;
    constexpr double kHottest = 200.0;
    // NaN compares false with both bounds and would pass them, hence the isfinite test. The bounds
    // themselves are accepted.
    if (!celsius || !std::isfinite(*celsius) || *celsius < kColdest || *celsius > kHottest) {
        return std::nullopt;
    }
    return celsius;
}

std::optional<double> read_millidegrees(const Filesystem& fs, const std::string& path) {
    const auto text = fs.read(path);
    return text ? plausible_celsius(parse_millidegrees(*text)) : std::nullopt;
}

std::optional<SensorValue> cpu_sensor_from_sysfs(const Filesystem& fs) {
    if (auto sensor = typed_zone_sensor(fs)) {
        return sensor;
    }
    if (auto sensor = named_hwmon_sensor(fs)) {
        return sensor;
    }
    // Zone 0 can be reached twice: with type "acpitz" the typed search skips it, and it is used
    // here only after the hwmon chips gave nothing.
    return board_zone_sensor(fs);
}

std::optional<double> cpu_temp_from_sysfs(const Filesystem& fs) {
    const auto sensor = cpu_sensor_from_sysfs(fs);
    return sensor ? std::optional<double>(sensor->celsius) : std::nullopt;
}

std::optional<std::optional<SensorValue>> nvidia_gpu_sensor(CommandRunner& commands) {
    const auto named = [](std::optional<double> celsius, std::string_view field) {
        return celsius ? std::optional<SensorValue>(
                             SensorValue{*celsius, sensor_name(SensorKind::NvidiaSmi, field)})
                       : std::nullopt;
    };
    const auto hotspot = nvidia_value(commands, vendor_tools::kNvidiaHotspot);
    if (!hotspot) {
        return std::nullopt;
    }
    // The first star tests whether there is a number, the second reads it. The bounds are strict
    // and tighter than plausible_celsius, so a hotspot of 0 leads to the core query instead of
    // being reported.
    if (*hotspot && **hotspot > 0.0 && **hotspot < 150.0) {
        return named(*hotspot, "temperature.gpu_hotspot");
    }
    // value_or folds "could not be started" into "no value" for this second query, so the outer
    // optional stays engaged once the first query has started the tool.
    return named(nvidia_value(commands, vendor_tools::kNvidiaCoreTemp).value_or(std::nullopt),
                 "temperature.gpu");
}

std::optional<std::optional<double>> nvidia_gpu_temp(CommandRunner& commands) {
    const auto sensor = nvidia_gpu_sensor(commands);
    if (!sensor) {
        return std::nullopt;
    }
    return *sensor ? std::optional<double>((*sensor)->celsius) : std::nullopt;
}

std::optional<SensorValue> drm_gpu_sensor(const Filesystem& fs) {
    const auto cards = fs.list("/sys/class/drm");
    if (!cards) {
        return std::nullopt;
    }
    for (const std::string& card : *cards) {
        const std::string hwmon_dir = "/sys/class/drm/" + card + "/device/hwmon";
        const auto chips = fs.list(hwmon_dir);
        // Entries without a device/hwmon directory, such as connectors, are skipped.
        if (!chips) {
            continue;
        }
        for (const std::string& chip : *chips) {
            const std::string dir = hwmon_dir + "/" + chip;
            if (const auto celsius = read_millidegrees(fs, dir + "/temp1_input")) {
                const auto name = fs.read(dir + "/name");
                return SensorValue{*celsius,
                                   sensor_name(SensorKind::DrmHwmon, name ? trim(*name) : card)};
            }
        }
    }
    return std::nullopt;
}

std::optional<double> gpu_temp_from_drm(const Filesystem& fs) {
    const auto sensor = drm_gpu_sensor(fs);
    return sensor ? std::optional<double>(sensor->celsius) : std::nullopt;
}

std::string cpu_temp_warning(const Console& console) {
    return fmt::format(
        "  {} Could not read CPU temperature. Try installing {}.\n",
        console.paint(Stream::Out, "⚠", fmt::fg(fmt::terminal_color::yellow)),
        console.paint(Stream::Out, "lm-sensors", fmt::fg(fmt::terminal_color::cyan)));
}

std::string gpu_temp_warning(const Console& console) {
    return fmt::format("  {} Could not read GPU temperature. Ensure GPU drivers are installed.\n",
                       console.paint(Stream::Out, "⚠", fmt::fg(fmt::terminal_color::yellow)));
}

Temperatures read_temperatures_quietly(const Filesystem& fs, CommandRunner& commands) {
    Temperatures reading;
    if (auto cpu = cpu_sensor_from_sysfs(fs)) {
        reading.cpu_temp = cpu->celsius;
        reading.cpu_sensor = std::move(cpu->sensor);
    }
    const auto nvidia = nvidia_gpu_sensor(commands);
    // Both levels must be engaged to use nvidia-smi's answer, so DRM is read when the tool did not
    // start and also when it ran without giving a value.
    auto gpu = nvidia && *nvidia ? *nvidia : drm_gpu_sensor(fs);
    if (gpu) {
        reading.gpu_temp = gpu->celsius;
        reading.gpu_sensor = std::move(gpu->sensor);
    }
    return reading;
}

Temperatures read_temperatures(const Platform& platform) {
    // The warnings object lasts for this call only, so repeated calls repeat the lines; a caller
    // that samples in a loop should pass its own object to the other overload.
    TemperatureWarnings warnings;
    return read_temperatures(platform, warnings);
}

std::string TemperatureWarnings::lines_for(const Temperatures& reading, const Console& console) {
    std::string lines;
    // The flag is never reset, so a sensor that recovers and fails again stays silent.
    if (!reading.cpu_temp && !cpu_shown_) {
        lines += cpu_temp_warning(console);
        cpu_shown_ = true;
    }
    if (!reading.gpu_temp && !gpu_shown_) {
        lines += gpu_temp_warning(console);
        gpu_shown_ = true;
    }
    return lines;
}

Temperatures read_temperatures(const Platform& platform, TemperatureWarnings& warnings) {
    const Temperatures reading = read_temperatures_quietly(platform.fs, platform.commands);
    const std::string lines = warnings.lines_for(reading, platform.console);
    if (!lines.empty()) {
        platform.console.out(lines);
    }
    return reading;
}

}  // namespace calorimon
