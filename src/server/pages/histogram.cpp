/*
 * Lays out histogram bins as SVG coordinates and axis labels. draw_histogram first finds the axis
 * range and the tallest bin, then scales each bar and the marker by the same factors, so they line
 * up. bin_width must be above zero, since it is a divisor.
 */
#include "server/pages/histogram.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/util/text.h"
#include "server/pages/number_format.h"
#include "server/pages/page_text.h"

namespace calorimon::server {
namespace {

constexpr double LEFT = 10.0;
constexpr double PLOT_WIDTH = 300.0;
constexpr double BASELINE = 110.0;
constexpr double PLOT_HEIGHT = 100.0;

// Coordinates get a fixed single decimal and bypass the language's decimal mark, because SVG would
// read a comma as a separator.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string with_unit(double value, std::string_view unit, const PageTexts& t) {
    return in_line(short_decimal_text(value, 3, t.decimal_mark) + " " + std::string(unit), t);
}

}  // namespace

HistogramDrawing draw_histogram(const std::vector<HistogramBin>& bins, double bin_width,
                                double value, std::string_view unit, const PageTexts& t) {
    const auto degrees = [unit, &t](double v) { return with_unit(v, unit, t); };
    // The axis starts from the bin that holds the value, so the marker stays inside even if that
    // bin is missing from the list. With width 2, a value of 71 gives 70 to 72. It also keeps high
    // - low from being zero.
    const double value_bin = std::floor(value / bin_width) * bin_width;
    double low = value_bin;
    double high = value_bin + bin_width;
    // Starting at 1 avoids dividing by zero when the counts are all zero.
    std::int64_t most = 1;
    for (const HistogramBin& bin : bins) {
        low = std::min(low, bin.start);
        high = std::max(high, bin.start + bin_width);
        most = std::max(most, bin.count);
    }
    const double scale = PLOT_WIDTH / (high - low);
    HistogramDrawing out;
    for (const HistogramBin& bin : bins) {
        const double height =
            PLOT_HEIGHT * static_cast<double>(bin.count) / static_cast<double>(most);
        // One unit is left as a gap between bars: 30 bins get 10 units each and draw 9 wide. The
        // floor of 1.0 keeps very narrow bars visible.
        const double width = std::max(1.0, bin_width * scale - 1.0);
        const double x = LEFT + (bin.start - low) * scale;
        // The marked bin includes its start and excludes its end, so a value on a boundary marks
        // one bar, the upper one.
        out.bars.push_back(
            {number(x), number(BASELINE - height), number(width), number(height),
             number(x + width / 2.0), bin.count,
             value >= bin.start && value < bin.start + bin_width,
             fill_numbered(t.range_to, {degrees(bin.start), degrees(bin.start + bin_width)})});
    }
    out.marker_x = number(LEFT + (value - low) * scale);
    out.low_label = degrees(low);
    out.middle_label = degrees((low + high) / 2.0);
    out.high_label = degrees(high);
    return out;
}

}  // namespace calorimon::server
