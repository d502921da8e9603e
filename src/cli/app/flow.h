#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/app/cli.h"
#include "cli/app/diagnostics.h"
#include "cli/app/report.h"
#include "cli/app/session.h"
#include "cli/app/settings.h"
#include "cli/hardware/hardware.h"
#include "cli/hardware/temperatures.h"
#include "cli/i18n/messages.h"
#include "cli/stress/controller.h"
#include "cli/submit/delivery.h"
#include "cli/submit/payload.h"
#include "common/platform/environment.h"
#include "common/platform/http_client.h"
#include "common/platform/interrupts.h"
#include "common/platform/platform.h"
#include "common/platform/random.h"

namespace calorimon {

// The diagnostic road: endpoint URL (none with --no-submit), hardware, texts, platform and HTTP
// client.
using DiagnosticsRun = std::function<void(const std::optional<std::string>&, const HardwareInfo&,
                                          const Messages&, const Platform&, HttpClient&)>;
// The submission: posts the payload, prints the outcome lines and returns what came of it.
using ResultDelivery = std::function<Delivery(HttpClient&, Console&, const Messages&,
                                              const std::string&, const SubmissionPayload&)>;

// The stress run: duration, test type, texts, platform and what it shares with the whole run;
// returns the peaks.
using StressRun = std::function<StressResult(std::uint64_t, TestType, const StressMessages&,
                                             const Platform&, const StressContext&)>;

// Catches Ctrl+C for as long as the returned request lives (the length of the load).
using InterruptCatching = std::function<std::unique_ptr<StopRequest>()>;

// Everything one run talks to outside itself.
struct World {
    Platform platform;
    const Environment& env;
    HttpClient& http;
    std::string host_name;
    StressRun stress = [](std::uint64_t duration_secs, TestType test_type,
                          const StressMessages& messages, const Platform& platform,
                          const StressContext& context) {
        return run_stress_test(duration_secs, test_type, messages, platform, StressLoads{},
                               context);
    };
    DiagnosticsRun diagnose = run_diagnostics;
    ResultDelivery deliver = [](HttpClient& client, Console& console, const Messages& messages,
                                const std::string& api_url, const SubmissionPayload& payload) {
        return deliver_results(client, console, messages, api_url, payload);
    };
    RandomSource& random = system_random();
    InterruptCatching catch_interrupts = [] { return std::make_unique<InterruptCatcher>(); };
};

// Returns the option error text (the catalog text with every "{}" filled) of the first invalid
// value: the test type first, then the cooling type; nullopt when both are acceptable.
std::optional<std::string> option_error(const Cli& cli, const Messages& messages);

// Returns true when the options are acceptable; otherwise prints the "Error:" line on standard
// error, runs the closing countdown and returns false.
bool validate_options(const Cli& cli, const Messages& messages, const Platform& platform);

// Returns the run settings from the options, asking for whatever they leave open (on a laptop the
// laptop model, on a desktop the cooling type and cooler model).
RunSettings settle_run_settings(const Cli& cli, TestType test_type, const HardwareInfo& hardware,
                                const Messages& messages, Console& console);

// Returns the document posted for a finished run.
SubmissionPayload build_payload(const RunSettings& settings, const HardwareInfo& hardware,
                                const Temperatures& idle, const LoadValues& load,
                                const StressResult& stress, const Session& session);

// Sends every result kept unsent to api_url, removing each one accepted or refused, and prints
// each outcome; with ask_first each document is shown first and sent only after a yes (otherwise
// it stays kept). Returns 0 when none stays kept, else 1.
int resend_kept_results(const std::string& api_url, bool ask_first, const Messages& messages,
                        World& world);

// Runs the whole program for the arguments (without the program name); returns the exit status.
int run_flow(const std::vector<std::string>& args, World& world);

}  // namespace calorimon
