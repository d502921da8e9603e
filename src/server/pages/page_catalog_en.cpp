// The pages' English texts.
#include "server/pages/page_catalog.h"

namespace calorimon::server {
namespace {

constexpr PageTexts english() {
    PageTexts t{};
    t.language_name = "English";
    t.decimal_mark = ".";
    t.percent = "{1}%";
    t.quantity = "{1}";
    t.site_tagline = "how hot does it run under load?";
    t.site_footer =
        "Results sent by the calorimon command-line tool. Temperatures in degrees Celsius.";
    t.language_label = "Language";
    t.not_measured = "not measured";
    t.not_given = "not given";
    t.cooling_stock = "stock cooler";
    t.cooling_air = "air cooler";
    t.cooling_aio = "all-in-one liquid cooler";
    t.cooling_custom_loop = "custom water loop";
    t.cooling_passive = "passive (no fan)";
    t.cooling_other = "other cooling";
    t.test_cpu = "CPU";
    t.test_gpu = "GPU";
    t.test_both = "CPU and GPU";
    t.duration_seconds = "{1} s";
    t.duration_minutes = "{1} min";
    t.duration_hours = "{1} h";
    t.duration_hours_minutes = "{1} h {2} min";
    t.range_to = "{1} to {2}";
    t.unknown_cpu = "Unknown CPU";
    t.unknown_gpu = "Unknown GPU";
    t.result_title = "{1} under {2} load";
    t.result_meta_test = "{1} test";
    t.first_invite =
        "Nobody has compared this yet: run <code>calorimon</code> on another machine like this "
        "one, or again after changing the cooling, and this page will show where each run "
        "stands.";
    t.not_ranked_heading = "Not ranked";
    t.not_ranked_intro =
        "This result is kept and shown here, but left out of every comparison, because:";
    t.during_run = "During the run";
    t.chart_caption =
        "One point every {1} s; the shaded band is the last minute, the plateau the figures above "
        "are taken from; ticks below mark throttling.";
    t.legend_channel = "Channel";
    t.legend_min = "Min";
    t.legend_mean = "Mean";
    t.legend_max = "Max";
    t.compare_title_results = "{1} compared with other {2} results";
    t.compare_title_laptops = "{1} compared with other {2} laptops";
    t.compare_note =
        "Plausible {1} tests of the same {2}, {3}, with a room temperature; this result is not "
        "counted among the others.";
    t.same_laptop_model = "laptop model";
    t.same_part_model = "{1} model";
    t.cohort_all = "All cooling";
    t.cohort_same_cooling = "Same cooling: {1}";
    t.other_results = "{1} other results";
    t.confidence_few = "too few to compare";
    t.confidence_rough = "rough";
    t.confidence_solid = "solid";
    t.ranked_resistance = "thermal resistance {1}";
    t.ranked_rise = "rise over room {1}";
    t.standing_sentence = "This result's {1}: cooler than <strong>{2}</strong> of {3} results.";
    t.too_few_yet =
        "Too few results to compare yet: come back when more people with this hardware have run "
        "calorimon.";
    t.histogram_resistance = "Thermal resistances of this cohort, {1} °C/W bins";
    t.histogram_rise = "Rises over room temperature of this cohort, {1} °C bins";
    t.histogram_aria = "{1}, this result marked";
    t.histogram_caption = "{1}; the line marks this result.";
    t.runs_heading = "Runs of this machine";
    t.runs_note =
        "Each run of the same test against the one before it: a lower rise over the room means "
        "cooler running.";
    t.column_date = "Date";
    t.column_test = "Test";
    t.column_cooler = "Cooler";
    t.column_room = "Room";
    t.column_plateau = "Plateau";
    t.column_rise = "Rise";
    t.column_change = "Change";
    t.this_run = "{1} (this run)";
    t.change_first = "first";
    t.temperatures_heading = "Temperatures";
    t.column_idle = "Idle";
    t.column_load = "Load";
    t.column_rise_idle = "Rise over idle";
    t.column_rise_room = "Rise over room";
    t.column_peak_usage = "Peak usage";
    t.machine_heading = "Machine";
    t.fact_cpu_cores = "CPU cores";
    t.fact_video_memory = "Video memory";
    t.fact_os = "Operating system";
    t.fact_device = "Device";
    t.fact_laptop_model = "Laptop model";
    t.fact_cooling = "Cooling";
    t.fact_cooler_model = "Cooler model";
    t.fact_room = "Room temperature";
    t.fact_cpu_sensor = "CPU sensor";
    t.fact_gpu_sensor = "GPU sensor";
    t.reading_at_steady = "at steady state";
    t.reading_at_unsteady = "while still warming up";
    t.reading_at_single = "at the end of the load";
    t.reading_at_board = "on a board sensor";
    t.reading_steady = "steady-state runs (the temperature had settled)";
    t.reading_unsteady = "runs whose temperature was still rising at the end";
    t.reading_single = "single readings at the end of the load (no record)";
    t.reading_board = "readings of a sensor on the board, not in the part";
    t.figure_reading = "{1} {2}";
    t.rise_over_room = "{1} over a {2} room";
    t.figure_resistance = "{1} °C/W {2} ({3} at {4})";
    t.standing_first = "the first {1} run of its kind here";
    t.standing_few_one = "only 1 other {1} run so far: too few to compare";
    t.standing_few = "only {1} other {2} runs so far: too few to compare";
    t.standing_cooler = "cooler than {1} of {2} {3} runs ({4})";
    t.sentence_no_temperature =
        "No {1} temperature was read under load, so this result cannot be compared.";
    t.sentence_not_ranked = "{1} {2}: {3}.";
    t.sentence_unknown_model = "{1} {2}: not ranked, because the {1} model is not known.";
    t.sentence_ranked = "{1}: {2}.";
    t.not_ranked_implausible = "not ranked, because the result looks implausible";
    t.not_ranked_no_room = "not ranked, because no room temperature was given";
    t.explain_no_room =
        "A temperature alone says as much about the room as about the cooling, so results are "
        "ranked only by their rise over the room.";
    t.explain_implausible = "Readings that cannot all be right are kept, but never ranked.";
    t.explain_resistance =
        "°C/W is the rise over the room per watt the part drew: lower is better, and unlike the "
        "raw temperature it depends neither on the room nor on how much power the part was given.";
    t.explain_rise =
        "The rise over the room is the part's temperature minus the room's: unlike the raw "
        "temperature, it does not flatter a cold room or blame a warm one.";
    t.chart_temperature = "Temperature";
    t.chart_power = "Power";
    t.chart_cpu_clock = "CPU clock";
    t.chart_cpu_temperature = "CPU temperature";
    t.chart_gpu_temperature = "GPU temperature";
    t.chart_cpu_power = "CPU package power";
    t.chart_gpu_power = "GPU power";
    t.chart_plateau = "plateau";
    t.chart_throttle = "throttle";
    t.chart_cpu_throttle = "CPU throttle events";
    t.chart_gpu_throttled = "GPU throttled";
    t.chart_share_of_time = "{1} of the time";
    t.chart_aria = "Load record over {1}: {2}; the last 60 s shaded as the plateau";
    t.coolers_title = "Coolers for {1}";
    t.coolers_description =
        "How far each cooler lets the {1} rise above room temperature under load, by thermal "
        "resistance and rise.";
    t.coolers_note =
        "How well each cooler keeps this CPU above room temperature under load, from plausible "
        "desktop CPU and CPU-and-GPU tests that give the room temperature. Coolest first.";
    t.board_resistance = "By thermal resistance";
    t.board_resistance_note =
        "Steady-state runs with the CPU's power known: degrees above the room per watt, lower is "
        "better. Coolers with at least {1} such runs.";
    t.board_rise = "By rise over room at steady state";
    t.board_rise_note =
        "Steady-state runs: the CPU's temperature over the last minute minus the room's. Coolers "
        "with at least {1} such runs.";
    t.board_single = "Single readings";
    t.board_single_note =
        "Runs without a record (older versions of the tool): one reading at the end of the load "
        "minus the room's temperature. Not comparable with the steady-state tables above.";
    t.board_no_rows = "No cooler has {1} such runs with this CPU yet.";
    t.column_cooling = "Cooling";
    t.column_runs = "Runs";
    t.column_median_resistance = "Median °C/W";
    t.column_median_rise = "Median rise";
    t.column_spread = "Spread (IQR)";
    t.column_other_rise = "Median rise (runs)";
    t.column_other_resistance = "Median °C/W (runs)";
    t.debug_title = "Diagnostic log";
    t.debug_meta = "Uploaded by calorimon {1} after a diagnostic run (<code>--test debug</code>)";
    t.debug_description =
        "What the calorimon tool saw of a machine's sensors and load, as it sent it.";
    t.not_found = "Not found";
    t.no_result = "No result has this id.";
    t.no_debug_log = "No debug log has this id.";
    t.not_a_cpu = "This is not a CPU model's address.";
    t.busy_heading = "Busy";
    t.busy_message = "The service is busy just now; try again in a moment.";
    t.unavailable_heading = "Try again shortly";
    t.unavailable_message =
        "The results database cannot be reached just now; try again in a few seconds.";
    t.failed_heading = "Something went wrong";
    t.failed_message = "This page cannot be made just now; the fault is ours and has been logged.";
    t.reason_cpu_idle_above_load = "CPU idle temperature above load temperature";
    t.reason_gpu_idle_above_load = "GPU idle temperature above load temperature";
    t.reason_ambient_above_cpu_idle = "ambient temperature above CPU idle temperature";
    t.reason_ambient_above_gpu_idle = "ambient temperature above GPU idle temperature";
    t.reason_ambient_outside = "ambient temperature outside {1} to {2} °C";
    t.reason_no_room =
        "no room temperature was given, and without it no two machines can be compared fairly";
    return t;
}

}  // namespace

constexpr PageTexts kEnglishPages = english();
static_assert(all_filled(kEnglishPages), "every English page text is written");

}  // namespace calorimon::server
