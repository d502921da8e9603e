/*
 * Defines the record that holds the words of the pages in one language, and declares the function
 * that gives it for a Lang value. The key list is a macro that takes another macro, X, and applies
 * it to each key, so one list can be expanded into several pieces of code that must agree. Here it
 * is expanded once, into the fields of PageTexts. Page code asks page_texts for its language's
 * record, reads the fields and fills those with placeholders through fill_numbered. The record is
 * returned by reference, so asking for it makes no copy.
 */
#pragma once

#include <string_view>

#include "common/protocol/languages.h"

namespace calorimon::server {

// Every text of the pages, in the order of the PageTexts fields: the one list that declares the
// record and its field table. A new text is a key here and its words in each page_catalog_xx.cpp.
// Placeholders "{1}" to "{9}" are filled by fill_numbered; the texts that hold markup
// (first_invite, standing_sentence, debug_meta) are filled with escaped values only. `quantity`
// wraps a number with its unit or a date, so that a right-to-left text keeps it left to right.
#define CALORIMON_PAGE_TEXT_KEYS(X)  \
    X(language_name)                 \
    X(decimal_mark)                  \
    X(percent)                       \
    X(quantity)                      \
    X(site_tagline)                  \
    X(site_footer)                   \
    X(language_label)                \
    X(not_measured)                  \
    X(not_given)                     \
    X(cooling_stock)                 \
    X(cooling_air)                   \
    X(cooling_aio)                   \
    X(cooling_custom_loop)           \
    X(cooling_passive)               \
    X(cooling_other)                 \
    X(test_cpu)                      \
    X(test_gpu)                      \
    X(test_both)                     \
    X(duration_seconds)              \
    X(duration_minutes)              \
    X(duration_hours)                \
    X(duration_hours_minutes)        \
    X(range_to)                      \
    X(unknown_cpu)                   \
    X(unknown_gpu)                   \
    X(result_title)                  \
    X(result_meta_test)              \
    X(first_invite)                  \
    X(not_ranked_heading)            \
    X(not_ranked_intro)              \
    X(during_run)                    \
    X(chart_caption)                 \
    X(legend_channel)                \
    X(legend_min)                    \
    X(legend_mean)                   \
    X(legend_max)                    \
    X(compare_title_results)         \
    X(compare_title_laptops)         \
    X(compare_note)                  \
    X(same_laptop_model)             \
    X(same_part_model)               \
    X(cohort_all)                    \
    X(cohort_same_cooling)           \
    X(other_results)                 \
    X(confidence_few)                \
    X(confidence_rough)              \
    X(confidence_solid)              \
    X(ranked_resistance)             \
    X(ranked_rise)                   \
    X(standing_sentence)             \
    X(too_few_yet)                   \
    X(histogram_resistance)          \
    X(histogram_rise)                \
    X(histogram_aria)                \
    X(histogram_caption)             \
    X(runs_heading)                  \
    X(runs_note)                     \
    X(column_date)                   \
    X(column_test)                   \
    X(column_cooler)                 \
    X(column_room)                   \
    X(column_plateau)                \
    X(column_rise)                   \
    X(column_change)                 \
    X(this_run)                      \
    X(change_first)                  \
    X(temperatures_heading)          \
    X(column_idle)                   \
    X(column_load)                   \
    X(column_rise_idle)              \
    X(column_rise_room)              \
    X(column_peak_usage)             \
    X(machine_heading)               \
    X(fact_cpu_cores)                \
    X(fact_video_memory)             \
    X(fact_os)                       \
    X(fact_device)                   \
    X(fact_laptop_model)             \
    X(fact_cooling)                  \
    X(fact_cooler_model)             \
    X(fact_room)                     \
    X(fact_cpu_sensor)               \
    X(fact_gpu_sensor)               \
    X(reading_at_steady)             \
    X(reading_at_unsteady)           \
    X(reading_at_single)             \
    X(reading_at_board)              \
    X(reading_steady)                \
    X(reading_unsteady)              \
    X(reading_single)                \
    X(reading_board)                 \
    X(figure_reading)                \
    X(rise_over_room)                \
    X(figure_resistance)             \
    X(standing_first)                \
    X(standing_few_one)              \
    X(standing_few)                  \
    X(standing_cooler)               \
    X(sentence_no_temperature)       \
    X(sentence_not_ranked)           \
    X(sentence_unknown_model)        \
    X(sentence_ranked)               \
    X(not_ranked_implausible)        \
    X(not_ranked_no_room)            \
    X(explain_no_room)               \
    X(explain_implausible)           \
    X(explain_resistance)            \
    X(explain_rise)                  \
    X(chart_temperature)             \
    X(chart_power)                   \
    X(chart_cpu_clock)               \
    X(chart_cpu_temperature)         \
    X(chart_gpu_temperature)         \
    X(chart_cpu_power)               \
    X(chart_gpu_power)               \
    X(chart_plateau)                 \
    X(chart_throttle)                \
    X(chart_cpu_throttle)            \
    X(chart_gpu_throttled)           \
    X(chart_share_of_time)           \
    X(chart_aria)                    \
    X(coolers_title)                 \
    X(coolers_description)           \
    X(coolers_note)                  \
    X(board_resistance)              \
    X(board_resistance_note)         \
    X(board_rise)                    \
    X(board_rise_note)               \
    X(board_single)                  \
    X(board_single_note)             \
    X(board_no_rows)                 \
    X(column_cooling)                \
    X(column_runs)                   \
    X(column_median_resistance)      \
    X(column_median_rise)            \
    X(column_spread)                 \
    X(column_other_rise)             \
    X(column_other_resistance)       \
    X(debug_title)                   \
    X(debug_meta)                    \
    X(debug_description)             \
    X(not_found)                     \
    X(no_result)                     \
    X(no_debug_log)                  \
    X(not_a_cpu)                     \
    X(busy_heading)                  \
    X(busy_message)                  \
    X(unavailable_heading)           \
    X(unavailable_message)           \
    X(failed_heading)                \
    X(failed_message)                \
    X(reason_cpu_idle_above_load)    \
    X(reason_gpu_idle_above_load)    \
    X(reason_ambient_above_cpu_idle) \
    X(reason_ambient_above_gpu_idle) \
    X(reason_ambient_outside)        \
    X(reason_no_room)

// The texts of the pages in one language.
struct PageTexts {
// Each key becomes one declaration: X(decimal_mark) turns into `std::string_view decimal_mark;`.
// The semicolon belongs to this macro because the list puts nothing between its entries. A field
// is a view and owns no characters, so the storage behind it has to live as long as the record is
// read. A field that gets no value is an empty view, not a compile error, so a forgotten text
// would show as nothing on the page. Code that needs a std::string, as the templates' data does,
// copies the field first.
#define CALORIMON_PAGE_TEXT_FIELD(key) std::string_view key;
    // The order of the keys is the order of the fields, and the fields all have the same type. A
    // record written as a plain list of values therefore depends on that order: with two keys
    // swapped here and not there, it would still compile and show, for example, the not_given
    // words where not_measured belongs. The helper macro is undefined right after its use, while
    // CALORIMON_PAGE_TEXT_KEYS stays defined for code that expands the list again. Keys must be
    // unique, valid C++ names, or the struct does not compile.
    CALORIMON_PAGE_TEXT_KEYS(CALORIMON_PAGE_TEXT_FIELD)
#undef CALORIMON_PAGE_TEXT_FIELD
};

// Returns the pages' texts in the language.
const PageTexts& page_texts(Lang lang);

}  // namespace calorimon::server
