// The English catalog.
#include "cli/i18n/catalog_fields.h"
#include "cli/i18n/catalog_records.h"

namespace calorimon {
namespace {

// Builds the English record at compile time. This is the reference for the other catalogs, so a
// change to the number or order of the {} markers in a text has to be made in each language: the
// callers pass the same arguments whichever record messages_for returns. A new field likewise
// needs a line in each catalog, because each one asserts that its record is filled.
constexpr Messages english() {
    Messages m{};
    // The quotes around {} show exactly what was typed, which helps when the input is empty or has
    // stray spaces.
    m.invalid_test_type = "Invalid test type '{}'. Use: cpu, gpu, or both";
    m.invalid_cooling_type =
        "Invalid cooling type '{}'. Use: stock, air, aio, custom_loop, passive, or other";
    m.detecting_hardware = "Detecting hardware...";
    m.laptop_detected = "Laptop detected";
    m.unknown = "Unknown";
    m.not_available = "Not available";
    m.test_question = "What would you like to test?";
    m.test_cpu_only = "CPU only";
    m.test_gpu_only = "GPU only";
    m.test_cpu_gpu = "CPU + GPU (recommended)";
    // Covers the three tests above and test_debug_mode, assigned further down, so a new test also
    // needs a new number here.
    m.test_choice_prompt = "Enter choice (1/2/3/4)";
    m.duration_question = "How long should the stress test run?";
    m.duration_advice_1 = "We recommend at least 120 seconds so cooling systems have time to";
    m.duration_advice_2 = "fully engage and give realistic sustained temperatures.";
    // Padded by one space so that the number takes as many columns as 120, 180 and 300.
    m.duration_60 = " 60 seconds  (quick)";
    m.duration_120 = "120 seconds  (recommended)";
    m.duration_180 = "180 seconds  (thorough)";
    m.duration_300 = "300 seconds  (extended)";
    m.duration_custom = "Custom";
    m.duration_choice_prompt = "Enter choice (1-5)";
    m.duration_seconds_prompt = "Enter duration in seconds:";
    // States the limit as fixed text, unlike duration_out_of_range, which receives both of its
    // limits as arguments.
    m.duration_minimum = "Minimum duration is 30 seconds, using 30s.";
    m.laptop_model_question = "What laptop model do you have? (optional)";
    m.laptop_model_examples = "e.g. ASUS ROG Zephyrus G14, Dell XPS 15, Lenovo Legion 5 Pro";
    m.laptop_model_prompt = "Laptop model (Enter to skip):";
    m.cooling_question = "What type of CPU cooling do you use?";
    m.cooling_stock = "Stock Cooler";
    m.cooling_air = "Aftermarket Air Cooler";
    m.cooling_aio = "AIO Liquid Cooler";
    m.cooling_custom_loop = "Custom Water Loop";
    m.cooling_passive = "Passive / Fanless";
    m.cooling_other = "Other";
    m.cooling_skip = "Skip";
    // Six numbers for cooling_stock to cooling_other. cooling_skip has none in this range, because
    // an empty answer skips.
    m.cooling_choice_prompt = "Enter choice (1-6) or Enter to skip:";
    m.cooler_model_question = "What cooler model do you have? (optional)";
    m.cooler_model_examples = "e.g. Noctua NH-D15, Corsair H150i, be quiet! Dark Rock Pro 4";
    m.cooler_model_prompt = "Cooler model (Enter to skip):";
    // The apostrophe is the typographic one, which takes three bytes in UTF-8, unlike the ASCII
    // one in ambient_parse_failed.
    m.ambient_question = "What’s your ambient room temperature? (optional)";
    // A bare number means Celsius. With the f, 72 becomes (72 - 32) * 5 / 9, about 22.2°C.
    m.ambient_hint = "Enter a number in °C or add 'f' for Fahrenheit (e.g. 22, 72f)";
    m.ambient_prompt = "Room temp (Enter to skip):";
    m.ambient_parse_failed = "Couldn't parse temperature, skipping.";
    m.phase_idle = "Idle";
    m.phase_load = "Load";
    // The first {} is the kind of test and the second its length, as in "Running CPU stress test
    // for 120s...".
    m.stress_running = "Running {} stress test for {}s...";
    m.stress_stop_hint = "Press Ctrl+C to stop early.";
    m.cpu_threads_spawned = "Spawned {} CPU stress threads";
    m.gpu_stress_starting = "Starting GPU stress (WebGPU compute on {})";
    m.gpu_unavailable_fallback = "WebGPU not available ({}), using CPU-based FP stress";
    m.stress_complete = "Complete!";
    m.summary_title = "RESULTS SUMMARY";
    m.summary_cpu_idle = "CPU Idle:";
    m.summary_cpu_load = "CPU Load:";
    m.summary_gpu_idle = "GPU Idle:";
    m.summary_gpu_load = "GPU Load:";
    m.summary_cpu_max_usage = "CPU Max Usage:";
    m.summary_gpu_max_usage = "GPU Max Usage:";
    m.summary_cooling = "Cooling:";
    m.summary_laptop = "Laptop:";
    m.summary_cooler = "Cooler:";
    m.summary_ambient = "Ambient:";
    m.cooling_name_stock = "Stock Cooler";
    // These names are fields apart from the menu entries: here "Aftermarket Air", there
    // "Aftermarket Air Cooler". A new cooling type needs a text in both sets.
    m.cooling_name_air = "Aftermarket Air";
    m.cooling_name_aio = "AIO Liquid";
    m.cooling_name_custom_loop = "Custom Loop";
    m.cooling_name_passive = "Passive / Fanless";
    m.cooling_name_other = "Other";
    m.submitting = "Submitting results...";
    m.submitted = "Submitted! View at:";
    m.production_unreachable = "Production API unreachable, trying localhost...";
    m.submitted_local = "Submitted to local server! View at:";
    m.submit_failed = "Failed to submit:";
    m.not_saved_online = "Results were displayed above but not saved online.";
    m.skipped_no_submit = "Skipping submission (--no-submit flag).";
    m.submission_rejected = "Submission rejected:";
    m.done = "Done!";
    // The wait is written out as 30 seconds, so it has to be kept in step with the countdown that
    // closing_in shows.
    m.window_closing = "Window will close in 30 seconds. Press Ctrl+C to exit now.";
    m.closing_in = "Closing in {}s...";
    m.goodbye = "Goodbye!";
    m.opening_browser = "Opening results in your browser...";
    m.test_debug_mode = "Debug Mode (diagnostics only, 30s)";
    // Begins with its own line break and indent, so printing code that adds either would double
    // it.
    m.debug_banner = "\n  ==================== DEBUG MODE ====================";
    m.debug_not_saved = "Results will NOT be saved to the main database.";
    m.debug_troubleshooting = "  This is a diagnostic run for troubleshooting only.";
    m.debug_nvidia_smi_found = "nvidia-smi: FOUND";
    m.debug_nvidia_smi_missing = "nvidia-smi: NOT FOUND (NVIDIA GPU temp reading unavailable)";
    m.debug_method_failed = "Failed/unavailable";
    m.debug_stress_starting = "Starting 30-second diagnostic stress test...";
    m.debug_results_title = "DIAGNOSTIC RESULTS (not saved to main database)";
    m.debug_log_submitting = "Submitting debug log...";
    m.debug_log_available = "Debug log available at:";
    m.debug_log_failed = "Failed to submit debug log:";
    // Kept as a text of its own so that each language can choose its mark; German has a comma.
    m.decimal_separator = ".";
    m.tool_timed_out = "{} did not answer in time and is not asked again in this run.";
    m.debug_log_skipped = "Debug log upload skipped (--no-submit flag).";
    m.answer_not_a_choice = "'{}' is not one of the choices. Type its number or its name.";
    m.answer_default_used = "No usable answer; using the default.";
    // Three values in order: the rejected answer, the lowest and the highest duration. With limits
    // of 30 and 600, the answer 5 gives "'5' is not a duration from 30 to 600 seconds."
    m.duration_out_of_range = "'{}' is not a duration from {} to {} seconds.";
    m.ambient_not_readable = "'{}' is not a temperature. Type e.g. 22, 22.5, 22°C or 72F.";
    m.ambient_out_of_range = "{}°C is outside the accepted range of {} to {}°C.";
    m.lang_unknown = "Unknown language '{}', using English.";
    m.stress_stopped = "Stopped early.";
    // Elapsed seconds first, planned seconds second.
    m.summary_stopped_early = "Stopped early after {}s of {}s.";
    m.result_kept = "The result is kept in {}";
    m.resend_hint = "Send it later with: {}";
    m.result_not_kept = "The result could not be kept: {}";
    m.resend_nothing = "No kept results to send.";
    m.resend_sent = "Sent {}. View at:";
    m.resend_failed = "Could not send {}, it stays kept:";
    m.resend_refused = "{} was refused and is removed:";
    m.open_link_yourself = "Open the link above in your browser to see the result.";
    // The two literals become one string, and the space after "Run" separates it from "calorimon".
    m.power_needs_root =
        "CPU power is not recorded: this kernel lets only root read the RAPL energy counter. Run "
        "calorimon as root (sudo calorimon) to record it.";
    m.summary_cpu_plateau = "CPU Plateau:";
    m.summary_gpu_plateau = "GPU Plateau:";
    m.summary_steady = "Steady State:";
    m.steady_reached = "reached";
    m.steady_not_reached = "not reached";
    // The number is an estimate of further seconds, not of the total, so the time already run must
    // not be included.
    m.steady_more_time = "not reached, about {} more seconds likely needed (estimate)";
    m.summary_cpu_estimate = "CPU Plateau (estimate):";
    m.steady_in_about = "steady in about {} min";
    // Uses minutes, while steady_more_time uses seconds, so one value cannot be passed to both
    // without converting it.
    m.summary_steady_after = "Steady after {} min {} s.";
    m.summary_still_rising = "Still rising when the {} minutes ran out.";
    m.summary_resistance_estimate = "Thermal Resistance (estimate):";
    m.summary_cpu_power = "CPU Power:";
    m.summary_gpu_power = "GPU Power:";
    m.summary_resistance = "Thermal Resistance:";
    m.summary_peak_clock = "CPU Peak Clock:";
    m.summary_cpu_throttle = "CPU Throttle Events:";
    m.summary_gpu_throttle = "GPU Thermal Throttling:";
    m.summary_fan = "Fan (max):";
    // The {} is the size of the compact form that is sent; the indented text on screen is longer,
    // so its length would be the wrong number.
    m.preview_heading =
        "The document that would be sent, {} bytes (laid out here for reading; it is sent "
        "compact):";
    m.preview_question = "Send this document? [y/N]:";
    // A comma-separated list without spaces. An answer offered in preview_question has to appear
    // here as well.
    m.preview_yes_words = "y,yes";
    m.preview_not_sent = "Nothing was sent.";
    // Needs the place to open first and the token second.
    m.delete_hint = "To delete it, open {} and enter this delete token: {}";
    m.redirect_not_sent = "the service answered with a redirect to {}: not sent";
    return m;
}

}  // namespace

// Since catalog.h declares this name extern, it has to stay a namespace-scope object with exactly
// this name and type; inside the unnamed namespace above, it would be a different object.
constexpr Messages kEnglish = english();
// Fails the build when all_filled finds a gap, so a new field cannot be left without its English
// text unnoticed.
static_assert(all_filled(kEnglish), "every English text is written");

}  // namespace calorimon
