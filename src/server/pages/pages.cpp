#include "server/pages/pages.h"

#include <kainjow/mustache.hpp>

#include <cstdio>
#include <map>
#include <memory>

#include "common/protocol/paths.h"
#include "common/util/encoding.h"
#include "common/util/text.h"
#include "common/util/utc_time.h"
#include "server/pages/assets.h"
#include "server/pages/histogram.h"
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

std::string page(const std::string& title, const std::string& body) {
    mu::data data;
    data.set("title", title);
    data.set("body", body);
    data.set("stylesheet", std::string(STYLESHEET_PATH));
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

mu::data histogram_data(const std::vector<HistogramBin>& bins, double value, mu::data view) {
    const HistogramDrawing drawing = draw_histogram(bins, HISTOGRAM_BIN_C, value);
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
    view.set("bars", bars);
    view.set("marker_x", drawing.marker_x);
    view.set("low_label", drawing.low_label);
    view.set("high_label", drawing.high_label);
    return view;
}

mu::data cohort_data(const PartComparison& part, const CohortView& view, const char* slug,
                     const std::string& heading) {
    mu::data d;
    d.set("part", part.part);
    d.set("slug", slug);
    d.set("heading", heading);
    d.set("others", std::to_string(view.load.others));
    const std::string_view confidence = confidence_word(view.load.others);
    d.set("confidence", std::string(confidence));
    d.set("confidence_class",
          enough_to_compare(view.load.others) ? std::string(confidence) : "few");
    d.set("enough", enough_to_compare(view.load.others));
    d.set("load", temperature_text(part.load));
    d.set("load_pct", std::to_string(view.load.cooler_than.value_or(0)));
    const bool rise_enough = view.rise && part.rise && enough_to_compare(view.rise->others);
    d.set("rise_enough", rise_enough);
    if (rise_enough) {
        d.set("rise", rise_text(0.0, part.rise));
        d.set("rise_pct", std::to_string(view.rise->cooler_than.value_or(0)));
        d.set("rise_others", std::to_string(view.rise->others));
    }
    return histogram_data(view.bins, part.load, std::move(d));
}

mu::data part_data(const PartComparison& part) {
    const std::string who = part.part == "cpu" ? "CPU" : "GPU";
    const bool laptop = part.all.key.grouping == "laptop";
    const std::string name = shown(part.all.key.name);
    mu::data d;
    d.set("part", part.part);
    d.set("title", who + " compared with other " + name + (laptop ? " laptops" : " results"));
    d.set("note", "Plausible " + test_words(part.all.key.test_type) + " tests of the same " +
                      (laptop ? std::string("laptop model") : who + " model") +
                      "; this result is not counted among the others.");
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

mu::data runs_data(const std::vector<SessionRun>& runs) {
    mu::data list = mu::data::type::list;
    for (const SessionRun& run : runs) {
        mu::data r;
        r.set("href", fill_first(RESULT_PAGE_PATH, percent_encode_segment(run.id)));
        r.set("date", date_text(run.received_ms));
        r.set("test", test_words(shown(run.test_type)));
        r.set("cpu_load", temperature_text(run.cpu_temp_load));
        r.set("gpu_load", temperature_text(run.gpu_temp_load));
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
}

}  // namespace

std::string result_page(const StoredSubmission& result, const Comparison& comparison,
                        const std::vector<SessionRun>& runs) {
    const SubmissionPayload& p = result.payload;
    mu::data d;
    const std::string heading =
        shown_or(p.cpuModel, "Unknown CPU") + " under " + test_words(shown(p.testType)) + " load";
    d.set("heading", heading);
    d.set("test", test_words(shown(p.testType)));
    d.set("duration", duration_text(p.testDuration));
    d.set("date", date_text(result.received_ms));
    d.set("implausible", !result.implausible_reasons.empty());
    mu::data reasons = mu::data::type::list;
    for (const std::string& reason : result.implausible_reasons) {
        reasons.push_back(shown(reason));
    }
    d.set("reasons", reasons);
    set_machine(d, p);
    mu::data temps = mu::data::type::list;
    temps.push_back(temperature_row(p, "cpu"));
    temps.push_back(temperature_row(p, "gpu"));
    d.set("temps", temps);
    mu::data parts = mu::data::type::list;
    for (const auto* part : {&comparison.cpu, &comparison.gpu}) {
        if (*part) {
            parts.push_back(part_data(**part));
        }
    }
    d.set("parts", parts);
    d.set("has_runs", !runs.empty());
    d.set("runs", runs_data(runs));
    return page(heading, render("result", d));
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
    return page("Diagnostic log", render("debug", d));
}

std::string cooler_page(const std::string& cpu_model, const std::vector<CoolerRank>& ranks) {
    mu::data d;
    d.set("cpu", shown(cpu_model));
    d.set("minimum", std::to_string(LEADERBOARD_MIN_RESULTS));
    d.set("has_rows", !ranks.empty());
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
        row.set("median", rise_text(0.0, r.median));
        row.set("iqr", temperature_text(r.q3 - r.q1) + " (" + rise_text(0.0, r.q1) + " to " +
                           rise_text(0.0, r.q3) + ")");
        rows.push_back(row);
    }
    d.set("rows", rows);
    return page("Coolers for " + shown(cpu_model), render("coolers", d));
}

std::string not_found_page(std::string_view message) {
    mu::data d;
    d.set("message", std::string(message));
    return page("Not found", render("not_found", d));
}

std::string trouble_page(std::string_view heading, std::string_view message) {
    mu::data d;
    d.set("heading", std::string(heading));
    d.set("message", std::string(message));
    return page(std::string(heading), render("trouble", d));
}

std::string_view stylesheet() {
    return page_asset("style.css");
}

}  // namespace calorimon::server
