// Processor information text: the first brand, the model clean-up and the core pairing.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cli/hardware/cpu_info.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto brand = calorimon::first_cpu_brand(text)) {
        calorimon::clean_cpu_model(*brand);
    }
    calorimon::clean_cpu_model(text);
    calorimon::physical_core_count(text);
    return 0;
}
