#include "server/pages/pages.h"

#include <kainjow/mustache.hpp>

#include <map>
#include <memory>

#include "common/protocol/paths.h"
#include "common/util/encoding.h"
#include "common/util/text.h"
#include "common/util/utc_time.h"
#include "server/domain/figures.h"
#include "server/pages/assets.h"
#include "server/pages/chart.h"
#include "server/pages/headline.h"
#include "server/pages/histogram.h"
#include "server/pages/number_format.h"
#include "server/pages/page_catalog.h"
#include "server/pages/page_text.h"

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

// The page texts of the language, as the templates' `t`.
mu::data texts_data(const PageTexts& t) {
    mu::data texts;
    for (const PageTextField& field : PAGE_TEXT_FIELDS) {
        texts.set(std::string(field.key), std::string(t.*field.text));
    }
    return texts;
}

// The links to the page in each language, the page's own marked.
mu::data switcher_data(Lang current) {
    mu::data list = mu::data::type::list;
    for (const Lang lang : ALL_LANGUAGES) {
        mu::data item;
        item.set("code", std::string(lang_code(lang)));
        item.set("name", std::string(page_texts(lang).language_name));
        item.set("dir", std::string(direction_code(lang)));
        item.set("current", lang == current);
        list.push_back(item);
    }
    return list;
}

// Returns the data every page's template starts from: the texts of its language.
mu::data page_data(const PageLanguage& language) {
    mu::data data;
    data.set("t", texts_data(page_texts(language.lang)));
    return data;
}

// Wraps a page's body: its language, title, the one-sentence description search engines show,
// the stylesheet, icon and the language links.
std::string page(const std::string& title, const std::string& body, const std::string& description,
                 const PageLanguage& language) {
    mu::data data = page_data(language);
    data.set("lang", std::string(lang_code(language.lang)));
    data.set("dir", std::string(direction_code(language.lang)));
    data.set("languages", switcher_data(language.lang));
    data.set("title", title);
    data.set("description", description);
    data.set("body", body);
    data.set("stylesheet", std::string(STYLESHEET_PATH));
    data.set("icon", std::string(ICON_PATH));
    return render("layout", data);
}

// Client text made safe to print: invalid UTF-8 replaced (escaping is the template's job).
std::string shown(std::string_view text) {
    return to_valid_utf8(text);
}

std::string shown_or(const std::optional<std::string>& text, std::string_view absent) {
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

mu::data temperature_row(const SubmissionPayload& p, const std::string& part, const PageTexts& t) {
    const bool cpu = part == "cpu";
    const auto idle = cpu ? p.cpuTempIdle : p.gpuTempIdle;
    const auto load = cpu ? p.cpuTempLoad : p.gpuTempLoad;
    mu::data row;
    row.set("part", part);
    row.set("label", cpu ? "CPU" : "GPU");
    row.set("idle", temperature_text(idle, t));
    row.set("load", temperature_text(load, t));
    row.set("rise_idle", rise_text(idle, load, t));
    row.set("rise_room", rise_text(p.ambientTemp, load, t));
    row.set("usage", usage_text(cpu ? p.cpuUsageMax : p.gpuUsageMax, t));
    return row;
}

// The unit of a metric's values as the page writes them.
std::string_view unit_of(Metric metric) {
    return metric == Metric::Resistance ? "°C/W" : "°C";
}

mu::data histogram_data(const CohortView& view, double value, Metric metric, const PageTexts& t,
                        mu::data d) {
    const HistogramDrawing drawing =
        draw_histogram(view.bins, view.bin_width, value, unit_of(metric), t);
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
        bars.push_back(b);
    }
    d.set("bars", bars);
    d.set("marker_x", drawing.marker_x);
    d.set("low_label", drawing.low_label);
    d.set("high_label", drawing.high_label);
    return d;
}

// The figure a part is ranked by, in words: "thermal resistance 0.31 °C/W" or "rise +52.0 °C".
std::string ranked_value_text(const PartComparison& part, const PageTexts& t) {
    if (part.metric == Metric::Resistance) {
        return fill_numbered(t.ranked_resistance, {resistance_text(part.value, t)});
    }
    return fill_numbered(t.ranked_rise, {rise_text(0.0, part.value, t)});
}

// The histogram's name: what its bars count and how wide they are.
std::string histogram_label(Metric metric, double bin_width, const PageTexts& t) {
    return fill_numbered(metric == Metric::Resistance ? t.histogram_resistance : t.histogram_rise,
                         {short_decimal_text(bin_width, 3, t.decimal_mark)});
}

mu::data cohort_data(const PartComparison& part, const CohortView& view, const char* slug,
                     const std::string& heading, const PageTexts& t) {
    mu::data d;
    d.set("part", part.part);
    d.set("slug", slug);
    d.set("heading", heading);
    const Standing& s = view.standing;
    const std::string others = std::to_string(s.others);
    d.set("others",
          fill_numbered(t.other_results, {"<span class=\"others\">" + others + "</span>"}));
    const std::string_view confidence = confidence_word(s.others);
    d.set("confidence", std::string(confidence_text(s.others, t)));
    d.set("confidence_class", enough_to_compare(s.others) ? std::string(confidence) : "few");
    d.set("enough", enough_to_compare(s.others));
    d.set("standing",
          fill_numbered(t.standing_sentence,
                        {html_escaped(ranked_value_text(part, t)),
                         html_escaped(percent_text(s.cooler_than.value_or(0), t)), others}));
    d.set("has_bins", !view.bins.empty() && s.others > 0);
    const std::string label = histogram_label(part.metric, view.bin_width, t);
    d.set("histogram_aria", fill_numbered(t.histogram_aria, {label}));
    d.set("histogram_caption", fill_numbered(t.histogram_caption, {label}));
    return histogram_data(view, part.value, part.metric, t, std::move(d));
}

mu::data part_data(const PartComparison& part, const PageTexts& t) {
    const std::string who = part.part == "cpu" ? "CPU" : "GPU";
    const bool laptop = part.all.key.grouping == "laptop";
    const std::string name = shown(part.all.key.name);
    mu::data d;
    d.set("part", part.part);
    d.set("title",
          fill_numbered(laptop ? t.compare_title_laptops : t.compare_title_results, {who, name}));
    d.set("note", fill_numbered(t.compare_note, {test_words(part.all.key.test_type, t),
                                                 laptop ? std::string(t.same_laptop_model)
                                                        : fill_numbered(t.same_part_model, {who}),
                                                 reading_words(part.all.key.reading, t)}));
    mu::data cohorts = mu::data::type::list;
    cohorts.push_back(cohort_data(part, part.all, "all", std::string(t.cohort_all), t));
    if (part.same_cooling) {
        const std::string words = cooling_words(part.same_cooling->key.cooling_type, t);
        cohorts.push_back(cohort_data(part, *part.same_cooling, "cooling",
                                      fill_numbered(t.cohort_same_cooling, {words}), t));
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
std::string change_text(const std::vector<SessionRun>& runs, std::size_t index,
                        const PageTexts& t) {
    const RunFigures now = run_figures(runs[index]);
    for (std::size_t i = index + 1; i < runs.size(); ++i) {
        if (runs[i].test_type != runs[index].test_type) {
            continue;
        }
        const RunFigures before = run_figures(runs[i]);
        return now.rise && before.rise ? rise_text(*before.rise, *now.rise, t) : "—";
    }
    return std::string(t.change_first);
}

std::string cooler_text(const SessionRun& run, const PageTexts& t) {
    const std::string type = shown(cooling_words(run.cooling_type, t));
    return run.cooling_model ? type + ": " + shown(*run.cooling_model) : type;
}

mu::data runs_data(const std::vector<SessionRun>& runs, const std::string& current,
                   const PageLanguage& language) {
    const PageTexts& t = page_texts(language.lang);
    mu::data list = mu::data::type::list;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const SessionRun& run = runs[i];
        const RunFigures figures = run_figures(run);
        mu::data r;
        r.set("current", run.id == current);
        r.set("href",
              page_link(fill_first(RESULT_PAGE_PATH, percent_encode_segment(run.id)), language));
        r.set("date", in_line(second_text(run.received_ms), t));
        r.set("this_run", fill_numbered(t.this_run, {in_line(second_text(run.received_ms), t)}));
        r.set("test", test_words(shown(run.test_type), t));
        r.set("cooler", cooler_text(run, t));
        r.set("room", temperature_text(run.ambient_temp, t));
        r.set("temp", temperature_text(figures.temp, t));
        r.set("rise", figures.rise ? rise_text(0.0, figures.rise, t) : std::string(t.not_measured));
        r.set("change", change_text(runs, i, t));
        list.push_back(r);
    }
    return list;
}

void set_machine(mu::data& d, const SubmissionPayload& p, const PageLanguage& language) {
    const PageTexts& t = page_texts(language.lang);
    const std::string_view absent = t.not_measured;
    d.set("has_cpu_link", p.cpuModel.has_value());
    d.set("cpu_href",
          page_link(fill_first(CPU_PAGE_PATH, percent_encode_segment(p.cpuModel.value_or(""))),
                    language));
    d.set("cpu", shown_or(p.cpuModel, absent));
    d.set("cores", p.cpuCores ? std::to_string(*p.cpuCores) : std::string(absent));
    d.set("gpu", shown_or(p.gpuModel, absent));
    d.set("vram", shown_or(p.gpuVram, absent));
    d.set("os", shown_or(p.os, absent));
    d.set("device", shown_or(p.deviceType, absent));
    d.set("laptop", shown_or(p.laptopModel, t.not_given));
    d.set("cooling", shown(cooling_words(p.coolingType, t)));
    d.set("cooler", shown_or(p.coolingModel, t.not_given));
    d.set("room", temperature_text(p.ambientTemp, t));
    d.set("cpu_sensor", shown_or(p.cpuSensor, absent));
    d.set("gpu_sensor", shown_or(p.gpuSensor, absent));
}

// Sets the headline and its explanation; returns the headline.
std::string set_headline(mu::data& d, const StoredSubmission& result, const Comparison& comparison,
                         const PageTexts& t) {
    const ResultFigures& figures = comparison.figures;
    const Headline headline = headline_of(result, comparison, figures, t);
    d.set("headline", shown(headline.sentence));
    d.set("explanation", headline.explanation);
    d.set("first", headline.first_of_kind);
    mu::data more = mu::data::type::list;
    if (result.payload.testType == "both") {
        more.push_back(shown(part_sentence(result, comparison, figures, "gpu", t)));
    }
    d.set("more", more);
    d.set("not_ranked", !comparison.not_ranked.empty());
    mu::data reasons = mu::data::type::list;
    for (const std::string& reason : comparison.not_ranked) {
        reasons.push_back(shown(reason_words(reason, t)));
    }
    d.set("reasons", reasons);
    return shown(headline.sentence);
}

void set_chart(mu::data& d, const SubmissionPayload& p, const PageTexts& t) {
    const std::optional<RecordChart> chart =
        p.record ? draw_record_chart(*p.record, t) : std::nullopt;
    d.set("has_chart", chart.has_value());
    if (!chart) {
        return;
    }
    d.set("chart", chart->svg);
    d.set("chart_caption", fill_numbered(t.chart_caption, {std::to_string(p.record->interval)}));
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
std::string board_value(Metric metric, double value, const PageTexts& t) {
    return metric == Metric::Resistance ? resistance_text(value, t) : rise_text(0.0, value, t);
}

// The other figure of the same cooler, with its count: "0.31 °C/W (4)", or "—".
std::string other_value(const CoolerRank& rank, const std::vector<CoolerRank>& others,
                        Metric metric, const PageTexts& t) {
    for (const CoolerRank& other : others) {
        if (other.cooling_type == rank.cooling_type && other.cooling_model == rank.cooling_model) {
            return board_value(metric, other.median, t) + " (" + std::to_string(other.results) +
                   ")";
        }
    }
    return "—";
}

mu::data board_table(std::string_view title, const char* slug, const std::string& note,
                     const std::vector<CoolerRank>& ranks, Metric metric,
                     const std::vector<CoolerRank>& others, const PageTexts& t) {
    mu::data d;
    d.set("title", std::string(title));
    d.set("slug", std::string(slug));
    d.set("note", note);
    d.set("has_rows", !ranks.empty());
    d.set("figure", std::string(metric == Metric::Resistance ? t.column_median_resistance
                                                             : t.column_median_rise));
    d.set("has_other", !others.empty() || metric == Metric::Resistance);
    d.set("other", std::string(metric == Metric::Resistance ? t.column_other_rise
                                                            : t.column_other_resistance));
    const Metric other_metric = metric == Metric::Resistance ? Metric::Rise : Metric::Resistance;
    mu::data rows = mu::data::type::list;
    int rank = 0;
    for (const CoolerRank& r : ranks) {
        mu::data row;
        row.set("rank", std::to_string(++rank));
        row.set(
            "cooling",
            cooling_words(
                r.cooling_type.empty() ? std::nullopt : std::optional(shown(r.cooling_type)), t));
        row.set("cooler",
                r.cooling_model.empty() ? std::string(t.not_given) : shown(r.cooling_model));
        row.set("results", std::to_string(r.results));
        row.set("median", board_value(metric, r.median, t));
        row.set("iqr", fill_numbered(t.range_to,
                                     {board_value(metric, r.q1, t), board_value(metric, r.q3, t)}));
        row.set("other_value", other_value(r, others, other_metric, t));
        rows.push_back(row);
    }
    d.set("rows", rows);
    return d;
}

}  // namespace

std::string page_link(std::string path, const PageLanguage& language) {
    if (language.in_address) {
        path += "?lang=" + std::string(lang_code(language.lang));
    }
    return path;
}

std::string result_page(const StoredSubmission& result, const Comparison& comparison,
                        const std::vector<SessionRun>& runs, const PageLanguage& language) {
    const PageTexts& t = page_texts(language.lang);
    const SubmissionPayload& p = result.payload;
    mu::data d = page_data(language);
    const std::string part = main_part(p);
    const auto& model = part == "gpu" ? p.gpuModel : p.cpuModel;
    const std::string subject = shown_or(model, part == "gpu" ? t.unknown_gpu : t.unknown_cpu);
    const std::string test = test_words(shown(p.testType), t);
    d.set("subject", subject);
    d.set("test", fill_numbered(t.result_meta_test, {test}));
    d.set("duration", duration_text(p.testDuration, t));
    d.set("date", in_line(second_text(result.received_ms), t));
    const std::string headline = set_headline(d, result, comparison, t);
    set_chart(d, p, t);
    set_machine(d, p, language);
    mu::data temps = mu::data::type::list;
    for (const char* each : {"cpu", "gpu"}) {
        if (part_loaded(p, each)) {
            temps.push_back(temperature_row(p, each, t));
        }
    }
    d.set("temps", temps);
    mu::data parts = mu::data::type::list;
    for (const auto* compared : {&comparison.cpu, &comparison.gpu}) {
        // the first of its kind has nothing to be compared with: its headline says so
        if (*compared && (*compared)->all.standing.others > 0) {
            parts.push_back(part_data(**compared, t));
        }
    }
    d.set("parts", parts);
    d.set("has_runs", runs.size() > 1);
    d.set("runs", runs_data(runs, result.id, language));
    return page(fill_numbered(t.result_title, {subject, test}), render("result", d), headline,
                language);
}

std::string debug_page(const StoredDebugLog& log, const PageLanguage& language) {
    const PageTexts& t = page_texts(language.lang);
    const DebugLogPayload& p = log.payload;
    mu::data d = page_data(language);
    d.set("meta", fill_numbered(t.debug_meta, {html_escaped(shown(p.cliVersion))}));
    d.set("date", in_line(date_text(log.received_ms), t));
    d.set("cpu", shown_or(p.cpuModel, t.not_measured));
    d.set("gpu", shown_or(p.gpuModel, t.not_measured));
    d.set("os", shown_or(p.os, t.not_measured));
    d.set("log", shown(p.log));
    return page(std::string(t.debug_title), render("debug", d), std::string(t.debug_description),
                language);
}

std::string cooler_page(const std::string& cpu_model, const CoolerBoard& board,
                        const PageLanguage& language) {
    const PageTexts& t = page_texts(language.lang);
    const std::string model = shown(cpu_model);
    const std::string minimum = std::to_string(LEADERBOARD_MIN_RESULTS);
    mu::data d = page_data(language);
    d.set("heading", fill_numbered(t.coolers_title, {model}));
    mu::data tables = mu::data::type::list;
    tables.push_back(board_table(t.board_resistance, "resistance",
                                 fill_numbered(t.board_resistance_note, {minimum}),
                                 board.by_resistance, Metric::Resistance, board.by_rise, t));
    tables.push_back(board_table(t.board_rise, "rise", fill_numbered(t.board_rise_note, {minimum}),
                                 board.by_rise, Metric::Rise, board.by_resistance, t));
    tables.push_back(board_table(t.board_single, "single", std::string(t.board_single_note),
                                 board.single_readings, Metric::Rise, {}, t));
    d.set("tables", tables);
    d.set("no_rows", fill_numbered(t.board_no_rows, {minimum}));
    return page(fill_numbered(t.coolers_title, {model}), render("coolers", d),
                fill_numbered(t.coolers_description, {model}), language);
}

std::string not_found_page(PageText message, const PageLanguage& language) {
    const PageTexts& t = page_texts(language.lang);
    mu::data d = page_data(language);
    d.set("message", std::string(t.*message));
    return page(std::string(t.not_found), render("not_found", d), std::string(t.*message),
                language);
}

std::string trouble_page(PageText heading, PageText message, const PageLanguage& language) {
    const PageTexts& t = page_texts(language.lang);
    mu::data d = page_data(language);
    d.set("heading", std::string(t.*heading));
    d.set("message", std::string(t.*message));
    return page(std::string(t.*heading), render("trouble", d), std::string(t.*message), language);
}

std::string_view stylesheet() {
    return page_asset("style.css");
}

std::string_view icon() {
    return page_asset("favicon.svg");
}

std::string_view robots_text() {
    return page_asset("robots.txt");
}

}  // namespace calorimon::server
