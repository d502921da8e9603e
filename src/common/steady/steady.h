#pragma once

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
// The largest change between the last two windows' means of a steady run, in degrees Celsius.
inline constexpr double kSteadyTolerance = 0.5;
// The least package power that a thermal resistance is worked out from, in watts.
inline constexpr double kLeastPowerWatts = 5.0;

// Returns how many points of `interval` seconds make one window (at least one).
std::size_t window_points(double interval);

// Returns the mean of the present values among the `count` points that end `back` points before
// the series' end; nullopt when none of them is present or the window starts before the series.
std::optional<double> window_mean(const Series& series, std::size_t back, std::size_t count);

// Returns the mean over the last 60 s of the series (the whole series when it is shorter).
std::optional<double> plateau(const Series& series, double interval);

// Returns whether the series covers at least 120 s and the mean of its last 60 s differs from
// the mean of the 60 s before by less than 0.5.
bool is_steady(const Series& temperatures, double interval);

// Returns (plateau - room) / power in degrees Celsius per watt when all three are known and the
// power is at least 5 W; nullopt otherwise.
std::optional<double> thermal_resistance(std::optional<double> plateau, std::optional<double> room,
                                         std::optional<double> power);

// A rise towards a plateau: T(t) = t_inf - amplitude * exp(-t / tau), t in seconds.
struct PlateauFit {
    double t_inf = 0.0;
    double amplitude = 0.0;
    double tau = 0.0;
};

// Returns the least-squares fit of T(t) to the present points (t at each interval's middle), tau
// searched from 5 s to 3600 s; nullopt with fewer than 10 present points or when the series does
// not rise by at least 0.1 degrees.
std::optional<PlateauFit> fit_plateau(const Series& temperatures, double interval);

// Returns the seconds beyond `duration` a run with this rise needs to count as steady (0 when it
// already would); nullopt when the fit gives no finite answer.
std::optional<double> seconds_still_needed(const PlateauFit& fit, double duration);

// What a load record says, each figure absent when the record cannot give it.
struct RecordFigures {
    std::optional<double> cpu_plateau;  // degrees Celsius, mean of the last 60 s
    std::optional<double> gpu_plateau;
    bool steady = false;                      // judged on the CPU temperature, else the GPU's
    std::optional<double> cpu_power;          // W, mean of the last 60 s
    std::optional<double> gpu_power;          // W, mean of the last 60 s
    std::optional<double> resistance;         // CPU degrees Celsius per watt
    std::optional<double> more_seconds;       // when not steady: the fitted time still needed
    std::optional<double> estimated_plateau;  // when not steady: the fitted plateau
    std::optional<double> peak_clock;         // MHz
    std::optional<double> throttle_events;    // CPU, during the load
    std::optional<double> gpu_throttle;       // percent of the time
    std::optional<double> fan;                // RPM, the highest
};

// Returns the figures of a record, the thermal resistance over the room temperature when known.
RecordFigures record_figures(const LoadRecord& record, std::optional<double> room);

}  // namespace calorimon
