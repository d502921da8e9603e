/*
 * Turns the argument list into a Cli, or into a ParserExit with the text and status to end on.
 * parse_command_line puts in the default endpoint, has declare_options bind the options to one
 * Cli, and hands the arguments to CLI11. The duration and the room temperature go through a check
 * and then a callback that reads the same text again, so the callback stores what the check
 * accepted. The parser's own output is collected in strings; printing it is left to the caller.
 */
#include "cli/app/cli.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <sstream>
#include <utility>

#include "cli/app/duration.h"
#include "cli/submit/endpoints.h"
#include "common/protocol/paths.h"
#include "common/protocol/ranges.h"
#include "common/steady/steady.h"
#include "common/util/number_text.h"

namespace calorimon {
namespace {

constexpr const char* kAbout =
    "Calorimon CLI — stress test your hardware and submit real temperature data";
constexpr const char* kLongAbout =
    "Detects your hardware, runs CPU/GPU stress tests, reads real temperatures\n"
    "via system APIs, and submits results to Calorimon for community comparison.";

constexpr const char* kPreviewHelp =
    "Show the exact result document before it is sent (laid out for reading, with its size in "
    "bytes as sent) and ask before sending it; with --no-submit, only show it. It holds the "
    "hardware models, OS, cooling, temperatures, load record and tool version; no host name, no "
    "user name, no serial numbers, no addresses. The session id is a hash and never shown on the "
    "pages.";

const std::string kDurationRange =
    std::to_string(DURATION_RANGE_SECS.low) + " to " + std::to_string(DURATION_RANGE_SECS.high);
// {:g} drops trailing zeros, so a limit of 10.0 would read "10". room_temperature_problem tests
// against the same constant, which keeps the message and the check in step.
const std::string kAmbientRange =
    fmt::format("{:g} to {:g}", AMBIENT_RANGE_C.low, AMBIENT_RANGE_C.high);

// Follows CLI11's rule for checks: an empty string accepts the text, any other string refuses it
// and is shown as the reason.
std::string duration_problem(const std::string& text) {
    const auto read = read_duration(text);
    if (std::holds_alternative<DurationAsked>(read)) {
        return {};
    }
    // Any problem other than NotADuration gets the out-of-range message below, so a new kind of
    // problem needs its own branch here.
    if (std::get<DurationProblem>(read) == DurationProblem::NotADuration) {
        return "'" + text + "' is not a duration (120, 120s, 2m, 2 min, 1h or steady)";
    }
    return "'" + text + "' is outside the accepted duration of " + kDurationRange + " seconds";
}

std::string room_temperature_problem(const std::string& text) {
    const std::optional<double> celsius = parse_decimal(text);
    if (!celsius) {
        return "'" + text + "' is not a decimal number";
    }
    if (!AMBIENT_RANGE_C.contains(*celsius)) {
        return "'" + text + "' is outside the accepted room temperature of " + kAmbientRange +
               " °C";
    }
    return {};
}

// Declares every field of `cli` on the parser.
void declare_options(CLI::App& app, Cli& cli) {
    // The name is stored as typed, with no check against the listed ones; code that reads the
    // field has to handle an unknown name. The cooling type and the language are treated the same
    // way.
    app.add_option("-t,--test", cli.test,
                   "Test type: cpu, gpu, or both (interactive if omitted); debug runs the "
                   "diagnostics instead")
        ->type_name("TEST");
    // Both fields are set from one reading because they belong together: with until_steady, the
    // seconds are an upper limit and not a fixed length. The lambda holds a reference, so the Cli
    // must outlive the parse.
    app.add_option_function<std::string>(
           "-d,--duration",
           [&cli](const std::string& text) {
               const auto read = read_duration(text);
               if (const auto* asked = std::get_if<DurationAsked>(&read)) {
                   cli.duration = asked->seconds;
                   cli.until_steady = asked->until_steady;
               }
           },
           "Stress test duration in seconds (interactive if omitted), " + kDurationRange +
               "; 120, 120s, 2m, 2 min or 1h; or steady: until the temperature is steady, " +
               std::to_string(kUntilSteadyLeastSecs / 60) + " to " +
               std::to_string(kUntilSteadyMostSecs / 60) + " minutes")
        ->type_name("DURATION")
        ->check(duration_problem);
    app.add_option_function<std::string>(
           "--api-url", [&cli](const std::string& text) { cli.api_url = submissions_url(text); },
           "API endpoint URL (override for local dev); a URL without a path is the service's "
           "base, and results go to its " +
               std::string(SUBMISSIONS_PATH))
        ->type_name("API_URL");
    // Without the override, a form such as --no-submit=false is a usage error instead of a way to
    // switch the flag off.
    app.add_flag("--no-submit", cli.no_submit, "Skip submitting results (just display locally)")
        ->disable_flag_override();
    app.add_flag("--detect-only", cli.detect_only, "Show detected hardware and exit")
        ->disable_flag_override();
    app.add_option("--cooling-type", cli.cooling_type,
                   "Cooling type: stock, air, aio, custom_loop, passive, other")
        ->type_name("COOLING_TYPE");
    app.add_option("--cooling-model", cli.cooling_model, "Cooling model (e.g. \"Noctua NH-D15\")")
        ->type_name("COOLING_MODEL");
    app.add_option_function<std::string>(
           "--ambient-temp",
           [&cli](const std::string& text) { cli.ambient_temp = parse_decimal(text); },
           "Ambient room temperature in °C, " + kAmbientRange)
        ->type_name("AMBIENT_TEMP")
        ->check(room_temperature_problem);
    app.add_option("--lang", cli.lang,
                   "Language override: en, fr, es, de, pt, tr, ru, ko, ar (auto-detected from OS "
                   "if omitted)")
        ->type_name("LANG");
    app.add_flag("--resend", cli.resend,
                 "Send the results kept while the service could not be reached, then exit")
        ->disable_flag_override();
    app.add_flag("--preview", cli.preview, kPreviewHelp)->disable_flag_override();
}

}  // namespace

std::variant<Cli, ParserExit> parse_command_line(const std::vector<std::string>& args) {
    Cli cli;
    // Set before parsing, so that it stays when --api-url is absent. This default is used as it
    // stands; only a URL from the command line goes through submissions_url.
    cli.api_url = PRODUCTION_API_URL;
    CLI::App app{kAbout, "calorimon"};
    app.footer(kLongAbout);
    app.set_version_flag("-V,--version", "calorimon " + std::string(CLI_VERSION));
    declare_options(app, cli);

    // CLI11 takes the arguments last to first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        // CLI11 consumes this vector while parsing, and it throws for --help and --version as well
        // as for real errors.
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        std::ostringstream out;
        std::ostringstream err;
        const int code = app.exit(e, out, err);
        // CLI11 has different non-zero codes for different errors; they are all folded into 2,
        // while help and version keep 0.
        return ParserExit{code == 0 ? 0 : 2, out.str(), err.str()};
    }
    return cli;
}

}  // namespace calorimon
