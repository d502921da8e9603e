// Placeholder until usage sampling lands: reads nothing.
#include <cmath>

#include "stress/usage.h"

namespace calorimon {

UsageSampler::UsageSampler(const Filesystem& fs, const Clock& clock) : fs_(fs), clock_(clock) {}

double UsageSampler::read_cpu_usage() {
    return std::nan("");
}

void UsageSampler::refresh() {}

std::optional<double> read_gpu_usage(CommandRunner&) {
    return std::nullopt;
}

}  // namespace calorimon
