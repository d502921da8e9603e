#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "common/protocol/documents.h"

namespace calorimon {

// One channel of a load record: one value per interval, absent where no sample was taken.
using Series = std::vector<std::optional<double>>;

// The length of the windows the figures look at, in seconds.
inline constexpr double kSteadyWindowSecs = 60.0;
// The shortest run that can count as steady, in seconds.
inline constexpr double kSteadyMinimumSecs = 120.0;
// The largest change between the last two windows' means of a steady run without a rise to fit,
// in degrees Celsius.
inline constexpr double kSteadyTolerance = 0.5;
// A run "until steady" loads for at least 3 and at most 30 minutes, judged every 10 s.
inline constexpr std::uint64_t kUntilSteadyLeastSecs = 180;
inline constexpr std::uint64_t kUntilSteadyMostSecs = 1800;
inline constexpr std::uint64_t kSteadyCheckSecs = 10;
// The least package power that a thermal resistance is worked out from, in watts.
inline constexpr double kLeastPowerWatts = 5.0;

// Returns how many points of `interval` seconds make one window (at least one).
std::size_t window_points(double interval);

// Returns the mean of the present values among the `count` points that end `back` points before
// the series' end; nullopt when none of them is present or the window starts before the series.
std::optional<double> window_mean(const Series& series, std::size_t back, std::size_t count);

// Returns the mean over the last 60 s of the series (the whole series when it is shorter).
std::optional<double> plateau(const Series& series, double interval);

// Returns whether the series is steady by judge_steady.
bool is_steady(const Series& temperatures, double interval);

// Returns (plateau - room) / power in degrees Celsius per watt when all three are known and the
// power is at least 5 W; nullopt otherwise.
std::optional<double> thermal_resistance(std::optional<double> plateau, std::optional<double> room,
                                         std::optional<double> power);

// The shape fitted to a record's rise: a fast part (die to heatsink) and a slow part (heatsink,
// coolant) as two exponentials over the whole record, or one exponential after the first minute.
enum class RiseShape { TwoExponentials, OneAfterFirstMinute };
// The shape the figures use.
inline constexpr RiseShape kRiseShape = RiseShape::OneAfterFirstMinute;
// The most rise still to come of a steady run, in degrees Celsius, and as a share of its rise.
inline constexpr double kSteadyRiseToCome = 0.5;
inline constexpr double kSteadyRiseShare = 0.01;
// The largest gap between the last window's mean and the fit's over it, in degrees Celsius.
inline constexpr double kFitAgreement = 0.3;
// The largest uncertainty of a fitted plateau that is still shown, in degrees Celsius.
inline constexpr double kLargestShownUncertainty = 3.0;

// A fitted rise: T(t) = t_inf - sum of amplitude * exp(-t / tau) over the parts, t in seconds.
struct RiseFit {
    struct Part {
        double amplitude = 0.0;  // degrees Celsius
        double tau = 1.0;        // seconds
    };
    double t_inf = 0.0;
    double uncertainty = 0.0;  // degrees Celsius: half the 95 % interval of t_inf
    Part fast;
    Part slow;  // amplitude 0 for one exponential
    // Returns the fitted temperature `t` seconds into the load.
    double at(double t) const;
};

// Returns the least-squares fit of the shape to the present points (t at each interval's middle)
// with its uncertainty from the fit; nullopt with fewer than 10 points, or when the series does
// not rise by at least 0.1 degrees.
std::optional<RiseFit> fit_rise(const Series& temperatures, double interval,
                                RiseShape shape = kRiseShape);

// Returns the most rise still to come of a steady run with this fit: kSteadyRiseToCome, or
// kSteadyRiseShare of the fitted rise when that is less.
double steady_margin(const RiseFit& fit);

// Returns the seconds from the load's start at which the fitted rise still to come falls under
// the steady margin; nullopt when the fit gives no finite answer within a day.
std::optional<double> steady_from(const RiseFit& fit);

// Whether a record is steady, and the fit that says so.
struct SteadyJudgement {
    bool steady = false;
    std::optional<RiseFit> fit;
};

// Judges a record: steady once it covers 120 s, the fitted rise still to come at its end (with
// the plateau's uncertainty) is under the steady margin and the last window's mean is within
// kFitAgreement of the fit's; a record with no rise to fit is steady when its last two windows'
// means differ by less than 0.5.
SteadyJudgement judge_steady(const Series& temperatures, double interval,
                             RiseShape shape = kRiseShape);

// What a load record says, each figure absent when the record cannot give it.
struct RecordFigures {
    std::optional<double> cpu_plateau;  // degrees Celsius, mean of the last 60 s
    std::optional<double> gpu_plateau;
    bool steady = false;                         // judged on the CPU temperature, else the GPU's
    std::optional<double> cpu_power;             // W, mean of the last 60 s
    std::optional<double> gpu_power;             // W, mean of the last 60 s
    std::optional<double> resistance;            // CPU degrees Celsius per watt
    std::optional<double> more_seconds;          // when not steady: the fitted time still needed
    std::optional<double> estimated_plateau;     // when not steady: the fitted plateau, when its
                                                 // uncertainty is at most kLargestShownUncertainty
    std::optional<double> plateau_uncertainty;   // degrees Celsius, with estimated_plateau
    std::optional<double> estimated_resistance;  // °C/W at the fitted plateau, with it
    std::optional<double> resistance_uncertainty;  // °C/W
    std::optional<double> peak_clock;              // MHz
    std::optional<double> throttle_events;         // CPU, during the load
    std::optional<double> gpu_throttle;            // percent of the time
    std::optional<double> fan;                     // RPM, the highest
};

// Returns the figures of a record, the thermal resistance over the room temperature when known.
RecordFigures record_figures(const LoadRecord& record, std::optional<double> room,
                             RiseShape shape = kRiseShape);

}  // namespace calorimon
