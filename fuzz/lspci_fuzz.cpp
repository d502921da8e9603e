// lspci output: both passes, then the laptop name rules on what they found.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cli/hardware/gpu_info.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto model = calorimon::gpu_model_from_lspci(text);
    calorimon::laptop_by_name(model, std::string(text));
    calorimon::laptop_by_name(std::string(text), std::nullopt);
    return 0;
}
