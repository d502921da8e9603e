// The pages' English texts.
#include "server/pages/page_catalog.h"

namespace calorimon::server {
namespace {

// Produces the English page texts as one compile-time constant. english() fills a PageTexts field
// by field and returns it; kEnglishPages stores the result, and the static_assert below puts it
// through all_filled before the build can succeed. The texts range from finished sentences to
// templates with numbered placeholders and to short phrases meant to be set into those templates.
// A placeholder number has to keep its meaning across the languages, as the German table fills the
// same fields with the same numbering.
constexpr PageTexts english() {
    // Starts from a fully initialised struct, so that the return value is a valid constant even if
    // an assignment is missing, and the gap comes up in the check at the end.
    PageTexts t{};
    t.language_name = "English";
    t.decimal_mark = ".";
    // No space before the sign, as is usual in English. The spacing belongs to the template, so
    // the value must be the bare number: 45 gives "45%".
    t.percent = "{1}%";
    t.quantity = "{1}";
    t.client_name = "{1}";
    t.site_tagline = "how hot does it run under load?";
    t.site_footer =
        "Results sent by the calorimon command-line tool. Temperatures in degrees Celsius.";
    t.site_open_data =
        "Every result is open data, in the public domain (CC0 1.0): download and licence.";
    t.language_label = "Language";
    t.not_measured = "not measured";
    t.not_given = "not given";
    // The cooling names are lower case because they also have to read well after other words, as
    // in "Same cooling: air cooler" from cohort_same_cooling.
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
    // The values are whole hours and the minutes left over, not the total in minutes: 135 minutes
    // are 2 and 15, giving "2 h 15 min".
    t.duration_hours_minutes = "{1} h {2} min";
    t.range_to = "{1} to {2}";
    t.unknown_cpu = "Unknown CPU";
    t.unknown_gpu = "Unknown GPU";
    t.result_title = "{1} under {2} load";
    t.result_meta_test = "{1} test";
    // Contains a code tag, so escaping the text would show the tag itself to the reader. The
    // literals join without a separator, which is why the inner ones end in a space.
    t.first_invite =
        "Nobody has compared this yet: run <code>calorimon</code> on another machine like this "
        "one, or again after changing the cooling, and this page will show where each run "
        "stands.";
    t.not_ranked_heading = "Not ranked";
    // Stops at "because:" and needs at least one reason after it to make sense. The lower-case
    // reason_ phrases below continue it.
    t.not_ranked_intro =
        "This result is kept and shown here, but left out of every comparison, because:";
    t.during_run = "During the run";
    // Only the spacing of the points is a placeholder. The minute, the position of the figures
    // above and the ticks below are fixed in the words and must match what the page draws.
    t.chart_caption =
        "One point every {1} s; the shaded band is the last minute, the plateau the figures above "
        "are taken from; ticks below mark throttling.";
    t.legend_channel = "Channel";
    t.legend_min = "Min";
    t.legend_mean = "Mean";
    t.legend_max = "Max";
    t.compare_title_results = "{1} compared with other {2} results";
    t.compare_title_laptops = "{1} compared with other {2} laptops";
    // Three fragments meet here: the part, then same_laptop_model or same_part_model, then a
    // description of the readings. One result is "Plausible CPU tests of the same CPU model,
    // steady-state runs (the temperature had settled), with a room temperature".
    t.compare_note =
        "Plausible {1} tests of the same {2}, {3}, with a room temperature; this result is not "
        "counted among the others.";
    t.same_laptop_model = "laptop model";
    // Has a placeholder of its own, so it must be filled before it goes into compare_note, where
    // {1} is a separate value.
    t.same_part_model = "{1} model";
    t.cohort_all = "All cooling";
    t.cohort_same_cooling = "Same cooling: {1}";
    t.other_results = "{1} other results";
    t.confidence_few = "too few to compare";
    t.confidence_rough = "rough";
    t.confidence_solid = "solid";
    t.ranked_resistance = "thermal resistance {1}";
    t.ranked_rise = "rise over room {1}";
    // The possessive asks for a noun phrase in {1}: "This result's thermal resistance 0.5 °C/W:
    // cooler than 80% of 25 results." The strong tag around {2} needs the text to reach the page
    // as markup.
    t.standing_sentence = "This result's {1}: cooler than <strong>{2}</strong> of {3} results.";
    t.too_few_yet =
        "Too few results to compare yet: come back when more people with this hardware have run "
        "calorimon.";
    t.histogram_resistance = "Thermal resistances of this cohort, {1} °C/W bins";
    // {1} is the width of one bar, not the number of bars: a width of 2 reads "2 °C bins". The
    // unit is written here, so the value comes without it.
    t.histogram_rise = "Rises over room temperature of this cohort, {1} °C bins";
    t.histogram_aria = "{1}, this result marked";
    // Adds to a finished title, as histogram_aria does, but for readers who can see the line. The
    // full stop comes from here and not from the title.
    t.histogram_caption = "{1}; the line marks this result.";
    t.runs_heading = "Runs of this machine";
    // Explains how to read the change column: a run is set against its predecessor, so going from
    // a rise of 49 °C to 45 °C is an improvement.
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
    // A statement to users about their data. It has to stay true to what the tool sends and to
    // what the pages show, so a newly sent field belongs in the first list.
    t.sent_note =
        "Sent: hardware models, OS, cooling, temperatures, load record and the tool's version. Not "
        "sent: host name, user name, serial numbers, addresses. The session id is a hash and is "
        "never shown.";
    t.reading_at_steady = "at steady state";
    t.reading_at_unsteady = "while still warming up";
    t.reading_at_single = "at the end of the load";
    t.reading_at_board = "on a board sensor";
    t.reading_steady = "steady-state runs (the temperature had settled)";
    t.reading_unsteady = "runs whose temperature was still rising at the end";
    t.reading_single = "single readings at the end of the load (no record)";
    t.reading_board = "readings of a sensor on the board, not in the part";
    // Joins a figure and a reading_at_ phrase with one space: "71 °C at steady state". The result
    // can then serve as the figure in the sentence_ templates below.
    t.figure_reading = "{1} {2}";
    t.rise_over_room = "{1} over a {2} room";
    // {2} is worded for the output of reading_at_steady and its siblings, {3} for rise_over_room
    // and {4} for the power: "0.5 °C/W at steady state (45 °C over a 22 °C room at 90 W)".
    t.figure_resistance = "{1} °C/W {2} ({3} at {4})";
    t.standing_first = "the first {1} run of its kind here";
    // Covers exactly one other run, with the 1 written out and {1} naming the part. The plural
    // text shifts the part to {2}, so each form needs its own list of values.
    t.standing_few_one = "only 1 other {1} run so far: too few to compare";
    t.standing_few = "only {1} other {2} runs so far: too few to compare";
    t.standing_cooler = "cooler than {1} of {2} {3} runs ({4})";
    t.sentence_no_temperature =
        "No {1} temperature was read under load, so this result cannot be compared.";
    // The colon and the full stop are part of the frame, so phrases such as not_ranked_no_room
    // carry neither. Together they read "CPU 71 °C at steady state: not ranked, because no room
    // temperature was given."
    t.sentence_not_ranked = "{1} {2}: {3}.";
    t.sentence_unknown_model = "{1} {2}: not ranked, because the {1} model is not known.";
    t.sentence_ranked = "{1}: {2}.";
    t.not_ranked_implausible = "not ranked, because the result looks implausible";
    t.not_ranked_no_room = "not ranked, because no room temperature was given";
    t.explain_no_room =
        "A temperature alone says as much about the room as about the cooling, so results are "
        "ranked only by their rise over the room.";
    t.explain_implausible = "Readings that cannot all be right are kept, but never ranked.";
    // The figure is the rise divided by the power: 45 °C at 90 W is 0.5 °C/W. Twice the power with
    // twice the rise, 90 °C at 180 W, gives the same value, which is why the power a part was
    // given drops out.
    t.explain_resistance =
        "°C/W is the rise over the room per watt the part drew: lower is better, and unlike the "
        "raw temperature it depends neither on the room nor on how much power the part was given.";
    // The subtraction removes the room's share: 71 °C in a room at 22 °C and 79 °C in one at 30 °C
    // are both a rise of 49 °C.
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
    // Spoken description of the chart, with the duration in {1} and the content in {2}. The 60 s
    // is fixed text and has to match the "last minute" of chart_caption.
    t.chart_aria = "Load record over {1}: {2}; the last 60 s shaded as the plateau";
    t.coolers_title = "Coolers for {1}";
    t.coolers_description =
        "How far each cooler lets the {1} rise above room temperature under load, by thermal "
        "resistance and rise.";
    t.coolers_note =
        "How well each cooler keeps this CPU above room temperature under load, from plausible "
        "desktop CPU and CPU-and-GPU tests that give the room temperature. Coolest first.";
    t.board_resistance = "By thermal resistance";
    // {1} is the smallest number of runs for a cooler to be listed. board_no_rows speaks of the
    // same minimum, so both texts need the same value.
    t.board_resistance_note =
        "Steady-state runs with the CPU's power known: degrees above the room per watt, lower is "
        "better. Coolers with at least {1} such runs.";
    t.board_rise = "By rise over room at steady state";
    t.board_rise_note =
        "Steady-state runs: the CPU's temperature over the last minute minus the room's. Coolers "
        "with at least {1} such runs.";
    t.board_single = "Single readings";
    // Refers to the tables "above", so the single readings must come after the steady-state tables
    // on the page.
    t.board_single_note =
        "Runs without a record (older versions of the tool): one reading at the end of the load "
        "minus the room's temperature. Not comparable with the steady-state tables above.";
    t.board_no_rows = "No cooler has {1} such runs with this CPU yet.";
    // {1} counts the rows shown and {2} the coolers they were chosen from: "The 10 coolers with
    // the lowest median of 34 are shown." It makes sense only if the first number is the smaller
    // one.
    t.board_shown = "The {1} coolers with the lowest median of {2} are shown.";
    t.column_cooling = "Cooling";
    t.column_runs = "Runs";
    t.column_median_resistance = "Median °C/W";
    t.column_median_rise = "Median rise";
    t.column_spread = "Spread (IQR)";
    t.column_other_rise = "Median rise (runs)";
    t.column_other_resistance = "Median °C/W (runs)";
    t.debug_title = "Diagnostic log";
    // The option inside the code tag is what the user types, so it stays the same in each
    // language. {1} is the version of the tool.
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
    // Three kinds of trouble have their own texts: too much work at the moment (busy), a database
    // out of reach (here) and a page that could not be made (failed). The first two invite another
    // try, while the last admits a fault and says that it was logged.
    t.unavailable_message =
        "The results database cannot be reached just now; try again in a few seconds.";
    t.failed_heading = "Something went wrong";
    t.failed_message = "This page cannot be made just now; the fault is ours and has been logged.";
    t.reason_cpu_idle_above_load = "CPU idle temperature above load temperature";
    t.reason_gpu_idle_above_load = "GPU idle temperature above load temperature";
    t.reason_ambient_above_cpu_idle = "ambient temperature above CPU idle temperature";
    t.reason_ambient_above_gpu_idle = "ambient temperature above GPU idle temperature";
    // Both bounds come in as values and the unit stands only after the second, so they must be
    // bare numbers in °C.
    t.reason_ambient_outside = "ambient temperature outside {1} to {2} °C";
    t.reason_no_room =
        "no room temperature was given, and without it no two machines can be compared fairly";
    t.column_newest_run = "Newest run";
    t.groups_title = "By test and reading";
    // Describes the table's columns in order and points to the newest results "below", so the text
    // depends on the columns as well as on the order of the page's sections.
    t.groups_note =
        "Per test and reading: the results, their median rise over the room with its spread (the "
        "middle half), and the median °C per watt of those whose power was measured. The newest "
        "run links to the latest of the row among the newest results below.";
    t.column_part = "Part";
    t.column_reading = "Reading";
    t.newest_results = "Newest results";
    t.every_cpu_model = "Every CPU model";
    t.every_gpu_model = "Every GPU model";
    t.every_laptop_model = "Every laptop model";
    t.compare_with_previous = "Compare this run with the one before it";
    // Begins with a phrase such as plausible_one or plausible_many and not with a bare number: "12
    // plausible results of this CPU from tests that loaded it". The GPU and laptop notes below
    // start the same way.
    t.cpu_results_note = "{1} of this CPU from tests that loaded it, laptops among them.";
    t.no_cpu_result_yet = "No plausible result of this CPU yet.";
    t.board_note_gpu =
        "{1} of this GPU model from tests that loaded the GPU. Each result links to its page, "
        "where it is compared with like results.";
    t.board_note_laptop =
        "{1} of this laptop model, whatever the test loaded. Each result links to its page, where "
        "it is compared with like results.";
    t.no_model_result_yet = "No plausible result of this model yet.";
    t.model_description =
        "Results of the {1} sent by the calorimon tool: how far it rises above room temperature "
        "under load.";
    t.laptop_title = "Laptop {1}";
    // Both forms take the count as {1}, so the singular reads "1 plausible result". Only the
    // choice between the two fields depends on the number.
    t.plausible_one = "{1} plausible result";
    t.plausible_many = "{1} plausible results";
    t.results_one = "{1} result";
    t.results_many = "{1} results";
    t.kind_cpu = "CPU";
    t.kind_gpu = "GPU";
    // Lower case, while the plural kind_laptops has a capital, so neither can be formed from the
    // other by adding or dropping an "s". German writes both with a capital.
    t.kind_laptop = "laptop";
    t.kind_cpus = "CPUs";
    t.kind_gpus = "GPUs";
    t.kind_laptops = "Laptops";
    t.most_tested_cpus = "Most-tested CPUs";
    t.most_tested_gpus = "Most-tested GPUs";
    t.most_tested_laptops = "Most-tested laptops";
    t.no_results_cpu = "No CPU results yet.";
    t.no_results_gpu = "No GPU results yet.";
    t.no_results_laptop = "No laptop results yet.";
    // Ends with the order of the list, as order_by_name or order_by_count word it: "Every CPU
    // model with plausible results, most results first."
    t.list_note_cpu = "Every CPU model with plausible results, {1}.";
    t.list_note_gpu = "Every GPU model with plausible results, {1}.";
    t.list_note_laptop = "Every laptop model with plausible results, {1}.";
    t.list_empty_cpu = "No CPU model has results yet.";
    t.list_empty_gpu = "No GPU model has results yet.";
    t.list_empty_laptop = "No laptop model has results yet.";
    t.list_about_cpu = "Every CPU model with results sent by the calorimon tool, and how many.";
    t.list_about_gpu = "Every GPU model with results sent by the calorimon tool, and how many.";
    t.list_about_laptop =
        "Every laptop model with results sent by the calorimon tool, and how many.";
    t.no_model_cpu = "No plausible result of this CPU model has been sent yet.";
    t.no_model_gpu = "No plausible result of this GPU model has been sent yet.";
    t.no_model_laptop = "No plausible result of this laptop model has been sent yet.";
    t.order_by_name = "by name";
    t.order_by_count = "most results first";
    // Supplies "by" itself, so it needs the plain nouns sort_name and sort_count; with
    // order_by_name it would read "by by name".
    t.sort_sentence = "Sort by {1} or by {2}.";
    t.sort_name = "name";
    t.sort_count = "number of results";
    t.column_model = "Model";
    t.column_results = "Results";
    t.column_kind = "Kind";
    t.column_temperature = "Temperature";
    t.page_previous = "Previous page";
    t.page_next = "Next page";
    t.page_number = "Page {1}";
    // Puts a page number behind an existing title, which is why the titles used for {1} have to
    // end without punctuation.
    t.list_page_title = "{1}, page {2}";
    t.home_title = "Thermal results of CPUs, GPUs and laptops";
    t.home_description =
        "How far CPUs, GPUs and laptops rise above room temperature under load, from results sent "
        "by the calorimon tool, compared model by model.";
    t.home_heading = "How hot does it run under load?";
    t.home_intro =
        "Calorimon is a command-line tool that loads a machine's CPU or GPU for a while and "
        "measures how far its temperature rises above the room. This site keeps the results people "
        "send and compares each with results of the same model and cooler.";
    t.results_so_far = "Results so far";
    t.latest_results = "Latest results";
    t.no_result_yet = "No result has been sent yet.";
    t.search_title = "Search models";
    t.search_result_title = "Search: {1}";
    t.search_description =
        "Find the CPU, GPU and laptop models with results sent by the calorimon tool.";
    t.search_label = "Search CPU, GPU and laptop models";
    t.search_button = "Search";
    t.search_found = "{1} models whose name holds “{2}”, most results first.";
    // For a search cut off at a limit. {1} appears twice, so one value serves both the count and
    // "the first 50", while {2} repeats the text searched for.
    t.search_found_capped =
        "{1} models whose name holds “{2}” (the first {1}; try a longer text), most results first.";
    t.search_none = "No model's name holds “{1}”.";
    t.nav_home = "Home";
    t.nav_search = "Search";
    t.no_page = "There is no page at this address.";
    t.no_list_page = "The list has no such page.";
    t.not_a_comparison = "Not a comparison";
    // States the accepted range and the form of the address in words. Both have to follow the code
    // that reads the address, since nothing here is a placeholder.
    t.compare_count_refused =
        "A comparison takes two to four results: their ids after /compare/, separated by slashes.";
    t.compare_segment_not_id = "Segment {1} of the address is not a result id.";
    t.compare_named_twice = "Result {1} is named twice: compare each result once.";
    t.no_result_with_id = "No result has the id {1}.";
    t.no_result_with_ids = "No result has the ids {1}.";
    // {1} is the number of runs and {2} a finished duration, as in "the longest 15 min".
    t.chart_overlay_aria =
        "Temperatures of {1} runs over time, each from its start; the longest {2}";
    t.overlay_cpu_line = "Result {1}: CPU temperature";
    t.overlay_gpu_line = "Result {1}: GPU temperature";
    // One legend entry with four values: the line's name, its lowest and highest temperature and
    // its mean. It fits a name made by overlay_cpu_line: "Result 2: CPU temperature: 40 °C to 71
    // °C, mean 65 °C".
    t.overlay_key = "{1}: {2} to {3}, mean {4}";
    // The first result is the base of the differences, so listing the same ids in another order
    // changes the figures shown.
    t.compare_meta = "{1} results · each difference is to result 1";
    t.compare_heading = "{1} results side by side";
    t.compare_description =
        "Temperatures, rises over the room, power and °C per watt of {1} calorimon results side by "
        "side, with their differences.";
    // The mark is handed in as {1}, so this explanation can show the same one the table uses.
    // Lower is better in the rows it names; for other rows the text makes no such claim.
    t.compare_explain =
        "One column per result. A lower temperature, rise over the room or °C per watt means "
        "cooler running; the lowest of a row is marked {1}.";
    t.compare_lowest = "lowest";
    t.compare_result_n = "Result {1}";
    t.compare_sent = "{1}, sent {2}";
    t.compare_figures = "Figures";
    t.compare_result = "Result";
    t.compare_curves = "Temperature during each run";
    t.compare_curves_caption = "Each run from its start, on one scale; one line per result.";
    t.side_not_loaded = "not loaded";
    t.side_steady = "steady";
    t.side_unsteady = "still rising";
    t.side_single = "single reading";
    t.side_board = "board sensor";
    t.side_room = "Room temperature";
    t.side_reading = "{1} reading";
    t.side_temperature = "{1} temperature (plateau or load)";
    t.side_rise = "{1} rise over room";
    t.side_power = "{1} power";
    t.side_resistance = "{1} °C per watt";
    // Warns when the results hold different kinds of reading, which {2} can list in the short
    // side_ wording, such as "steady, single reading". A plateau averages a minute, while a single
    // reading is one moment.
    t.side_caution_readings =
        "The {1} temperatures were not taken alike ({2}): a plateau and a single reading at the "
        "end of the load differ by themselves, so compare them with care.";
    // {1} is worded to list the tests that differ, such as "CPU, CPU and GPU". A part tested alone
    // gets no extra heat from the other one, so its lower figure says little about the cooler.
    t.side_caution_tests =
        "The tests differ ({1}): a part loaded alone runs cooler than one sharing the case with "
        "another under load.";
    t.delete_result_title = "Delete this result";
    t.delete_debug_title = "Delete this debug log";
    t.delete_result_description = "Where the owner of a result deletes it for good.";
    t.delete_debug_description = "Where the owner of a debug log deletes it for good.";
    // Result and debug log have separate texts throughout the deletion pages. A change to what
    // deletion does has to reach both, here and in the German table.
    t.delete_result_permanent =
        "Deleting is permanent: the result and its page are gone at once and cannot be brought "
        "back.";
    t.delete_debug_permanent =
        "Deleting is permanent: the debug log and its page are gone at once and cannot be brought "
        "back.";
    t.delete_no_longer_counts = "It no longer counts in any comparison or leaderboard.";
    t.delete_token_label = "Delete token";
    t.delete_button = "Delete permanently";
    // Says that the token was printed when the result was sent and that only its holder can
    // delete. The sentence stays true only while no other way of deleting is offered to users.
    t.delete_result_token_note =
        "The calorimon tool printed the delete token when it sent the result; only whoever holds "
        "it can delete it.";
    t.delete_debug_token_note =
        "The calorimon tool printed the delete token when it sent the debug log; only whoever "
        "holds it can delete it.";
    t.delete_result_wrong_token =
        "That is not the delete token of this result; nothing was deleted.";
    t.delete_debug_wrong_token =
        "That is not the delete token of this debug log; nothing was deleted.";
    t.deleted_title = "Deleted";
    t.deleted_result = "The result was deleted for good.";
    t.deleted_debug = "The debug log was deleted for good.";
    t.delete_this_result = "Delete this result";
    // Shows the owner what is about to go, so that a wrong result is noticed before the button is
    // pressed. Filled in, it ends like "(CPU test), sent 3 May, cooling: air cooler."
    t.delete_result_names = "This deletes the result of {1} ({2} test), sent {3}, cooling: {4}.";
    t.start_heading = "Measure your own machine";
    t.start_what =
        "The calorimon tool detects your CPU and GPU, loads them for a few minutes while it "
        "records their temperatures, then sends the result here and prints its verdict and link.";
    t.start_package = "Install it from its Debian package:";
    // Continues start_package in lower case and promises two commands, so the list that follows
    // has to hold two.
    t.start_source = "or build it from its source folder with two commands:";
    t.start_run = "Then run it in a terminal; it asks what to test:";
    return t;
}

}  // namespace

// Stands outside the unnamed namespace, unlike english(), because other files are meant to reach
// it. As a const object it is visible to them only if the header declares it extern.
constexpr PageTexts kEnglishPages = english();
// A text added to PageTexts but not written here stops the build at this point, provided
// all_filled looks at the new field, so that function has to grow with the struct.
static_assert(all_filled(kEnglishPages), "every English page text is written");

}  // namespace calorimon::server
