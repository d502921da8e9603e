#pragma once

#include "common/platform/platform.h"
#include "support/fake_clock.h"
#include "support/fake_command_runner.h"
#include "support/fixture.h"
#include "support/recording_console.h"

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
