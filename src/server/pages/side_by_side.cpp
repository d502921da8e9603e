/*
 * Builds the comparison table of several results in one SideBySide that the helpers append to. The
 * figures of each result are worked out first, then come the rows on machine and test, the CPU
 * rows and the GPU rows, so the order of calls is the order of rows. Facts in words become cells
 * through text_row and numbers through figure_row, which fills in the differences and best marks.
 * The vectors run parallel to the results: index i is the same result throughout, and index 0 is
 * the one the others are measured against.
 */
#include "server/pages/side_by_side.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "common/util/text.h"
#include "server/domain/figures.h"
#include "server/pages/number_format.h"
#include "server/pages/page_text.h"

namespace calorimon::server {
namespace {

// Returns a signed difference with its places and unit, kept in line: "+1,5 °C".
std::string difference_text(double value, int places, std::string_view unit, const PageTexts& t) {
    return in_line(decimal_text(value, places, t.decimal_mark, true) + " " + std::string(unit), t);
}

// Stored text is made valid UTF-8 before it is shown; the fallback is the page's own wording and
// is copied as it is. A text that is present but empty stays empty and does not get the fallback.
std::string shown_or(const std::optional<std::string>& text, std::string_view absent) {
    return text ? to_valid_utf8(*text) : std::string(absent);
}

// How a row of figures writes its values and their differences, and whether it has a best.
struct FigureKind {
    // Takes the optional itself, so the words for an absent value come from this function and not
    // from figure_row.
    std::string (*text)(std::optional<double>, const PageTexts&);
    int places;             // of a difference
    std::string_view unit;  // of a difference
    // False for room temperature and power, whose rows get neither a best word nor a best mark.
    bool lowest_best;
};

// resistance_text is handed a plain number, so the absent case has to be settled here first.
std::string resistance_or(std::optional<double> value, const PageTexts& t) {
    return value ? resistance_text(*value, t) : std::string(t.not_measured);
}

// The values of a rise row already have the room temperature subtracted, so the starting point
// passed here is zero.
std::string rise_from_zero(std::optional<double> value, const PageTexts& t) {
    return rise_text(0.0, value, t);
}

constexpr FigureKind ROOM{temperature_text, 1, "°C", false};
constexpr FigureKind TEMPERATURE{temperature_text, 1, "°C", true};
constexpr FigureKind RISE{rise_from_zero, 1, "°C", true};
constexpr FigureKind POWER{power_text, 0, "W", false};
constexpr FigureKind RESISTANCE{resistance_or, 2, "°C/W", true};

// A row of figures; `loaded[i]` false writes "not loaded" for result i.
SideRow figure_row(std::string label, std::string slug, const FigureKind& kind,
                   const std::vector<std::optional<double>>& values,
                   const std::vector<bool>& loaded, const PageTexts& t) {
    SideRow row{std::move(label), std::move(slug), "", {}};
    std::optional<double> best;
    std::size_t present = 0;
    // For 70.1, absent and 68.4 this ends with best = 68.4 and present = 2, so the third cell is
    // marked and its difference is -1.7.
    for (const auto& value : values) {
        if (value) {
            best = best ? std::min(*best, *value) : *value;
            ++present;
        }
    }
    // A lone value is trivially the lowest, so a mark needs at least two. It also means that best
    // holds a value wherever it is read below.
    const bool marks = kind.lowest_best && present >= 2;
    if (marks) {
        row.best_word = std::string(t.compare_lowest);
    }
    // `loaded` needs an entry for each value, since both are read at the same index.
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The loaded flag is looked at before the value, so a part that was not under load reads
        // differently from one that was loaded but not measured.
        SideCell cell{loaded[i] ? kind.text(values[i], t) : std::string(t.side_not_loaded), "",
                      false};
        // When the first result has no value, the whole row goes without differences; no other
        // result takes its place as the base.
        if (i > 0 && values[i] && values[0]) {
            cell.difference = difference_text(*values[i] - *values[0], kind.places, kind.unit, t);
        }
        // values are rounded to their unit's decimals, so equal ones compare equal
        cell.best = marks && values[i] && *values[i] == *best;
        row.cells.push_back(std::move(cell));
    }
    return row;
}

SideRow text_row(std::string label, std::string slug, std::vector<std::string> texts) {
    SideRow row{std::move(label), std::move(slug), "", {}};
    for (std::string& text : texts) {
        row.cells.push_back({std::move(text), "", false});
    }
    return row;
}

std::string cooler_text(const SubmissionPayload& p, const PageTexts& t) {
    const std::string type = to_valid_utf8(cooling_words(p.coolingType, t));
    return p.coolingModel ? type + ": " + to_valid_utf8(*p.coolingModel) : type;
}

// The rows that describe each result's machine and test.
void add_machine_rows(const std::vector<StoredSubmission>& results, const PageTexts& t,
                      SideBySide& table) {
    std::vector<std::string> cpu, gpu, laptop, cooler, test;
    std::vector<std::optional<double>> room;
    // The laptop texts are collected for every result, so the cells stay aligned, but the row is
    // added only if at least one result names a laptop model.
    bool any_laptop = false;
    for (const StoredSubmission& r : results) {
        const SubmissionPayload& p = r.payload;
        cpu.push_back(shown_or(p.cpuModel, t.not_measured));
        gpu.push_back(shown_or(p.gpuModel, t.not_measured));
        laptop.push_back(shown_or(p.laptopModel, t.not_given));
        any_laptop = any_laptop || p.laptopModel.has_value();
        cooler.push_back(cooler_text(p, t));
        test.push_back(test_words(to_valid_utf8(p.testType), t));
        room.push_back(p.ambientTemp);
    }
    table.rows.push_back(text_row(std::string(t.test_cpu), "cpu", std::move(cpu)));
    table.rows.push_back(text_row(std::string(t.test_gpu), "gpu", std::move(gpu)));
    if (any_laptop) {
        table.rows.push_back(
            text_row(std::string(t.fact_laptop_model), "laptop", std::move(laptop)));
    }
    table.rows.push_back(text_row(std::string(t.column_cooling), "cooling", std::move(cooler)));
    table.rows.push_back(text_row(std::string(t.column_test), "test", std::move(test)));
    // Room temperature does not depend on which part was loaded, so every flag is true and an
    // absent value is worded by temperature_text.
    table.rows.push_back(figure_row(std::string(t.side_room), "room", ROOM, room,
                                    std::vector<bool>(results.size(), true), t));
}

std::string joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& text : texts) {
        out += (out.empty() ? "" : ", ") + text;
    }
    return out;
}

// Returns the distinct texts, in their first order.
std::vector<std::string> distinct(const std::vector<std::string>& texts) {
    std::vector<std::string> out;
    for (const std::string& text : texts) {
        // A linear search keeps the first order, which a sorted set would lose: steady, single,
        // steady gives steady, single. The lists hold at most one text per result.
        if (std::find(out.begin(), out.end(), text) == out.end()) {
            out.push_back(text);
        }
    }
    return out;
}

// The rows of one part, when some result loaded it.
void add_part_rows(const std::vector<StoredSubmission>& results,
                   const std::vector<ResultFigures>& figures, const std::string& part,
                   const PageTexts& t, SideBySide& table) {
    const std::string who(part == "cpu" ? t.test_cpu : t.test_gpu);
    std::vector<bool> loaded;
    std::vector<std::string> readings, loaded_readings;
    std::vector<std::optional<double>> temp, rise, power, resistance;
    for (std::size_t i = 0; i < results.size(); ++i) {
        // Any part other than "cpu" is read as the GPU, here and in the label above.
        const PartFigures& f = part == "cpu" ? figures[i].cpu : figures[i].gpu;
        const bool on = part_loaded(results[i].payload, part);
        const auto room = results[i].payload.ambientTemp;
        loaded.push_back(on);
        readings.push_back(on ? reading_text(f.reading, t) : std::string(t.side_not_loaded));
        // Kept apart from `readings` so that "not loaded" does not count as a kind of reading and
        // raise a caution by itself.
        if (on) {
            loaded_readings.push_back(readings.back());
        }
        // Figures of a part that was not loaded are dropped even if present, which keeps them out
        // of the best mark and the differences.
        temp.push_back(on ? f.temp : std::nullopt);
        // The rise needs both the part's temperature and the room's: 72.4 in a room of 21.0 gives
        // 51.4. If either is absent, so is the rise.
        rise.push_back(on && f.temp && room ? std::optional(*f.temp - *room) : std::nullopt);
        power.push_back(on ? f.power : std::nullopt);
        resistance.push_back(on ? f.resistance : std::nullopt);
    }
    // Leaves before any row or caution is added, so a part that no result loaded takes no space in
    // the table.
    if (std::none_of(loaded.begin(), loaded.end(), [](bool on) { return on; })) {
        return;
    }
    table.rows.push_back(
        text_row(fill_numbered(t.side_reading, {who}), part + "-reading", readings));
    table.rows.push_back(figure_row(fill_numbered(t.side_temperature, {who}), part + "-temp",
                                    TEMPERATURE, temp, loaded, t));
    table.rows.push_back(
        figure_row(fill_numbered(t.side_rise, {who}), part + "-rise", RISE, rise, loaded, t));
    table.rows.push_back(
        figure_row(fill_numbered(t.side_power, {who}), part + "-power", POWER, power, loaded, t));
    table.rows.push_back(figure_row(fill_numbered(t.side_resistance, {who}), part + "-resistance",
                                    RESISTANCE, resistance, loaded, t));
    const auto kinds = distinct(loaded_readings);
    // Two or more kinds of reading mean the temperatures were not taken alike, so the caution
    // names the part and the kinds found.
    if (kinds.size() > 1) {
        table.cautions.push_back(fill_numbered(t.side_caution_readings, {who, joined(kinds)}));
    }
}

}  // namespace

SideBySide side_by_side(const std::vector<StoredSubmission>& results, const PageTexts& t) {
    SideBySide table;
    std::vector<ResultFigures> figures;
    std::vector<std::string> tests;
    // Fills `figures` in the order of the results, which add_part_rows relies on when it reads
    // both at one index.
    for (const StoredSubmission& r : results) {
        figures.push_back(figures_of(r.payload));
        tests.push_back(test_words(to_valid_utf8(r.payload.testType), t));
    }
    add_machine_rows(results, t, table);
    add_part_rows(results, figures, "cpu", t, table);
    add_part_rows(results, figures, "gpu", t, table);
    // The worded tests are compared, not the raw types, so two types that read the same on the
    // page count as one.
    const auto kinds = distinct(tests);
    if (kinds.size() > 1) {
        // Put at the front because the part rows may already have added their cautions about
        // readings; the one about tests comes before them.
        table.cautions.insert(table.cautions.begin(),
                              fill_numbered(t.side_caution_tests, {joined(kinds)}));
    }
    return table;
}

}  // namespace calorimon::server
