#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/protocol/kinds.h"

namespace calorimon::server {

// How a part's temperature was taken, as far as comparing it goes: a record that settled, a
// record that was still rising, one reading at the end of the load (no record), or a sensor on the
// board rather than in the part. Results of different readings are never compared with each other.
enum class Reading { Steady, Unsteady, Single, Board };

// Every reading with its text in the stores.
inline constexpr std::pair<Reading, std::string_view> kReadingTexts[] = {
    {Reading::Steady, "steady"},
    {Reading::Unsteady, "unsteady"},
    {Reading::Single, "single"},
    {Reading::Board, "board"},
};

// What a cohort compares: the part's temperature ("load"), its rise over the room ("rise") or its
// thermal resistance in degrees Celsius per watt ("resistance").
enum class Metric { Load, Rise, Resistance };

// Every metric with its text in the stores.
inline constexpr std::pair<Metric, std::string_view> kMetricTexts[] = {
    {Metric::Load, "load"},
    {Metric::Rise, "rise"},
    {Metric::Resistance, "resistance"},
};

// The count tables keep thermal resistances in hundredths of a degree per watt, so that their
// bins of 2 are 0.02 °C/W wide; every other metric in degrees Celsius.
inline constexpr double RESISTANCE_SCALE = 100.0;

// What the service works out for one part of a result, from its document alone.
struct PartFigures {
    Reading reading = Reading::Single;
    // Default-initialised, so that figures written as {reading, temp} stay complete.
    std::optional<double> temp = {};        // compared temperature: the record's plateau, else
                                            // the load reading; absent when the part was not loaded
    std::optional<double> power = {};       // watts over the plateau window, when recorded
    std::optional<double> resistance = {};  // degrees Celsius per watt over the room, when known
};

// The figures of both parts of a result.
struct ResultFigures {
    PartFigures cpu;
    PartFigures gpu;
    std::optional<std::string> gpu_group = {};  // the GPU model as grouped, when one is named
};

// Calls visit(column, field) for every column the figures are kept in, in this order.
template <class Figures, class Visit>
void visit_figure_columns(Figures& f, Visit&& visit) {
    visit("cpu_reading", f.cpu.reading);
    visit("cpu_figure", f.cpu.temp);
    visit("cpu_power", f.cpu.power);
    visit("cpu_resistance", f.cpu.resistance);
    visit("gpu_reading", f.gpu.reading);
    visit("gpu_figure", f.gpu.temp);
    visit("gpu_power", f.gpu.power);
    visit("gpu_resistance", f.gpu.resistance);
    visit("gpu_group", f.gpu_group);
}

// Returns the text of a reading ("steady", ...).
constexpr std::string_view text_of(Reading reading) {
    return text_in(kReadingTexts, reading);
}

// Returns the text of a metric ("load", "rise", "resistance").
constexpr std::string_view text_of(Metric metric) {
    return text_in(kMetricTexts, metric);
}

}  // namespace calorimon::server
