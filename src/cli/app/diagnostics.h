#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "cli/hardware/hardware.h"
#include "cli/i18n/messages.h"
#include "cli/stress/controller.h"
#include "common/platform/http_client.h"
#include "common/platform/platform.h"

namespace calorimon {

// The stress step of a diagnostic run: duration, test type, texts, platform and what it shares with
// the run (never a stop request: Ctrl+C keeps its default action here); returns the peaks.
using DiagnosticStress = std::function<StressResult(std::uint64_t, TestType, const StressMessages&,
                                                    const Platform&, const StressContext&)>;

// Runs the diagnostic checks and the fixed 30-second stress test, prints the verdicts and uploads
// the debug log to the endpoint derived from `api_url` (without one: says the upload is skipped and
// sends nothing); returns when its own "Done!" line has been printed.
void run_diagnostics(const std::optional<std::string>& api_url, const HardwareInfo& hardware,
                     const Messages& messages, const Platform& platform, HttpClient& http);

// The same run with the given stress step in place of run_stress_test; returns after "Done!".
void run_diagnostics_with(const DiagnosticStress& stress, const std::optional<std::string>& api_url,
                          const HardwareInfo& hardware, const Messages& messages,
                          const Platform& platform, HttpClient& http);

}  // namespace calorimon
