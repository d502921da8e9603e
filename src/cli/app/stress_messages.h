#pragma once

#include "cli/i18n/messages.h"
#include "cli/stress/controller.h"

namespace calorimon {

// Returns the catalog texts a stress run prints, taken from the language's record.
StressMessages stress_messages(const Messages& messages);

}  // namespace calorimon
