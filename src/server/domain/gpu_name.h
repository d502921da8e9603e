#pragma once

#include <string>
#include <string_view>

namespace calorimon::server {

// The vendor names lspci puts before a GPU's model; a GPU is grouped without them.
inline constexpr std::string_view GPU_VENDOR_PREFIXES[] = {
    "NVIDIA Corporation",
    "Advanced Micro Devices, Inc. [AMD/ATI]",
    "Advanced Micro Devices, Inc. [AMD]",
    "Intel Corporation",
};

// Returns the name a GPU model is grouped under: the text trimmed, without a trailing
// " (rev X)" (X one to four letters or digits) and without a leading vendor name of
// GPU_VENDOR_PREFIXES; the trimmed text itself when nothing would be left. Schema step 0007 of
// both stores applies the same rule to the results stored before it.
std::string gpu_group_name(std::string_view model);

}  // namespace calorimon::server
