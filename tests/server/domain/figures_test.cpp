// What the service works out from a result's document for comparing it.
#include "server/domain/figures.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/documents.h"

namespace calorimon::testing {
namespace {

using namespace server;

// A record of `points` seconds whose CPU and GPU temperatures hold `temp(i)` and whose powers
// hold `watts`.
LoadRecord record_of(std::size_t points, const std::function<double(std::size_t)>& temp,
                     std::optional<double> watts) {
    // The four channels written below must be present in the sample record, since they are
    // dereferenced unchecked; at() throws if one is shorter than the points asked for.
    LoadRecord r = sample_record(points);
    for (std::size_t i = 0; i < points; ++i) {
        r.cpuTemp->at(i) = temp(i);
        r.gpuTemp->at(i) = temp(i);
        r.cpuPower->at(i) = watts;
        r.gpuPower->at(i) = watts;
    }
    return r;
}

// One edit to a fresh sample submission and the figures expected for each part afterwards. Members
// left out of a braced PartFigures stay empty, and the test then demands that the computed figure
// is absent too.
struct FigureCase {
    const char* what;
    std::function<void(SubmissionPayload&)> change;
    PartFigures cpu;
    PartFigures gpu;
};

TEST(Figures, TakeThePlateauOfTheRecordAndTellReadingsApart) {
    // 65.04 is expected back as 65.0 and 150.04 W as 150.0, which a tolerance of 1e-9 accepts only
    // if the figures are rounded to the tenth.
    const auto flat = [](std::size_t) { return 65.04; };
    // Climbs 0.1 degrees a point, from 40.0 to 57.9 over 180 points. The points 120 to 179 average
    // index 149.5, which gives the 54.95 behind the expected 55.0.
    const auto rising = [](std::size_t i) { return 40.0 + 0.1 * static_cast<double>(i); };
    const FigureCase cases[] = {
        {"single reading of a CPU test", [](auto&) {}, {Reading::Single, 81.0}, {}},
        {"GPU test",
         [](auto& p) {
             // The test type decides which part gets figures: the CPU's are now expected empty,
             // although the sample has a CPU load temperature.
             p.testType = "gpu";
             p.gpuTempLoad = 70.0;
         },
         {},
         {Reading::Single, 70.0}},
        {"both, the GPU unread",
         [](auto& p) { p.testType = "both"; },
         {Reading::Single, 81.0},
         {Reading::Single}},
        {"steady with power",
         [&](auto& p) {
             // With the room at 20.0 the resistance is (65 - 20) / 150 = 0.3 degrees per watt, the
             // same for both parts because record_of fills their channels alike.
             p.testType = "both";
             p.ambientTemp = 20.0;
             p.record = record_of(180, flat, 150.04);
         },
         {Reading::Steady, 65.0, 150.0, 0.3},
         {Reading::Steady, 65.0, 150.0, 0.3}},
        {"steady, too little power for a resistance",
         [&](auto& p) { p.record = record_of(180, flat, 4.0); },
         {Reading::Steady, 65.0, 4.0},
         {}},
        {"steady without a room temperature",
         [&](auto& p) {
             // The power is high enough here, so the missing room temperature alone takes the
             // resistance away while temperature and power remain.
             p.ambientTemp.reset();
             p.record = record_of(180, flat, 150.0);
         },
         {Reading::Steady, 65.0, 150.0},
         {}},
        {"still rising",
         [&](auto& p) { p.record = record_of(180, rising, std::nullopt); },
         {Reading::Unsteady, 55.0},
         {}},  // 54.95 to the tenth
        {"too short to be steady",
         [&](auto& p) { p.record = record_of(100, flat, std::nullopt); },
         {Reading::Unsteady, 65.0},
         {}},
        {"board sensor",
         [&](auto& p) {
             // The same flat 180 points would count as steady from another sensor; the board
             // sensor's name takes precedence over the shape of the record.
             p.cpuSensor = "board:acpitz";
             p.record = record_of(180, flat, std::nullopt);
         },
         {Reading::Board, 65.0},
         {}},
        {"record without the CPU's channel",
         [&](auto& p) {
             p.record = record_of(180, flat, std::nullopt);
             // A record is present but has nothing for the CPU, so the figure falls back to the
             // submission's single load temperature.
             p.record->cpuTemp.reset();
         },
         {Reading::Single, 81.0},
         {}},
        {"unknown test type", [](auto& p) { p.testType = "debug"; }, {}, {}},
    };
    for (const FigureCase& c : cases) {
        SubmissionPayload p = sample_submission();
        c.change(p);
        const ResultFigures got = figures_of(p);
        for (const auto& [name, want, have] :
             {std::tuple{"cpu", c.cpu, got.cpu}, std::tuple{"gpu", c.gpu, got.gpu}}) {
            SCOPED_TRACE(std::string(c.what) + ": " + name);
            EXPECT_EQ(have.reading, want.reading);
            // Stops the test before an empty optional is dereferenced below when only the
            // expectation holds a value.
            ASSERT_EQ(have.temp.has_value(), want.temp.has_value());
            if (want.temp) {
                EXPECT_NEAR(*have.temp, *want.temp, 1e-9);
            }
            EXPECT_EQ(have.power.has_value(), want.power.has_value());
            if (want.power) {
                EXPECT_NEAR(*have.power, *want.power, 1e-9);
            }
            EXPECT_EQ(have.resistance.has_value(), want.resistance.has_value());
            if (want.resistance) {
                EXPECT_NEAR(*have.resistance, *want.resistance, 1e-9);
            }
        }
    }
}

}  // namespace
}  // namespace calorimon::testing
