#pragma once

#include "hardware/platform.h"
#include "support/fixture.h"

namespace calorimon::testing {

// A machine below a fixture root, with scripted programs, a recording terminal and fake time.
struct FakeMachine {
    TempDir root;
    Filesystem fs{root.path()};
    FakeCommandRunner commands;
    RecordingConsole console;
    FakeClock clock;
    Platform platform{fs, commands, console, clock, clock};
};

}  // namespace calorimon::testing
