// os-release and lsb-release texts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cli/hardware/cpu_info.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The first half stands for os-release, the second for lsb-release.
    const std::string os_release(text.substr(0, size / 2));
    const std::string lsb_release(text.substr(size / 2));
    calorimon::os_text(os_release, lsb_release);
    calorimon::os_text(std::nullopt, std::string(text));
    return 0;
}
