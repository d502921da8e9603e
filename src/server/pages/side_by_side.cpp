#include "server/pages/side_by_side.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "common/util/text.h"
#include "server/domain/figures.h"
#include "server/pages/page_text.h"

namespace calorimon::server {
namespace {

// What a page says in a part's row for a result whose test did not load the part.
constexpr const char* NOT_LOADED = "not loaded";

std::string formatted(double value, const char* format) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string shown_or(const std::optional<std::string>& text, std::string_view absent) {
    return text ? to_valid_utf8(*text) : std::string(absent);
}

// How a row of figures writes its values and their differences, and whether it has a best.
struct FigureKind {
    std::string (*text)(std::optional<double>);
    const char* difference_format;  // printf format of a signed difference
    bool lowest_best;
};

std::string resistance_text(std::optional<double> value) {
    return value ? formatted(*value, "%.2f °C/W") : std::string(NOT_MEASURED);
}

constexpr FigureKind ROOM{temperature_text, "%+.1f °C", false};
constexpr FigureKind TEMPERATURE{temperature_text, "%+.1f °C", true};
constexpr FigureKind RISE{[](std::optional<double> v) { return rise_text(0.0, v); }, "%+.1f °C",
                          true};
constexpr FigureKind POWER{power_text, "%+.0f W", false};
constexpr FigureKind RESISTANCE{resistance_text, "%+.2f °C/W", true};

// A row of figures; `loaded[i]` false writes "not loaded" for result i.
SideRow figure_row(std::string label, std::string slug, const FigureKind& kind,
                   const std::vector<std::optional<double>>& values,
                   const std::vector<bool>& loaded) {
    SideRow row{std::move(label), std::move(slug), "", {}};
    std::optional<double> best;
    std::size_t present = 0;
    for (const auto& value : values) {
        if (value) {
            best = best ? std::min(*best, *value) : *value;
            ++present;
        }
    }
    const bool marks = kind.lowest_best && present >= 2;
    if (marks) {
        row.best_word = "lowest";
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        SideCell cell{loaded[i] ? kind.text(values[i]) : NOT_LOADED, "", false};
        if (i > 0 && values[i] && values[0]) {
            cell.difference = formatted(*values[i] - *values[0], kind.difference_format);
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

std::string reading_text(Reading reading) {
    switch (reading) {
        case Reading::Steady:
            return "steady";
        case Reading::Unsteady:
            return "still rising";
        case Reading::Single:
            return "single reading";
        case Reading::Board:
            return "board sensor";
    }
    return {};
}

std::string cooler_text(const SubmissionPayload& p) {
    const std::string type = to_valid_utf8(cooling_words(p.coolingType));
    return p.coolingModel ? type + ": " + to_valid_utf8(*p.coolingModel) : type;
}

// The rows that describe each result's machine and test.
void add_machine_rows(const std::vector<StoredSubmission>& results, SideBySide& table) {
    std::vector<std::string> cpu, gpu, laptop, cooler, test;
    std::vector<std::optional<double>> room;
    bool any_laptop = false;
    for (const StoredSubmission& r : results) {
        const SubmissionPayload& p = r.payload;
        cpu.push_back(shown_or(p.cpuModel, NOT_MEASURED));
        gpu.push_back(shown_or(p.gpuModel, NOT_MEASURED));
        laptop.push_back(shown_or(p.laptopModel, NOT_GIVEN));
        any_laptop = any_laptop || p.laptopModel.has_value();
        cooler.push_back(cooler_text(p));
        test.push_back(test_words(to_valid_utf8(p.testType)));
        room.push_back(p.ambientTemp);
    }
    table.rows.push_back(text_row("CPU", "cpu", std::move(cpu)));
    table.rows.push_back(text_row("GPU", "gpu", std::move(gpu)));
    if (any_laptop) {
        table.rows.push_back(text_row("Laptop model", "laptop", std::move(laptop)));
    }
    table.rows.push_back(text_row("Cooling", "cooling", std::move(cooler)));
    table.rows.push_back(text_row("Test", "test", std::move(test)));
    table.rows.push_back(figure_row("Room temperature", "room", ROOM, room,
                                    std::vector<bool>(results.size(), true)));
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
        if (std::find(out.begin(), out.end(), text) == out.end()) {
            out.push_back(text);
        }
    }
    return out;
}

// The rows of one part, when some result loaded it.
void add_part_rows(const std::vector<StoredSubmission>& results,
                   const std::vector<ResultFigures>& figures, const std::string& part,
                   SideBySide& table) {
    const std::string who = part == "cpu" ? "CPU" : "GPU";
    std::vector<bool> loaded;
    std::vector<std::string> readings, loaded_readings;
    std::vector<std::optional<double>> temp, rise, power, resistance;
    for (std::size_t i = 0; i < results.size(); ++i) {
        const PartFigures& f = part == "cpu" ? figures[i].cpu : figures[i].gpu;
        const bool on = part_loaded(results[i].payload, part);
        const auto room = results[i].payload.ambientTemp;
        loaded.push_back(on);
        readings.push_back(on ? reading_text(f.reading) : NOT_LOADED);
        if (on) {
            loaded_readings.push_back(readings.back());
        }
        temp.push_back(on ? f.temp : std::nullopt);
        rise.push_back(on && f.temp && room ? std::optional(*f.temp - *room) : std::nullopt);
        power.push_back(on ? f.power : std::nullopt);
        resistance.push_back(on ? f.resistance : std::nullopt);
    }
    if (std::none_of(loaded.begin(), loaded.end(), [](bool on) { return on; })) {
        return;
    }
    table.rows.push_back(text_row(who + " reading", part + "-reading", readings));
    table.rows.push_back(figure_row(who + " temperature (plateau or load)", part + "-temp",
                                    TEMPERATURE, temp, loaded));
    table.rows.push_back(figure_row(who + " rise over room", part + "-rise", RISE, rise, loaded));
    table.rows.push_back(figure_row(who + " power", part + "-power", POWER, power, loaded));
    table.rows.push_back(
        figure_row(who + " °C per watt", part + "-resistance", RESISTANCE, resistance, loaded));
    const auto kinds = distinct(loaded_readings);
    if (kinds.size() > 1) {
        table.cautions.push_back("The " + who + " temperatures were not taken alike (" +
                                 joined(kinds) +
                                 "): a plateau and a single reading at the end of the load differ "
                                 "by themselves, so compare them with care.");
    }
}

}  // namespace

SideBySide side_by_side(const std::vector<StoredSubmission>& results) {
    SideBySide table;
    std::vector<ResultFigures> figures;
    std::vector<std::string> tests;
    for (const StoredSubmission& r : results) {
        figures.push_back(figures_of(r.payload));
        tests.push_back(test_words(to_valid_utf8(r.payload.testType)));
    }
    add_machine_rows(results, table);
    add_part_rows(results, figures, "cpu", table);
    add_part_rows(results, figures, "gpu", table);
    const auto kinds = distinct(tests);
    if (kinds.size() > 1) {
        table.cautions.insert(table.cautions.begin(),
                              "The tests differ (" + joined(kinds) +
                                  "): a part loaded alone runs cooler than one sharing the case "
                                  "with another under load.");
    }
    return table;
}

}  // namespace calorimon::server
