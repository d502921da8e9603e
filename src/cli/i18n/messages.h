/*
 * Defines the record that holds one language's texts, generated from a single macro list of keys.
 * The list takes another macro as its argument and applies it to each key, so the struct and the
 * field table come from the same names and cannot drift apart. A catalog file starts from an empty
 * record, assigns the texts by key and checks the finished constant during compilation. To add a
 * text, add its key to the list and then write it in the catalogs. The record only views its
 * texts, so they must outlive it, as string literals do.
 */
#pragma once

#include <string_view>

namespace calorimon {

// Every catalog key, in the order of the Messages fields: the one list that declares the record
// and the field table.
#define CALORIMON_MESSAGE_KEYS(X)  \
    X(invalid_test_type)           \
    X(invalid_cooling_type)        \
    X(detecting_hardware)          \
    X(laptop_detected)             \
    X(unknown)                     \
    X(not_available)               \
    X(test_question)               \
    X(test_cpu_only)               \
    X(test_gpu_only)               \
    X(test_cpu_gpu)                \
    X(test_choice_prompt)          \
    X(duration_question)           \
    X(duration_advice_1)           \
    X(duration_advice_2)           \
    X(duration_60)                 \
    X(duration_120)                \
    X(duration_180)                \
    X(duration_300)                \
    X(duration_custom)             \
    X(duration_choice_prompt)      \
    X(duration_seconds_prompt)     \
    X(duration_minimum)            \
    X(laptop_model_question)       \
    X(laptop_model_examples)       \
    X(laptop_model_prompt)         \
    X(cooling_question)            \
    X(cooling_stock)               \
    X(cooling_air)                 \
    X(cooling_aio)                 \
    X(cooling_custom_loop)         \
    X(cooling_passive)             \
    X(cooling_other)               \
    X(cooling_skip)                \
    X(cooling_choice_prompt)       \
    X(cooler_model_question)       \
    X(cooler_model_examples)       \
    X(cooler_model_prompt)         \
    X(ambient_question)            \
    X(ambient_hint)                \
    X(ambient_prompt)              \
    X(ambient_parse_failed)        \
    X(phase_idle)                  \
    X(phase_load)                  \
    X(stress_running)              \
    X(stress_stop_hint)            \
    X(cpu_threads_spawned)         \
    X(gpu_stress_starting)         \
    X(gpu_unavailable_fallback)    \
    X(stress_complete)             \
    X(summary_title)               \
    X(summary_cpu_idle)            \
    X(summary_cpu_load)            \
    X(summary_gpu_idle)            \
    X(summary_gpu_load)            \
    X(summary_cpu_max_usage)       \
    X(summary_gpu_max_usage)       \
    X(summary_cooling)             \
    X(summary_laptop)              \
    X(summary_cooler)              \
    X(summary_ambient)             \
    X(cooling_name_stock)          \
    X(cooling_name_air)            \
    X(cooling_name_aio)            \
    X(cooling_name_custom_loop)    \
    X(cooling_name_passive)        \
    X(cooling_name_other)          \
    X(submitting)                  \
    X(submitted)                   \
    X(production_unreachable)      \
    X(submitted_local)             \
    X(submit_failed)               \
    X(not_saved_online)            \
    X(skipped_no_submit)           \
    X(submission_rejected)         \
    X(done)                        \
    X(window_closing)              \
    X(closing_in)                  \
    X(goodbye)                     \
    X(opening_browser)             \
    X(test_debug_mode)             \
    X(debug_banner)                \
    X(debug_not_saved)             \
    X(debug_troubleshooting)       \
    X(debug_nvidia_smi_found)      \
    X(debug_nvidia_smi_missing)    \
    X(debug_method_failed)         \
    X(debug_stress_starting)       \
    X(debug_results_title)         \
    X(debug_log_submitting)        \
    X(debug_log_available)         \
    X(debug_log_failed)            \
    X(decimal_separator)           \
    X(tool_timed_out)              \
    X(debug_log_skipped)           \
    X(answer_not_a_choice)         \
    X(answer_default_used)         \
    X(duration_out_of_range)       \
    X(ambient_not_readable)        \
    X(ambient_out_of_range)        \
    X(lang_unknown)                \
    X(stress_stopped)              \
    X(summary_stopped_early)       \
    X(result_kept)                 \
    X(resend_hint)                 \
    X(result_not_kept)             \
    X(resend_nothing)              \
    X(resend_sent)                 \
    X(resend_failed)               \
    X(resend_refused)              \
    X(open_link_yourself)          \
    X(power_needs_root)            \
    X(summary_cpu_plateau)         \
    X(summary_gpu_plateau)         \
    X(summary_steady)              \
    X(steady_reached)              \
    X(steady_not_reached)          \
    X(steady_more_time)            \
    X(summary_cpu_estimate)        \
    X(steady_in_about)             \
    X(summary_steady_after)        \
    X(summary_still_rising)        \
    X(summary_resistance_estimate) \
    X(summary_cpu_power)           \
    X(summary_gpu_power)           \
    X(summary_resistance)          \
    X(summary_peak_clock)          \
    X(summary_cpu_throttle)        \
    X(summary_gpu_throttle)        \
    X(summary_fan)                 \
    X(preview_heading)             \
    X(preview_question)            \
    X(preview_yes_words)           \
    X(preview_not_sent)            \
    X(delete_hint)                 \
    X(redirect_not_sent)

// One language's catalog: every text the tool shows to the user. Texts carry literal "{}"
// placeholders that callers fill by plain replacement.
struct Messages {
// Turns a key into a member declaration: `X(done)` becomes `std::string_view done;`. The semicolon
// is part of this macro, which is why the list has no separators and the line that expands it ends
// without one. Members are declared in list order, so moving a key also moves its field, which
// matters to code that initializes by position but not to catalogs that assign by name. The helper
// is undefined right after use to keep it from leaking into files that include this header, while
// the key list stays defined for the field table.
#define CALORIMON_MESSAGE_FIELD(key) std::string_view key;
    CALORIMON_MESSAGE_KEYS(CALORIMON_MESSAGE_FIELD)
#undef CALORIMON_MESSAGE_FIELD
};

}  // namespace calorimon
