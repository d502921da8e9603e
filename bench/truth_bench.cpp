// How true the figures of a run are: each cooler class of the thermal model, with its slowest
// part warming in 60, 120, 240 and 600 s, run for 3, 5 and 10 minutes and until steady (checked
// every 10 s from 3 minutes on, at most 30), over several noise seeds. Prints, per class, time
// constant and run mode, the error of the reported °C/W against the model's true steady-state
// °C/W and the runs called steady while more than 0.5 °C of the rise was still to come. A run
// not steady reports its fitted estimate when one is shown (est_max%: the worst of those; covered:
// how many of them hold the truth within their stated uncertainty), else its measured °C/W.
// Usage: truth_bench [SEEDS] [two|one]: the rise fitted as two exponentials (the figures' shape)
// or as one exponential after the first minute.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/steady/steady.h"
#include "support/thermal_model.h"

namespace {

using calorimon::LoadRecord;
using calorimon::RecordFigures;
using calorimon::testing::CoolerClass;
using calorimon::testing::ThermalModel;
using calorimon::testing::ThermalSetup;

constexpr double kRoom = 25.0;
constexpr int kLongest = 1800;  // s, the longest run
constexpr int kUntilSteadyFrom = 180;
constexpr int kCheckEvery = 10;           // s
constexpr double kFalseSteadyRise = 0.5;  // °C still to come
calorimon::RiseShape g_shape = calorimon::kRiseShape;

// One simulated run of the longest length: every second's reading and the true rise to come.
struct Trace {
    std::vector<double> temps;
    std::vector<double> powers;
    std::vector<double> still_to_come;  // °C, the true steady die minus the true die then
    double truth = 0.0;                 // °C/W
};

Trace simulate(const ThermalSetup& setup) {
    ThermalModel model(setup);
    Trace trace;
    trace.truth = model.truth().resistance;
    double energy = model.read().energy_joules;
    for (int t = 0; t < kLongest; ++t) {
        model.advance(1.0);
        const auto reading = model.read();
        trace.temps.push_back(reading.die);
        trace.powers.push_back(reading.energy_joules - energy);
        trace.still_to_come.push_back(model.truth().die - model.die());
        energy = reading.energy_joules;
    }
    return trace;
}

RecordFigures figures_of(const Trace& trace, int seconds) {
    LoadRecord record;
    record.interval = 1;
    record.cpuTemp.emplace(trace.temps.begin(), trace.temps.begin() + seconds);
    record.cpuPower.emplace(trace.powers.begin(), trace.powers.begin() + seconds);
    return calorimon::record_figures(record, kRoom, g_shape);
}

// What one run reported.
struct Outcome {
    int seconds = 0;
    bool steady = false;
    bool false_steady = false;
    std::optional<double> error;  // percent of the truth
    bool estimate = false;        // the °C/W is an estimate with its uncertainty
    bool covered = false;         // the estimate's uncertainty covers the truth
};

Outcome outcome_of(const Trace& trace, int seconds) {
    const RecordFigures f = figures_of(trace, seconds);
    Outcome out;
    out.seconds = seconds;
    out.steady = f.steady;
    out.false_steady = f.steady && trace.still_to_come[seconds - 1] > kFalseSteadyRise;
    std::optional<double> reported = f.resistance;

    if (!f.steady && f.estimated_resistance) {
        reported = f.estimated_resistance;
        out.estimate = true;
        out.covered = std::fabs(*f.estimated_resistance - trace.truth) <= *f.resistance_uncertainty;
    }
    if (reported) {
        out.error = 100.0 * (*reported - trace.truth) / trace.truth;
    }
    return out;
}

Outcome until_steady(const Trace& trace) {
    for (int s = kUntilSteadyFrom; s < kLongest; s += kCheckEvery) {
        if (figures_of(trace, s).steady) {
            return outcome_of(trace, s);
        }
    }
    return outcome_of(trace, kLongest);
}

void print_row(const std::string& cooler, double tau, const char* mode,
               const std::vector<Outcome>& runs) {
    int steady = 0, false_steady = 0, estimates = 0, covered = 0, errors = 0;
    double sum = 0.0, worst = 0.0, seconds = 0.0, estimate_worst = 0.0;
    for (const Outcome& run : runs) {
        steady += run.steady;
        false_steady += run.false_steady;
        estimates += run.estimate;
        covered += run.covered;
        seconds += run.seconds;
        if (run.error) {
            ++errors;
            sum += std::fabs(*run.error);
            worst = std::max(worst, std::fabs(*run.error));
            if (run.estimate) {
                estimate_worst = std::max(estimate_worst, std::fabs(*run.error));
            }
        }
    }
    std::printf("%-7s %5.0f %-7s %4zu %6.0f %6d %6d %8.2f %8.2f %5d/%-3d %8.2f %5d\n",
                cooler.c_str(), tau, mode, runs.size(), seconds / static_cast<double>(runs.size()),
                steady, false_steady, errors ? sum / errors : 0.0, worst, covered, estimates,
                estimate_worst, static_cast<int>(runs.size()) - errors);
}

}  // namespace

int main(int argc, char** argv) {
    const int seeds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 8;
    if (argc > 2) {
        g_shape = std::string(argv[2]) == "one" ? calorimon::RiseShape::OneAfterFirstMinute
                                                : calorimon::RiseShape::TwoExponentials;
    }
    std::printf(
        "cooler  tau_s mode    runs  mean_s steady  false  |err|%%  max|err|%% covered "
        "est_max%% none\n");
    for (const CoolerClass cooler : calorimon::testing::kCoolerClasses) {
        for (const double tau : {60.0, 120.0, 240.0, 600.0}) {
            std::vector<Trace> traces;
            for (int seed = 1; seed <= seeds; ++seed) {
                ThermalSetup setup;
                setup.cooler = cooler;
                setup.part = calorimon::testing::part_for(cooler);
                setup.slow_tau = tau;
                setup.room = kRoom;
                setup.seed = static_cast<std::uint64_t>(seed);
                traces.push_back(simulate(setup));
            }
            const std::string name(calorimon::testing::cooler_name(cooler));
            for (const auto& [mode, seconds] :
                 {std::pair{"3min", 180}, std::pair{"5min", 300}, std::pair{"10min", 600}}) {
                std::vector<Outcome> runs;
                for (const Trace& trace : traces) {
                    runs.push_back(outcome_of(trace, seconds));
                }
                print_row(name, tau, mode, runs);
            }
            std::vector<Outcome> runs;
            for (const Trace& trace : traces) {
                runs.push_back(until_steady(trace));
            }
            print_row(name, tau, "steady", runs);
        }
    }
    return 0;
}
