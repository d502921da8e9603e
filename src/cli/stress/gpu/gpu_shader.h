#pragma once

#include <string_view>

namespace calorimon {

// Returns the WGSL text of the stress shader, embedded at build time from stress_shader.wgsl.
std::string_view stress_shader_wgsl();

}  // namespace calorimon
