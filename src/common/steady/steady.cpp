/*
 * Reduces a load record's channels to summary figures, chiefly means over the last window in which
 * absent points are skipped, not counted as zero. record_figures drives the work: it has
 * judge_steady compare the end of the temperature series with a fitted rise, and when the record
 * is not steady yet but has a fit, estimate carries that fit on to the plateau. A missing channel
 * or reading travels through as an empty optional, so one gap leaves the other figures intact.
 */
#include "common/steady/steady.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace calorimon {
namespace {

// The best straight line y = a + b * x through the points, with its squared error.
struct Line {
    double a = 0.0;
    double b = 0.0;
    // Stays infinite when no line can be drawn; settled_power tests for that with isfinite.
    double error = std::numeric_limits<double>::infinity();
};

Line least_squares(const std::vector<double>& x, const std::vector<double>& y) {
    const auto n = static_cast<double>(x.size());
    double sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sx += x[i];
        sy += y[i];
        sxx += x[i] * x[i];
        sxy += x[i] * y[i];
    }
    const double spread = n * sxx - sx * sx;
    Line line;
    // The spread is zero when there are no points or all x are equal, and the slope would then
    // divide by zero. For x = 50, 51, 52 it is 3 * 7805 - 153 * 153 = 6. The negated test also
    // catches NaN.
    if (!(spread > 0.0)) {
        return line;
    }
    line.b = (n * sxy - sx * sy) / spread;
    line.a = (sy - line.b * sx) / n;
    line.error = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double miss = y[i] - (line.a + line.b * x[i]);
        line.error += miss * miss;
    }
    return line;
}

}  // namespace

std::size_t window_points(double interval) {
    if (!(interval > 0.0)) {
        return 1;
    }
    // An interval of 7 s gives 60 / 7 = 8.57, so 9 points; one of 200 s rounds to 0 and is raised
    // to 1.
    return std::max<std::size_t>(
        1, static_cast<std::size_t>(std::lround(kSteadyWindowSecs / interval)));
}

std::optional<double> window_mean(const Series& series, std::size_t back, std::size_t count) {
    // Must come before the unsigned subtractions below, which would wrap if the window began
    // before the series.
    if (count == 0 || series.size() < back + count) {
        return std::nullopt;
    }
    // With 20 points, back 6 and count 6, the end is 14 and the loop reads points 8 to 13.
    const std::size_t end = series.size() - back;
    double sum = 0.0;
    std::size_t present = 0;
    for (std::size_t i = end - count; i < end; ++i) {
        if (series[i]) {
            sum += *series[i];
            ++present;
        }
    }
    if (present == 0) {
        return std::nullopt;
    }
    return sum / static_cast<double>(present);
}

std::optional<double> plateau(const Series& series, double interval) {
    // Capping the window lets a short series still yield a mean; an empty one gives a count of 0
    // and so nullopt.
    return window_mean(series, 0, std::min(window_points(interval), series.size()));
}

namespace {

// The old rule, for a record with no rise to fit: the last two windows' means agree.
bool windows_agree(const Series& temperatures, double interval) {
    const std::size_t k = window_points(interval);
    const auto last = window_mean(temperatures, 0, k);
    const auto before = window_mean(temperatures, k, k);
    return last && before && std::fabs(*last - *before) < kSteadyTolerance;
}

// Returns the mean of the fit over the points of the last window that hold a reading.
std::optional<double> fitted_window_mean(const RiseFit& fit, const Series& temperatures,
                                         double interval) {
    const std::size_t k = std::min(window_points(interval), temperatures.size());
    double sum = 0.0;
    std::size_t present = 0;
    for (std::size_t i = temperatures.size() - k; i < temperatures.size(); ++i) {
        // Skips the same gaps as window_mean, so both means cover the same moments; on a rising
        // curve, different moments alone would set them apart.
        if (temperatures[i]) {
            // Point i stands for the middle of its interval: at 10 s spacing, point 0 is at 5 s.
            sum += fit.at((static_cast<double>(i) + 0.5) * interval);
            ++present;
        }
    }
    return present ? std::optional<double>(sum / static_cast<double>(present)) : std::nullopt;
}

}  // namespace

SteadyJudgement judge_steady(const Series& temperatures, double interval, RiseShape shape) {
    SteadyJudgement out;
    const double covered = static_cast<double>(temperatures.size()) * interval;
    // Stored before the length check, because record_figures uses the fit of a short record for
    // its estimates.
    out.fit = fit_rise(temperatures, interval, shape);
    if (covered < kSteadyMinimumSecs) {
        return out;
    }
    if (!out.fit) {
        out.steady = windows_agree(temperatures, interval);
        return out;
    }
    // Counts the uncertainty against the record: a plateau of 70 ± 0.2 with the fit now at 69.9
    // leaves 0.3 to come.
    const double to_come = out.fit->t_inf + out.fit->uncertainty - out.fit->at(covered);
    const auto measured = window_mean(temperatures, 0, window_points(interval));
    const auto fitted = fitted_window_mean(*out.fit, temperatures, interval);
    out.steady = to_come < steady_margin(*out.fit) && measured && fitted &&
                 std::fabs(*measured - *fitted) <= kFitAgreement;
    return out;
}

bool is_steady(const Series& temperatures, double interval) {
    return judge_steady(temperatures, interval).steady;
}

std::optional<double> thermal_resistance(std::optional<double> plateau, std::optional<double> room,
                                         std::optional<double> power) {
    // The negated comparison refuses a NaN power too, and the lower limit keeps the division away
    // from zero.
    if (!plateau || !room || !power || !(*power >= kLeastPowerWatts)) {
        return std::nullopt;
    }
    const double resistance = (*plateau - *room) / *power;
    return std::isfinite(resistance) ? std::optional<double>(resistance) : std::nullopt;
}

namespace {

// Gives series_of something lasting to refer to when a channel is absent; a local would dangle.
const Series kNoSeries;

const Series& series_of(const RecordChannel& channel) {
    return channel ? *channel : kNoSeries;
}

std::optional<double> highest(const RecordChannel& channel) {
    std::optional<double> top;
    for (const std::optional<double>& value : series_of(channel)) {
        if (value && (!top || *value > *top)) {
            top = value;
        }
    }
    return top;
}

// The power a record settles at, with its 95 % half-width.
struct SettledPower {
    double watts = 0.0;
    double spread = 0.0;
};

// Returns the last window's mean power moved along the power's slope against the temperature
// (leakage rises with it) from the last window's mean temperature to the plateau; the slope is
// the least-squares one over the readings after the first window.
std::optional<SettledPower> settled_power(const LoadRecord& record, double t_inf) {
    const auto interval = static_cast<double>(record.interval);
    const Series& power = series_of(record.cpuPower);
    const Series& temps = series_of(record.cpuTemp);
    const auto last_power = plateau(power, interval);
    const auto last_temp = plateau(temps, interval);
    if (!last_power || !last_temp) {
        return std::nullopt;
    }
    std::vector<double> x;
    std::vector<double> y;
    // Pairs readings by index, so a point counts only when both channels hold a value there.
    for (std::size_t i = window_points(interval); i < std::min(power.size(), temps.size()); ++i) {
        if (power[i] && temps[i]) {
            x.push_back(*temps[i]);
            y.push_back(*power[i]);
        }
    }
    const Line line = least_squares(x, y);
    const double gap = t_inf - *last_temp;
    // With fewer than 10 pairs, or a temperature that never varies, there is no usable slope, so
    // the last mean is returned unmoved.
    if (x.size() < 10 || !std::isfinite(line.error)) {
        return SettledPower{*last_power, 0.0};
    }
    const auto n = static_cast<double>(x.size());
    double mean = 0.0;
    for (const double v : x) {
        mean += v / n;
    }
    double spread_x = 0.0;
    for (const double v : x) {
        spread_x += (v - mean) * (v - mean);
    }
    // Standard error of the slope: residual variance over n - 2 degrees of freedom, divided by the
    // spread of x. The 10-pair minimum above keeps n - 2 positive.
    const double slope_error = std::sqrt(line.error / (n - 2.0) / spread_x);
    // With 60 W last, a slope of 0.2 W per degree and a gap of 5 degrees, the result is 61 W; a
    // slope error of 0.02 makes the half-width 2 * 0.02 * 5 = 0.2 W.
    return SettledPower{*last_power + line.b * gap, 2.0 * slope_error * std::fabs(gap)};
}

// Adds the fitted plateau of a record not yet steady, and the °C/W there, when the fit is sure
// enough to show them.
void estimate(const LoadRecord& record, const RiseFit& fit, std::optional<double> room,
              RecordFigures& f) {
    // Must choose the same channel as record_figures, since the fit was made on that series and
    // its length is measured here.
    const bool cpu = record.cpuTemp.has_value();
    const Series& judged = cpu ? *record.cpuTemp : series_of(record.gpuTemp);
    const double covered =
        static_cast<double>(judged.size()) * static_cast<double>(record.interval);
    if (const auto from = steady_from(fit)) {
        // Set before the uncertainty check, so it can be present without a plateau. It is clamped
        // because the fitted moment may have passed while another condition still keeps the record
        // from being steady.
        f.more_seconds = std::max(0.0, *from - covered);
    }
    if (!(fit.uncertainty <= kLargestShownUncertainty)) {
        return;
    }
    f.estimated_plateau = fit.t_inf;
    f.plateau_uncertainty = fit.uncertainty;
    // A record judged on the GPU temperature stops after the plateau, as the resistance is worked
    // out for the CPU only.
    const auto power = cpu ? settled_power(record, fit.t_inf) : std::nullopt;
    if (!power) {
        return;
    }
    f.estimated_resistance = thermal_resistance(fit.t_inf, room, power->watts);
    if (f.estimated_resistance) {
        // Adds the relative effects of both errors linearly: 1.2 degrees, 0.8 °C/W, 3 W of spread
        // and 60 W give (1.2 + 2.4) / 60 = 0.06. A resistance exists only from kLeastPowerWatts
        // up, so the divisor is not zero.
        f.resistance_uncertainty =
            (fit.uncertainty + *f.estimated_resistance * power->spread) / power->watts;
    }
}

}  // namespace

RecordFigures record_figures(const LoadRecord& record, std::optional<double> room,
                             RiseShape shape) {
    const auto interval = static_cast<double>(record.interval);
    RecordFigures f;
    f.cpu_plateau = plateau(series_of(record.cpuTemp), interval);
    f.gpu_plateau = plateau(series_of(record.gpuTemp), interval);
    const Series& judged = record.cpuTemp ? *record.cpuTemp : series_of(record.gpuTemp);
    const SteadyJudgement judgement = judge_steady(judged, interval, shape);
    f.steady = judgement.steady;
    f.cpu_power = plateau(series_of(record.cpuPower), interval);
    f.gpu_power = plateau(series_of(record.gpuPower), interval);
    f.resistance = thermal_resistance(f.cpu_plateau, room, f.cpu_power);
    if (!f.steady && judgement.fit) {
        estimate(record, *judgement.fit, room, f);
    }
    f.peak_clock = highest(record.cpuClock);
    f.throttle_events = highest(record.cpuThrottle);
    const Series& gpu_throttle = series_of(record.gpuThrottle);
    // Averages the whole load rather than the last window; an empty series gives nullopt.
    f.gpu_throttle = window_mean(gpu_throttle, 0, gpu_throttle.size());
    f.fan = highest(record.fan);
    return f;
}

}  // namespace calorimon
