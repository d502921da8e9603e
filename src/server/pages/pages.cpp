#include "server/pages/pages.h"

#include <kainjow/mustache.hpp>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

#include "common/protocol/paths.h"
#include "common/util/encoding.h"
#include "common/util/hash.h"
#include "common/util/text.h"
#include "common/util/utc_time.h"
#include "server/domain/figures.h"
#include "server/pages/assets.h"
#include "server/pages/chart.h"
#include "server/pages/headline.h"
#include "server/pages/histogram.h"
#include "server/pages/page_text.h"
#include "server/pages/side_by_side.h"

namespace calorimon::server {
namespace {

namespace mu = kainjow::mustache;

// Renders a built-in template; parsed once per thread, as rendering keeps state in the template.
std::string render(const std::string& name, const mu::data& data) {
    thread_local std::map<std::string, std::unique_ptr<mu::mustache>> parsed;
    auto& slot = parsed[name];
    if (!slot) {
        slot = std::make_unique<mu::mustache>(std::string(page_asset(name + ".mustache")));
    }
    return slot->render(data);
}

// Wraps a page's body: its title, the one-sentence description search engines show, the
// stylesheet and icon.
std::string page(const std::string& title, const std::string& body,
                 const std::string& description) {
    mu::data data;
    data.set("title", title);
    data.set("description", description);
    data.set("body", body);
    data.set("stylesheet", stylesheet_href());
    data.set("icon", std::string(ICON_PATH));
    data.set("home", std::string(HOME_PATH));
    return render("layout", data);
}

// Client text made safe to print: invalid UTF-8 replaced (escaping is the template's job).
std::string shown(std::string_view text) {
    return to_valid_utf8(text);
}

std::string shown_or(const std::optional<std::string>& text, std::string_view absent = NOT_GIVEN) {
    return text ? shown(*text) : std::string(absent);
}

std::string date_text(std::int64_t ms) {
    std::string iso = utc_time_text(ms);
    return iso.substr(0, 10) + " " + iso.substr(11, 5) + " UTC";
}

// Returns "2026-12-16 17:29:12 UTC".
std::string second_text(std::int64_t ms) {
    std::string iso = utc_time_text(ms);
    return iso.substr(0, 10) + " " + iso.substr(11, 8) + " UTC";
}

// The path of a result's page.
std::string result_href(const std::string& id) {
    return fill_first(RESULT_PAGE_PATH, percent_encode_segment(id));
}

mu::data temperature_row(const SubmissionPayload& p, const std::string& part) {
    const bool cpu = part == "cpu";
    const auto idle = cpu ? p.cpuTempIdle : p.gpuTempIdle;
    const auto load = cpu ? p.cpuTempLoad : p.gpuTempLoad;
    mu::data row;
    row.set("part", part);
    row.set("label", cpu ? "CPU" : "GPU");
    row.set("idle", temperature_text(idle));
    row.set("load", temperature_text(load));
    row.set("rise_idle", rise_text(idle, load));
    row.set("rise_room", rise_text(p.ambientTemp, load));
    row.set("usage", usage_text(cpu ? p.cpuUsageMax : p.gpuUsageMax));
    return row;
}

// The unit of a metric's values as the page writes them.
std::string_view unit_of(Metric metric) {
    return metric == Metric::Resistance ? "°C/W" : "°C";
}

mu::data histogram_data(const CohortView& view, double value, Metric metric, mu::data d) {
    const HistogramDrawing drawing =
        draw_histogram(view.bins, view.bin_width, value, unit_of(metric));
    mu::data bars = mu::data::type::list;
    for (const HistogramBar& bar : drawing.bars) {
        mu::data b;
        b.set("x", bar.x);
        b.set("y", bar.y);
        b.set("width", bar.width);
        b.set("height", bar.height);
        b.set("count", std::to_string(bar.count));
        b.set("mine", bar.mine);
        b.set("range", bar.range);
        b.set("middle_x", bar.middle_x);
        bars.push_back(b);
    }
    d.set("bars", bars);
    d.set("marker_x", drawing.marker_x);
    d.set("low_label", drawing.low_label);
    d.set("middle_label", drawing.middle_label);
    d.set("high_label", drawing.high_label);
    return d;
}

// The figure a part is ranked by, in words: "thermal resistance 0.31 °C/W" or "rise +52.0 °C".
std::string ranked_value_text(const PartComparison& part) {
    if (part.metric == Metric::Resistance) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f °C/W", part.value);
        return std::string("thermal resistance ") + text;
    }
    return "rise over room " + rise_text(0.0, part.value);
}

mu::data cohort_data(const PartComparison& part, const CohortView& view, const char* slug,
                     const std::string& heading) {
    mu::data d;
    d.set("part", part.part);
    d.set("slug", slug);
    d.set("heading", heading);
    const Standing& s = view.standing;
    d.set("others", std::to_string(s.others));
    const std::string_view confidence = confidence_word(s.others);
    d.set("confidence", std::string(confidence));
    d.set("confidence_class", enough_to_compare(s.others) ? std::string(confidence) : "few");
    d.set("enough", enough_to_compare(s.others));
    d.set("value", ranked_value_text(part));
    d.set("pct", std::to_string(s.cooler_than.value_or(0)));
    d.set("has_bins", !view.bins.empty() && s.others > 0);
    d.set("histogram_label", part.metric == Metric::Resistance
                                 ? "Thermal resistances of this cohort, 0.02 °C/W bins"
                                 : "Rises over room temperature of this cohort, 2 °C bins");
    return histogram_data(view, part.value, part.metric, std::move(d));
}

mu::data part_data(const PartComparison& part) {
    const std::string who = part.part == "cpu" ? "CPU" : "GPU";
    const bool laptop = part.all.key.grouping == "laptop";
    const std::string name = shown(part.all.key.name);
    mu::data d;
    d.set("part", part.part);
    d.set("title", who + " compared with other " + name + (laptop ? " laptops" : " results"));
    d.set("note", "Plausible " + test_words(part.all.key.test_type) + " tests of the same " +
                      (laptop ? std::string("laptop model") : who + " model") + ", " +
                      reading_words(part.all.key.reading) +
                      ", with a room temperature; this result is not counted among the others.");
    mu::data cohorts = mu::data::type::list;
    cohorts.push_back(cohort_data(part, part.all, "all", "All cooling"));
    if (part.same_cooling) {
        const std::string words = cooling_words(part.same_cooling->key.cooling_type);
        cohorts.push_back(
            cohort_data(part, *part.same_cooling, "cooling", "Same cooling: " + words));
    }
    d.set("cohorts", cohorts);
    return d;
}

// The figures of a run's main part: its temperature compared and its rise over the room.
struct RunFigures {
    std::optional<double> temp;
    std::optional<double> rise;
};

RunFigures run_figures(const SessionRun& run) {
    const PartFigures& f = run.test_type == "gpu" ? run.figures.gpu : run.figures.cpu;
    RunFigures out{f.temp, std::nullopt};
    if (f.temp && run.ambient_temp) {
        out.rise = *f.temp - *run.ambient_temp;
    }
    return out;
}

// The change of a run's rise against the machine's previous run of the same test, if any.
std::string change_text(const std::vector<SessionRun>& runs, std::size_t index) {
    const RunFigures now = run_figures(runs[index]);
    for (std::size_t i = index + 1; i < runs.size(); ++i) {
        if (runs[i].test_type != runs[index].test_type) {
            continue;
        }
        const RunFigures before = run_figures(runs[i]);
        return now.rise && before.rise ? rise_text(*before.rise, *now.rise) : "—";
    }
    return "first";
}

std::string cooler_text(const SessionRun& run) {
    const std::string type = shown(cooling_words(run.cooling_type));
    return run.cooling_model ? type + ": " + shown(*run.cooling_model) : type;
}

mu::data runs_data(const std::vector<SessionRun>& runs, const std::string& current) {
    mu::data list = mu::data::type::list;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const SessionRun& run = runs[i];
        const RunFigures figures = run_figures(run);
        mu::data r;
        r.set("current", run.id == current);
        r.set("href", result_href(run.id));
        r.set("date", second_text(run.received_ms));
        r.set("test", test_words(shown(run.test_type)));
        r.set("cooler", cooler_text(run));
        r.set("room", temperature_text(run.ambient_temp));
        r.set("temp", temperature_text(figures.temp));
        r.set("rise", figures.rise ? rise_text(0.0, figures.rise) : std::string(NOT_MEASURED));
        r.set("change", change_text(runs, i));
        list.push_back(r);
    }
    return list;
}

void set_machine(mu::data& d, const SubmissionPayload& p) {
    d.set("has_cpu_link", p.cpuModel.has_value());
    d.set("cpu_href", fill_first(CPU_PAGE_PATH, percent_encode_segment(p.cpuModel.value_or(""))));
    d.set("cpu", shown_or(p.cpuModel, NOT_MEASURED));
    d.set("cores", p.cpuCores ? std::to_string(*p.cpuCores) : std::string(NOT_MEASURED));
    d.set("gpu", shown_or(p.gpuModel, NOT_MEASURED));
    d.set("vram", shown_or(p.gpuVram, NOT_MEASURED));
    d.set("os", shown_or(p.os, NOT_MEASURED));
    d.set("device", shown_or(p.deviceType, NOT_MEASURED));
    d.set("laptop", shown_or(p.laptopModel));
    d.set("cooling", shown(cooling_words(p.coolingType)));
    d.set("cooler", shown_or(p.coolingModel));
    d.set("room", temperature_text(p.ambientTemp));
    d.set("cpu_sensor", shown_or(p.cpuSensor, NOT_MEASURED));
    d.set("gpu_sensor", shown_or(p.gpuSensor, NOT_MEASURED));
}

// Sets the headline and its explanation; returns the headline.
std::string set_headline(mu::data& d, const StoredSubmission& result,
                         const Comparison& comparison) {
    const ResultFigures& figures = comparison.figures;
    const Headline headline = headline_of(result, comparison, figures);
    d.set("headline", shown(headline.sentence));
    d.set("explanation", headline.explanation);
    d.set("first", headline.first_of_kind);
    mu::data more = mu::data::type::list;
    if (result.payload.testType == "both") {
        more.push_back(shown(part_sentence(result, comparison, figures, "gpu")));
    }
    d.set("more", more);
    d.set("not_ranked", !comparison.not_ranked.empty());
    mu::data reasons = mu::data::type::list;
    for (const std::string& reason : comparison.not_ranked) {
        reasons.push_back(shown(reason));
    }
    d.set("reasons", reasons);
    return shown(headline.sentence);
}

void set_chart(mu::data& d, const SubmissionPayload& p) {
    const std::optional<RecordChart> chart = p.record ? draw_record_chart(*p.record) : std::nullopt;
    d.set("has_chart", chart.has_value());
    if (!chart) {
        return;
    }
    d.set("chart", chart->svg);
    d.set("chart_caption", "One point every " + std::to_string(p.record->interval) +
                               " s; the shaded band is the last minute, the plateau the figures "
                               "above are taken from; ticks below mark throttling.");
    mu::data legend = mu::data::type::list;
    for (const ChartSeries& series : chart->series) {
        mu::data row;
        row.set("class", series.css_class);
        row.set("label", series.label);
        row.set("min", series.min);
        row.set("avg", series.avg);
        row.set("max", series.max);
        legend.push_back(row);
    }
    d.set("legend", legend);
    mu::data notes = mu::data::type::list;
    for (const ChartThrottle& throttle : chart->throttle) {
        notes.push_back(throttle.label + ": " + throttle.text);
    }
    d.set("notes", notes);
}

// A leaderboard figure: "0.31 °C/W" or "+52.0 °C".
std::string board_value(Metric metric, double value) {
    if (metric == Metric::Resistance) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f °C/W", value);
        return text;
    }
    return rise_text(0.0, value);
}

// The other figure of the same cooler, with its count: "0.31 °C/W (4)", or "—".
std::string other_value(const CoolerRank& rank, const std::vector<CoolerRank>& others,
                        Metric metric) {
    for (const CoolerRank& other : others) {
        if (other.cooling_type == rank.cooling_type && other.cooling_model == rank.cooling_model) {
            return board_value(metric, other.median) + " (" + std::to_string(other.results) + ")";
        }
    }
    return "—";
}

mu::data board_table(const std::string& title, const char* slug, const std::string& note,
                     const std::vector<CoolerRank>& ranks, Metric metric,
                     const std::vector<CoolerRank>& others, const CoolerBoard& board) {
    mu::data d;
    d.set("title", title);
    d.set("slug", std::string(slug));
    d.set("note", note);
    d.set("has_rows", !ranks.empty());
    d.set("figure", std::string(metric == Metric::Resistance ? "Median °C/W" : "Median rise"));
    d.set("has_other", !others.empty() || metric == Metric::Resistance);
    d.set("other",
          std::string(metric == Metric::Resistance ? "Median rise (runs)" : "Median °C/W (runs)"));
    const Metric other_metric = metric == Metric::Resistance ? Metric::Rise : Metric::Resistance;
    mu::data rows = mu::data::type::list;
    int rank = 0;
    for (const CoolerRank& r : ranks) {
        mu::data row;
        row.set("rank", std::to_string(++rank));
        row.set("cooling",
                cooling_words(r.cooling_type.empty() ? std::nullopt
                                                     : std::optional(shown(r.cooling_type))));
        row.set("cooler",
                r.cooling_model.empty() ? std::string(NOT_GIVEN) : shown(r.cooling_model));
        row.set("results", std::to_string(r.results));
        row.set("median", board_value(metric, r.median));
        row.set("iqr", board_value(metric, r.q1) + " to " + board_value(metric, r.q3));
        row.set("other_value", other_value(r, others, other_metric));
        const auto newest = board.newest.find({r.cooling_type, r.cooling_model});
        row.set("has_newest", newest != board.newest.end());
        if (newest != board.newest.end()) {
            const SessionRun& run = newest->second.run;
            row.set("newest_href", fill_first(RESULT_PAGE_PATH, percent_encode_segment(run.id)));
            row.set("newest_date", date_text(run.received_ms));
        }
        rows.push_back(row);
    }
    d.set("rows", rows);
    return d;
}

// The id of the machine's run before the current one with the same test, if any (runs newest
// first).
std::optional<std::string> previous_run(const std::vector<SessionRun>& runs,
                                        const std::string& current) {
    auto at = std::find_if(runs.begin(), runs.end(),
                           [&](const SessionRun& run) { return run.id == current; });
    if (at == runs.end()) {
        return std::nullopt;
    }
    const auto before = std::find_if(
        at + 1, runs.end(), [&](const SessionRun& run) { return run.test_type == at->test_type; });
    return before == runs.end() ? std::nullopt : std::optional(before->id);
}

mu::data side_rows(const SideBySide& table) {
    mu::data rows = mu::data::type::list;
    for (const SideRow& row : table.rows) {
        mu::data r;
        r.set("label", row.label);
        r.set("slug", row.slug);
        r.set("word", row.best_word);
        mu::data cells = mu::data::type::list;
        for (std::size_t i = 0; i < row.cells.size(); ++i) {
            const SideCell& cell = row.cells[i];
            mu::data c;
            c.set("n", std::to_string(i + 1));
            c.set("text", cell.text);
            c.set("has_difference", !cell.difference.empty());
            c.set("difference", cell.difference);
            c.set("best", cell.best);
            cells.push_back(c);
        }
        r.set("cells", cells);
        rows.push_back(r);
    }
    return rows;
}

// How the site names a kind of model and where its pages are.
struct KindWords {
    ModelKind kind;
    const char* slug;
    const char* one;
    const char* many;
    const char* many_lower;
    std::string_view list;
    std::string_view board;
};

constexpr KindWords KINDS[] = {
    {ModelKind::Cpu, "cpu", "CPU", "CPUs", "CPUs", CPU_LIST_PATH, CPU_PAGE_PATH},
    {ModelKind::Gpu, "gpu", "GPU", "GPUs", "GPUs", GPU_LIST_PATH, GPU_PAGE_PATH},
    {ModelKind::Laptop, "laptop", "laptop", "Laptops", "laptops", LAPTOP_LIST_PATH,
     LAPTOP_PAGE_PATH},
};

const KindWords& words_of(ModelKind kind) {
    for (const KindWords& words : KINDS) {
        if (words.kind == kind) {
            return words;
        }
    }
    return KINDS[0];
}

mu::data model_rows(const std::vector<ModelCount>& models) {
    mu::data rows = mu::data::type::list;
    for (const ModelCount& model : models) {
        mu::data row;
        row.set("name", shown(model.name));
        row.set("href", fill_first(words_of(model.kind).board, percent_encode_segment(model.name)));
        row.set("results", std::to_string(model.results));
        row.set("results_text", count_text(model.results, "result", "results"));
        rows.push_back(row);
    }
    return rows;
}

// Sets the chart of the results' main parts' temperatures, one line each.
void set_overlay(mu::data& d, const std::vector<StoredSubmission>& results) {
    std::vector<OverlayLine> lines;
    for (std::size_t i = 0; i < results.size(); ++i) {
        const SubmissionPayload& p = results[i].payload;
        if (!p.record) {
            continue;
        }
        const bool gpu = main_part(p) == "gpu";
        const std::string n = std::to_string(i + 1);
        lines.push_back({&*p.record, gpu ? &LoadRecord::gpuTemp : &LoadRecord::cpuTemp,
                         "Result " + n + ": " + (gpu ? "GPU" : "CPU") + " temperature",
                         "run-" + n});
    }
    const std::optional<RecordChart> chart = draw_overlay_chart(lines);
    d.set("has_chart", chart.has_value());
    if (!chart) {
        return;
    }
    d.set("chart", chart->svg);
    mu::data legend = mu::data::type::list;
    for (const ChartSeries& series : chart->series) {
        mu::data row;
        row.set("class", series.css_class);
        row.set("label", series.label);
        row.set("min", series.min);
        row.set("avg", series.avg);
        row.set("max", series.max);
        legend.push_back(row);
    }
    d.set("legend", legend);
}

std::string search_form(const std::string& value) {
    mu::data d;
    d.set("action", std::string(SEARCH_PATH));
    d.set("name", std::string(SEARCH_QUERY));
    d.set("value", value);
    d.set("max", std::to_string(SEARCH_TEXT_BYTES));
    return render("search_form", d);
}

// The model a listed result is about, and the kind whose board it is on: its laptop model for a
// laptop, else the GPU's (grouped) for a GPU test, else the CPU's.
std::optional<std::pair<ModelKind, std::string>> subject_of(const ListedResult& result) {
    if (result.laptop_model) {
        return std::pair(ModelKind::Laptop, *result.laptop_model);
    }
    if (result.run.test_type == "gpu" && result.gpu_model) {
        return std::pair(ModelKind::Gpu, result.run.figures.gpu_group.value_or(*result.gpu_model));
    }
    if (result.cpu_model) {
        return std::pair(ModelKind::Cpu, *result.cpu_model);
    }
    return std::nullopt;
}

// The table of listed results; their temperatures are the board's part's (the CPU's on a CPU
// board, the GPU's on a GPU board), else each result's main part's.
std::string results_table(const std::vector<ListedResult>& results, std::optional<ModelKind> board,
                          std::string_view empty) {
    mu::data rows = mu::data::type::list;
    for (const ListedResult& result : results) {
        const SessionRun& run = result.run;
        const bool gpu = board ? *board == ModelKind::Gpu : run.test_type == "gpu";
        const PartFigures& part = gpu ? run.figures.gpu : run.figures.cpu;
        mu::data r;
        r.set("href", fill_first(RESULT_PAGE_PATH, percent_encode_segment(run.id)));
        r.set("date", date_text(run.received_ms));
        const auto subject = subject_of(result);
        r.set("has_model_href", subject.has_value());
        r.set("model", subject ? shown(subject->second) : std::string(NOT_GIVEN));
        if (subject) {
            r.set("model_href", model_href(subject->first, subject->second));
        }
        r.set("test", test_words(shown(run.test_type)));
        r.set("cooler", cooler_text(run));
        r.set("room", temperature_text(run.ambient_temp));
        r.set("temp", temperature_text(part.temp));
        r.set("rise", rise_text(run.ambient_temp, part.temp));
        rows.push_back(r);
    }
    mu::data d;
    d.set("has_rows", !results.empty());
    d.set("rows", rows);
    d.set("empty", std::string(empty));
    return render("results_table", d);
}

}  // namespace

std::string compare_path(const std::vector<std::string>& ids) {
    std::string segments;
    for (const std::string& id : ids) {
        segments += (segments.empty() ? "" : "/") + percent_encode_segment(id);
    }
    return fill_first(COMPARE_PAGE_PATH, segments);
}

std::string compare_page(const std::vector<StoredSubmission>& results) {
    const SideBySide table = side_by_side(results);
    mu::data d;
    const std::string count = std::to_string(results.size());
    d.set("count", count);
    mu::data columns = mu::data::type::list;
    for (std::size_t i = 0; i < results.size(); ++i) {
        const SubmissionPayload& p = results[i].payload;
        const bool gpu = main_part(p) == "gpu";
        mu::data c;
        c.set("n", std::to_string(i + 1));
        c.set("href", result_href(results[i].id));
        c.set("subject",
              shown_or(gpu ? p.gpuModel : p.cpuModel, gpu ? "Unknown GPU" : "Unknown CPU"));
        c.set("date", date_text(results[i].received_ms));
        columns.push_back(c);
    }
    d.set("columns", columns);
    d.set("rows", side_rows(table));
    mu::data cautions = mu::data::type::list;
    for (const std::string& caution : table.cautions) {
        cautions.push_back(caution);
    }
    d.set("cautions", cautions);
    set_overlay(d, results);
    return page(count + " results side by side", render("compare", d),
                "Temperatures, rises over the room, power and °C per watt of " + count +
                    " calorimon results side by side, with their differences.");
}

std::string result_page(const StoredSubmission& result, const Comparison& comparison,
                        const std::vector<SessionRun>& runs) {
    const SubmissionPayload& p = result.payload;
    mu::data d;
    const std::string part = main_part(p);
    const auto& model = part == "gpu" ? p.gpuModel : p.cpuModel;
    const std::string subject = shown_or(model, part == "gpu" ? "Unknown GPU" : "Unknown CPU");
    d.set("subject", subject);
    d.set("test", test_words(shown(p.testType)));
    d.set("duration", duration_text(p.testDuration));
    d.set("date", second_text(result.received_ms));
    const std::string headline = set_headline(d, result, comparison);
    set_chart(d, p);
    set_machine(d, p);
    mu::data temps = mu::data::type::list;
    for (const char* each : {"cpu", "gpu"}) {
        if (part_loaded(p, each)) {
            temps.push_back(temperature_row(p, each));
        }
    }
    d.set("temps", temps);
    mu::data parts = mu::data::type::list;
    for (const auto* compared : {&comparison.cpu, &comparison.gpu}) {
        // the first of its kind has nothing to be compared with: its headline says so
        if (*compared && (*compared)->all.standing.others > 0) {
            parts.push_back(part_data(**compared));
        }
    }
    d.set("parts", parts);
    d.set("has_runs", runs.size() > 1);
    d.set("runs", runs_data(runs, result.id));
    const auto previous = previous_run(runs, result.id);
    d.set("has_previous", previous.has_value());
    d.set("compare_href", previous ? compare_path({*previous, result.id}) : std::string());
    return page(subject + " under " + test_words(shown(p.testType)) + " load", render("result", d),
                headline);
}

std::string debug_page(const StoredDebugLog& log) {
    const DebugLogPayload& p = log.payload;
    mu::data d;
    d.set("version", shown(p.cliVersion));
    d.set("date", date_text(log.received_ms));
    d.set("cpu", shown_or(p.cpuModel, NOT_MEASURED));
    d.set("gpu", shown_or(p.gpuModel, NOT_MEASURED));
    d.set("os", shown_or(p.os, NOT_MEASURED));
    d.set("log", shown(p.log));
    return page("Diagnostic log", render("debug", d),
                "What the calorimon tool saw of a machine's sensors and load, as it sent it.");
}

std::string cooler_page(const std::string& cpu_model, const CoolerBoard& board,
                        std::int64_t results, const std::vector<ListedResult>& latest) {
    mu::data d;
    d.set("results_text", count_text(results, "plausible result", "plausible results"));
    d.set("latest", results_table(latest, ModelKind::Cpu, "No plausible result of this CPU yet."));
    d.set("list_href", std::string(CPU_LIST_PATH));
    d.set("cpu", shown(cpu_model));
    d.set("minimum", std::to_string(LEADERBOARD_MIN_RESULTS));
    mu::data tables = mu::data::type::list;
    tables.push_back(board_table(
        "By thermal resistance", "resistance",
        "Steady-state runs with the CPU's power known: degrees above the room per watt, lower is "
        "better. Coolers with at least " +
            std::to_string(LEADERBOARD_MIN_RESULTS) + " such runs.",
        board.by_resistance, Metric::Resistance, board.by_rise, board));
    tables.push_back(board_table(
        "By rise over room at steady state", "rise",
        "Steady-state runs: the CPU's temperature over the last minute minus the room's. Coolers "
        "with at least " +
            std::to_string(LEADERBOARD_MIN_RESULTS) + " such runs.",
        board.by_rise, Metric::Rise, board.by_resistance, board));
    tables.push_back(board_table(
        "Single readings", "single",
        "Runs without a record (older versions of the tool): one reading at the end of the load "
        "minus the room's temperature. Not comparable with the steady-state tables above.",
        board.single_readings, Metric::Rise, {}, board));
    d.set("tables", tables);
    return page("Coolers for " + shown(cpu_model), render("coolers", d),
                "How far each cooler lets the " + shown(cpu_model) +
                    " rise above room temperature under load, by thermal resistance and rise.");
}

std::string delete_page(const DeleteSubject& subject, std::string_view action,
                        std::string_view refused) {
    mu::data d;
    d.set("noun", std::string(subject.noun));
    d.set("counted", subject.counted);
    d.set("action", std::string(action));
    if (!refused.empty()) {
        d.set("refused", std::string(refused));
    }
    return page("Delete this " + std::string(subject.noun), render("delete", d),
                "Where the owner of a " + std::string(subject.noun) + " deletes it for good.");
}

std::string deleted_page(const DeleteSubject& subject) {
    mu::data d;
    d.set("noun", std::string(subject.noun));
    d.set("counted", subject.counted);
    return page("Deleted", render("deleted", d),
                "The " + std::string(subject.noun) + " was deleted by its owner.");
}

std::string not_found_page(std::string_view message) {
    mu::data d;
    d.set("message", std::string(message));
    d.set("home", std::string(HOME_PATH));
    d.set("cpus", std::string(CPU_LIST_PATH));
    d.set("gpus", std::string(GPU_LIST_PATH));
    d.set("laptops", std::string(LAPTOP_LIST_PATH));
    d.set("search", std::string(SEARCH_PATH));
    return page("Not found", render("not_found", d), std::string(message));
}

std::string model_not_found_page(ModelKind kind) {
    return not_found_page("No plausible result of this " + std::string(words_of(kind).one) +
                          " model has been sent yet.");
}

std::string model_href(ModelKind kind, std::string_view name) {
    return fill_first(words_of(kind).board, percent_encode_segment(name));
}

std::string model_list_href(ModelKind kind, ModelOrder order, std::int64_t page) {
    std::string query;
    if (order == ModelOrder::Name) {
        query = std::string(SORT_QUERY) + "=" + std::string(SORT_BY_NAME);
    }
    if (page > 1) {
        query += (query.empty() ? "" : "&") + std::string(PAGE_QUERY) + "=" + std::to_string(page);
    }
    return std::string(words_of(kind).list) + (query.empty() ? "" : "?" + query);
}

std::string home_page(const HomeView& view) {
    mu::data kinds = mu::data::type::list;
    for (const KindWords& words : KINDS) {
        mu::data k;
        k.set("slug", std::string(words.slug));
        k.set("one", std::string(words.one));
        k.set("many", std::string(words.many));
        k.set("many_lower", std::string(words.many_lower));
        k.set("list_href", std::string(words.list));
        const auto counted = view.results.find(words.kind);
        k.set("results_text",
              count_text(counted == view.results.end() ? 0 : counted->second, "result", "results"));
        const auto top = view.most_tested.find(words.kind);
        const bool has_top = top != view.most_tested.end() && !top->second.empty();
        k.set("has_top", has_top);
        k.set("top", has_top ? model_rows(top->second) : mu::data(mu::data::type::list));
        kinds.push_back(k);
    }
    mu::data d;
    d.set("search_form", search_form(""));
    d.set("kinds", kinds);
    d.set("latest", results_table(view.latest, std::nullopt, "No result has been sent yet."));
    return page("Thermal results of CPUs, GPUs and laptops", render("home", d),
                "How far CPUs, GPUs and laptops rise above room temperature under load, from "
                "results sent by the calorimon tool, compared model by model.");
}

std::string model_list_page(const ModelListView& view) {
    const KindWords& words = words_of(view.kind);
    mu::data d;
    d.set("one", std::string(words.one));
    d.set("many", std::string(words.many));
    const bool by_name = view.order == ModelOrder::Name;
    d.set("order_words", std::string(by_name ? "by name" : "most results first"));
    d.set("name_href", model_list_href(view.kind, ModelOrder::Name, 1));
    d.set("count_href", model_list_href(view.kind, ModelOrder::Count, 1));
    d.set("has_rows", !view.models.empty());
    d.set("rows", model_rows(view.models));
    d.set("paged", view.page > 1 || view.more);
    d.set("page", std::to_string(view.page));
    d.set("has_prev", view.page > 1);
    d.set("prev_href", model_list_href(view.kind, view.order, view.page - 1));
    d.set("has_next", view.more);
    d.set("next_href", model_list_href(view.kind, view.order, view.page + 1));
    std::string title = words.many;
    if (view.page > 1) {
        title += ", page " + std::to_string(view.page);
    }
    return page(title, render("models", d),
                "Every " + std::string(words.one) +
                    " model with results sent by the calorimon tool, and how many.");
}

std::string search_page(std::string_view text,
                        const std::optional<std::vector<ModelCount>>& found) {
    mu::data d;
    const std::string query = shown(text);
    d.set("search_form", search_form(query));
    d.set("searched", found.has_value());
    d.set("query", query);
    mu::data rows = mu::data::type::list;
    for (const ModelCount& model : found.value_or(std::vector<ModelCount>{})) {
        mu::data row;
        row.set("kind", std::string(words_of(model.kind).one));
        row.set("name", shown(model.name));
        row.set("href", model_href(model.kind, model.name));
        row.set("results", std::to_string(model.results));
        rows.push_back(row);
    }
    const std::size_t count = found ? found->size() : 0;
    d.set("has_rows", count > 0);
    d.set("rows", rows);
    d.set("count", std::to_string(count));
    d.set("capped", static_cast<std::int64_t>(count) >= SEARCH_HITS);
    return page(found ? "Search: " + query : std::string("Search models"), render("search", d),
                "Find the CPU, GPU and laptop models with results sent by the calorimon tool.");
}

std::string model_page(ModelKind kind, const std::string& name, std::int64_t results,
                       const std::vector<ListedResult>& latest) {
    const KindWords& words = words_of(kind);
    mu::data d;
    const std::string title = (kind == ModelKind::Laptop ? "Laptop " : "") + shown(name);
    d.set("title", title);
    d.set("one", std::string(words.one));
    d.set("laptop", kind == ModelKind::Laptop);
    d.set("results_text", count_text(results, "plausible result", "plausible results"));
    d.set("list_href", std::string(words.list));
    d.set("latest", results_table(latest, kind, "No plausible result of this model yet."));
    return page(title, render("model", d),
                "Results of the " + shown(name) +
                    " sent by the calorimon tool: how far it rises "
                    "above room temperature under load.");
}

std::string trouble_page(std::string_view heading, std::string_view message) {
    mu::data d;
    d.set("heading", std::string(heading));
    d.set("message", std::string(message));
    return page(std::string(heading), render("trouble", d), std::string(message));
}

std::string_view stylesheet() {
    return page_asset("style.css");
}

const std::string& stylesheet_href() {
    static const std::string href = [] {
        char digest[17];
        std::snprintf(digest, sizeof digest, "%016llx",
                      static_cast<unsigned long long>(fnv1a_64(stylesheet())));
        return std::string(STYLESHEET_PATH) + "?v=" + digest;
    }();
    return href;
}

std::string_view icon() {
    return page_asset("favicon.svg");
}

std::string_view robots_text() {
    return page_asset("robots.txt");
}

}  // namespace calorimon::server
