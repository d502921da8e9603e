/*
 * Works out the temperature, power, thermal resistance and kind of reading for each part from the
 * result's document. figures_of() calls part_figures() for the CPU and the GPU; that leaves an
 * unloaded part blank, finds the part's members through sources_of() and prefers the record's
 * plateau to the load reading.
 */
#include "server/domain/figures.h"

#include <cmath>

#include "common/protocol/kinds.h"
#include "common/steady/steady.h"
#include "server/domain/gpu_name.h"

namespace calorimon::server {
namespace {

// Rounds to the nearest multiple of `step`, keeping absence.
std::optional<double> rounded(std::optional<double> value, double step) {
    if (!value) {
        return std::nullopt;
    }
    return std::round(*value / step) * step;
}

// The parts of a record and a document that tell of one part.
struct PartSources {
    const RecordChannel* temps = nullptr;
    const RecordChannel* power = nullptr;
    std::optional<double> load;
    // A reference into the payload, as the pointers above are, so this struct must not outlive the
    // payload.
    const std::optional<std::string>& sensor;
};

PartSources sources_of(const SubmissionPayload& p, const std::string& part) {
    const bool cpu = part == "cpu";
    PartSources out{nullptr, nullptr, cpu ? p.cpuTempLoad : p.gpuTempLoad,
                    cpu ? p.cpuSensor : p.gpuSensor};
    if (p.record) {
        out.temps = cpu ? &p.record->cpuTemp : &p.record->gpuTemp;
        out.power = cpu ? &p.record->cpuPower : &p.record->gpuPower;
    }
    return out;
}

PartFigures part_figures(const SubmissionPayload& p, const std::string& part) {
    PartFigures out;
    if (!part_loaded(p, part)) {
        return out;
    }
    const PartSources sources = sources_of(p, part);
    // The 1.0 is only a filler: without a record both channels are null and no plateau is
    // computed.
    const double interval = p.record ? static_cast<double>(p.record->interval) : 1.0;
    const auto plateau_of = [&](const RecordChannel* channel) -> std::optional<double> {
        return channel && *channel ? plateau(**channel, interval) : std::nullopt;
    };
    const std::optional<double> recorded = plateau_of(sources.temps);
    const std::optional<double> temp = recorded ? recorded : sources.load;
    // Power has no fallback outside the record, unlike the temperature.
    const std::optional<double> power = plateau_of(sources.power);
    out.temp = rounded(temp, 0.1);
    out.power = rounded(power, 0.1);
    // Worked out before rounding, as the tool's summary does.
    out.resistance = rounded(thermal_resistance(temp, p.ambientTemp, power), 0.01);
    // The board sensor is tested first, so it decides the reading even when the record is steady.
    // If neither branch applies, the reading keeps the value that PartFigures starts with.
    if (sources.sensor && sensor_kind_of(*sources.sensor) == SensorKind::BoardZone) {
        out.reading = Reading::Board;
    } else if (recorded) {
        out.reading = is_steady(**sources.temps, interval) ? Reading::Steady : Reading::Unsteady;
    }
    return out;
}

}  // namespace

bool part_loaded(const SubmissionPayload& payload, const std::string& part) {
    const auto type = parse_test_type(payload.testType);
    if (!type) {
        return false;
    }
    // For a single-part test the two sides must agree: a CPU test with "cpu" gives true and true,
    // a GPU test with "gpu" false and false.
    return *type == TestType::Both || (*type == TestType::Cpu) == (part == "cpu");
}

ResultFigures figures_of(const SubmissionPayload& payload) {
    return {part_figures(payload, "cpu"), part_figures(payload, "gpu"),
            payload.gpuModel ? std::optional<std::string>(gpu_group_name(*payload.gpuModel))
                             : std::nullopt};
}

}  // namespace calorimon::server
