/*
 * Ties each text of a Messages record to a string key through a constexpr table of member
 * pointers, so that code can walk a catalog in a loop instead of naming every field. The table
 * holds no texts itself: a row is applied to a record with `messages.*field.text`, as all_filled
 * does. Two compile-time checks keep table and struct in step: the struct must be as large as
 * kMessageCount string views, and no two rows may point at one field. Adding a text therefore
 * means changing the struct, the table and the count together.
 */
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "i18n/messages.h"

namespace calorimon {

// One catalog text: its key and its place in a Messages record.
struct MessageField {
    // Spelled like the member it stands beside in each row of the table. The view points at a
    // string literal, so it stays valid for the whole run.
    std::string_view key;
    // A pointer to member, not a view of a text: it names a position that fits any Messages
    // record, so one table serves all languages. The row for "unknown" applied to a record yields
    // that record's own `unknown` text.
    std::string_view Messages::*text;
};

// Must equal both the number of members in Messages and the number of rows below. It fixes the
// array's size, so a 95th row does not compile until it is raised, and raising it without a new
// member breaks the size assertion below.
inline constexpr std::size_t kMessageCount = 94;

// Every field of Messages with its key, in declaration order.
inline constexpr std::array<MessageField, kMessageCount> kMessageFields{{
    {"invalid_test_type", &Messages::invalid_test_type},
    {"invalid_cooling_type", &Messages::invalid_cooling_type},
    {"detecting_hardware", &Messages::detecting_hardware},
    {"laptop_detected", &Messages::laptop_detected},
    {"unknown", &Messages::unknown},
    {"not_available", &Messages::not_available},
    {"test_question", &Messages::test_question},
    {"test_cpu_only", &Messages::test_cpu_only},
    {"test_gpu_only", &Messages::test_gpu_only},
    {"test_cpu_gpu", &Messages::test_cpu_gpu},
    {"test_choice_prompt", &Messages::test_choice_prompt},
    {"duration_question", &Messages::duration_question},
    {"duration_advice_1", &Messages::duration_advice_1},
    {"duration_advice_2", &Messages::duration_advice_2},
    {"duration_60", &Messages::duration_60},
    {"duration_120", &Messages::duration_120},
    {"duration_180", &Messages::duration_180},
    {"duration_300", &Messages::duration_300},
    {"duration_custom", &Messages::duration_custom},
    {"duration_choice_prompt", &Messages::duration_choice_prompt},
    {"duration_seconds_prompt", &Messages::duration_seconds_prompt},
    {"duration_minimum", &Messages::duration_minimum},
    {"laptop_model_question", &Messages::laptop_model_question},
    {"laptop_model_examples", &Messages::laptop_model_examples},
    {"laptop_model_prompt", &Messages::laptop_model_prompt},
    {"cooling_question", &Messages::cooling_question},
    {"cooling_stock", &Messages::cooling_stock},
    {"cooling_air", &Messages::cooling_air},
    {"cooling_aio", &Messages::cooling_aio},
    {"cooling_custom_loop", &Messages::cooling_custom_loop},
    {"cooling_passive", &Messages::cooling_passive},
    {"cooling_other", &Messages::cooling_other},
    {"cooling_skip", &Messages::cooling_skip},
    {"cooling_choice_prompt", &Messages::cooling_choice_prompt},
    {"cooler_model_question", &Messages::cooler_model_question},
    {"cooler_model_examples", &Messages::cooler_model_examples},
    {"cooler_model_prompt", &Messages::cooler_model_prompt},
    {"ambient_question", &Messages::ambient_question},
    {"ambient_hint", &Messages::ambient_hint},
    {"ambient_prompt", &Messages::ambient_prompt},
    {"ambient_parse_failed", &Messages::ambient_parse_failed},
    {"phase_idle", &Messages::phase_idle},
    {"phase_load", &Messages::phase_load},
    {"stress_running", &Messages::stress_running},
    {"stress_stop_hint", &Messages::stress_stop_hint},
    {"cpu_threads_spawned", &Messages::cpu_threads_spawned},
    {"gpu_stress_starting", &Messages::gpu_stress_starting},
    {"gpu_unavailable_fallback", &Messages::gpu_unavailable_fallback},
    {"stress_complete", &Messages::stress_complete},
    {"summary_title", &Messages::summary_title},
    {"summary_cpu_idle", &Messages::summary_cpu_idle},
    {"summary_cpu_load", &Messages::summary_cpu_load},
    {"summary_gpu_idle", &Messages::summary_gpu_idle},
    {"summary_gpu_load", &Messages::summary_gpu_load},
    {"summary_cpu_max_usage", &Messages::summary_cpu_max_usage},
    {"summary_gpu_max_usage", &Messages::summary_gpu_max_usage},
    {"summary_cooling", &Messages::summary_cooling},
    {"summary_laptop", &Messages::summary_laptop},
    {"summary_cooler", &Messages::summary_cooler},
    {"summary_ambient", &Messages::summary_ambient},
    {"cooling_name_stock", &Messages::cooling_name_stock},
    {"cooling_name_air", &Messages::cooling_name_air},
    {"cooling_name_aio", &Messages::cooling_name_aio},
    {"cooling_name_custom_loop", &Messages::cooling_name_custom_loop},
    {"cooling_name_passive", &Messages::cooling_name_passive},
    {"cooling_name_other", &Messages::cooling_name_other},
    {"submitting", &Messages::submitting},
    {"submitted", &Messages::submitted},
    {"production_unreachable", &Messages::production_unreachable},
    {"submitted_local", &Messages::submitted_local},
    {"submit_failed", &Messages::submit_failed},
    {"not_saved_online", &Messages::not_saved_online},
    {"skipped_no_submit", &Messages::skipped_no_submit},
    {"submission_rejected", &Messages::submission_rejected},
    {"done", &Messages::done},
    {"window_closing", &Messages::window_closing},
    {"closing_in", &Messages::closing_in},
    {"goodbye", &Messages::goodbye},
    {"opening_browser", &Messages::opening_browser},
    {"test_debug_mode", &Messages::test_debug_mode},
    {"debug_banner", &Messages::debug_banner},
    {"debug_not_saved", &Messages::debug_not_saved},
    {"debug_troubleshooting", &Messages::debug_troubleshooting},
    {"debug_nvidia_smi_found", &Messages::debug_nvidia_smi_found},
    {"debug_nvidia_smi_missing", &Messages::debug_nvidia_smi_missing},
    {"debug_method_failed", &Messages::debug_method_failed},
    {"debug_stress_starting", &Messages::debug_stress_starting},
    {"debug_results_title", &Messages::debug_results_title},
    {"debug_log_submitting", &Messages::debug_log_submitting},
    {"debug_log_available", &Messages::debug_log_available},
    {"debug_log_failed", &Messages::debug_log_failed},
    {"decimal_separator", &Messages::decimal_separator},
    {"tool_timed_out", &Messages::tool_timed_out},
    {"debug_log_skipped", &Messages::debug_log_skipped},
}};

// Returns whether no two entries of the field table name the same field.
constexpr bool fields_distinct() {
    for (std::size_t i = 0; i < kMessageFields.size(); ++i) {
        // Starting at i + 1 keeps an entry from being compared with itself, which would always
        // match, and visits each pair once: 94 * 93 / 2 = 4371 comparisons, done by the compiler
        // for the assertion below.
        for (std::size_t j = i + 1; j < kMessageFields.size(); ++j) {
            // Compares the member pointers rather than the keys, so two rows with different keys
            // but the same field are still caught.
            if (kMessageFields[i].text == kMessageFields[j].text) {
                return false;
            }
        }
    }
    return true;
}

// Messages consists of string views alone, so its size is their number times the size of one: with
// 16-byte views, 94 * 16 = 1504 bytes. A text added to the struct without raising the count makes
// it 1520 and stops the build.
static_assert(sizeof(Messages) == kMessageCount * sizeof(std::string_view),
              "Messages holds exactly the texts of the field table");
// Catches a row that was copied without changing its member. A field named twice would take the
// place of another one, and loops over the table, such as all_filled, would then skip that other
// text.
static_assert(fields_distinct(), "the field table names each field once");

// Returns whether every text of the record is non-empty.
constexpr bool all_filled(const Messages& messages) {
    for (const MessageField& field : kMessageFields) {
        // The parentheses are needed because `.*` binds more weakly than the call to empty(). A
        // text left out of a record's initializer is a default-constructed view and counts as
        // empty here too.
        if ((messages.*field.text).empty()) {
            return false;
        }
    }
    return true;
}

}  // namespace calorimon
