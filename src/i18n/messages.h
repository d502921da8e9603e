/*
 * Defines the record that holds one language's texts, one string view per text and nothing else.
 * The views do not own their characters, so whatever they point at must outlive the record, as
 * string literals do. The struct is a plain aggregate: a text left out of an initializer becomes
 * an empty view, which all_filled in catalog_fields.h reports. That header also asserts the
 * struct's size, so a member added or removed here needs the same change in its field table and in
 * kMessageCount.
 */
#pragma once

#include <string_view>

namespace calorimon {

// One language's catalog: every text the tool shows to the user. Texts carry literal "{}"
// placeholders that callers fill by plain replacement.
struct Messages {
    // All members have the same type, so a record initialized by position still compiles after two
    // members are swapped here, but shows the wrong texts. Keep the order of such initializers and
    // of the field table equal to this one.
    std::string_view invalid_test_type;
    std::string_view invalid_cooling_type;
    std::string_view detecting_hardware;
    std::string_view laptop_detected;
    std::string_view unknown;
    std::string_view not_available;
    std::string_view test_question;
    std::string_view test_cpu_only;
    std::string_view test_gpu_only;
    std::string_view test_cpu_gpu;
    std::string_view test_choice_prompt;
    std::string_view duration_question;
    std::string_view duration_advice_1;
    std::string_view duration_advice_2;
    std::string_view duration_60;
    std::string_view duration_120;
    std::string_view duration_180;
    std::string_view duration_300;
    std::string_view duration_custom;
    std::string_view duration_choice_prompt;
    std::string_view duration_seconds_prompt;
    std::string_view duration_minimum;
    std::string_view laptop_model_question;
    std::string_view laptop_model_examples;
    std::string_view laptop_model_prompt;
    std::string_view cooling_question;
    std::string_view cooling_stock;
    std::string_view cooling_air;
    std::string_view cooling_aio;
    std::string_view cooling_custom_loop;
    std::string_view cooling_passive;
    std::string_view cooling_other;
    std::string_view cooling_skip;
    std::string_view cooling_choice_prompt;
    std::string_view cooler_model_question;
    std::string_view cooler_model_examples;
    std::string_view cooler_model_prompt;
    std::string_view ambient_question;
    std::string_view ambient_hint;
    std::string_view ambient_prompt;
    std::string_view ambient_parse_failed;
    std::string_view phase_idle;
    std::string_view phase_load;
    std::string_view stress_running;
    std::string_view stress_stop_hint;
    std::string_view cpu_threads_spawned;
    std::string_view gpu_stress_starting;
    std::string_view gpu_unavailable_fallback;
    std::string_view stress_complete;
    std::string_view summary_title;
    std::string_view summary_cpu_idle;
    std::string_view summary_cpu_load;
    std::string_view summary_gpu_idle;
    std::string_view summary_gpu_load;
    std::string_view summary_cpu_max_usage;
    std::string_view summary_gpu_max_usage;
    std::string_view summary_cooling;
    std::string_view summary_laptop;
    std::string_view summary_cooler;
    std::string_view summary_ambient;
    // The six cooling_name_ texts have the same endings as cooling_stock to cooling_other above;
    // cooling_skip has no counterpart here.
    std::string_view cooling_name_stock;
    std::string_view cooling_name_air;
    std::string_view cooling_name_aio;
    std::string_view cooling_name_custom_loop;
    std::string_view cooling_name_passive;
    std::string_view cooling_name_other;
    std::string_view submitting;
    std::string_view submitted;
    std::string_view production_unreachable;
    std::string_view submitted_local;
    std::string_view submit_failed;
    std::string_view not_saved_online;
    std::string_view skipped_no_submit;
    std::string_view submission_rejected;
    std::string_view done;
    std::string_view window_closing;
    std::string_view closing_in;
    std::string_view goodbye;
    std::string_view opening_browser;
    std::string_view test_debug_mode;
    std::string_view debug_banner;
    std::string_view debug_not_saved;
    std::string_view debug_troubleshooting;
    std::string_view debug_nvidia_smi_found;
    std::string_view debug_nvidia_smi_missing;
    std::string_view debug_method_failed;
    std::string_view debug_stress_starting;
    std::string_view debug_results_title;
    std::string_view debug_log_submitting;
    std::string_view debug_log_available;
    std::string_view debug_log_failed;
    // Held to the same rule as the longer texts: left empty, it makes all_filled return false for
    // the whole record.
    std::string_view decimal_separator;
    std::string_view tool_timed_out;
    // Last member here and last row of the field table. A new text appended after it shifts no
    // existing position, but still needs its row and a higher count.
    std::string_view debug_log_skipped;
};

}  // namespace calorimon
