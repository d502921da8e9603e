#pragma once

// Test-only access to a set-up GPU load: reading the data buffer back and breaking it.

#include <string>
#include <variant>
#include <vector>

#include "cli/stress/gpu/gpu_stress.h"

namespace calorimon {

// Returns the data buffer's current contents, or the error text when it cannot be read (always
// so for a load set up without read-back).
std::variant<std::vector<float>, std::string> read_data_buffer(GpuStress& stress);

// Destroys the data buffer while the device goes on, so that the next dispatch is invalid.
void destroy_data_buffer(GpuStress& stress);

}  // namespace calorimon
