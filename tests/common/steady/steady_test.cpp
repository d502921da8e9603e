// Steady state, plateau and thermal resistance of a load record.
#include "common/steady/steady.h"

#include <gtest/gtest.h>

#include <cmath>

namespace calorimon {
namespace {

// Returns `seconds` points of T(t) = t_inf - amplitude * exp(-t / tau), one a second.
Series rise(std::size_t seconds, double t_inf, double amplitude, double tau) {
    Series series;
    for (std::size_t i = 0; i < seconds; ++i) {
        series.push_back(t_inf - amplitude * std::exp(-(static_cast<double>(i) + 0.5) / tau));
    }
    return series;
}

TEST(Plateau, IsTheMeanOfTheLastMinuteSkippingMissingSamples) {
    Series series(60, 50.0);
    series.insert(series.end(), 59, 70.0);
    series.push_back(std::nullopt);
    EXPECT_EQ(plateau(series, 1.0), 70.0);
    EXPECT_EQ(plateau(Series{40.0, std::nullopt, 42.0}, 1.0), 41.0);  // shorter than a minute
    EXPECT_EQ(plateau(Series(30, std::nullopt), 1.0), std::nullopt);
    EXPECT_EQ(plateau(Series{}, 1.0), std::nullopt);
    // Two points of 30 s are one minute.
    EXPECT_EQ(plateau(Series{10.0, 20.0, 30.0, 40.0}, 30.0), 35.0);
}

// The same rise with readings that stray by up to `spread` either way, the same every time.
Series noisy(Series series, double spread) {
    std::uint32_t state = 12345;
    for (auto& value : series) {
        state = state * 1664525u + 1013904223u;
        *value += spread * (2.0 * static_cast<double>(state >> 8) / double(1u << 24) - 1.0);
    }
    return series;
}

TEST(Steady, NeedsTwoMinutesAndTheFittedRiseStillToComeUnderTheMargin) {
    const struct {
        Series series;
        double interval;
        bool steady;
    } cases[] = {
        {Series(120, 60.0), 1.0, true},   // no rise: the last two minutes agree
        {Series(119, 60.0), 1.0, false},  // too short
        {Series(60, 2.0), 2.0, true},     // 120 s in 2-second points
        {rise(300, 70.0, 30.0, 20.0), 1.0, true},
        {rise(300, 70.0, 30.0, 200.0), 1.0, false},
        {noisy(rise(300, 70.0, 30.0, 20.0), 0.5), 1.0, true},
        {noisy(rise(600, 70.0, 30.0, 200.0), 0.5), 1.0, false},
        {Series(60, std::nullopt), 2.0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_steady(c.series, c.interval), c.steady) << c.series.size();
    }
}

TEST(Steady, ASlowRiseWhoseLastTwoMinutesAgreeIsNotSteady) {
    // 40 °C with 600 s to go: the last two minutes' means differ by 0.49 °C at 1300 s, while
    // 1.4 °C of the rise is still to come.
    const Series series = rise(1300, 80.0, 40.0, 600.0);
    EXPECT_FALSE(is_steady(series, 1.0));
    const auto fit = fit_rise(series, 1.0);
    ASSERT_TRUE(fit);
    EXPECT_NEAR(fit->t_inf, 80.0, 0.05);
}

TEST(ThermalResistance, NeedsAllThreeAndAtLeastFiveWatts) {
    EXPECT_NEAR(*thermal_resistance(70.0, 25.0, 65.0), 45.0 / 65.0, 1e-12);
    EXPECT_EQ(thermal_resistance(70.0, 25.0, 5.0), 9.0);
    EXPECT_EQ(thermal_resistance(70.0, 25.0, 4.99), std::nullopt);
    EXPECT_EQ(thermal_resistance(std::nullopt, 25.0, 65.0), std::nullopt);
    EXPECT_EQ(thermal_resistance(70.0, std::nullopt, 65.0), std::nullopt);
    EXPECT_EQ(thermal_resistance(70.0, 25.0, std::nullopt), std::nullopt);
}

TEST(RiseFit, FindsTheRiseOfARecordAndWhenItWillBeSteady) {
    const auto fit = fit_rise(rise(300, 80.0, 40.0, 150.0), 1.0);
    ASSERT_TRUE(fit);
    EXPECT_NEAR(fit->t_inf, 80.0, 0.05);
    EXPECT_NEAR(fit->fast.amplitude, 40.0, 0.5);
    EXPECT_NEAR(fit->fast.tau, 150.0, 2.0);
    EXPECT_LT(fit->uncertainty, 0.05);
    EXPECT_NEAR(steady_margin(*fit), 0.4, 0.01);  // 1 % of a 40 °C rise
    const auto from = steady_from(*fit);
    ASSERT_TRUE(from);
    // The same rise sampled that long counts as steady, a minute less does not.
    const auto needed = static_cast<std::size_t>(std::ceil(*from));
    EXPECT_TRUE(is_steady(rise(needed + 5, 80.0, 40.0, 150.0), 1.0));
    EXPECT_FALSE(is_steady(rise(needed - 60, 80.0, 40.0, 150.0), 1.0));
}

TEST(RiseFit, ItsUncertaintyHoldsThePlateauOfANoisyRecord) {
    const auto fit = fit_rise(noisy(rise(300, 80.0, 40.0, 150.0), 0.5), 1.0);
    ASSERT_TRUE(fit);
    EXPECT_GT(fit->uncertainty, 0.05);
    EXPECT_LT(fit->uncertainty, 3.0);
    EXPECT_LE(std::fabs(fit->t_inf - 80.0), fit->uncertainty);
}

TEST(RiseFit, NeedsTenPointsAfterTheFirstMinuteOfARise) {
    EXPECT_FALSE(fit_rise(rise(69, 80.0, 40.0, 20.0), 1.0));
    EXPECT_TRUE(fit_rise(rise(75, 80.0, 40.0, 20.0), 1.0));
    EXPECT_FALSE(fit_rise(rise(100, 40.0, -20.0, 20.0), 1.0));  // cooling down
    EXPECT_FALSE(fit_rise(Series(300, 50.0), 1.0));             // no rise
}

TEST(RecordFigures, ComeFromTheLastMinuteOfTheRecord) {
    LoadRecord record;
    record.interval = 1;
    record.cpuTemp = rise(240, 70.0, 30.0, 10.0);
    record.cpuPower = Series(240, 65.0);
    (*record.cpuPower)[0].reset();
    record.cpuClock = Series{3000.0, 4500.0, std::nullopt};
    record.cpuClock->resize(240, 4000.0);
    record.gpuThrottle = Series(240, 0.0);
    (*record.gpuThrottle)[3] = 100.0;
    (*record.gpuThrottle)[4] = 100.0;
    record.cpuThrottle = Series(240, 2.0);
    record.fan = Series(240, std::nullopt);
    (*record.fan)[100] = 1850.0;
    const RecordFigures f = record_figures(record, 25.0);
    ASSERT_TRUE(f.cpu_plateau && f.cpu_power && f.resistance);
    EXPECT_NEAR(*f.cpu_plateau, 70.0, 1e-6);
    EXPECT_TRUE(f.steady);
    EXPECT_EQ(*f.cpu_power, 65.0);
    EXPECT_NEAR(*f.resistance, 45.0 / 65.0, 1e-6);
    EXPECT_FALSE(f.more_seconds || f.estimated_plateau || f.gpu_plateau || f.gpu_power);
    EXPECT_EQ(f.peak_clock, 4500.0);
    EXPECT_EQ(f.throttle_events, 2.0);
    EXPECT_NEAR(*f.gpu_throttle, 200.0 / 240.0, 1e-9);
    EXPECT_EQ(f.fan, 1850.0);
}

TEST(RecordFigures, AShortRunIsNotSteadyAndGetsAnEstimateAtItsSettledPower) {
    LoadRecord record;
    record.cpuTemp = rise(150, 80.0, 40.0, 60.0);
    // Leakage: the power rises by 0.5 W a degree.
    record.cpuPower.emplace();
    for (const auto& temp : *record.cpuTemp) {
        record.cpuPower->push_back(100.0 + 0.5 * (*temp - 40.0));
    }
    const RecordFigures f = record_figures(record, 25.0);
    EXPECT_FALSE(f.steady);
    ASSERT_TRUE(f.more_seconds && f.estimated_plateau && f.plateau_uncertainty);
    EXPECT_GT(*f.more_seconds, 0.0);
    EXPECT_NEAR(*f.estimated_plateau, 80.0, 0.05);
    ASSERT_TRUE(f.resistance && f.estimated_resistance && f.resistance_uncertainty);
    EXPECT_NEAR(*f.estimated_resistance, 55.0 / 120.0, 0.002);
    EXPECT_LT(*f.resistance, *f.estimated_resistance);
}

TEST(RecordFigures, AnEstimateUnsureByMoreThanThreeDegreesIsNotShown) {
    LoadRecord record;
    record.cpuTemp = noisy(rise(150, 90.0, 50.0, 900.0), 2.0);
    record.cpuPower = Series(150, 100.0);
    const RecordFigures f = record_figures(record, 25.0);
    EXPECT_FALSE(f.steady);
    EXPECT_TRUE(f.resistance);
    EXPECT_FALSE(f.estimated_plateau || f.estimated_resistance || f.plateau_uncertainty);
}

}  // namespace
}  // namespace calorimon
