// nvidia-smi and rocm-smi output: first-line numbers, GPU use, video memory.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cli/hardware/gpu_info.h"
#include "cli/hardware/vendor_tools.h"

// Each parser gets the whole input, not a share of it. No result is checked, so a run fails by a
// crash or sanitizer report inside a parser.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    calorimon::first_line_number(text);
    calorimon::rocm_gpu_use(text);
    calorimon::vram_from_nvidia(text);
    calorimon::vram_from_rocm(text);
    calorimon::parse_decimal(text);
    calorimon::parse_u64(text);
    return 0;
}
