#pragma once

#include "common/protocol/documents.h"
#include "server/store/figures.h"

namespace calorimon::server {

// Returns whether the result's test loaded the part ("cpu" for cpu and both tests, "gpu" for gpu
// and both tests).
bool part_loaded(const SubmissionPayload& payload, const std::string& part);

// Returns what the service keeps of a result's parts, worked out from its document alone: for each
// part the test loaded, the reading (a board sensor, else steady or unsteady from the record's
// temperatures, else a single reading), the temperature compared (the record's plateau to 0.1 °C,
// else the load reading), the power over the plateau window (to 0.1 W) and the thermal resistance
// over the room (to 0.01 °C/W, from 5 W up); and the name its GPU model is grouped under.
ResultFigures figures_of(const SubmissionPayload& payload);

}  // namespace calorimon::server
