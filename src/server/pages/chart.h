#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "common/protocol/documents.h"
#include "server/pages/page_texts.h"

namespace calorimon::server {

// The chart's view box is CHART_WIDTH units wide; its height grows with the panels drawn. The
// plots span CHART_PLOT_WIDTH units from CHART_PLOT_LEFT, the y labels to their left.
inline constexpr double CHART_WIDTH = 360.0;
inline constexpr double CHART_PLOT_LEFT = 64.0;
inline constexpr double CHART_PLOT_WIDTH = 288.0;
// The most points a line holds: longer channels are drawn as the means of runs of points.
inline constexpr std::size_t CHART_MAX_POINTS = 288;

// One line of the chart: its words, the class that colours it and its figures over the record.
struct ChartSeries {
    std::string label;      // "CPU temperature"
    std::string css_class;  // "cpu-temp"; the stylesheet colours `.swatch.cpu-temp` alike
    std::string min;        // "41.2 °C", "142 W", "4350 MHz"
    std::string avg;
    std::string max;
};

// What the throttle marks say in total: "CPU throttle events" "3", "GPU throttled" "12.5% of
// the time".
struct ChartThrottle {
    std::string label;
    std::string css_class;  // "throttle-cpu", the class of its marks
    std::string text;
};

// A load record drawn as one SVG element, with the legend the page writes beside it.
struct RecordChart {
    std::string svg;  // <svg class="chart" ...>, put in the page unescaped
    std::vector<ChartSeries> series;
    std::vector<ChartThrottle> throttle;
};

// Draws the record as stacked panels sharing a time axis: temperature (CPU, GPU), power (CPU,
// GPU) and CPU clock, each panel only when one of its channels has a value, each with its own
// scale. Lines break where points are absent; the last 60 s (the plateau window) are shaded;
// beneath the panels a mark stands at each point where the CPU's throttle count rises (from 0
// at the start) and where the GPU was throttled. Usage and fan channels are not drawn.
// Words and values in the language of `t`. Returns nullopt when no panel has a value.
std::optional<RecordChart> draw_record_chart(const LoadRecord& record, const PageTexts& t);

// One record's line in an overlay chart: the channel drawn, its words and its class.
struct OverlayLine {
    const LoadRecord* record = nullptr;
    RecordChannel LoadRecord::*channel = &LoadRecord::cpuTemp;  // a temperature channel
    std::string label;
    std::string css_class;  // "run-1"; the stylesheet colours and dashes `.run-1` lines
};

// Draws the temperature channels of several records in one panel on one scale, each from its
// run's start on a time axis as long as the longest, each line with its own class and legend row
// (in the order given); lines without a value are left out. No plateau is shaded: the runs' last
// minutes differ. Returns nullopt when no line has a value.
// Words and values in the language of `t`.
std::optional<RecordChart> draw_overlay_chart(const std::vector<OverlayLine>& lines,
                                              const PageTexts& t);

}  // namespace calorimon::server
