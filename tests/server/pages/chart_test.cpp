// The load record's chart: which panels it draws, how its lines break and shrink, where the
// plateau and the throttle marks stand, and what its legend says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "common/steady/steady.h"
#include "server/pages/chart.h"

namespace calorimon::testing {
namespace {

// The pages' English texts.
const server::PageTexts& EN = server::page_texts(Lang::En);

using namespace server;

using Channel = RecordChannel LoadRecord::*;

// Counts matches that do not overlap. The needle must not be empty, or the search would find the
// same place for ever.
std::size_t count_of(std::string_view text, std::string_view needle) {
    std::size_t count = 0;
    for (auto at = text.find(needle); at != std::string_view::npos;
         at = text.find(needle, at + needle.size())) {
        ++count;
    }
    return count;
}

// The d attribute of the path with this class, empty when there is none.
std::string path_data(const std::string& svg, const std::string& css_class) {
    // The closing quote belongs to the searched text, so the class must be given whole, as in
    // "series cpu-temp". The first such path is the one returned.
    const std::string start = "<path class=\"" + css_class + "\" d=\"";
    auto at = svg.find(start);
    if (at == std::string::npos) {
        return "";
    }
    at += start.size();
    return svg.substr(at, svg.find('"', at) - at);
}

// The numbers of a path's data, in order.
std::vector<double> path_numbers(const std::string& d) {
    std::vector<double> numbers;
    // Command letters and separators are skipped, so the caller has to know how many numbers each
    // command takes. A form with an exponent would be read as two numbers.
    const std::regex number("-?[0-9]+(\\.[0-9]+)?");
    for (auto it = std::sregex_iterator(d.begin(), d.end(), number); it != std::sregex_iterator();
         ++it) {
        numbers.push_back(std::stod(it->str()));
    }
    return numbers;
}

// Horizontal extent of a rectangle in the chart's own units.
struct Span {
    double x, width;
};

std::vector<Span> plateau_rects(const std::string& svg) {
    std::vector<Span> rects;
    // The attributes must stand in exactly this order. A change of order in the drawing code would
    // make the list come back empty.
    const std::regex rect(
        "<rect class=\"plateau\" x=\"([0-9.]+)\" y=\"[0-9.]+\" width=\"([0-9.]+)\"");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), rect); it != std::sregex_iterator();
         ++it) {
        rects.push_back({std::stod((*it)[1]), std::stod((*it)[2])});
    }
    return rects;
}

// Whether every tag is closed in order, attribute values are quoted and no markup character
// stands loose in a text.
bool well_formed(std::string_view svg) {
    // Names of the open elements, as views into the text, so svg must outlive this call.
    std::vector<std::string_view> open;
    std::size_t at = 0;
    while ((at = svg.find('<', at)) != std::string_view::npos) {
        const std::size_t end = svg.find('>', at);
        if (end == std::string_view::npos) {
            return false;
        }
        std::string_view tag = svg.substr(at + 1, end - at - 1);
        const std::size_t next = svg.find('<', end);
        // The text between this tag and the next one. After the last tag next is npos, and
        // substr() then takes what is left.
        const std::string_view text = svg.substr(end + 1, next - end - 1);
        // A ">" in the text was not escaped, and an odd number of quotes means that an attribute
        // value is not closed.
        if (text.find('>') != std::string_view::npos || count_of(tag, "\"") % 2 != 0) {
            return false;
        }
        if (tag.front() == '/') {
            if (open.empty() || open.back() != tag.substr(1)) {
                return false;
            }
            open.pop_back();
        } else if (tag.back() != '/') {
            open.push_back(tag.substr(0, tag.find(' ')));
        }
        at = end + 1;
    }
    return open.empty();
}

std::string lower(std::string text) {
    // std::tolower is undefined for negative values, and the bytes of the degree sign are negative
    // where char is signed, so the character is taken as unsigned.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Checks what every chart must be: one well-formed svg element with no number gone wrong.
void expect_sound(const RecordChart& chart) {
    // Searching backwards from position 0 can match there alone, which makes this a test of the
    // beginning.
    EXPECT_EQ(chart.svg.rfind("<svg class=\"chart\"", 0), 0u);
    EXPECT_EQ(count_of(chart.svg, "<svg"), 1u);
    EXPECT_TRUE(well_formed(chart.svg)) << chart.svg;
    // A failed calculation would be printed into a coordinate as "nan" or "inf" in either case.
    // This also means that no text of a chart checked here may contain these letters.
    EXPECT_EQ(lower(chart.svg).find("nan"), std::string::npos);
    EXPECT_EQ(lower(chart.svg).find("inf"), std::string::npos);
    EXPECT_NE(chart.svg.find("role=\"img\" aria-label=\""), std::string::npos);
    EXPECT_EQ(chart.svg.find("style"), std::string::npos);
}

// Value i is from + step * i, so the last one is one step short of from + step * points: 300
// points from 35.0 in steps of 0.2 end at 94.8.
Series ramp(std::size_t points, double from, double step) {
    Series series;
    for (std::size_t i = 0; i < points; ++i) {
        series.push_back(from + step * static_cast<double>(i));
    }
    return series;
}

// Titles come back in the order of the document, so comparing the list also checks the order of
// the panels.
std::vector<std::string> titles(const std::string& svg) {
    std::vector<std::string> found;
    const std::regex title("<text class=\"label title\"[^>]*>([^<]*)</text>");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), title);
         it != std::sregex_iterator(); ++it) {
        found.push_back((*it)[1]);
    }
    return found;
}

std::vector<std::string> labels(const RecordChart& chart) {
    std::vector<std::string> found;
    for (const ChartSeries& s : chart.series) {
        found.push_back(s.label);
    }
    return found;
}

TEST(RecordChart, DrawsNothingWithoutAValueToDraw) {
    LoadRecord record;
    EXPECT_FALSE(draw_record_chart(record, EN));
    // A channel filled with absent values and an empty channel both count as having nothing to
    // draw.
    record.cpuTemp = Series{std::nullopt, std::nullopt};
    record.gpuPower = Series{};
    // Usage, fan speed and throttling have no panel of their own, so even full channels of these
    // do not bring about a chart.
    record.cpuUsage = ramp(10, 50.0, 1.0);
    record.fan = ramp(10, 900.0, 10.0);
    record.cpuThrottle = ramp(10, 0.0, 1.0);
    EXPECT_FALSE(draw_record_chart(record, EN));
}

// Each case names the channels that get values and expects one title per panel and one label per
// line. The third shows that a fan channel beside the clock adds neither.
TEST(RecordChart, DrawsAPanelOnlyWhenOneOfItsChannelsHasAValue) {
    struct Case {
        std::vector<Channel> channels;
        std::vector<std::string> titles;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {{&LoadRecord::cpuTemp}, {"Temperature"}, {"CPU temperature"}},
        {{&LoadRecord::gpuPower}, {"Power"}, {"GPU power"}},
        {{&LoadRecord::cpuClock, &LoadRecord::fan}, {"CPU clock"}, {"CPU clock"}},
        {{&LoadRecord::gpuTemp, &LoadRecord::cpuPower},
         {"Temperature", "Power"},
         {"GPU temperature", "CPU package power"}},
        {{&LoadRecord::cpuTemp, &LoadRecord::gpuTemp, &LoadRecord::cpuPower, &LoadRecord::gpuPower,
          &LoadRecord::cpuClock},
         {"Temperature", "Power", "CPU clock"},
         {"CPU temperature", "GPU temperature", "CPU package power", "GPU power", "CPU clock"}},
    };
    for (const Case& c : cases) {
        LoadRecord record;
        // Replaced by the loop below where a case lists the CPU temperature; in the others it must
        // leave no panel, line or label behind.
        record.cpuTemp = Series(20, std::nullopt);  // present, but without a value
        for (Channel channel : c.channels) {
            // The channel is a pointer to a member, which lets the table choose the field of the
            // record to fill.
            record.*channel = ramp(20, 40.0, 0.5);
        }
        const auto chart = draw_record_chart(record, EN);
        ASSERT_TRUE(chart);
        expect_sound(*chart);
        EXPECT_EQ(titles(chart->svg), c.titles);
        EXPECT_EQ(labels(*chart), c.labels);
        // Each label in the legend must have its own line in the drawing.
        EXPECT_EQ(count_of(chart->svg, "<path class=\"series "), c.labels.size());
        for (const ChartSeries& s : chart->series) {
            EXPECT_FALSE(path_data(chart->svg, "series " + s.css_class).empty()) << s.css_class;
        }
    }
}

TEST(RecordChart, BreaksTheLineWhereValuesAreAbsent) {
    LoadRecord record;
    record.cpuTemp = Series{40.0, 41.0, std::nullopt, std::nullopt, 43.0,
                            44.0, 45.0, std::nullopt, 46.0,         std::nullopt};
    const auto chart = draw_record_chart(record, EN);
    ASSERT_TRUE(chart);
    expect_sound(*chart);
    const std::string d = path_data(chart->svg, "series cpu-temp");
    // The values form three runs: points 0 to 1, points 4 to 6 and point 8. Each run starts with
    // one M, and the further points of a run add an L each, 1 + 2 + 0 = 3.
    EXPECT_EQ(count_of(d, "M"), 3u) << d;
    EXPECT_EQ(count_of(d, "L"), 3u) << d;
    // The point alone spans its interval: points 8 to 9 of 10.
    const std::vector<double> last = path_numbers(d.substr(d.rfind('M')));
    // A run of one point has no second point to draw to, so it becomes a horizontal stroke: start
    // x, y and end x.
    ASSERT_EQ(last.size(), 3u);
    // The tolerance, used throughout these tests, leaves room for a coordinate rounded to one
    // decimal, which is off by at most 0.05.
    EXPECT_NEAR(last[0], CHART_PLOT_LEFT + 0.8 * CHART_PLOT_WIDTH, 0.051);
    EXPECT_NEAR(last[2], CHART_PLOT_LEFT + 0.9 * CHART_PLOT_WIDTH, 0.051);
}

// Fills the channels to the longest record allowed and checks that the drawing is thinned to a
// fixed number of points, whatever the length of the record.
TEST(RecordChart, KeepsALongRecordSmall) {
    LoadRecord record;
    record.cpuTemp = ramp(RECORD_MAX_POINTS, 40.0, 0.01);
    record.gpuTemp = ramp(RECORD_MAX_POINTS, 50.0, 0.013);
    record.cpuPower = ramp(RECORD_MAX_POINTS, 100.0, 0.03);
    record.cpuClock = ramp(RECORD_MAX_POINTS, 4000.0, 0.2);
    // As a rising counter this would put a mark at nearly every point, which is the worst case for
    // the marks.
    record.cpuThrottle = ramp(RECORD_MAX_POINTS, 0.0, 1.0);  // a rise at every point
    record.gpuThrottle = Series(RECORD_MAX_POINTS, 100.0);
    for (std::size_t i = 0; i < RECORD_MAX_POINTS; i += 2) {
        (*record.gpuTemp)[i] = std::nullopt;  // every other point absent: still one line
    }
    const auto chart = draw_record_chart(record, EN);
    ASSERT_TRUE(chart);
    expect_sound(*chart);
    for (const std::string css_class :
         {"series cpu-temp", "series gpu-temp", "series cpu-power", "series cpu-clock",
          "throttle throttle-cpu", "throttle throttle-gpu"}) {
        const std::string d = path_data(chart->svg, css_class);
        // Each M or L stands for one point drawn. The lower bound below matters as much as this
        // one: without it a chart that dropped far too many points would pass.
        EXPECT_LE(count_of(d, "M") + count_of(d, "L"), CHART_MAX_POINTS) << css_class;
        EXPECT_GE(count_of(d, "M") + count_of(d, "L"), CHART_MAX_POINTS - 1) << css_class;
        EXPECT_LE(d.size(), 4096u) << css_class;
    }
    // The gaps are narrower than the spacing of the thinned points, so they must not break the
    // line.
    EXPECT_EQ(count_of(path_data(chart->svg, "series gpu-temp"), "M"), 1u);
    EXPECT_LE(chart->svg.size(), 28000u);
}

TEST(RecordChart, ShadesTheLastMinuteInEveryPanel) {
    struct Case {
        std::size_t points;
        std::int64_t interval;
        double plateau_points;  // how many of the last points the shading covers
    };
    // The shading covers 60 seconds: 60 points at one a second, 30 at one every 2 s, 6 at one
    // every 10 s. A record shorter than a minute is shaded from end to end, as in the last two
    // cases.
    const Case cases[] = {{600, 1, 60}, {100, 2, 30}, {1800, 10, 6}, {30, 1, 30}, {1, 1, 1}};
    for (const Case& c : cases) {
        LoadRecord record;
        record.interval = c.interval;
        record.cpuTemp = ramp(c.points, 40.0, 0.1);
        record.cpuPower = ramp(c.points, 90.0, 0.1);
        const auto chart = draw_record_chart(record, EN);
        ASSERT_TRUE(chart);
        expect_sound(*chart);
        // Where the shading begins, as a share of the plot's width: for 600 points with 60 shaded,
        // 540 / 600 = 0.9 of the way across.
        const double start = CHART_PLOT_LEFT + (static_cast<double>(c.points) - c.plateau_points) /
                                                   static_cast<double>(c.points) * CHART_PLOT_WIDTH;
        const std::vector<Span> rects = plateau_rects(chart->svg);
        // One rectangle for the temperature panel and one for the power panel, at the same place
        // in both.
        ASSERT_EQ(rects.size(), 2u) << c.points;
        for (const Span& rect : rects) {
            EXPECT_NEAR(rect.x, start, 0.051) << c.points;
            // Position and width are each rounded, so their errors can add up to 0.1.
            EXPECT_NEAR(rect.x + rect.width, CHART_PLOT_LEFT + CHART_PLOT_WIDTH, 0.11) << c.points;
        }
        EXPECT_EQ(count_of(chart->svg, ">plateau</text>"), 2u);
    }
}

// The CPU channel is a running count and is marked where it rises; the GPU channel is a percentage
// and is marked where it is above zero. In the first case the count rises at points 2, 4 and 7,
// and the absent value at 5 is passed over because 3 follows 3. The GPU's share is the mean of the
// seven values present, 150 / 7 = 21.4.
TEST(RecordChart, MarksThrottling) {
    struct Case {
        Series cpu, gpu;
        std::vector<double> cpu_marks, gpu_marks;  // points marked
        std::vector<std::string> totals;
    };
    // In the second case the count already stands at 2 at the start, so point 0 is marked and the
    // total is 5, not 3. The third case shows that totals of zero are still written although there
    // is nothing to mark.
    const Case cases[] = {
        {{0.0, 0.0, 1.0, 1.0, 3.0, std::nullopt, 3.0, 4.0},
         {0.0, 50.0, 0.0, 100.0, std::nullopt, 0.0, 0.0, 0.0},
         {2, 4, 7},
         {1, 3},
         {"4", "21.4% of the time"}},
        {{2.0, 2.0, std::nullopt, 5.0}, {}, {0, 3}, {}, {"5"}},
        {Series(4, 0.0), Series(4, 0.0), {}, {}, {"0", "0.0% of the time"}},
    };
    for (const Case& c : cases) {
        LoadRecord record;
        // Throttling alone draws no chart, so a temperature of the same length goes with it; that
        // length also sets the time axis on which the marks stand.
        record.cpuTemp = ramp(c.cpu.size(), 60.0, 1.0);
        record.cpuThrottle = c.cpu;
        if (!c.gpu.empty()) {
            record.gpuThrottle = c.gpu;
        }
        const auto chart = draw_record_chart(record, EN);
        ASSERT_TRUE(chart);
        expect_sound(*chart);
        const auto expect_marks = [&](const std::string& css_class,
                                      const std::vector<double>& points) {
            const std::string d = path_data(chart->svg, "throttle " + css_class);
            // A failed ASSERT leaves just this lambda, so the checks after the call still run.
            // When no marks are expected the path may be missing, since path_data() then returns
            // an empty text with no M in it.
            ASSERT_EQ(count_of(d, "M"), points.size()) << d;
            const std::vector<double> numbers = path_numbers(d);
            for (std::size_t i = 0; i < points.size(); ++i) {
                // A mark stands in the middle of its point's interval: point 2 of 8 lies at 2.5 /
                // 8 = 0.3125 of the width.
                const double middle = (points[i] + 0.5) / static_cast<double>(c.cpu.size());
                // Each mark is written with three numbers, the first of which is its x.
                EXPECT_NEAR(numbers[3 * i], CHART_PLOT_LEFT + middle * CHART_PLOT_WIDTH, 0.051);
            }
        };
        expect_marks("throttle-cpu", c.cpu_marks);
        expect_marks("throttle-gpu", c.gpu_marks);
        std::vector<std::string> totals;
        for (const ChartThrottle& t : chart->throttle) {
            totals.push_back(t.text);
        }
        EXPECT_EQ(totals, c.totals);
        EXPECT_EQ(chart->throttle.front().label, "CPU throttle events");
        // The word is drawn once for both kinds of marks, and left out when there are none.
        EXPECT_EQ(count_of(chart->svg, ">throttle</text>"),
                  c.cpu_marks.empty() && c.gpu_marks.empty() ? 0u : 1u);
    }
}

TEST(RecordChart, WritesEachLinesLowestMeanAndHighest) {
    struct Case {
        Channel channel;
        Series values;
        std::string min, avg, max;
    };
    // Absent values do not enter the mean: (40.04 + 45.0 + 50.06) / 3 is 45.03, shown as 45.0.
    // Power and clock are written without decimals, so 4380.3 becomes 4380.
    const Case cases[] = {
        {&LoadRecord::cpuTemp, {40.04, std::nullopt, 45.0, 50.06}, "40.0 °C", "45.0 °C", "50.1 °C"},
        {&LoadRecord::gpuTemp, {61.0}, "61.0 °C", "61.0 °C", "61.0 °C"},
        {&LoadRecord::cpuPower, {100.4, 142.6, std::nullopt, 150.0}, "100 W", "131 W", "150 W"},
        {&LoadRecord::cpuClock, {4350.0, 4410.6}, "4350 MHz", "4380 MHz", "4411 MHz"},
    };
    for (const Case& c : cases) {
        LoadRecord record;
        record.*c.channel = c.values;
        const auto chart = draw_record_chart(record, EN);
        ASSERT_TRUE(chart);
        ASSERT_EQ(chart->series.size(), 1u);
        EXPECT_EQ(chart->series[0].min, c.min);
        EXPECT_EQ(chart->series[0].avg, c.avg);
        EXPECT_EQ(chart->series[0].max, c.max);
    }
}

TEST(RecordChart, DrawsAFlatLineInTheMiddleAndOnePointAcrossThePlot) {
    LoadRecord record;
    record.cpuTemp = Series(120, 45.0);
    record.gpuTemp = Series{std::nullopt};  // shorter channels count as absent beyond their end
    record.cpuPower = Series{std::nullopt, 120.0};
    auto chart = draw_record_chart(record, EN);
    ASSERT_TRUE(chart);
    expect_sound(*chart);
    // A constant 45 would give a scale with no height, so the axis is widened by one degree to
    // each side. That puts the line in the middle.
    EXPECT_NE(chart->svg.find(">46.0 °C</text>"), std::string::npos);
    EXPECT_NE(chart->svg.find(">44.0 °C</text>"), std::string::npos);
    const std::vector<double> flat = path_numbers(path_data(chart->svg, "series cpu-temp"));
    // The numbers alternate between x and y, so those at odd places are the heights, all equal to
    // the first.
    for (std::size_t i = 3; i < flat.size(); i += 2) {
        EXPECT_EQ(flat[i], flat[1]);
    }

    record = LoadRecord{};
    record.cpuClock = Series{3900.0};
    chart = draw_record_chart(record, EN);
    ASSERT_TRUE(chart);
    expect_sound(*chart);
    const std::vector<double> one = path_numbers(path_data(chart->svg, "series cpu-clock"));
    // One value lasts for the whole record, so its stroke runs from the left edge of the plot to
    // the right.
    ASSERT_EQ(one.size(), 3u);
    EXPECT_NEAR(one[0], CHART_PLOT_LEFT, 0.051);
    EXPECT_NEAR(one[2], CHART_PLOT_LEFT + CHART_PLOT_WIDTH, 0.051);
    EXPECT_EQ(chart->series[0].min, "3900 MHz");
}

// The labels stand for start, middle and end, and the end is points times interval: 1800 points at
// 3 s are 5400 s, or 1:30:00. The hour appears once it is reached. For 45 s the middle is 22.5 s,
// written as 0:23.
TEST(RecordChart, LabelsTheTimeAxisInElapsedTime) {
    struct Case {
        std::size_t points;
        std::int64_t interval;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {600, 1, {"0:00", "5:00", "10:00"}},
        {300, 2, {"0:00", "5:00", "10:00"}},
        {1800, 3, {"0:00", "45:00", "1:30:00"}},
        {45, 1, {"0:00", "0:23", "0:45"}},
    };
    for (const Case& c : cases) {
        LoadRecord record;
        record.interval = c.interval;
        record.cpuTemp = ramp(c.points, 40.0, 0.01);
        const auto chart = draw_record_chart(record, EN);
        ASSERT_TRUE(chart);
        for (const std::string& label : c.labels) {
            EXPECT_NE(chart->svg.find(">" + label + "</text>"), std::string::npos) << label;
        }
    }
}

TEST(OverlayChart, DrawsEachRunOnOneTimeAxisFromItsStart) {
    LoadRecord ten_minutes;  // 300 points, one every 2 s
    ten_minutes.interval = 2;
    ten_minutes.cpuTemp = ramp(300, 40.0, 0.1);
    LoadRecord five_minutes;  // 300 points, one a second
    five_minutes.gpuTemp = ramp(300, 35.0, 0.2);
    LoadRecord nothing;
    nothing.cpuTemp = Series(10, std::nullopt);
    const auto chart =
        draw_overlay_chart({{&ten_minutes, &LoadRecord::cpuTemp, "Result 1", "run-1"},
                            {&nothing, &LoadRecord::cpuTemp, "Result 2", "run-2"},
                            {&five_minutes, &LoadRecord::gpuTemp, "Result 3", "run-3"}},
                           EN);
    ASSERT_TRUE(chart);
    expect_sound(*chart);
    // The run without a value is left out, and the others keep the label and class they were
    // given, so run-3 does not become run-2.
    EXPECT_EQ(labels(*chart), (std::vector<std::string>{"Result 1", "Result 3"}));
    EXPECT_EQ(titles(chart->svg), std::vector<std::string>{"Temperature"});
    // Each run has its own last minute, so an overlay shades none.
    EXPECT_EQ(chart->svg.find("class=\"plateau\""), std::string::npos);
    EXPECT_EQ(count_of(chart->svg, "<path class=\"series "), 2u);
    const std::vector<double> longer = path_numbers(path_data(chart->svg, "series run-1"));
    const std::vector<double> shorter = path_numbers(path_data(chart->svg, "series run-3"));
    ASSERT_GE(longer.size(), 4u);
    ASSERT_GE(shorter.size(), 4u);
    // Both start at the left; the five-minute run ends halfway along the ten-minute one.
    EXPECT_NEAR(longer.front(), shorter.front() * 2.0 - CHART_PLOT_LEFT, 1.0);
    // The data ends with an x and a y, so the last x is the number before the last.
    EXPECT_NEAR(longer[longer.size() - 2], CHART_PLOT_LEFT + CHART_PLOT_WIDTH, 1.0);
    EXPECT_NEAR(shorter[shorter.size() - 2], CHART_PLOT_LEFT + CHART_PLOT_WIDTH / 2.0, 1.0);
    // One scale, from the shorter run's 35.0 °C start to its 94.8 °C end: the longer run's
    // 40.0 °C start stands between.
    const double bottom = shorter[1];
    // Heights in SVG grow downwards, so the top of the scale has the smaller number.
    const double top = shorter.back();
    // 40.0 °C lies 5.0 of the 59.8 degrees above the bottom, about 8% of the height.
    EXPECT_NEAR(longer[1], bottom - (40.0 - 35.0) / (94.8 - 35.0) * (bottom - top), 0.5);
    // Index 1 is Result 3, because Result 2 has no entry. The longer run ends at 40.0 + 299 * 0.1
    // = 69.9.
    EXPECT_EQ(chart->series[1].min, "35.0 °C");
    EXPECT_EQ(chart->series[0].max, "69.9 °C");
    // The axis follows the longer run, 300 points at 2 s, so its end is 10:00 and its middle 5:00.
    EXPECT_NE(chart->svg.find(">10:00</text>"), std::string::npos);
    EXPECT_NE(chart->svg.find(">5:00</text>"), std::string::npos);
}

TEST(OverlayChart, DrawsNothingWithoutAValue) {
    LoadRecord empty;
    // An empty list of runs and a run whose channel is absent are treated alike.
    EXPECT_FALSE(draw_overlay_chart({}, EN));
    EXPECT_FALSE(draw_overlay_chart({{&empty, &LoadRecord::cpuTemp, "Result 1", "run-1"}}, EN));
}

}  // namespace
}  // namespace calorimon::testing

namespace calorimon::testing {
namespace {

// German writes a comma in decimal numbers, while SVG needs a point in its coordinates. Drawing in
// German shows that the format of the legend does not leak into the markup.
TEST(RecordChart, WritesItsWordsInTheLanguageAndItsCoordinatesWithPoints) {
    LoadRecord record;
    record.cpuTemp = ramp(120, 40.25, 0.1);
    record.gpuThrottle = Series(120, 50.0);
    const server::PageTexts& de = server::page_texts(Lang::De);
    const auto chart = draw_record_chart(record, de);
    ASSERT_TRUE(chart);
    EXPECT_NE(chart->svg.find(">" + std::string(de.chart_temperature) + "</text>"),
              std::string::npos);
    ASSERT_EQ(chart->series.size(), 1u);
    EXPECT_EQ(chart->series[0].label, de.chart_cpu_temperature);
    EXPECT_EQ(chart->series[0].min, "40,2 °C");
    // The record has no CPU throttle channel, so the GPU's entry is the only one.
    ASSERT_EQ(chart->throttle.size(), 1u);
    EXPECT_EQ(chart->throttle[0].text, "50,0 % der Zeit");
    // every attribute holds numbers written with points, never a comma
    const std::regex attribute(R"re(\s(?:x|y|width|height|d|viewBox)="([^"]*)")re");
    std::size_t attributes = 0;
    for (auto it = std::sregex_iterator(chart->svg.begin(), chart->svg.end(), attribute);
         it != std::sregex_iterator(); ++it, ++attributes) {
        EXPECT_EQ((*it)[1].str().find(','), std::string::npos) << it->str();
    }
    // Guards the loop above, which would pass without checking anything if the pattern stopped
    // matching.
    EXPECT_GT(attributes, 10u);
}

}  // namespace
}  // namespace calorimon::testing
