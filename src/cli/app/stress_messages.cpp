/*
 * Picks the texts of a stress run from the catalog; they fill StressMessages by position, so their
 * order must match its declaration.
 */
#include "cli/app/stress_messages.h"

namespace calorimon {

StressMessages stress_messages(const Messages& messages) {
    return {messages.cpu_threads_spawned,      messages.gpu_stress_starting,
            messages.gpu_unavailable_fallback, messages.stress_complete,
            messages.stress_stopped,           messages.power_needs_root,
            messages.steady_in_about};
}

}  // namespace calorimon
