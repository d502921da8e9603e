// Kernel number files: millidegrees and the control-group CPU limits.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cli/hardware/cpu_count.h"
#include "cli/hardware/temperatures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    calorimon::parse_millidegrees(text);
    // The quota conversion runs when the text parses as a limit. The results are dropped, so a
    // failure shows as a crash or sanitizer report.
    if (const auto quota = calorimon::parse_cpu_max(text)) {
        calorimon::cpus_for_quota(*quota, 64);
    }
    // Two arguments come from one input: 9 bytes split into 4 and 5.
    if (const auto quota =
            calorimon::parse_cfs_quota(text.substr(0, size / 2), text.substr(size / 2))) {
        calorimon::cpus_for_quota(*quota, 64);
    }
    return 0;
}
