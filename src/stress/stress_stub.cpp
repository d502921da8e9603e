// Placeholder until the stress engine lands: starts no load and samples nothing.
#include "stress/stress.h"

namespace calorimon {

StressResult run_stress_test(std::uint64_t, std::string_view, const StressMessages&,
                             const Platform&) {
    return {};
}

}  // namespace calorimon
