#include "cli/hardware/temperatures.h"

#include <fmt/color.h>
#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "cli/hardware/vendor_tools.h"
#include "common/util/number_text.h"
#include "common/util/text.h"

namespace calorimon {
namespace {

constexpr int kTypedZones = 10;

std::string zone_dir(int zone) {
    return fmt::format("/sys/class/thermal/thermal_zone{}", zone);
}

bool cpu_zone_type(std::string_view type) {
    const std::string lower = ascii_lower(trim(type));
    return contains(lower, "cpu") || contains(lower, "x86_pkg") || contains(lower, "soc");
}

std::optional<double> typed_zone_temp(const Filesystem& fs) {
    for (int zone = 0; zone < kTypedZones; ++zone) {
        const std::string dir = zone_dir(zone);
        const auto type = fs.read(dir + "/type");
        const auto temp = fs.read(dir + "/temp");
        if (!type || !temp || !cpu_zone_type(*type)) {
            continue;
        }
        if (const auto celsius = plausible_celsius(parse_millidegrees(*temp))) {
            return celsius;
        }
    }
    return std::nullopt;
}

std::optional<double> named_hwmon_temp(const Filesystem& fs) {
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
        const std::string_view chip = trim(*name);
        if (chip != "k10temp" && chip != "coretemp" && chip != "zenpower") {
            continue;
        }
        if (const auto celsius = read_millidegrees(fs, dir + "/temp1_input")) {
            return celsius;
        }
    }
    return std::nullopt;
}

// Returns the tool's first-line value; the outer nullopt means it could not be started.
std::optional<std::optional<double>> nvidia_value(CommandRunner& commands,
                                                  const std::vector<std::string>& argv) {
    const CommandResult result = commands.run(argv);
    if (!result.started()) {
        return std::nullopt;
    }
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
    return static_cast<double>(*value) / 1000.0;
}

std::optional<double> plausible_celsius(std::optional<double> celsius) {
    constexpr double kColdest = -50.0;
    constexpr double kHottest = 200.0;
    if (!celsius || !std::isfinite(*celsius) || *celsius < kColdest || *celsius > kHottest) {
        return std::nullopt;
    }
    return celsius;
}

std::optional<double> read_millidegrees(const Filesystem& fs, const std::string& path) {
    const auto text = fs.read(path);
    return text ? plausible_celsius(parse_millidegrees(*text)) : std::nullopt;
}

std::optional<double> cpu_temp_from_sysfs(const Filesystem& fs) {
    if (const auto celsius = typed_zone_temp(fs)) {
        return celsius;
    }
    if (const auto celsius = read_millidegrees(fs, "/sys/class/thermal/thermal_zone0/temp")) {
        return celsius;
    }
    return named_hwmon_temp(fs);
}

std::optional<std::optional<double>> nvidia_gpu_temp(CommandRunner& commands) {
    const auto hotspot = nvidia_value(commands, vendor_tools::kNvidiaHotspot);
    if (!hotspot) {
        return std::nullopt;
    }
    if (*hotspot && **hotspot > 0.0 && **hotspot < 150.0) {
        return hotspot;
    }
    return nvidia_value(commands, vendor_tools::kNvidiaCoreTemp).value_or(std::nullopt);
}

std::optional<double> gpu_temp_from_drm(const Filesystem& fs) {
    const auto cards = fs.list("/sys/class/drm");
    if (!cards) {
        return std::nullopt;
    }
    for (const std::string& card : *cards) {
        const std::string hwmon_dir = "/sys/class/drm/" + card + "/device/hwmon";
        const auto chips = fs.list(hwmon_dir);
        if (!chips) {
            continue;
        }
        for (const std::string& chip : *chips) {
            if (const auto celsius =
                    read_millidegrees(fs, hwmon_dir + "/" + chip + "/temp1_input")) {
                return celsius;
            }
        }
    }
    return std::nullopt;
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
    reading.cpu_temp = cpu_temp_from_sysfs(fs);
    const auto nvidia = nvidia_gpu_temp(commands);
    reading.gpu_temp = nvidia && *nvidia ? *nvidia : gpu_temp_from_drm(fs);
    return reading;
}

Temperatures read_temperatures(const Platform& platform) {
    TemperatureWarnings warnings;
    return read_temperatures(platform, warnings);
}

std::string TemperatureWarnings::lines_for(const Temperatures& reading, const Console& console) {
    std::string lines;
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
