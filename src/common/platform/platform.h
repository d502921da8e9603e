#pragma once

#include "common/platform/clock.h"
#include "common/platform/console.h"
#include "common/platform/filesystem.h"
#include "common/platform/process_runner.h"

namespace calorimon {

// The outside world as the run sees it: files, programs, the terminal and time.
struct Platform {
    const Filesystem& fs;
    CommandRunner& commands;
    Console& console;
    const Clock& clock;
    Sleeper& sleeper;
};

}  // namespace calorimon
