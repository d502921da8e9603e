/*
 * Builds the site's HTML pages from results, comparisons and counts that the callers pass in. A
 * page function starts with page_data, which puts the language's texts under `t`, adds its own
 * values, renders its body template and hands the markup to page, which renders the layout around
 * it. Client text is cleaned by shown and escaped by the template, or by html_escaped where a text
 * with markup is put together here. Links between pages go through page_link, which can carry the
 * language along. Two things outlive a call: each thread's parsed templates and the stylesheet's
 * address.
 */
#include "server/pages/pages.h"

#include <kainjow/mustache.hpp>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <tuple>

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
#include "server/pages/number_format.h"
#include "server/pages/page_catalog.h"
#include "server/pages/page_text.h"
#include "server/pages/side_by_side.h"

namespace calorimon::server {
namespace {

namespace mu = kainjow::mustache;

// Renders a built-in template; parsed once per thread, as rendering keeps state in the template.
std::string render(const std::string& name, const mu::data& data) {
    thread_local std::map<std::string, std::unique_ptr<mu::mustache>> parsed;
    // A name not seen yet gets an empty pointer here, which is how the test below knows the
    // template is still to be parsed. If parsing throws, the pointer stays empty and the next call
    // tries again.
    auto& slot = parsed[name];
    if (!slot) {
        slot = std::make_unique<mu::mustache>(std::string(page_asset(name + ".mustache")));
    }
    return slot->render(data);
}

// The page texts of the language, as the templates' `t`.
mu::data texts_data(const PageTexts& t) {
    mu::data texts;
    // Each text is set under its key's name, so a template reads it as `t.not_measured`, and a key
    // renamed in the list must be renamed in the templates too.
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
// the stylesheet, icon, the open data's link and the language links.
std::string page(const std::string& title, const std::string& body, const std::string& description,
                 const PageLanguage& language) {
    mu::data data = page_data(language);
    data.set("lang", std::string(lang_code(language.lang)));
    data.set("dir", std::string(direction_code(language.lang)));
    data.set("languages", switcher_data(language.lang));
    // Title and description arrive as plain text, with no escaping done, while the body is
    // finished markup from another template. A caller that escaped its title first would have it
    // escaped twice.
    data.set("title", title);
    data.set("description", description);
    data.set("body", body);
    data.set("stylesheet", stylesheet_href());
    data.set("icon", std::string(ICON_PATH));
    data.set("home", page_link(std::string(HOME_PATH), language));
    data.set("open_data", std::string(EXPORT_README_PATH));
    return render("layout", data);
}

// Client text made safe to print: invalid UTF-8 replaced (escaping is the template's job).
std::string shown(std::string_view text) {
    return to_valid_utf8(text);
}

std::string shown_or(const std::optional<std::string>& text, std::string_view absent) {
    return text ? shown(*text) : std::string(absent);
}

// Cuts date and minutes out of an ISO time: "2026-12-16T17:29:12" gives "2026-12-16 17:29 UTC",
// with characters 0 to 9 for the day and 11 to 15 for the time. second_text takes three more
// characters for the seconds.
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

// Adds the drawing to the record it is given and returns it, so a cohort's words and its bars end
// up together for one template. The record is taken by value, which lets cohort_data move its own
// in. The positions come ready from draw_histogram.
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
std::string ranked_value_text(const PartComparison& part, const PageTexts& t) {
    if (part.metric == Metric::Resistance) {
        return fill_numbered(t.ranked_resistance, {resistance_text(part.value, t)});
    }
    // The value is already a difference, so measuring it from 0.0 only adds the sign and the unit:
    // 52 becomes "+52.0 °C".
    return fill_numbered(t.ranked_rise, {rise_text(0.0, part.value, t)});
}

// The histogram's name: what its bars count and how wide they are.
std::string histogram_label(Metric metric, double bin_width, const PageTexts& t) {
    return fill_numbered(metric == Metric::Resistance ? t.histogram_resistance : t.histogram_rise,
                         {short_decimal_text(bin_width, 3, t.decimal_mark)});
}

// Describes one group of results that a part is compared with. part_data calls it for the whole
// group and, if there is one, for the group with the same cooling, so the slug is what tells the
// two blocks of a part apart.
mu::data cohort_data(const PartComparison& part, const CohortView& view, const char* slug,
                     const std::string& heading, const PageTexts& t) {
    mu::data d;
    d.set("part", part.part);
    d.set("slug", slug);
    d.set("heading", heading);
    const Standing& s = view.standing;
    const std::string others = std::to_string(s.others);
    // The count is put into the sentence as markup, so the template must print `others` unescaped.
    // The span holds a plain number, which leaves nothing in it to escape.
    d.set("others",
          fill_numbered(t.other_results, {"<span class=\"others\">" + others + "</span>"}));
    const std::string_view confidence = confidence_word(s.others);
    d.set("confidence", std::string(confidence_text(s.others, t)));
    // Too few results for a comparison get the class "few", whatever word confidence_word chose;
    // with enough of them the word itself is the class.
    d.set("confidence_class", enough_to_compare(s.others) ? std::string(confidence) : "few");
    d.set("enough", enough_to_compare(s.others));
    // The values go into a text that holds markup, so they are escaped first; `others` is a plain
    // number. A missing cooler_than is written as 0 percent, which is a filler and not a standing.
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
    // A "both" test is judged by its CPU here, as any type other than "gpu" takes the CPU's
    // figures.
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
    // Runs are newest first, so higher indexes are older and the first match is the run just
    // before. Other test types are passed over, as their rises come from a different load.
    for (std::size_t i = index + 1; i < runs.size(); ++i) {
        if (runs[i].test_type != runs[index].test_type) {
            continue;
        }
        const RunFigures before = run_figures(runs[i]);
        // The search ends at the nearest run of the same test even if a rise is missing, and shows
        // a dash instead of comparing with a still older run. A rise of 47.5 followed by one of
        // 50.0 gives "+2.5 °C".
        return now.rise && before.rise ? rise_text(*before.rise, *now.rise, t) : "—";
    }
    return std::string(t.change_first);
}

std::string cooler_text(const SessionRun& run, const PageTexts& t) {
    const std::string type = shown(cooling_words(run.cooling_type, t));
    return run.cooling_model
               ? type + ": " + fill_numbered(t.client_name, {shown(*run.cooling_model)})
               : type;
}

mu::data runs_data(const std::vector<SessionRun>& runs, const std::string& current,
                   const PageLanguage& language) {
    const PageTexts& t = page_texts(language.lang);
    mu::data list = mu::data::type::list;
    // The index is needed because change_text looks from each run towards the older ones; a list
    // sorted otherwise would give wrong changes.
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const SessionRun& run = runs[i];
        const RunFigures figures = run_figures(run);
        mu::data r;
        r.set("current", run.id == current);
        r.set("href", page_link(result_href(run.id), language));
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
    // The address is built even without a CPU model, from an empty name, so this flag says whether
    // there is a model to link to.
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
    // The sentence is set for the body and also returned, because result_page uses it again as the
    // page's description.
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

void set_chart(mu::data& d, const SubmissionPayload& p, const std::optional<RecordChart>& chart,
               const PageTexts& t) {
    d.set("has_chart", chart.has_value());
    // Without a chart the remaining keys stay unset. With one, `p.record` is read below without a
    // test, so a chart may only be passed together with the payload it was drawn from;
    // result_chart returns none for a result without a record, which keeps this rule.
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
    // Type and model must both match, and empty ones match each other, so entries of one type with
    // no model count as the same cooler. The number in brackets counts the results behind the
    // other figure, not those of the row.
    for (const CoolerRank& other : others) {
        if (other.cooling_type == rank.cooling_type && other.cooling_model == rank.cooling_model) {
            return board_value(metric, other.median, t) + " (" + std::to_string(other.results) +
                   ")";
        }
    }
    return "—";
}

// Makes one leaderboard from a ranking whose order is taken as it is. The metric decides the
// units, the headings and what the extra column shows: a resistance table adds the rises found in
// `others`, a rise table adds resistances. cooler_page therefore passes the two rankings
// crosswise.
mu::data board_table(std::string_view title, const char* slug, const std::string& note,
                     const std::vector<CoolerRank>& ranks, Metric metric,
                     const std::vector<CoolerRank>& others, const CoolerBoard& board,
                     const PageLanguage& language) {
    const PageTexts& t = page_texts(language.lang);
    mu::data d;
    d.set("title", std::string(title));
    d.set("slug", std::string(slug));
    d.set("note", note);
    d.set("has_rows", !ranks.empty());
    d.set("figure", std::string(metric == Metric::Resistance ? t.column_median_resistance
                                                             : t.column_median_rise));
    // A resistance table keeps the extra column even with no rises to show, filled with dashes. A
    // rise table drops it when `others` is empty, which is how the table of single readings goes
    // without one.
    d.set("has_other", !others.empty() || metric == Metric::Resistance);
    d.set("other", std::string(metric == Metric::Resistance ? t.column_other_rise
                                                            : t.column_other_resistance));
    const Metric other_metric = metric == Metric::Resistance ? Metric::Rise : Metric::Resistance;
    mu::data rows = mu::data::type::list;
    // If the limit were 50, a ranking of 62 would list 50 rows and set has_more, and one of 20
    // would list 20 and not. Taking the smaller number also keeps the end of the loop inside the
    // vector.
    const std::size_t listed = std::min(ranks.size(), LEADERBOARD_SHOWN);
    d.set("has_more", ranks.size() > listed);
    d.set("more",
          fill_numbered(t.board_shown, {std::to_string(listed), std::to_string(ranks.size())}));
    int rank = 0;
    for (auto at = ranks.begin(); at != ranks.begin() + listed; ++at) {
        const CoolerRank& r = *at;
        mu::data row;
        row.set("rank", std::to_string(++rank));
        // An empty string stands for an absent type or model here. The type is turned into nullopt
        // because that is what makes cooling_words say "not given".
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
        // The lookup uses the stored type and model, not the cleaned ones shown above: cleaning
        // may change bytes, and the changed key would miss its entry.
        const auto newest = board.newest.find({r.cooling_type, r.cooling_model});
        row.set("has_newest", newest != board.newest.end());
        if (newest != board.newest.end()) {
            const SessionRun& run = newest->second.run;
            row.set("newest_href", page_link(result_href(run.id), language));
            row.set("newest_date", in_line(date_text(run.received_ms), t));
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
    // Finds the current run and then the next older one of the same test. change_text follows the
    // same rule, so the comparison link and the change column speak of the same run. A result that
    // is not among the runs has no previous one.
    auto at = std::find_if(runs.begin(), runs.end(),
                           [&](const SessionRun& run) { return run.id == current; });
    if (at == runs.end()) {
        return std::nullopt;
    }
    const auto before = std::find_if(
        at + 1, runs.end(), [&](const SessionRun& run) { return run.test_type == at->test_type; });
    return before == runs.end() ? std::nullopt : std::optional(before->id);
}

mu::data side_rows(const SideBySide& table, const PageTexts& t) {
    mu::data rows = mu::data::type::list;
    for (const SideRow& row : table.rows) {
        mu::data r;
        r.set("label", row.label);
        r.set("slug", row.slug);
        r.set("word", row.best_word);
        mu::data cells = mu::data::type::list;
        // Cells follow the order of the compared results, so cell i belongs to the column that
        // compare_page numbers i + 1. An empty difference means there is none, and the flag tells
        // the template so.
        for (std::size_t i = 0; i < row.cells.size(); ++i) {
            const SideCell& cell = row.cells[i];
            mu::data c;
            c.set("result_n", fill_numbered(t.compare_result_n, {std::to_string(i + 1)}));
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

// How the site names a kind of model, the texts that name it and where its pages are.
struct KindWords {
    // The PageText members point at fields of PageTexts and hold no words, so one constant table
    // serves every language; `t.*words.many` gives the text once the language is known.
    ModelKind kind;
    const char* slug;
    PageText one;          // "CPU", in a table's cell
    PageText many;         // "CPUs", as a heading or link
    PageText most_tested;  // the home page's heading of the most-tested models
    PageText none_yet;     // the home page's words for no results of the kind
    PageText every_model;  // the link to the kind's list
    PageText list_note;    // what the kind's list holds, "{1}" its order
    PageText list_empty;   // the list's words for no models
    PageText list_about;   // the list's description
    PageText not_found;    // the board's words for a model without results
    PageText board_note;   // what the board lists, "{1}" the count of results
    std::string_view list;
    // A pattern into which model_href puts the encoded model name, while `list` is a complete
    // address.
    std::string_view board;
};

// The order here is the order of the blocks on the home page. Entries are filled by position and
// many neighbours have the same type, so two texts in the wrong order would compile and show each
// other's words.
constexpr KindWords KINDS[] = {
    {ModelKind::Cpu, "cpu", &PageTexts::kind_cpu, &PageTexts::kind_cpus,
     &PageTexts::most_tested_cpus, &PageTexts::no_results_cpu, &PageTexts::every_cpu_model,
     &PageTexts::list_note_cpu, &PageTexts::list_empty_cpu, &PageTexts::list_about_cpu,
     &PageTexts::no_model_cpu, &PageTexts::cpu_results_note, CPU_LIST_PATH, CPU_PAGE_PATH},
    {ModelKind::Gpu, "gpu", &PageTexts::kind_gpu, &PageTexts::kind_gpus,
     &PageTexts::most_tested_gpus, &PageTexts::no_results_gpu, &PageTexts::every_gpu_model,
     &PageTexts::list_note_gpu, &PageTexts::list_empty_gpu, &PageTexts::list_about_gpu,
     &PageTexts::no_model_gpu, &PageTexts::board_note_gpu, GPU_LIST_PATH, GPU_PAGE_PATH},
    {ModelKind::Laptop, "laptop", &PageTexts::kind_laptop, &PageTexts::kind_laptops,
     &PageTexts::most_tested_laptops, &PageTexts::no_results_laptop, &PageTexts::every_laptop_model,
     &PageTexts::list_note_laptop, &PageTexts::list_empty_laptop, &PageTexts::list_about_laptop,
     &PageTexts::no_model_laptop, &PageTexts::board_note_laptop, LAPTOP_LIST_PATH,
     LAPTOP_PAGE_PATH},
};

const KindWords& words_of(ModelKind kind) {
    for (const KindWords& words : KINDS) {
        if (words.kind == kind) {
            return words;
        }
    }
    // A kind with no entry would get the CPU's words and addresses, so a new ModelKind needs its
    // own row in KINDS.
    return KINDS[0];
}

// Returns "1 result" or "2 results" in the language, from its texts for one and for more.
std::string count_words(std::int64_t count, PageText one, PageText many, const PageTexts& t) {
    // Only exactly 1 takes the singular text; 0 goes with the plural, as in "0 results".
    return fill_numbered(count == 1 ? t.*one : t.*many, {std::to_string(count)});
}

mu::data model_rows(const std::vector<ModelCount>& models, const PageLanguage& language) {
    const PageTexts& t = page_texts(language.lang);
    mu::data rows = mu::data::type::list;
    for (const ModelCount& model : models) {
        mu::data row;
        row.set("name", shown(model.name));
        // The link is made from the stored name, not the cleaned one, because the address has to
        // lead back to the same model.
        row.set("href", page_link(model_href(model.kind, model.name), language));
        row.set("results", std::to_string(model.results));
        row.set("results_text",
                count_words(model.results, &PageTexts::results_one, &PageTexts::results_many, t));
        rows.push_back(row);
    }
    return rows;
}

// Sets the chart of the results' main parts' temperatures, one line each.
void set_overlay(mu::data& d, const std::vector<StoredSubmission>& results, const PageTexts& t) {
    std::vector<OverlayLine> lines;
    // Results without a record have no line, but the numbering goes by position in the list: if
    // the second of three has none, the lines are called 1 and 3, in step with the columns of
    // compare_page.
    for (std::size_t i = 0; i < results.size(); ++i) {
        const SubmissionPayload& p = results[i].payload;
        if (!p.record) {
            continue;
        }
        const bool gpu = main_part(p) == "gpu";
        // The line holds the address of a record inside `results`, with no copy made. This works
        // because the lines live no longer than this function, while the results belong to the
        // caller. The member pointer chooses which temperature series is drawn.
        lines.push_back(
            {&*p.record, gpu ? &LoadRecord::gpuTemp : &LoadRecord::cpuTemp,
             fill_numbered(gpu ? t.overlay_gpu_line : t.overlay_cpu_line, {std::to_string(i + 1)}),
             "run-" + std::to_string(i + 1)});
    }
    const std::optional<RecordChart> chart = draw_overlay_chart(lines, t);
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
        row.set("span",
                fill_numbered(t.overlay_key, {series.label, series.min, series.max, series.avg}));
        legend.push_back(row);
    }
    d.set("legend", legend);
}

// Returns the form as markup for another template to hold. `value` is not cleaned here, so it must
// already be valid UTF-8; search_page passes cleaned text and home_page an empty one.
std::string search_form(const std::string& value, const PageLanguage& language) {
    mu::data d = page_data(language);
    d.set("action", std::string(SEARCH_PATH));
    d.set("name", std::string(SEARCH_QUERY));
    d.set("value", value);
    d.set("max", std::to_string(SEARCH_TEXT_BYTES));
    // The language is handed over as a value of its own instead of through page_link, because a
    // form sent by GET replaces the query of its action address and would drop the "lang" in it.
    d.set("in_address", language.in_address);
    d.set("lang", std::string(lang_code(language.lang)));
    return render("search_form", d);
}

// The model a listed result is about, and the kind whose board it is on: its laptop model for a
// laptop, else the GPU's (grouped) for a GPU test, else the CPU's.
std::optional<std::pair<ModelKind, std::string>> subject_of(const ListedResult& result) {
    // The laptop is asked for first, so a GPU test on a known laptop model leads to the laptop's
    // board.
    if (result.laptop_model) {
        return std::pair(ModelKind::Laptop, *result.laptop_model);
    }
    if (result.run.test_type == "gpu" && result.gpu_model) {
        // The group's name comes before the reported model, which is used when no group is set. A
        // GPU test without a GPU model goes on to the CPU model below.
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
                          std::string_view empty, const PageLanguage& language) {
    const PageTexts& t = page_texts(language.lang);
    mu::data rows = mu::data::type::list;
    for (const ListedResult& result : results) {
        const SessionRun& run = result.run;
        const bool gpu = board ? *board == ModelKind::Gpu : run.test_type == "gpu";
        // This choice affects the temperature and the rise alone; the model in the row and its
        // link come from subject_of, whatever board the table is on.
        const PartFigures& part = gpu ? run.figures.gpu : run.figures.cpu;
        mu::data r;
        r.set("href", page_link(result_href(run.id), language));
        r.set("date", in_line(date_text(run.received_ms), t));
        const auto subject = subject_of(result);
        r.set("has_model_href", subject.has_value());
        r.set("model", subject ? shown(subject->second) : std::string(t.not_given));
        if (subject) {
            r.set("model_href", page_link(model_href(subject->first, subject->second), language));
        }
        r.set("test", test_words(shown(run.test_type), t));
        r.set("cooler", cooler_text(run, t));
        r.set("room", temperature_text(run.ambient_temp, t));
        r.set("temp", temperature_text(part.temp, t));
        r.set("rise", rise_text(run.ambient_temp, part.temp, t));
        rows.push_back(r);
    }
    mu::data d = page_data(language);
    d.set("has_rows", !results.empty());
    d.set("rows", rows);
    d.set("empty", std::string(empty));
    return render("results_table", d);
}

// The place of a test type among a board's groups: the CPU's, the GPU's, then both.
int test_order(const std::string& test_type) {
    // Alphabetical order would put "both" first, hence the numbers. Anything that is neither "cpu"
    // nor "gpu" shares the last place.
    return test_type == "cpu" ? 0 : test_type == "gpu" ? 1 : 2;
}

// The newest of the results (newest first) that belongs to the group, if any.
const ListedResult* newest_of(const ModelGroup& group, const std::vector<ListedResult>& latest) {
    // The first match is the newest, since the list is newest first. Null means that none of the
    // listed results belongs to the group, as when its results are all older than the list
    // reaches. The pointer leads into `latest` and is valid only as long as that vector is
    // unchanged.
    for (const ListedResult& result : latest) {
        const PartFigures& part =
            group.part == "gpu" ? result.run.figures.gpu : result.run.figures.cpu;
        if (result.run.test_type == group.test_type && part.reading == group.reading &&
            part.temp.has_value()) {
            return &result;
        }
    }
    return nullptr;
}

// The rows of a GPU or laptop board's groups: by part, test type (CPU, GPU, both) and reading.
mu::data group_rows(ModelKind kind, std::vector<ModelGroup> groups,
                    const std::vector<ListedResult>& latest, const PageLanguage& language) {
    const PageTexts& t = page_texts(language.lang);
    // The groups came by value, so sorting leaves the caller's order alone. Parts compare as text,
    // which puts "cpu" before "gpu"; the test type and then the reading decide among rows of the
    // same part.
    std::sort(groups.begin(), groups.end(), [](const ModelGroup& a, const ModelGroup& b) {
        return std::tuple(a.part, test_order(a.test_type), a.reading) <
               std::tuple(b.part, test_order(b.test_type), b.reading);
    });
    mu::data rows = mu::data::type::list;
    for (const ModelGroup& group : groups) {
        mu::data row;
        row.set("laptop", kind == ModelKind::Laptop);
        row.set("part", std::string(group.part == "gpu" ? t.kind_gpu : t.kind_cpu));
        row.set("test", test_words(shown(group.test_type), t));
        row.set("reading", reading_text(group.reading, t));
        row.set("results", std::to_string(group.results));
        row.set("median", board_value(Metric::Rise, group.median, t));
        row.set("iqr", fill_numbered(t.range_to, {board_value(Metric::Rise, group.q1, t),
                                                  board_value(Metric::Rise, group.q3, t)}));
        // The number in brackets is with_power, not the group's whole count, as a resistance needs
        // a power figure and may rest on fewer results: "0.31 °C/W (4)" can stand in a row of 9
        // results.
        row.set("resistance", group.resistance
                                  ? board_value(Metric::Resistance, *group.resistance, t) + " (" +
                                        std::to_string(group.with_power) + ")"
                                  : std::string("—"));
        const ListedResult* newest = newest_of(group, latest);
        row.set("has_newest", newest != nullptr);
        if (newest != nullptr) {
            row.set("newest_href", page_link(result_href(newest->run.id), language));
            row.set("newest_date", in_line(date_text(newest->run.received_ms), t));
        }
        rows.push_back(row);
    }
    return rows;
}

// The links of the not-found page: home, the lists and the search.
void set_site_links(mu::data& d, const PageLanguage& language) {
    d.set("home", page_link(std::string(HOME_PATH), language));
    d.set("cpus", page_link(std::string(CPU_LIST_PATH), language));
    d.set("gpus", page_link(std::string(GPU_LIST_PATH), language));
    d.set("laptops", page_link(std::string(LAPTOP_LIST_PATH), language));
    d.set("search", page_link(std::string(SEARCH_PATH), language));
}

// Returns `<a href="href">text</a>` with both escaped.
std::string link_markup(const std::string& href, std::string_view text) {
    // An address with two query values holds an "&", which is written "&amp;" inside the attribute
    // and turned back by the browser. The result is markup, so it may only go into texts that are
    // printed unescaped.
    return "<a href=\"" + html_escaped(href) + "\">" + html_escaped(text) + "</a>";
}

}  // namespace

// Adds the language to an address when in_address is set: with the code "de", "/x" becomes
// "/x?lang=de" and "/x?a=1" becomes "/x?a=1&lang=de". The path must have its whole query by now
// and no fragment, since the language is simply appended. An address that has been through here
// must not come again, or it would carry the language twice.
std::string page_link(std::string path, const PageLanguage& language) {
    if (language.in_address) {
        path += (path.find('?') == std::string::npos ? "?lang=" : "&lang=") +
                std::string(lang_code(language.lang));
    }
    return path;
}

// Each id is encoded by itself and the slashes are put between afterwards, so they remain
// separators: ids "a" and "b" give "a/b". The order of the ids is kept.
std::string compare_path(const std::vector<std::string>& ids) {
    std::string segments;
    for (const std::string& id : ids) {
        segments += (segments.empty() ? "" : "/") + percent_encode_segment(id);
    }
    return fill_first(COMPARE_PAGE_PATH, segments);
}

// Shows results side by side. side_by_side works out the cells and the cautions; this function
// adds the column heads, the overlay chart and the texts. Columns, cells and chart lines are
// numbered by position in `results`, so the steps must all see the same order.
std::string compare_page(const std::vector<StoredSubmission>& results,
                         const PageLanguage& language) {
    const PageTexts& t = page_texts(language.lang);
    const SideBySide table = side_by_side(results, t);
    mu::data d = page_data(language);
    const std::string count = std::to_string(results.size());
    d.set("count", count);
    d.set("meta", fill_numbered(t.compare_meta, {count}));
    d.set("heading", fill_numbered(t.compare_heading, {count}));
    // The words are escaped here because they are wrapped in markup, and the template must print
    // `explain` as it is.
    d.set("explain",
          fill_numbered(t.compare_explain, {"<strong class=\"best-mark\">" +
                                            html_escaped(t.compare_lowest) + "</strong>"}));
    mu::data columns = mu::data::type::list;
    for (std::size_t i = 0; i < results.size(); ++i) {
        const SubmissionPayload& p = results[i].payload;
        const bool gpu = main_part(p) == "gpu";
        const std::string n = std::to_string(i + 1);
        mu::data c;
        c.set("n", n);
        c.set("result_n", fill_numbered(t.compare_result_n, {n}));
        c.set("href", page_link(result_href(results[i].id), language));
        c.set("sent",
              fill_numbered(t.compare_sent, {shown_or(gpu ? p.gpuModel : p.cpuModel,
                                                      gpu ? t.unknown_gpu : t.unknown_cpu),
                                             in_line(date_text(results[i].received_ms), t)}));
        columns.push_back(c);
    }
    d.set("columns", columns);
    d.set("rows", side_rows(table, t));
    mu::data cautions = mu::data::type::list;
    for (const std::string& caution : table.cautions) {
        cautions.push_back(caution);
    }
    d.set("cautions", cautions);
    set_overlay(d, results, t);
    return page(fill_numbered(t.compare_heading, {count}), render("compare", d),
                fill_numbered(t.compare_description, {count}), language);
}
// Prepares the chart that result_page takes as its argument. The language's texts go into the
// drawing, so a chart fits pages of that language only.
std::optional<RecordChart> result_chart(const StoredSubmission& result,
                                        const PageLanguage& language) {
    const auto& record = result.payload.record;
    return record ? draw_record_chart(*record, page_texts(language.lang)) : std::nullopt;
}

// Fills the page of one result. The comparison, the runs and the chart must all belong to
// `result`: the runs are read newest first and searched for its id, and the chart's caption uses
// the record of its payload. The main part chooses the model named in the title, while the tables
// go through both parts.
std::string result_page(const StoredSubmission& result, const Comparison& comparison,
                        const std::vector<SessionRun>& runs,
                        const std::optional<RecordChart>& chart, const PageLanguage& language) {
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
    set_chart(d, p, chart, t);
    set_machine(d, p, language);
    mu::data temps = mu::data::type::list;
    for (const char* each : {"cpu", "gpu"}) {
        if (part_loaded(p, each)) {
            temps.push_back(temperature_row(p, each, t));
        }
    }
    d.set("temps", temps);
    mu::data parts = mu::data::type::list;
    // The loop goes over the addresses of two optionals to avoid copying them; `*compared` is the
    // optional and `**compared` the comparison in it.
    for (const auto* compared : {&comparison.cpu, &comparison.gpu}) {
        // the first of its kind has nothing to be compared with: its headline says so
        if (*compared && (*compared)->all.standing.others > 0) {
            parts.push_back(part_data(**compared, t));
        }
    }
    d.set("parts", parts);
    // One run would be this result alone, so the table needs at least two.
    d.set("has_runs", runs.size() > 1);
    d.set("runs", runs_data(runs, result.id, language));
    const auto previous = previous_run(runs, result.id);
    d.set("has_previous", previous.has_value());
    d.set("compare_href",
          previous ? page_link(compare_path({*previous, result.id}), language) : std::string());
    d.set("delete_href", page_link(fill_first(RESULT_DELETE_PATH, result.id), language));
    return page(fill_numbered(t.result_title, {subject, test}), render("result", d), headline,
                language);
}

std::string debug_page(const StoredDebugLog& log, const PageLanguage& language) {
    const PageTexts& t = page_texts(language.lang);
    const DebugLogPayload& p = log.payload;
    mu::data d = page_data(language);
    // debug_meta holds markup, so the version the client sent is cleaned and then escaped by hand.
    // The client's values below are only cleaned, and escaping them is the template's job.
    d.set("meta", fill_numbered(t.debug_meta, {html_escaped(shown(p.cliVersion))}));
    d.set("date", in_line(date_text(log.received_ms), t));
    d.set("cpu", shown_or(p.cpuModel, t.not_measured));
    d.set("gpu", shown_or(p.gpuModel, t.not_measured));
    d.set("os", shown_or(p.os, t.not_measured));
    d.set("log", shown(p.log));
    return page(std::string(t.debug_title), render("debug", d), std::string(t.debug_description),
                language);
}

// Puts together a CPU's page from its latest results and three leaderboards. The whole board goes
// to board_table besides the single rankings, because the link to a cooler's newest result is
// looked up in it. `results` serves only the note; the tables show the counts of their own rows.
std::string cooler_page(const std::string& cpu_model, const CoolerBoard& board,
                        std::int64_t results, const std::vector<ListedResult>& latest,
                        const PageLanguage& language) {
    const PageTexts& t = page_texts(language.lang);
    const std::string model = shown(cpu_model);
    const std::string minimum = std::to_string(LEADERBOARD_MIN_RESULTS);
    mu::data d = page_data(language);
    d.set("heading", fill_numbered(t.coolers_title, {model}));
    d.set("results_note",
          fill_numbered(t.cpu_results_note, {count_words(results, &PageTexts::plausible_one,
                                                         &PageTexts::plausible_many, t)}));
    d.set("latest", results_table(latest, ModelKind::Cpu, t.no_cpu_result_yet, language));
    d.set("list_href", page_link(std::string(CPU_LIST_PATH), language));
    mu::data tables = mu::data::type::list;
    // The first two tables take each other's ranking as `others`, so a cooler in both shows both
    // figures. The third gets an empty one and so has no extra column.
    tables.push_back(board_table(
        t.board_resistance, "resistance", fill_numbered(t.board_resistance_note, {minimum}),
        board.by_resistance, Metric::Resistance, board.by_rise, board, language));
    tables.push_back(board_table(t.board_rise, "rise", fill_numbered(t.board_rise_note, {minimum}),
                                 board.by_rise, Metric::Rise, board.by_resistance, board,
                                 language));
    tables.push_back(board_table(t.board_single, "single", std::string(t.board_single_note),
                                 board.single_readings, Metric::Rise, {}, board, language));
    d.set("tables", tables);
    d.set("no_rows", fill_numbered(t.board_no_rows, {minimum}));
    return page(fill_numbered(t.coolers_title, {model}), render("coolers", d),
                fill_numbered(t.coolers_description, {model}), language);
}

// The message is used twice, in the body and as the page's description. The other form of this
// function looks the text up in the page's language, for callers that have a key and no words yet.
std::string not_found_page(std::string_view message, const PageLanguage& language) {
    const PageTexts& t = page_texts(language.lang);
    mu::data d = page_data(language);
    d.set("message", std::string(message));
    set_site_links(d, language);
    return page(std::string(t.not_found), render("not_found", d), std::string(message), language);
}

std::string not_found_page(PageText message, const PageLanguage& language) {
    return not_found_page(page_texts(language.lang).*message, language);
}

std::string trouble_page(std::string_view heading, std::string_view message,
                         const PageLanguage& language) {
    mu::data d = page_data(language);
    d.set("heading", std::string(heading));
    d.set("message", std::string(message));
    return page(std::string(heading), render("trouble", d), std::string(message), language);
}

std::string trouble_page(PageText heading, PageText message, const PageLanguage& language) {
    const PageTexts& t = page_texts(language.lang);
    return trouble_page(t.*heading, t.*message, language);
}

// Serves different kinds of things to delete: the subject holds keys of texts, which are looked up
// in the page's language. `action` is used as given, so any language it needs must be in it
// already.
std::string delete_page(const DeleteSubject& subject, std::string_view action,
                        std::string_view refused, const PageLanguage& language,
                        std::string_view names) {
    const PageTexts& t = page_texts(language.lang);
    mu::data d = page_data(language);
    // Left unset when empty: in mustache a missing key counts as false, so a section for it is
    // skipped. `refused` works the same way below.
    if (!names.empty()) {
        d.set("names", std::string(names));
    }
    d.set("heading", std::string(t.*subject.title));
    d.set("permanent", std::string(t.*subject.permanent));
    d.set("token_note", std::string(t.*subject.token_note));
    d.set("counted", subject.counted);
    d.set("action", std::string(action));
    if (!refused.empty()) {
        d.set("refused", std::string(refused));
    }
    return page(std::string(t.*subject.title), render("delete", d),
                std::string(t.*subject.description), language);
}

std::string result_names(const StoredSubmission& result, const PageTexts& t) {
    const SubmissionPayload& p = result.payload;
    const std::string part = main_part(p);
    const auto& model = part == "gpu" ? p.gpuModel : p.cpuModel;
    // Names the cooling by the closest detail there is: the cooler's model, else its type in
    // words, else "not given".
    const std::string cooling = p.coolingModel  ? shown(*p.coolingModel)
                                : p.coolingType ? shown(cooling_words(p.coolingType, t))
                                                : std::string(t.not_given);
    return fill_numbered(
        t.delete_result_names,
        {shown_or(model, part == "gpu" ? t.unknown_gpu : t.unknown_cpu),
         test_words(shown(p.testType), t), in_line(second_text(result.received_ms), t), cooling});
}

std::string deleted_page(const DeleteSubject& subject, const PageLanguage& language) {
    const PageTexts& t = page_texts(language.lang);
    mu::data d = page_data(language);
    d.set("deleted", std::string(t.*subject.deleted));
    d.set("counted", subject.counted);
    return page(std::string(t.deleted_title), render("deleted", d), std::string(t.*subject.deleted),
                language);
}

std::string model_not_found_page(ModelKind kind, const PageLanguage& language) {
    return not_found_page(words_of(kind).not_found, language);
}

std::string model_href(ModelKind kind, std::string_view name) {
    return fill_first(words_of(kind).board, percent_encode_segment(name));
}

// Leaves out what is the default, so the first page by count is the bare list address. By name,
// page 3 gives the sort, an "&" and the page; by count, page 3 gives the page alone. A page of 1
// or less counts as the first.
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

std::string home_page(const HomeView& view, const PageLanguage& language) {
    const PageTexts& t = page_texts(language.lang);
    mu::data kinds = mu::data::type::list;
    for (const KindWords& words : KINDS) {
        mu::data k;
        k.set("slug", std::string(words.slug));
        k.set("many", std::string(t.*words.many));
        k.set("most_tested", std::string(t.*words.most_tested));
        k.set("none_yet", std::string(t.*words.none_yet));
        k.set("every_model", std::string(t.*words.every_model));
        k.set("list_href", page_link(std::string(words.list), language));
        const auto counted = view.results.find(words.kind);
        k.set("results_text", count_words(counted == view.results.end() ? 0 : counted->second,
                                          &PageTexts::results_one, &PageTexts::results_many, t));
        const auto top = view.most_tested.find(words.kind);
        // A missing kind and an empty list both count as no models, and only past this test may
        // `top` be read.
        const bool has_top = top != view.most_tested.end() && !top->second.empty();
        k.set("has_top", has_top);
        k.set("top", has_top ? model_rows(top->second, language) : mu::data(mu::data::type::list));
        kinds.push_back(k);
    }
    mu::data d = page_data(language);
    d.set("search_form", search_form("", language));
    d.set("kinds", kinds);
    // No board is given here, so each row shows the figures of the part its own test type points
    // to.
    d.set("latest", results_table(view.latest, std::nullopt, t.no_result_yet, language));
    return page(std::string(t.home_title), render("home", d), std::string(t.home_description),
                language);
}

std::string model_list_page(const ModelListView& view, const PageLanguage& language) {
    const PageTexts& t = page_texts(language.lang);
    const KindWords& words = words_of(view.kind);
    mu::data d = page_data(language);
    d.set("many", std::string(t.*words.many));
    const bool by_name = view.order == ModelOrder::Name;
    // Both sort links lead to the first page, as a page number in one order points to other models
    // in the other.
    const std::string name_href =
        page_link(model_list_href(view.kind, ModelOrder::Name, 1), language);
    const std::string count_href =
        page_link(model_list_href(view.kind, ModelOrder::Count, 1), language);
    d.set("note", fill_numbered(t.*words.list_note,
                                {std::string(by_name ? t.order_by_name : t.order_by_count)}));
    d.set("sort", fill_numbered(t.sort_sentence, {link_markup(name_href, t.sort_name),
                                                  link_markup(count_href, t.sort_count)}));
    d.set("name_href", name_href);
    d.set("count_href", count_href);
    d.set("empty", std::string(t.*words.list_empty));
    d.set("has_rows", !view.models.empty());
    d.set("rows", model_rows(view.models, language));
    d.set("paged", view.page > 1 || view.more);
    d.set("page_words", fill_numbered(t.page_number, {std::to_string(view.page)}));
    d.set("has_prev", view.page > 1);
    // On the first page this asks for page 0, which model_list_href treats as the first; has_prev
    // is false there.
    d.set("prev_href", page_link(model_list_href(view.kind, view.order, view.page - 1), language));
    d.set("has_next", view.more);
    d.set("next_href", page_link(model_list_href(view.kind, view.order, view.page + 1), language));
    const std::string title =
        view.page > 1 ? fill_numbered(t.list_page_title,
                                      {std::string(t.*words.many), std::to_string(view.page)})
                      : std::string(t.*words.many);
    return page(title, render("models", d), std::string(t.*words.list_about), language);
}

// An absent `found` means that no search was made, and an empty one that the search gave nothing;
// the flag `searched` and the title follow from this.
std::string search_page(std::string_view text, const std::optional<std::vector<ModelCount>>& found,
                        const PageLanguage& language) {
    const PageTexts& t = page_texts(language.lang);
    mu::data d = page_data(language);
    const std::string query = shown(text);
    d.set("search_form", search_form(query, language));
    d.set("searched", found.has_value());
    mu::data rows = mu::data::type::list;
    for (const ModelCount& model : found.value_or(std::vector<ModelCount>{})) {
        mu::data row;
        row.set("kind", std::string(t.*words_of(model.kind).one));
        row.set("name", shown(model.name));
        row.set("href", page_link(model_href(model.kind, model.name), language));
        row.set("results", std::to_string(model.results));
        rows.push_back(row);
    }
    const std::size_t count = found ? found->size() : 0;
    d.set("has_rows", count > 0);
    d.set("rows", rows);
    // A full list may have been cut at the limit, so its count is told as capped. That includes a
    // search with exactly SEARCH_HITS matches, as the two cases look the same from here.
    const bool capped = static_cast<std::int64_t>(count) >= SEARCH_HITS;
    // The sentences are filled with an escaped query, while the title below gets the plain one, as
    // page takes plain titles. Escaped there too, a search for "a&b" would show "a&amp;b" in its
    // title.
    d.set("found", fill_numbered(capped ? t.search_found_capped : t.search_found,
                                 {std::to_string(count), html_escaped(query)}));
    d.set("none", fill_numbered(t.search_none, {html_escaped(query)}));
    return page(found ? fill_numbered(t.search_result_title, {query}) : std::string(t.search_title),
                render("search", d), std::string(t.search_description), language);
}

// Makes the page of one model from its groups, with the words and the list address that KINDS
// holds for its kind. A laptop is named inside a phrase of the language, other models by the bare
// name.
std::string model_page(ModelKind kind, const std::string& name, std::int64_t results,
                       const std::vector<ModelGroup>& groups,
                       const std::vector<ListedResult>& latest, const PageLanguage& language) {
    const PageTexts& t = page_texts(language.lang);
    const KindWords& words = words_of(kind);
    mu::data d = page_data(language);
    const std::string title =
        kind == ModelKind::Laptop ? fill_numbered(t.laptop_title, {shown(name)}) : shown(name);
    d.set("title", title);
    d.set("note",
          fill_numbered(t.*words.board_note, {count_words(results, &PageTexts::plausible_one,
                                                          &PageTexts::plausible_many, t)}));
    d.set("every_model", std::string(t.*words.every_model));
    d.set("list_href", page_link(std::string(words.list), language));
    d.set("latest", results_table(latest, kind, t.no_model_result_yet, language));
    d.set("has_groups", !groups.empty());
    d.set("laptop", kind == ModelKind::Laptop);
    d.set("groups", group_rows(kind, groups, latest, language));
    return page(title, render("model", d), fill_numbered(t.model_description, {shown(name)}),
                language);
}

std::string_view stylesheet() {
    return page_asset("style.css");
}

const std::string& stylesheet_href() {
    // The hash of the stylesheet is part of its address, so a changed stylesheet has a new address
    // and browsers fetch it instead of using a stored copy. It is worked out on the first call and
    // kept; C++ runs this initialiser once even with several threads.
    static const std::string href = [] {
        // Room for the 16 hex digits of 64 bits and the closing zero; %016llx pads a small hash
        // with zeros, so the length stays the same.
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
