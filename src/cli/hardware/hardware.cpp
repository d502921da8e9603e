/*
 * Gathers the description of the machine from files and commands into one record. The processor
 * text is read once and serves both the model and the core count. Names are cleaned of hidden
 * characters before the laptop test uses them, and whatever cannot be found is left absent.
 */
#include "cli/hardware/hardware.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "cli/hardware/cpu_info.h"
#include "cli/hardware/gpu_info.h"
#include "common/util/hidden_characters.h"
#include "common/util/text.h"

namespace calorimon {
namespace {

std::int32_t core_count(const Filesystem& fs, const std::optional<std::string>& cpuinfo) {
    const std::uint64_t physical = cpuinfo ? physical_core_count(*cpuinfo) : 0;
    // Zero means that the text was missing or listed no usable package, so the CPUs available to
    // the process stand in for the physical cores. Both paths cap the value first, because the
    // result is a signed 32-bit number.
    if (physical == 0) {
        return static_cast<std::int32_t>(
            std::min<unsigned>(available_cpus(fs), std::numeric_limits<std::int32_t>::max()));
    }
    return static_cast<std::int32_t>(
        std::min<std::uint64_t>(physical, std::numeric_limits<std::int32_t>::max()));
}

// Returns a detected name as the service takes a line of text: valid UTF-8 without hidden
// characters, so that a stray control or direction mark in a driver's string loses no result.
std::optional<std::string> one_line(std::optional<std::string> text) {
    if (!text) {
        return text;
    }
    std::string kept = without_hidden_characters(to_valid_utf8(*text));
    // A name made up of nothing but removed characters counts as not found.
    if (kept.empty()) {
        return std::nullopt;
    }
    return kept;
}

}  // namespace

HardwareInfo detect_hardware(const Platform& platform) {
    const Filesystem& fs = platform.fs;
    const std::optional<std::string> cpuinfo = fs.read("/proc/cpuinfo");
    HardwareInfo info;
    if (const auto brand = cpuinfo ? first_cpu_brand(*cpuinfo) : std::nullopt) {
        std::string model = clean_cpu_model(*brand);
        if (!model.empty()) {
            info.cpu_model = std::move(model);
        }
    }
    info.cpu_cores = core_count(fs, cpuinfo);
    info.os = os_text(fs.read("/etc/os-release"), fs.read("/etc/lsb-release"));
    info.gpu_model = detect_gpu_model(platform.commands);
    info.gpu_vram = detect_gpu_vram(platform.commands);
    info.cpu_model = one_line(std::move(info.cpu_model));
    info.os = one_line(std::move(info.os));
    info.gpu_model = one_line(std::move(info.gpu_model));
    // Has to come after the clean-up above, so that the laptop test sees the same names the record
    // carries.
    info.is_laptop = detect_laptop(fs, info.gpu_model, info.cpu_model);
    return info;
}

}  // namespace calorimon
