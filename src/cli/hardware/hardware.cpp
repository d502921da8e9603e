#include "cli/hardware/hardware.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "cli/hardware/cpu_info.h"
#include "cli/hardware/gpu_info.h"

namespace calorimon {
namespace {

std::int32_t core_count(const Filesystem& fs, const std::optional<std::string>& cpuinfo) {
    const std::uint64_t physical = cpuinfo ? physical_core_count(*cpuinfo) : 0;
    if (physical == 0) {
        return static_cast<std::int32_t>(
            std::min<unsigned>(available_cpus(fs), std::numeric_limits<std::int32_t>::max()));
    }
    return static_cast<std::int32_t>(
        std::min<std::uint64_t>(physical, std::numeric_limits<std::int32_t>::max()));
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
    info.is_laptop = detect_laptop(fs, info.gpu_model, info.cpu_model);
    return info;
}

}  // namespace calorimon
