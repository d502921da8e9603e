// /proc/stat text: the per-CPU counters and the usage between consecutive CPUs' counters.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cli/hardware/usage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto cpus = calorimon::parse_proc_stat(text);
    for (std::size_t i = 1; i < cpus.size(); ++i) {
        const float usage = calorimon::cpu_usage_between(cpus[i - 1], cpus[i]);
        if (!(usage >= 0.0F && usage <= 100.0F)) {
            __builtin_trap();
        }
    }
    return 0;
}
