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

TEST(Steady, NeedsTwoMinutesAndLessThanHalfADegreeBetweenTheLastTwoMinutes) {
    const struct {
        Series series;
        double interval;
        bool steady;
    } cases[] = {
        {Series(120, 60.0), 1.0, true},
        {Series(119, 60.0), 1.0, false},  // too short
        {Series(60, 2.0), 2.0, true},     // 120 s in 2-second points
        {rise(300, 70.0, 30.0, 20.0), 1.0, true},
        {rise(300, 70.0, 30.0, 200.0), 1.0, false},
        {Series(60, std::nullopt), 2.0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_steady(c.series, c.interval), c.steady) << c.series.size();
    }
    Series edge(60, 60.0);
    edge.insert(edge.end(), 60, 60.49);
    EXPECT_TRUE(is_steady(edge, 1.0));
    edge.back() = 61.2;  // the last minute's mean moves by 0.5 or more
    EXPECT_FALSE(is_steady(edge, 1.0));
}

TEST(ThermalResistance, NeedsAllThreeAndAtLeastFiveWatts) {
    EXPECT_NEAR(*thermal_resistance(70.0, 25.0, 65.0), 45.0 / 65.0, 1e-12);
    EXPECT_EQ(thermal_resistance(70.0, 25.0, 5.0), 9.0);
    EXPECT_EQ(thermal_resistance(70.0, 25.0, 4.99), std::nullopt);
    EXPECT_EQ(thermal_resistance(std::nullopt, 25.0, 65.0), std::nullopt);
    EXPECT_EQ(thermal_resistance(70.0, std::nullopt, 65.0), std::nullopt);
    EXPECT_EQ(thermal_resistance(70.0, 25.0, std::nullopt), std::nullopt);
}

TEST(PlateauFit, FindsTheRiseOfARecordAndTheTimeStillNeeded) {
    const auto fit = fit_plateau(rise(180, 80.0, 40.0, 150.0), 1.0);
    ASSERT_TRUE(fit);
    EXPECT_NEAR(fit->t_inf, 80.0, 0.5);
    EXPECT_NEAR(fit->amplitude, 40.0, 0.5);
    EXPECT_NEAR(fit->tau, 150.0, 5.0);
    const auto more = seconds_still_needed(*fit, 180.0);
    ASSERT_TRUE(more);
    // The same rise sampled that much longer counts as steady, a little less does not.
    const auto needed = static_cast<std::size_t>(std::ceil(180.0 + *more));
    EXPECT_TRUE(is_steady(rise(needed + 30, 80.0, 40.0, 150.0), 1.0));
    EXPECT_FALSE(is_steady(rise(needed - 60, 80.0, 40.0, 150.0), 1.0));
}

TEST(PlateauFit, NeedsTenPointsOfARise) {
    EXPECT_FALSE(fit_plateau(rise(9, 80.0, 40.0, 20.0), 1.0));
    EXPECT_FALSE(fit_plateau(rise(100, 40.0, -20.0, 20.0), 1.0));  // cooling down
    EXPECT_EQ(seconds_still_needed(PlateauFit{80.0, 40.0, 10.0}, 600.0), 0.0);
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

TEST(RecordFigures, AShortRunIsNotSteadyAndGetsAnEstimate) {
    LoadRecord record;
    record.cpuTemp = rise(90, 80.0, 40.0, 60.0);
    const RecordFigures f = record_figures(record, std::nullopt);
    EXPECT_FALSE(f.steady);
    ASSERT_TRUE(f.more_seconds && f.estimated_plateau);
    EXPECT_GT(*f.more_seconds, 0.0);
    EXPECT_NEAR(*f.estimated_plateau, 80.0, 0.5);
    EXPECT_FALSE(f.resistance);
}

}  // namespace
}  // namespace calorimon
