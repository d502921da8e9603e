/*
 * Simulates a processor, its cooler and its fan as three heat stores in a chain to the room, so
 * tests can compare what is estimated from readings with a known truth. Construction picks the
 * cooler's path, fits the coolant's capacity to the requested slow time constant, sets an idle
 * starting state and solves the steady state under load. advance() then integrates temperatures,
 * fan, clock and energy in small steps, and read() turns the current state into noisy, rounded
 * sensor values. Both draw from one seeded generator, so repeating a run needs the same order of
 * calls.
 */
#include "support/thermal_model.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace calorimon::testing {
namespace {

// Explicit integration needs a step well below the fastest time constant. The die's own is at
// least 15 J/K * 0.08 °C/W = 1.2 s in the table below, or 24 steps.
constexpr double kStep = 0.05;         // s, the integration step
constexpr double kIdlePower = 10.0;    // W, what the part drew before the load
constexpr double kFanLag = 3.0;        // s, how quickly the fan follows its curve
constexpr double kFanQuiet = 40.0;     // °C, the fan curve's low point (its least speed)
constexpr double kFanLoud = 85.0;      // °C, the fan curve's high point (its full speed)
constexpr double kAirflowPower = 0.5;  // the coolant-to-room resistance goes as rpm^-0.5

// A class's thermal path: resistances in °C/W (the last at full fan), capacities in J/K.
struct CoolerPath {
    std::string_view name;
    double r_die_sink, r_sink_coolant, r_coolant_room;
    double c_die, c_sink;
    double fan_min, fan_max;  // RPM
};

// The enumerator's value is the index, so the rows must stay in the order of CoolerClass.
const CoolerPath& path_of(CoolerClass cooler) {
    static const std::array<CoolerPath, 6> paths = {{
        {"stock", 0.10, 0.12, 0.20, 15.0, 250.0, 800.0, 2800.0},
        {"tower", 0.09, 0.05, 0.11, 15.0, 400.0, 500.0, 1500.0},
        {"aio240", 0.09, 0.04, 0.09, 15.0, 250.0, 600.0, 2000.0},
        {"aio360", 0.09, 0.03, 0.06, 15.0, 250.0, 600.0, 2000.0},
        {"loop", 0.08, 0.025, 0.04, 15.0, 300.0, 500.0, 1500.0},
        {"laptop", 0.25, 0.40, 1.25, 5.0, 60.0, 2000.0, 5000.0},
    }};
    return paths[static_cast<std::size_t>(cooler)];
}

using Matrix = std::array<std::array<double, 3>, 3>;

Matrix inverse(const Matrix& m) {
    Matrix out{};
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Cyclic indices give each cofactor its sign without a separate factor, and taking
            // rows from j and columns from i does the transposing.
            const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
            out[i][j] = (m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0]) / det;
        }
    }
    return out;
}

// Returns the slowest time constant of three nodes in a chain to the room: the inverse of the
// least eigenvalue of C^-1/2 G C^-1/2, found by power iteration on its inverse.
double slowest_tau(const std::array<double, 3>& r, const std::array<double, 3>& c) {
    const double g1 = 1.0 / r[0], g2 = 1.0 / r[1], g3 = 1.0 / r[2];
    const Matrix g = {{{g1, -g1, 0.0}, {-g1, g1 + g2, -g2}, {0.0, -g2, g2 + g3}}};
    Matrix s{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Dividing by the root of both capacities keeps the matrix symmetric while its
            // eigenvalues remain the decay rates of the chain.
            s[i][j] = g[i][j] / std::sqrt(c[i] * c[j]);
        }
    }
    const Matrix inv = inverse(s);
    // The inverse has only positive entries, so an all-ones start always has a share in the
    // dominant vector.
    std::array<double, 3> v = {1.0, 1.0, 1.0};
    double largest = 0.0;
    for (int k = 0; k < 200; ++k) {
        std::array<double, 3> w{};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                w[i] += inv[i][j] * v[j];
            }
        }
        // v has unit length from the second pass on, so the length of w is the eigenvalue
        // estimate.
        largest = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
        for (int i = 0; i < 3; ++i) {
            v[i] = w[i] / largest;
        }
    }
    return largest;
}

}  // namespace

std::string_view cooler_name(CoolerClass cooler) {
    return path_of(cooler).name;
}

PartParams part_for(CoolerClass cooler) {
    PartParams part;
    if (cooler == CoolerClass::Laptop) {
        part.power_at_50 = 45.0;
        part.power_limit = 45.0;
        part.temp_limit = 100.0;
        part.temp_max = 95.0;
        part.max_clock_mhz = 4500.0;
    }
    return part;
}

ThermalModel::ThermalModel(const ThermalSetup& setup) : setup_(setup), random_(setup.seed) {
    const CoolerPath& path = path_of(setup.cooler);
    r_die_sink_ = path.r_die_sink;
    r_sink_coolant_ = path.r_sink_coolant;
    r_coolant_room_ = path.r_coolant_room;
    c_die_ = path.c_die;
    c_sink_ = path.c_sink;
    fan_min_ = path.fan_min;
    fan_max_ = path.fan_max;
    // The coolant's capacity that makes the slowest part take slow_tau (bisection in log space).
    double low = std::log(1.0), high = std::log(1.0e7);
    // The time constant grows with the capacity, which makes bisection valid. It uses the full-fan
    // resistance, so the chain is slower than slow_tau at lower fan speeds. A slow_tau out of
    // reach ends at a bound of the range.
    for (int k = 0; k < 100; ++k) {
        const double mid = 0.5 * (low + high);
        const double tau = slowest_tau({r_die_sink_, r_sink_coolant_, r_coolant_room_},
                                       {c_die_, c_sink_, std::exp(mid)});
        (tau < setup.slow_tau ? low : high) = mid;
    }
    c_coolant_ = std::exp(0.5 * (low + high));

    // Each store sits above the next by idle power times the resistance between them: for "stock",
    // 2.0 + 1.2 + 1.0 puts the die 4.2 °C above the room. The fan comes last because it depends on
    // the die.
    coolant_ = setup.room + kIdlePower * r_coolant_room_;
    sink_ = coolant_ + kIdlePower * r_sink_coolant_;
    die_ = sink_ + kIdlePower * r_die_sink_;
    fan_ = fan_target(die_);

    // The steady state: the die temperature the power and the fan settle on, damped.
    const PartParams& part = setup.part;
    double die = die_;
    for (int k = 0; k < 4000; ++k) {
        const double r = r_die_sink_ + r_sink_coolant_ + coolant_to_room(fan_target(die));
        double power = std::min(demand(die), part.power_limit);
        double next = setup.room + power * r;
        truth_.temp_limited = next > part.temp_limit;
        if (truth_.temp_limited) {
            next = part.temp_limit;
            // At the limit the power is what the path can carry away. For "laptop" with a 25 °C
            // room and a 100 °C limit, 45 W would reach 110.5 °C at 1.9 °C/W, so it settles at 75
            // / 1.9 = 39.5 W.
            power = (part.temp_limit - setup.room) / r;
        }
        // Moving halfway damps the feedback, as a hotter die both draws more power and speeds up
        // the fan.
        die = 0.5 * die + 0.5 * next;
        truth_.power = power;
    }
    truth_.die = die;
    truth_.resistance = (die - setup.room) / truth_.power;
}

double ThermalModel::demand(double die) const {
    const PartParams& part = setup_.part;
    return part.power_at_50 * (1.0 + part.leakage_per_k * (die - 50.0));
}

double ThermalModel::fan_target(double die) const {
    // A die at 62.5 °C is halfway up the curve, which for "stock" gives 800 + 0.5 * 2000 = 1800
    // RPM.
    const double share = std::clamp((die - kFanQuiet) / (kFanLoud - kFanQuiet), 0.0, 1.0);
    return fan_min_ + share * (fan_max_ - fan_min_);
}

double ThermalModel::coolant_to_room(double rpm) const {
    // For "stock" at 800 RPM this is 0.20 * sqrt(2800 / 800) = 0.37 °C/W. The floor of 1 RPM
    // avoids dividing by zero.
    return r_coolant_room_ * std::pow(fan_max_ / std::max(rpm, 1.0), kAirflowPower);
}

void ThermalModel::step(double dt) {
    const PartParams& part = setup_.part;
    std::normal_distribution<double> ripple(0.0, setup_.noise.power_ripple);
    const double power = std::min(demand(die_) * clock_share_, part.power_limit) *
                         std::max(0.0, 1.0 + ripple(random_));
    // All three flows are taken before a temperature changes, so the heat leaving one store is
    // exactly what the next receives.
    const double to_sink = (die_ - sink_) / r_die_sink_;
    const double to_coolant = (sink_ - coolant_) / r_sink_coolant_;
    const double to_room = (coolant_ - setup_.room) / coolant_to_room(fan_);
    die_ += (power - to_sink) * dt / c_die_;
    sink_ += (to_sink - to_coolant) * dt / c_sink_;
    coolant_ += (to_coolant - to_room) * dt / c_coolant_;
    fan_ += (fan_target(die_) - fan_) * dt / kFanLag;
    // The clock falls while the die is over its limit and comes back while it is under.
    const double over = die_ - part.temp_limit;
    if (over > 0.0 || clock_share_ < 1.0) {
        // Below the limit, over is negative and the same formula raises the share again.
        clock_share_ = std::clamp(clock_share_ - part.throttle_gain * over * dt, 0.1, 1.0);
    }
    if (clock_share_ < 0.999) {
        throttled_seconds_ += dt;
    }
    energy_ += power * dt;
    time_ += dt;
}

void ThermalModel::advance(double seconds) {
    const double end = time_ + seconds;
    // The small tolerance keeps rounding in time_ from losing a full step; the rest follows as one
    // shorter step. Advancing 0.12 s takes 0.05, 0.05 and 0.02.
    while (time_ + kStep <= end + 1e-9) {
        step(kStep);
    }
    if (end > time_) {
        step(end - time_);
    }
}

ThermalReading ThermalModel::read() {
    const SensorNoise& noise = setup_.noise;
    std::normal_distribution<double> temp(0.0, noise.temp_sigma);
    std::normal_distribution<double> fan(0.0, noise.fan_sigma);
    ThermalReading reading;
    // Noise is added before rounding to the sensor's step: with a step of 0.5, 61.3 reads as 61.5.
    reading.die = std::round((die_ + temp(random_)) / noise.temp_step) * noise.temp_step;
    reading.energy_joules = energy_;
    const double demanded = demand(die_) * clock_share_;
    // The power limit also lowers the clock, by the square root of the power share: 100 W demanded
    // under a 64 W limit gives 0.8 of the clock.
    const double power_share = std::min(1.0, setup_.part.power_limit / std::max(demanded, 1.0));
    reading.clock_mhz =
        std::round(setup_.part.max_clock_mhz * clock_share_ * std::sqrt(power_share));
    // Counts whole seconds spent throttled, not separate throttling events.
    reading.throttle_count = static_cast<std::uint64_t>(throttled_seconds_);
    reading.fan_rpm = std::max(0.0, std::round(fan_ + fan(random_)));
    return reading;
}

}  // namespace calorimon::testing
