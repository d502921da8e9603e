/*
 * Hands the command line to run_main, whose result becomes the exit status.
 */
#include "cli/app/app.h"

int main(int argc, char** argv) {
    return calorimon::run_main(argc, argv);
}
