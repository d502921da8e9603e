// Placeholder until the diagnostic run lands: checks nothing and prints nothing.
#include "main/diagnostics.h"

namespace calorimon {

void run_diagnostics(const std::string&, const HardwareInfo&, const Messages&, const Platform&,
                     HttpClient&) {}

}  // namespace calorimon
