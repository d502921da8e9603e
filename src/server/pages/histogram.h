#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "server/pages/page_texts.h"
#include "server/store/store.h"

namespace calorimon::server {

// One bar of a histogram drawing, its coordinates as SVG attribute texts.
struct HistogramBar {
    std::string x, y, width, height;
    std::string middle_x;  // where its count is written, under it
    std::int64_t count = 0;
    bool mine = false;  // the bin holding the marked value
    std::string range;  // "70 °C to 72 °C"
};

// A histogram laid out in a 320 x 150 SVG view box: the bars with their counts under them, a
// marker line at the value and the values at both ends and the middle of the axis.
struct HistogramDrawing {
    std::vector<HistogramBar> bars;
    std::string marker_x;
    std::string low_label;
    std::string middle_label;
    std::string high_label;
};

// Lays out the bins (ascending, each `bin_width` wide) with `value` marked, the labels in `unit`
// and the language of `t`.
HistogramDrawing draw_histogram(const std::vector<HistogramBin>& bins, double bin_width,
                                double value, std::string_view unit, const PageTexts& t);

}  // namespace calorimon::server
