#include "common/steady/steady.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace calorimon {
namespace {

constexpr std::size_t kLeastFitPoints = 10;
constexpr double kLeastRise = 0.1;  // degrees Celsius: anything flatter is no rise
constexpr double kShortestTau = 5.0;
constexpr double kLongestTau = 3600.0;
constexpr int kTauSteps = 240;

// The best straight line y = a + b * x through the points, with its squared error.
struct Line {
    double a = 0.0;
    double b = 0.0;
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
    if (spread <= 0.0) {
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
    return std::max<std::size_t>(
        1, static_cast<std::size_t>(std::lround(kSteadyWindowSecs / interval)));
}

std::optional<double> window_mean(const Series& series, std::size_t back, std::size_t count) {
    if (count == 0 || series.size() < back + count) {
        return std::nullopt;
    }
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
    return window_mean(series, 0, std::min(window_points(interval), series.size()));
}

bool is_steady(const Series& temperatures, double interval) {
    if (static_cast<double>(temperatures.size()) * interval < kSteadyMinimumSecs) {
        return false;
    }
    const std::size_t k = window_points(interval);
    const auto last = window_mean(temperatures, 0, k);
    const auto before = window_mean(temperatures, k, k);
    return last && before && std::fabs(*last - *before) < kSteadyTolerance;
}

std::optional<double> thermal_resistance(std::optional<double> plateau, std::optional<double> room,
                                         std::optional<double> power) {
    if (!plateau || !room || !power || !(*power >= kLeastPowerWatts)) {
        return std::nullopt;
    }
    const double resistance = (*plateau - *room) / *power;
    return std::isfinite(resistance) ? std::optional<double>(resistance) : std::nullopt;
}

std::optional<PlateauFit> fit_plateau(const Series& temperatures, double interval) {
    std::vector<double> t;
    std::vector<double> y;
    for (std::size_t i = 0; i < temperatures.size(); ++i) {
        if (temperatures[i] && std::isfinite(*temperatures[i])) {
            t.push_back((static_cast<double>(i) + 0.5) * interval);
            y.push_back(*temperatures[i]);
        }
    }
    if (t.size() < kLeastFitPoints) {
        return std::nullopt;
    }
    std::optional<PlateauFit> best;
    double best_error = std::numeric_limits<double>::infinity();
    const double step = std::log(kLongestTau / kShortestTau) / kTauSteps;
    std::vector<double> x(t.size());
    for (int s = 0; s <= kTauSteps; ++s) {
        const double tau = kShortestTau * std::exp(step * s);
        for (std::size_t i = 0; i < t.size(); ++i) {
            x[i] = std::exp(-t[i] / tau);
        }
        const Line line = least_squares(x, y);
        if (line.error < best_error && -line.b >= kLeastRise) {
            best_error = line.error;
            best = PlateauFit{line.a, -line.b, tau};
        }
    }
    return best;
}

std::optional<double> seconds_still_needed(const PlateauFit& fit, double duration) {
    constexpr double w = kSteadyWindowSecs;
    const double fade = 1.0 - std::exp(-w / fit.tau);
    // The change between the last two windows' means at time t is
    // amplitude * tau / w * fade^2 * exp(-(t - 2w) / tau); steady once it is below the tolerance.
    const double ratio = fit.amplitude * fit.tau * fade * fade / (w * kSteadyTolerance);
    if (!(ratio > 0.0) || !std::isfinite(ratio) || !(fit.tau > 0.0)) {
        return std::nullopt;
    }
    const double steady_at = std::max(kSteadyMinimumSecs, 2.0 * w + fit.tau * std::log(ratio));
    return std::max(0.0, steady_at - duration);
}

namespace {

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

}  // namespace

RecordFigures record_figures(const LoadRecord& record, std::optional<double> room) {
    const auto interval = static_cast<double>(record.interval);
    RecordFigures f;
    f.cpu_plateau = plateau(series_of(record.cpuTemp), interval);
    f.gpu_plateau = plateau(series_of(record.gpuTemp), interval);
    const Series& judged = record.cpuTemp ? *record.cpuTemp : series_of(record.gpuTemp);
    f.steady = is_steady(judged, interval);
    f.cpu_power = plateau(series_of(record.cpuPower), interval);
    f.gpu_power = plateau(series_of(record.gpuPower), interval);
    f.resistance = thermal_resistance(f.cpu_plateau, room, f.cpu_power);
    if (!f.steady) {
        if (const auto fit = fit_plateau(judged, interval)) {
            f.more_seconds =
                seconds_still_needed(*fit, static_cast<double>(judged.size()) * interval);
            f.estimated_plateau = fit->t_inf;
        }
    }
    f.peak_clock = highest(record.cpuClock);
    f.throttle_events = highest(record.cpuThrottle);
    const Series& gpu_throttle = series_of(record.gpuThrottle);
    f.gpu_throttle = window_mean(gpu_throttle, 0, gpu_throttle.size());
    f.fan = highest(record.fan);
    return f;
}

}  // namespace calorimon
