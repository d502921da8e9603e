#pragma once

#include <string>

#include "hardware/hardware.h"
#include "hardware/platform.h"
#include "i18n/messages.h"
#include "submit/outcome.h"

namespace calorimon {

// Runs the diagnostic checks and the fixed 30-second stress test, prints the verdicts and uploads
// the debug log derived from `api_url`; returns when its own "Done!" line has been printed.
void run_diagnostics(const std::string& api_url, const HardwareInfo& hardware,
                     const Messages& messages, const Platform& platform, HttpClient& http);

}  // namespace calorimon
