#pragma once

#include "hardware/clock.h"
#include "hardware/command_runner.h"
#include "hardware/console.h"
#include "hardware/filesystem.h"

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
