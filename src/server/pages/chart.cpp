/*
 * Draws load records as SVG line charts and collects the figures for their legends. Points become
 * x positions through a TimeAxis, which also groups them into buckets, and values become y
 * positions through a ValueScale. draw_record_chart stacks panels, throttle marks and time labels
 * from a running top, while draw_overlay_chart puts several records into one temperature panel.
 * Both leave out series without a finite value before scaling or averaging, as those steps need at
 * least one. The svg tag is put in front last, once the height is known.
 */
#include "server/pages/chart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "common/steady/steady.h"
#include "common/util/text.h"
#include "server/pages/page_text.h"

namespace calorimon::server {
namespace {

// Heights in view box units, top to bottom.
constexpr double TOP = 2.0;
constexpr double TITLE_HEIGHT = 16.0;  // a panel's title line, above its plot
constexpr double PLOT_HEIGHT = 80.0;
constexpr double PANEL_GAP = 8.0;
constexpr double LANE_HEIGHT = 14.0;  // the throttle marks, one half for each kind
constexpr double LANE_GAP = 4.0;
constexpr double AXIS_HEIGHT = 16.0;  // the time labels
constexpr double LABEL_GAP = 4.0;     // between a label and what it names
constexpr double CAP_HEIGHT = 8.0;    // from a label's baseline to its top
// 64 + 288 = 352, which leaves 8 of the 360 units free at the right.
constexpr double PLOT_RIGHT = CHART_PLOT_LEFT + CHART_PLOT_WIDTH;

// A drawn channel: its member, its words and the class of its line.
struct ChannelLine {
    // Pointers to members let one table entry serve any record and any language's texts.
    RecordChannel LoadRecord::*member;
    std::string_view PageTexts::*label;
    std::string_view css_class;
};

// A panel: its title, how its values are written and the least range its height stands for
// (so that a flat line stays flat).
struct PanelLayout {
    std::string_view PageTexts::*title;
    std::string (*text)(std::optional<double>, const PageTexts&);
    // Must be above zero: ValueScale::y divides by the range, which would be zero for a flat line.
    double least_span;
    std::vector<ChannelLine> channels;
};

// The order is that of the panels from top to bottom, and draw_overlay_chart takes entry 0 as the
// temperature panel. The table lives until the program ends, so callers may keep pointers to its
// entries.
const std::array<PanelLayout, 3>& panel_layouts() {
    static const std::array<PanelLayout, 3> table = {{
        {&PageTexts::chart_temperature,
         temperature_text,
         2.0,
         {{&LoadRecord::cpuTemp, &PageTexts::chart_cpu_temperature, "cpu-temp"},
          {&LoadRecord::gpuTemp, &PageTexts::chart_gpu_temperature, "gpu-temp"}}},
        {&PageTexts::chart_power,
         power_text,
         2.0,
         {{&LoadRecord::cpuPower, &PageTexts::chart_cpu_power, "cpu-power"},
          {&LoadRecord::gpuPower, &PageTexts::chart_gpu_power, "gpu-power"}}},
        {&PageTexts::chart_cpu_clock,
         clock_text,
         100.0,
         {{&LoadRecord::cpuClock, &PageTexts::chart_cpu_clock, "cpu-clock"}}},
    }};
    return table;
}

// The throttle channels: each point marked or not, and what the channel says in total.
struct ThrottleLane {
    RecordChannel LoadRecord::*member;
    std::string_view PageTexts::*label;
    std::string_view css_class;
    std::vector<bool> (*marks)(const Series&);
    std::string (*total)(const Series&, const PageTexts&);
};

// NaN and infinities count as absent, which keeps them out of scales, means and path coordinates.
bool present(const std::optional<double>& value) {
    return value && std::isfinite(*value);
}

// A mark where the count of events rises over its last present value, counted from 0.
std::vector<bool> count_rises(const Series& counts) {
    std::vector<bool> marks(counts.size(), false);
    double last = 0.0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (present(counts[i])) {
            marks[i] = *counts[i] > last;
            // Follows the count down as well, so a rise after a fall is marked again. The counts
            // 0, 2, absent, 2, 1, 3 give marks at the second and the last point.
            last = *counts[i];
        }
    }
    return marks;
}

// Unlike count_rises, this looks at each point alone: consecutive points above zero are all
// marked.
std::vector<bool> positive(const Series& shares) {
    std::vector<bool> marks(shares.size(), false);
    for (std::size_t i = 0; i < shares.size(); ++i) {
        marks[i] = present(shares[i]) && *shares[i] > 0.0;
    }
    return marks;
}

// The counts are running totals, so the highest one is taken and not their sum: 0, 2, 2, 5 gives
// "5". The unused texts parameter keeps the signature ThrottleLane::total asks for.
std::string event_count(const Series& counts, const PageTexts&) {
    double most = 0.0;
    for (const auto& count : counts) {
        most = present(count) ? std::max(most, *count) : most;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", most);
    return text;
}

// The mean runs over the whole series, not just over the plateau window.
std::string throttled_share(const Series& shares, const PageTexts& t) {
    return fill_numbered(t.chart_share_of_time,
                         {usage_text(window_mean(shares, 0, shares.size()), t)});
}

// The order sets the place in the lane: the first entry gets the upper half, the second the lower.
const std::array<ThrottleLane, 2>& throttle_lanes() {
    static const std::array<ThrottleLane, 2> table = {{
        {&LoadRecord::cpuThrottle, &PageTexts::chart_cpu_throttle, "throttle-cpu", count_rises,
         event_count},
        {&LoadRecord::gpuThrottle, &PageTexts::chart_gpu_throttled, "throttle-gpu", positive,
         throttled_share},
    }};
    return table;
}

// An absent channel reads as an empty series, so callers need no test of their own. Otherwise the
// reference points into the record, which must outlive it.
const Series& values(const LoadRecord& record, RecordChannel LoadRecord::*member) {
    static const Series none;
    const RecordChannel& channel = record.*member;
    return channel ? *channel : none;
}

// Decides whether a channel is drawn at all; value_scale and series_figures rely on it having been
// asked first.
bool has_value(const Series& series) {
    return std::any_of(series.begin(), series.end(), present);
}

// A coordinate with one decimal, without a ".0" (to keep long lines short).
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    std::string out = text;
    if (out.size() > 2 && out.compare(out.size() - 2, 2, ".0") == 0) {
        out.resize(out.size() - 2);
    }
    // Small negative values round to "-0.0" and lose their ".0" above: -0.04 becomes "-0" and then
    // "0".
    return out == "-0" ? "0" : out;
}

// Escapes the class and the words itself, so callers pass plain text; escaping beforehand would
// show the entities.
void add_text(std::string& svg, std::string_view css_class, double x, double y,
              std::string_view words) {
    svg += "<text class=\"" + html_escaped(css_class) + "\" x=\"" + number(x) + "\" y=\"" +
           number(y) + "\">" + html_escaped(words) + "</text>\n";
}

void add_path(std::string& svg, std::string_view css_class, const std::string& d) {
    svg += "<path class=\"" + html_escaped(css_class) + "\" d=\"" + html_escaped(d) + "\"/>\n";
}

// The points of the record, the points the plot's width stands for (as many, or more when a
// longer record shares the plot) and the runs of points drawn as one point each.
struct TimeAxis {
    std::size_t points = 0;
    double interval = 1.0;
    // Counted in points of this record's own interval, not in seconds. It must be above zero
    // before x is called.
    double span = 0.0;
    std::vector<std::pair<std::size_t, std::size_t>> buckets;  // [begin, end) of each run

    // Takes fractions, so the middle of a bucket can be placed. With a span of 600, point 300 lies
    // at 64 + 0.5 * 288 = 208.
    double x(double point) const { return CHART_PLOT_LEFT + point / span * CHART_PLOT_WIDTH; }
};

TimeAxis time_axis(std::size_t points, double interval, double span) {
    TimeAxis axis{points, interval, span, {}};
    const std::size_t count = std::min(points, CHART_MAX_POINTS);
    for (std::size_t b = 0; b < count; ++b) {
        // Multiplying before dividing spreads the remainder over the buckets and leaves no gap or
        // overlap. With 600 points in 288 buckets, bucket 0 is [0, 2) and bucket 11 is [22, 25).
        // Up to 288 points, each has a bucket of its own.
        axis.buckets.emplace_back(b * points / count, (b + 1) * points / count);
    }
    return axis;
}

// The mean of the present values of each bucket, absent where it has none.
Series bucket_means(const Series& series, const TimeAxis& axis) {
    Series means;
    for (const auto& [begin, end] : axis.buckets) {
        double sum = 0.0;
        std::size_t count = 0;
        // A channel may be shorter than the axis, which follows the longest one. Buckets past its
        // end stay absent but keep their place, so the means match the buckets by index.
        for (std::size_t i = begin; i < std::min(end, series.size()); ++i) {
            if (present(series[i])) {
                sum += *series[i];
                ++count;
            }
        }
        means.push_back(count == 0 ? std::nullopt
                                   : std::optional<double>(sum / static_cast<double>(count)));
    }
    return means;
}

// The values a panel's plot spans, top to bottom.
struct ValueScale {
    double low = 0.0;
    double high = 1.0;
    double top = 0.0;

    double y(double value) const {
        // SVG's y grows downwards, so `high` lands on `top` and `low` 80 units beneath. On a scale
        // of 40 to 80 with its top at 18, the value 60 lies at 18 + 80 - 40 = 58.
        return top + PLOT_HEIGHT - (value - low) / (high - low) * PLOT_HEIGHT;
    }
};

// The scale spanning every present value of the series, at least `least_span` high.
ValueScale value_scale(const std::vector<const Series*>& series, double least_span, double top) {
    // Without a present value these infinities would reach the result and spoil every coordinate,
    // so at least one series must have a value.
    double low = INFINITY;
    double high = -INFINITY;
    for (const Series* each : series) {
        for (const auto& value : *each) {
            if (present(value)) {
                low = std::min(low, *value);
                high = std::max(high, *value);
            }
        }
    }
    // Widens both sides alike, which keeps the line in the middle: values of 50.0 to 50.5 with a
    // least span of 2.0 are widened by 0.75 to 49.25 to 51.25.
    const double widen = std::max(0.0, least_span - (high - low)) / 2.0;
    return {low - widen, high + widen, top};
}

// The channels of a panel share one scale, so their lines can be compared by height.
ValueScale value_scale(const PanelLayout& panel, const LoadRecord& record, double top) {
    std::vector<const Series*> series;
    for (const ChannelLine& channel : panel.channels) {
        series.push_back(&values(record, channel.member));
    }
    return value_scale(series, panel.least_span, top);
}

// A line through the bucket means, broken where a bucket has none; a bucket alone between gaps
// is drawn across its width.
std::string line_path(const Series& means, const TimeAxis& axis, const ValueScale& scale) {
    std::string d;
    for (std::size_t b = 0; b < means.size(); ++b) {
        if (!means[b]) {
            continue;
        }
        // The means must come from bucket_means with this same axis, or the index would name
        // another bucket.
        const auto [begin, end] = axis.buckets[b];
        const bool after_gap = b == 0 || !means[b - 1];
        const bool before_gap = b + 1 == means.size() || !means[b + 1];
        const std::string y = number(scale.y(*means[b]));
        // A path of a lone "M" draws nothing, so a single bucket becomes a short horizontal
        // stroke. Bucket [10, 11) of a 288-point span runs from x 74 to 75.
        if (after_gap && before_gap) {
            d += "M" + number(axis.x(static_cast<double>(begin))) + " " + y + "H" +
                 number(axis.x(static_cast<double>(end)));
        } else {
            // "M" begins a new stretch after a gap, while "L" joins the point to the bucket before
            // it. Each mean stands at the middle of its bucket.
            d += (after_gap ? "M" : "L") + number(axis.x(static_cast<double>(begin + end) / 2.0)) +
                 " " + y;
        }
    }
    return d;
}

// Works on the raw values and not the bucket means, so a short peak that averaging flattens in the
// line still appears in the maximum. The series must have a present value, as the mean divides by
// their count.
ChartSeries series_figures(std::string label, std::string_view css_class, const PanelLayout& panel,
                           const Series& series, const PageTexts& t) {
    double low = INFINITY;
    double high = -INFINITY;
    double sum = 0.0;
    std::size_t count = 0;
    for (const auto& value : series) {
        if (present(value)) {
            low = std::min(low, *value);
            high = std::max(high, *value);
            sum += *value;
            ++count;
        }
    }
    return {std::move(label), std::string(css_class), panel.text(low, t),
            panel.text(sum / static_cast<double>(count), t), panel.text(high, t)};
}

// Shades the record's last minute, the plateau window, and labels it.
void draw_plateau(const TimeAxis& axis, const ValueScale& scale, const PageTexts& t,
                  std::string& svg) {
    // A record shorter than the window is shaded whole. The limit also keeps the unsigned
    // subtraction below from wrapping around.
    const std::size_t plateau = std::min(window_points(axis.interval), axis.points);
    const double plateau_x = axis.x(static_cast<double>(axis.points - plateau));
    // The shade reaches the plot's right edge, which is the record's end just because
    // draw_record_chart sets the span to the number of points.
    svg += "<rect class=\"plateau\" x=\"" + number(plateau_x) + "\" y=\"" + number(scale.top) +
           "\" width=\"" + number(PLOT_RIGHT - plateau_x) + "\" height=\"" + number(PLOT_HEIGHT) +
           "\"/>\n";
    add_text(svg, "label plateau-label end", PLOT_RIGHT, scale.top - LABEL_GAP, t.chart_plateau);
}

// Draws what a panel has besides its lines and plateau: title, axes and value labels.
void draw_frame(const PanelLayout& panel, const ValueScale& scale, const PageTexts& t,
                std::string& svg) {
    const double plot_bottom = scale.top + PLOT_HEIGHT;
    add_text(svg, "label title", CHART_PLOT_LEFT, scale.top - LABEL_GAP, t.*panel.title);
    // One stroke draws both axes: down the left side from the top, then along the bottom.
    add_path(svg, "axis",
             "M" + number(CHART_PLOT_LEFT) + " " + number(scale.top) + "V" + number(plot_bottom) +
                 "H" + number(PLOT_RIGHT));
    const double label_x = CHART_PLOT_LEFT - LABEL_GAP;
    // Text is placed by its baseline, so the upper label is moved down by its own height to stay
    // level with the plot's top. The lower label rests on the plot's bottom.
    add_text(svg, "label end", label_x, scale.top + CAP_HEIGHT, panel.text(scale.high, t));
    add_text(svg, "label end", label_x, plot_bottom, panel.text(scale.low, t));
}

// Draws a panel whose top is at `top` with a line for each channel that has a value.
void draw_panel(const PanelLayout& panel, const LoadRecord& record, const TimeAxis& axis,
                double top, const PageTexts& t, RecordChart& chart) {
    const ValueScale scale = value_scale(panel, record, top + TITLE_HEIGHT);
    // SVG paints in document order, so the shade comes first and lies behind the axes and lines.
    draw_plateau(axis, scale, t, chart.svg);
    draw_frame(panel, scale, t, chart.svg);
    for (const ChannelLine& channel : panel.channels) {
        const Series& series = values(record, channel.member);
        // The panel may be here for its other channel; one without a value gets neither a line nor
        // a legend row.
        if (has_value(series)) {
            add_path(chart.svg, "series " + std::string(channel.css_class),
                     line_path(bucket_means(series, axis), axis, scale));
            chart.series.push_back(
                series_figures(std::string(t.*channel.label), channel.css_class, panel, series, t));
        }
    }
}

// A tick from `top` down in each bucket holding a marked point.
std::string mark_path(const std::vector<bool>& marks, const TimeAxis& axis, double top) {
    std::string d;
    for (const auto& [begin, end] : axis.buckets) {
        // Marks may be fewer than the axis's points, so both ends are limited to them; a bucket
        // beyond the last mark becomes an empty range.
        const auto first =
            marks.begin() + static_cast<std::ptrdiff_t>(std::min(begin, marks.size()));
        const auto last = marks.begin() + static_cast<std::ptrdiff_t>(std::min(end, marks.size()));
        if (std::find(first, last, true) != last) {
            // One tick stands for the bucket however many of its points are marked. It is 14 / 2 -
            // 1 = 6 units long, which leaves one unit between the two halves of the lane.
            d += "M" + number(axis.x(static_cast<double>(begin + end) / 2.0)) + " " + number(top) +
                 "v" + number(LANE_HEIGHT / 2.0 - 1.0);
        }
    }
    return d;
}

// Draws the throttle marks in a lane whose top is at `top`, a half of it for each channel;
// returns whether any were drawn.
bool draw_throttle(const LoadRecord& record, const TimeAxis& axis, double top, const PageTexts& t,
                   RecordChart& chart) {
    bool drawn = false;
    const auto& lanes = throttle_lanes();
    for (std::size_t row = 0; row < lanes.size(); ++row) {
        const ThrottleLane& lane = lanes[row];
        const Series& series = values(record, lane.member);
        if (!has_value(series)) {
            continue;
        }
        // Added before the marks are known, so a channel that has values but no throttling still
        // gets its total in the legend, such as "0" events.
        chart.throttle.push_back(
            {std::string(t.*lane.label), std::string(lane.css_class), lane.total(series, t)});
        const std::string d =
            mark_path(lane.marks(series), axis, top + static_cast<double>(row) * LANE_HEIGHT / 2.0);
        if (!d.empty()) {
            add_path(chart.svg, "throttle " + std::string(lane.css_class), d);
            drawn = true;
        }
    }
    if (drawn) {
        // The lane is named just when it holds a mark, as the caller gives it no height otherwise.
        add_text(chart.svg, "label end", CHART_PLOT_LEFT - LABEL_GAP, top + LANE_HEIGHT - 3.0,
                 t.chart_throttle);
    }
    return drawn;
}

// Labels the start, middle and end of the span in elapsed time: 600 points of 2 s end at 1200 s,
// with 600 s in the middle.
void draw_time_labels(const TimeAxis& axis, double top, std::string& svg) {
    const double seconds = axis.span * axis.interval;
    const double baseline = top + AXIS_HEIGHT - LABEL_GAP;
    add_text(svg, "label", CHART_PLOT_LEFT, baseline, elapsed_text(0));
    add_text(svg, "label middle", CHART_PLOT_LEFT + CHART_PLOT_WIDTH / 2.0, baseline,
             elapsed_text(std::llround(seconds / 2.0)));
    add_text(svg, "label end", PLOT_RIGHT, baseline, elapsed_text(std::llround(seconds)));
}

// Width and height repeat the view box, so one unit is one CSS pixel unless a stylesheet resizes
// the chart.
std::string svg_open(double height, const std::string& aria_label) {
    const std::string w = number(CHART_WIDTH);
    const std::string h = number(height);
    return "<svg class=\"chart\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + w + " " +
           h + "\" width=\"" + w + "\" height=\"" + h + "\" role=\"img\" aria-label=\"" +
           html_escaped(aria_label) + "\">\n";
}

// An interval of zero or less counts as 1 s, since draw_overlay_chart divides by it.
double interval_of(const LoadRecord& record) {
    return static_cast<double>(std::max<std::int64_t>(1, record.interval));
}

}  // namespace

std::optional<RecordChart> draw_record_chart(const LoadRecord& record, const PageTexts& t) {
    std::size_t points = 0;
    std::vector<const PanelLayout*> panels;
    for (const PanelLayout& panel : panel_layouts()) {
        bool shown = false;
        for (const ChannelLine& channel : panel.channels) {
            // Every channel counts towards the length, even one whose points are all absent, so
            // missing readings at the end keep their time.
            points = std::max(points, values(record, channel.member).size());
            shown = shown || has_value(values(record, channel.member));
        }
        if (shown) {
            panels.push_back(&panel);
        }
    }
    if (panels.empty()) {
        return std::nullopt;
    }
    // Throttle channels come after the check for panels: they can lengthen the time axis but
    // cannot make a chart by themselves.
    for (const ThrottleLane& lane : throttle_lanes()) {
        points = std::max(points, values(record, lane.member).size());
    }
    const TimeAxis axis = time_axis(points, interval_of(record), static_cast<double>(points));
    RecordChart chart;
    double top = TOP;
    std::string titles;
    for (const PanelLayout* panel : panels) {
        draw_panel(*panel, record, axis, top, t, chart);
        // Each panel takes 16 + 80 + 8 = 104 units, so panels start at 2, 106 and 210.
        top += TITLE_HEIGHT + PLOT_HEIGHT + PANEL_GAP;
        titles += (titles.empty() ? "" : ", ") + std::string(t.*panel->title);
    }
    // Without marks `top` stays put, and the time labels move up into the lane's place.
    if (draw_throttle(record, axis, top, t, chart)) {
        top += LANE_HEIGHT + LANE_GAP;
    }
    draw_time_labels(axis, top, chart.svg);
    const auto seconds =
        static_cast<std::int64_t>(std::llround(static_cast<double>(axis.points) * axis.interval));
    // `top` is final just here. Three panels with a throttle lane give 2 + 3 * 104 + 18 + 16 = 348
    // units of height.
    chart.svg = svg_open(top + AXIS_HEIGHT,
                         fill_numbered(t.chart_aria, {duration_text(seconds, t), titles})) +
                chart.svg + "</svg>\n";
    return chart;
}

std::optional<RecordChart> draw_overlay_chart(const std::vector<OverlayLine>& lines,
                                              const PageTexts& t) {
    const PanelLayout& panel = panel_layouts()[0];
    std::vector<const OverlayLine*> drawn;
    std::vector<const Series*> series;
    double seconds = 0.0;
    for (const OverlayLine& line : lines) {
        // The pointers kept below refer to `lines` and the records behind it, which must stay
        // alive during the call. The returned chart holds its own strings.
        const Series& each = values(*line.record, line.channel);
        if (has_value(each)) {
            drawn.push_back(&line);
            series.push_back(&each);
            // Lengths are compared in seconds because the records may have different intervals;
            // comparing points would misjudge the longest.
            seconds =
                std::max(seconds, static_cast<double>(each.size()) * interval_of(*line.record));
        }
    }
    if (drawn.empty()) {
        return std::nullopt;
    }
    RecordChart chart;
    const ValueScale scale = value_scale(series, panel.least_span, TOP + TITLE_HEIGHT);
    draw_frame(panel, scale, t, chart.svg);
    // `drawn` and `series` were filled together, so one index names a line and its values in both.
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const double interval = interval_of(*drawn[i]->record);
        // The common time is turned into points of this record's interval. With 1200 s in all, 300
        // points of 2 s get a span of 600, so their line ends in the middle of the plot.
        const TimeAxis axis = time_axis(series[i]->size(), interval, seconds / interval);
        add_path(chart.svg, "series " + drawn[i]->css_class,
                 line_path(bucket_means(*series[i], axis), axis, scale));
        chart.series.push_back(
            series_figures(drawn[i]->label, drawn[i]->css_class, panel, *series[i], t));
    }
    const double bottom = TOP + TITLE_HEIGHT + PLOT_HEIGHT + PANEL_GAP;
    // This axis has no points and serves the labels alone; with an interval of 1.0 its span is
    // already in seconds.
    draw_time_labels(time_axis(0, 1.0, seconds), bottom, chart.svg);
    chart.svg =
        svg_open(bottom + AXIS_HEIGHT,
                 fill_numbered(t.chart_overlay_aria, {std::to_string(drawn.size()),
                                                      duration_text(std::llround(seconds), t)})) +
        chart.svg + "</svg>\n";
    return chart;
}

}  // namespace calorimon::server
