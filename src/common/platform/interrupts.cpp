/*
 * Counts SIGINTs in process-wide atomics shared by the handler and requested(), since a signal
 * handler receives no object.
 */
#include "common/platform/interrupts.h"

#include <unistd.h>

#include <atomic>

namespace calorimon {
namespace {

// Written by the handler, so lock-free atomics only.
std::atomic<int> interrupts{0};
std::atomic<bool> error_is_terminal{false};

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

extern "C" void on_interrupt(int) {
    // fetch_add() returns the count before the increment, so the first signal sees 0.
    if (interrupts.fetch_add(1) == 0) {
        return;
    }
    if (error_is_terminal.load()) {
        constexpr char kRestore[] = "\x1b[0m\n";
        // write() and _exit() may be called in a signal handler; stdio and exit() may not.
        static_cast<void>(!::write(STDERR_FILENO, kRestore, sizeof kRestore - 1));
    }
    ::_exit(130);
}

}  // namespace

InterruptCatcher::InterruptCatcher() {
    interrupts.store(0);
    // Asked before the handler is installed, which then only loads the answer.
    error_is_terminal.store(::isatty(STDERR_FILENO) == 1);
    struct sigaction action {};
    action.sa_handler = on_interrupt;
    sigemptyset(&action.sa_mask);
    // Lets restartable system calls resume after the first signal.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, &previous_);
}

InterruptCatcher::~InterruptCatcher() {
    if (!requested()) {
        ::sigaction(SIGINT, &previous_, nullptr);
    }
}

bool InterruptCatcher::requested() const {
    return interrupts.load() > 0;
}

}  // namespace calorimon
