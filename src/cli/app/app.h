#pragma once

namespace calorimon {

// Runs the whole program for the process's arguments and returns its exit status.
int run_main(int argc, char** argv);

}  // namespace calorimon
