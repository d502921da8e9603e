/*
 * Carries one run of the program from its arguments to its exit status. The arguments are parsed
 * and validated, after which the run either resends kept results or detects the hardware and goes
 * down the stress road or the diagnostic road. The stress road settles the settings, measures idle
 * and load, prints a summary, builds the payload and, when cleared, delivers it or keeps it on
 * disk for a later resend. The file system, tools, console, network and stress run are reached
 * through the World passed along, so a caller can replace them.
 */
#include "cli/app/flow.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "cli/app/closing.h"
#include "cli/app/prompts.h"
#include "cli/app/session.h"
#include "cli/app/stress_messages.h"
#include "cli/app/style.h"
#include "cli/app/test_choice.h"
#include "cli/hardware/vendor_tools.h"
#include "cli/i18n/catalog.h"
#include "cli/submit/endpoints.h"
#include "cli/submit/indented_json.h"
#include "cli/submit/outcome.h"
#include "cli/submit/outcome_lines.h"
#include "cli/submit/unsent.h"
#include "common/protocol/ranges.h"
#include "common/util/terminal_text.h"
#include "common/util/text.h"

namespace calorimon {
namespace {

// Changes only the bytes a to z, whatever the locale, so the bytes of multi-byte UTF-8 characters
// pass through untouched.
std::string ascii_upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

// The readings and peaks of one stress run.
struct Measurements {
    Temperatures idle;
    StressResult stress;
    LoadValues load;
    // Holds the same figure as ran_secs, but only after an interrupt; its presence is what tells
    // stress_road that the planned length was not reached.
    std::optional<std::uint64_t> stopped_after_secs;  // when Ctrl+C ended the load early
    std::uint64_t ran_secs = 0;
};

std::string stress_announcement(const Console& console, const RunSettings& settings,
                                const Messages& messages) {
    // The inner call fills the first placeholder with the test type, which leaves the next one for
    // the seconds; swapping the calls would swap the two values in the text.
    const std::string text =
        fill_first(fill_first(messages.stress_running, ascii_upper(text_of(settings.test_type))),
                   std::to_string(settings.duration_secs));
    return "\n" + console.paint(Stream::Out, "▸", styles::heading) + " " +
           console.paint(Stream::Out, text, styles::bold_yellow) + "\n" + "  " +
           console.paint(Stream::Out, messages.stress_stop_hint, styles::dim) + "\n";
}

std::string reading_heading(const Console& console, std::string_view phase) {
    return console.paint(Stream::Out, "▸ Reading " + std::string(phase), styles::heading);
}

// Takes the idle reading before the load starts and the second reading after it ends, so the order
// of the steps gives the figures their meaning. One warnings object goes through both readings and
// the stress run, so they share its state.
Measurements measure(const RunSettings& settings, const Messages& messages, const World& world) {
    const Platform& platform = world.platform;
    Console& console = platform.console;
    console.out(reading_heading(console, messages.phase_idle) + "\n");
    Measurements m;
    TemperatureWarnings warnings;
    m.idle = read_temperatures(platform, warnings);
    print_temperatures(console, m.idle, messages.phase_idle, messages.not_available);

    console.out(stress_announcement(console, settings, messages));
    {
        // The block bounds the life of stop: Ctrl+C is caught only while the load runs, and the
        // handling ends before the second reading. The request therefore has to be queried inside
        // the block.
        const std::unique_ptr<StopRequest> stop = world.catch_interrupts();
        // Starts at zero and is handed to the stress run through the context, so it is turned into
        // whole seconds only after that call has returned.
        std::chrono::nanoseconds ran{0};
        m.stress =
            world.stress(settings.duration_secs, settings.test_type, stress_messages(messages),
                         platform, StressContext{*stop, warnings, ran, settings.until_steady});
        m.ran_secs = seconds_run(ran, settings.duration_secs);
        if (stop->requested()) {
            m.stopped_after_secs = m.ran_secs;
        }
    }

    console.out("\n" + reading_heading(console, messages.phase_load) + "\n");
    platform.sleeper.sleep_for(std::chrono::milliseconds(500));
    const Temperatures post = read_temperatures(platform, warnings);
    print_temperatures(console, post, messages.phase_load, messages.not_available);
    // The load figures come from both the reading taken after the load and what the stress run
    // recorded, not from the last reading alone.
    m.load = combine_loads(post, m.stress);
    return m;
}

std::string info_line(const Console& console, std::string_view text) {
    return "  " + console.paint(Stream::Out, kInfoSign, styles::cyan) + " " + std::string(text) +
           "\n";
}

// Returns the command that sends the kept results to the endpoint this run used.
std::string resend_command(const std::string& api_url) {
    // The endpoint is spelled out only when it differs from the production one, because a plain
    // --resend would otherwise go to a different place than this run did.
    std::string command = "calorimon --resend";
    if (api_url != PRODUCTION_API_URL) {
        command += " --api-url '" + terminal_text(api_url) + "'";
    }
    return command;
}

// Keeps the document of a result that could not be delivered and says how to send it later.
void keep_unsent(const std::string& document, const std::string& api_url, const Messages& messages,
                 const World& world) {
    Console& console = world.platform.console;
    // Without a folder there is nowhere to write, so the user is told the result was not kept.
    // Neither this nor a write error is passed back to the caller, and the run goes on to its
    // normal end.
    const std::optional<std::string> folder = unsent_folder(world.env);
    if (!folder) {
        console.err("  " +
                    fill_first(messages.result_not_kept, "HOME and XDG_STATE_HOME are not set") +
                    "\n");
        return;
    }
    const UnsentResults unsent(world.platform.fs, *folder);
    const auto kept = unsent.keep(document, world.platform.clock.local_timestamp());
    // keep() yields either an error or the path of the new file, so std::get on the string further
    // down is valid only because the error case has returned here.
    if (const auto* error = std::get_if<FileError>(&kept)) {
        console.err("  " +
                    fill_first(messages.result_not_kept,
                               terminal_text(*folder) + ": " + error->description) +
                    "\n");
        return;
    }
    console.out(info_line(console, fill_first(messages.result_kept,
                                              terminal_text(std::get<std::string>(kept)))) +
                info_line(console, fill_first(messages.resend_hint, resend_command(api_url))));
}

void submit(const Cli& cli, const SubmissionPayload& payload, const Messages& messages,
            World& world) {
    print_section(world.platform.console, messages.submitting);
    // The delivery step prints the outcome itself; only the follow-up is decided here. A link
    // opens the results page, a result worth keeping is stored, and an outcome with neither needs
    // no further step.
    const Delivery delivery =
        world.deliver(world.http, world.platform.console, messages, cli.api_url, payload);
    if (delivery.link) {
        open_results_page(*delivery.link, select_language(cli.lang, world.env), messages,
                          world.platform, world.env);
    } else if (delivery.worth_keeping) {
        keep_unsent(to_json(payload), cli.api_url, messages, world);
    }
}

void print_skipped(Console& console, const Messages& messages) {
    console.out("\n  " + console.paint(Stream::Out, messages.skipped_no_submit, styles::dim) +
                "\n");
}

// Prints the document exactly as it would be sent, laid out for reading, under a heading that
// gives its size in bytes.
void print_preview(const std::string& body, const Messages& messages, Console& console) {
    // The size is taken from the body itself, not from the indented text printed below it, so it
    // matches the bytes of the document rather than those of its layout.
    print_section(console, fill_first(messages.preview_heading, std::to_string(body.size())));
    console.out(indented_json(body) + "\n");
}

// Asks whether to send the document just shown; says so when it is not sent.
bool consented(const Messages& messages, Console& console) {
    if (prompt_send_consent(console, messages)) {
        return true;
    }
    console.out("  " + console.paint(Stream::Out, messages.preview_not_sent, styles::dim) + "\n");
    return false;
}

// Returns whether the result may be sent: with --preview after its document was shown and the
// answer was yes, never with --no-submit (saying so), else always.
bool cleared_to_send(const Cli& cli, const SubmissionPayload& payload, const Messages& messages,
                     Console& console) {
    // The preview comes before the --no-submit test, so giving both options shows the document and
    // then says it is skipped, without asking for consent.
    if (cli.preview) {
        print_preview(to_json(payload), messages, console);
    }
    if (cli.no_submit) {
        print_skipped(console, messages);
        return false;
    }
    // Short-circuiting means the question is put only with --preview; without it the answer is yes
    // at once.
    return !cli.preview || consented(messages, console);
}

// Gives 0 whatever became of the submission, so an undelivered result does not change the exit
// status of a finished stress run.
int finish(const Messages& messages, const Platform& platform) {
    platform.console.out(
        "\n" + platform.console.paint(Stream::Out, messages.done, styles::success) + "\n");
    closing_countdown(messages, platform);
    return 0;
}

int stress_road(const Cli& cli, TestType test_type, const HardwareInfo& hardware,
                const Messages& messages, World& world) {
    const Platform& platform = world.platform;
    Console& console = platform.console;
    RunSettings settings = settle_run_settings(cli, test_type, hardware, messages, console);
    const Measurements m = measure(settings, messages, world);
    // Makes duration_secs the time really run before the summary and the payload use it. A 600
    // second run stopped after 95 ends with planned_secs 600 and duration_secs 95. A run until
    // steady held its upper limit there, which the measured time replaces; if it is interrupted,
    // the first branch applies and the limit becomes planned_secs.
    if (m.stopped_after_secs) {
        settings.planned_secs = settings.duration_secs;
        settings.duration_secs = *m.stopped_after_secs;
    } else if (settings.until_steady) {
        settings.duration_secs = m.ran_secs;
    }
    print_results_summary(console, messages, m.idle, m.load, m.stress, settings);
    // With nothing to send or show, the run ends before a session is requested or a payload built.
    // With --preview both are still needed, and cleared_to_send then handles --no-submit.
    if (cli.no_submit && !cli.preview) {
        print_skipped(console, messages);
        return finish(messages, platform);
    }
    const Session session =
        machine_session(platform.fs, world.env, world.random, world.host_name, hardware.cpu_model);
    const SubmissionPayload payload =
        build_payload(settings, hardware, m.idle, m.load, m.stress, session);
    if (cleared_to_send(cli, payload, messages, console)) {
        submit(cli, payload, messages, world);
    }
    return finish(messages, platform);
}

int run_checked(const Cli& cli, const Messages& messages, World& world) {
    const Platform& platform = world.platform;
    Console& console = platform.console;
    print_banner(console);
    print_section(console, messages.detecting_hardware);
    const HardwareInfo hardware = detect_hardware(platform);
    print_hardware(console, hardware, messages);
    if (cli.detect_only) {
        closing_countdown(messages, platform);
        return 0;
    }

    // run_flow has validated the options by now, so an empty result here means that no test was
    // named, and the user is asked.
    const std::optional<TestChoice> chosen = cli.test ? parse_test_choice(*cli.test) : std::nullopt;
    const TestChoice choice = chosen ? *chosen : prompt_test_choice(console, messages);
    // The choice is a variant: a TestType leads to the stress road, and the other alternative
    // means the diagnostic run.
    if (const auto* test_type = std::get_if<TestType>(&choice)) {
        return stress_road(cli, *test_type, hardware, messages, world);
    }
    // An absent endpoint is how the diagnostic run learns of --no-submit; it gets no separate
    // flag.
    const std::optional<std::string> upload_to =
        cli.no_submit ? std::nullopt : std::optional<std::string>(cli.api_url);
    world.diagnose(upload_to, hardware, messages, platform, world.http);
    closing_countdown(messages, platform);
    return 0;
}

}  // namespace

// Stops at the first bad value, so with both options wrong only the test type is reported. An
// option that was not given is not an error; it is settled later by a question or a default.
std::optional<std::string> option_error(const Cli& cli, const Messages& messages) {
    if (cli.test && !parse_test_choice(*cli.test)) {
        return fill_all(messages.invalid_test_type, *cli.test);
    }
    if (cli.cooling_type && !parse_cooling_type(*cli.cooling_type)) {
        return fill_all(messages.invalid_cooling_type, *cli.cooling_type);
    }
    return std::nullopt;
}

// Leaves the exit to the caller: run_flow returns 1 on false, after the message and the countdown
// have already run here.
bool validate_options(const Cli& cli, const Messages& messages, const Platform& platform) {
    const std::optional<std::string> error = option_error(cli, messages);
    if (!error) {
        return true;
    }
    Console& console = platform.console;
    console.err(console.paint(Stream::Err, "Error:", styles::failure) + " " + *error + "\n");
    closing_countdown(messages, platform);
    return false;
}

RunSettings settle_run_settings(const Cli& cli, TestType test_type, const HardwareInfo& hardware,
                                const Messages& messages, Console& console) {
    RunSettings settings;
    settings.test_type = test_type;
    settings.duration_secs = cli.duration ? *cli.duration : prompt_duration(console, messages);
    settings.until_steady = cli.until_steady;
    // The options were validated before any question was asked.
    const std::optional<CoolingType> option_cooling =
        cli.cooling_type ? parse_cooling_type(*cli.cooling_type) : std::nullopt;
    // A laptop is never asked about cooling: the type falls back to Stock and the cooler model is
    // set only from its option. A desktop is asked for each of the two that its option leaves
    // open.
    if (hardware.is_laptop) {
        settings.laptop_model = prompt_laptop_model(console, messages);
        settings.cooling_type = option_cooling.value_or(CoolingType::Stock);
        settings.cooler_model = cli.cooling_model ? free_text(*cli.cooling_model) : std::nullopt;
    } else {
        settings.cooling_type =
            option_cooling ? option_cooling : prompt_cooling_type(console, messages);
        // The test is whether the option was given, not whether free_text got something out of it,
        // so an option that yields no text leaves the model empty without a question.
        settings.cooler_model = cli.cooling_model ? free_text(*cli.cooling_model)
                                                  : prompt_cooler_model(console, messages);
    }
    settings.ambient_c =
        cli.ambient_temp ? cli.ambient_temp : prompt_ambient_temp(console, messages);
    return settings;
}

SubmissionPayload build_payload(const RunSettings& settings, const HardwareInfo& hardware,
                                const Temperatures& idle, const LoadValues& load,
                                const StressResult& stress, const Session& session) {
    // The payload field is signed, so the unsigned seconds are capped at the largest int64 value
    // before the cast; a larger count would otherwise come out negative.
    constexpr auto kLongest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    SubmissionPayload payload;
    payload.testType = std::string(text_of(settings.test_type));
    payload.stressMethod = "cli_tool";
    payload.cpuModel = hardware.cpu_model;
    payload.cpuCores = hardware.cpu_cores;
    payload.gpuModel = hardware.gpu_model;
    payload.gpuVram = hardware.gpu_vram;
    payload.os = hardware.os;
    payload.deviceType = hardware.is_laptop ? "laptop" : "desktop";
    payload.laptopModel = settings.laptop_model;
    // An unset cooling type leaves the payload field untouched; dereferencing the empty optional
    // would be undefined.
    if (settings.cooling_type) {
        payload.coolingType = std::string(text_of(*settings.cooling_type));
    }
    payload.coolingModel = settings.cooler_model;
    payload.ambientTemp = settings.ambient_c;
    payload.cpuTempIdle = idle.cpu_temp;
    payload.cpuTempLoad = load.cpu;
    payload.gpuTempIdle = idle.gpu_temp;
    payload.gpuTempLoad = load.gpu;
    payload.cpuUsageMax = stress.max_cpu_usage;
    payload.gpuUsageMax = stress.max_gpu_usage;
    payload.testDuration = static_cast<std::int64_t>(std::min(settings.duration_secs, kLongest));
    payload.cliVersion = std::string(CLI_VERSION);
    payload.sessionId = session.id;
    payload.cpuSensor = stress.cpu_sensor;
    payload.gpuSensor = stress.gpu_sensor;
    payload.record = stress.record;
    payload.sessionKeyed = session.keyed;
    return payload;
}

namespace {

// Sends one kept result and reports it, with ask_first only after its document was shown and the
// answer was yes; returns whether it stays kept.
bool resend_one(const std::string& path, const std::string& api_url, bool ask_first,
                const Messages& messages, World& world) {
    Console& console = world.platform.console;
    // When the path has no slash, rfind gives npos, and adding 1 wraps to 0, so the whole path
    // serves as the name.
    const std::string name = terminal_text(path.substr(path.rfind('/') + 1));
    const std::optional<std::string> document = world.platform.fs.read(path);
    // An unreadable file skips both preview and consent, since there is nothing to show. It
    // becomes a Failed outcome below, is reported like a failed sending and stays kept.
    if (document && ask_first) {
        print_preview(*document, messages, console);
        if (!consented(messages, console)) {
            return true;
        }
    }
    const SubmitOutcome outcome = document ? world.http.post_document(api_url, *document)
                                           : SubmitOutcome{Failed{"the file cannot be read"}};
    if (const auto* accepted = std::get_if<Accepted>(&outcome)) {
        // Removed once accepted, so that the next --resend does not post the same result again.
        static_cast<void>(world.platform.fs.remove_file(path));
        console.out(success_line(console, fill_first(messages.resend_sent, name),
                                 results_url(api_url, accepted->id)));
        if (accepted->delete_token) {
            console.out(delete_line(console, messages.delete_hint,
                                    result_delete_url(api_url, accepted->id, default_endpoints()),
                                    *accepted->delete_token));
        }
        return false;
    }
    // A refused document is dropped as well, as opposed to the failures below, which keep the file
    // for another try. The std::get on Rejected would throw for another alternative, so it relies
    // on this check.
    if (is_refusal(outcome)) {
        static_cast<void>(world.platform.fs.remove_file(path));
        console.err(rejected_line(console, fill_first(messages.resend_refused, name),
                                  std::get<Rejected>(outcome)));
        return false;
    }
    console.err(failure_line(console, fill_first(messages.resend_failed, name),
                             outcome_text(outcome, messages)));
    return true;
}

}  // namespace

int resend_kept_results(const std::string& api_url, bool ask_first, const Messages& messages,
                        World& world) {
    const std::optional<std::string> folder = unsent_folder(world.env);
    // No folder is treated like an empty one: both print that there is nothing to send and return
    // 0.
    const std::vector<std::string> kept =
        folder ? UnsentResults(world.platform.fs, *folder).kept() : std::vector<std::string>{};
    if (kept.empty()) {
        world.platform.console.out("  " + std::string(messages.resend_nothing) + "\n");
        return 0;
    }
    bool any_left = false;
    for (const std::string& path : kept) {
        // The call stands left of the || on purpose: with any_left first, short-circuiting would
        // skip the remaining files after the first one that stays kept.
        any_left = resend_one(path, api_url, ask_first, messages, world) || any_left;
    }
    return any_left ? 1 : 0;
}

int run_flow(const std::vector<std::string>& args, World& world) {
    const Platform& platform = world.platform;
    Console& console = platform.console;
    const std::variant<Cli, ParserExit> parsed = parse_command_line(args);
    if (const auto* exit = std::get_if<ParserExit>(&parsed)) {
        // The parser supplies text for both streams and the status, and the run ends before a
        // language is chosen, so these texts do not come from the message catalog.
        console.out(exit->out);
        console.err(exit->err);
        return exit->status;
    }
    const Cli& cli = std::get<Cli>(parsed);
    const Messages& messages = messages_for(select_language(cli.lang, world.env));
    // An unknown language only earns a warning; the run goes on with the messages already
    // selected.
    if (cli.lang && !named_language(*cli.lang)) {
        console.err("  " + console.paint(Stream::Err, kWarningSign, styles::yellow) + " " +
                    fill_all(messages.lang_unknown, terminal_text(*cli.lang)) + "\n");
    }
    if (!validate_options(cli, messages, platform)) {
        return 1;
    }
    // Resending comes after validation, so a bad test or cooling option still ends with 1, and
    // before hardware detection, so no test is chosen or run.
    if (cli.resend) {
        return resend_kept_results(cli.api_url, cli.preview, messages, world);
    }
    // A tool that hangs once is not waited for again in this run.
    GiveUpAfterTimeout tools(platform.commands, console, messages.tool_timed_out);
    // Same world, but with its commands routed through tools. The members are given in declaration
    // order and each must be passed on: one left off the end would silently fall back to its
    // default instead of the caller's replacement.
    World guarded{Platform{platform.fs, tools, platform.console, platform.clock, platform.sleeper},
                  world.env,
                  world.http,
                  world.host_name,
                  world.stress,
                  world.diagnose,
                  world.deliver,
                  world.random,
                  world.catch_interrupts};
    return run_checked(cli, messages, guarded);
}

}  // namespace calorimon
