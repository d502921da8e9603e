/*
 * Raises real SIGINT signals to check how InterruptCatcher takes over Ctrl+C and gives it back.
 * While a catcher lives, the first signal only sets its request and the second ends the process
 * with status 130. Without a signal, its destruction restores the earlier action.
 */
#include "common/platform/interrupts.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

namespace calorimon {
namespace {

// Each case runs in a child process of its own: a caught Ctrl+C leaves its handler behind.
TEST(InterruptCatcherDeathTest, TheFirstCtrlCIsAStopRequestTheSecondEndsWith130) {
    // The other exit codes show which step went wrong: 1 for a request before any signal, 2 for a
    // missed first signal, 0 for a survived second one.
    EXPECT_EXIT(
        {
            InterruptCatcher catcher;
            if (catcher.requested()) {
                ::_exit(1);
            }
            ::raise(SIGINT);
            if (!catcher.requested()) {
                ::_exit(2);
            }
            ::raise(SIGINT);
            ::_exit(0);
        },
        ::testing::ExitedWithCode(130), "");
}

TEST(InterruptCatcherDeathTest, AfterAStopRequestTheHandlerOutlivesTheCatcher) {
    EXPECT_EXIT(
        {
            {
                InterruptCatcher catcher;
                ::raise(SIGINT);
            }
            ::raise(SIGINT);
            ::_exit(0);
        },
        ::testing::ExitedWithCode(130), "");
}

TEST(InterruptCatcher, WithoutACtrlCThePreviousActionComesBack) {
    struct sigaction before {};
    ::sigaction(SIGINT, nullptr, &before);
    {
        const InterruptCatcher catcher;
        struct sigaction during {};
        ::sigaction(SIGINT, nullptr, &during);
        // Guards the last check, which would also pass if the catcher had never installed a
        // handler.
        EXPECT_NE(during.sa_handler, before.sa_handler);
        EXPECT_FALSE(catcher.requested());
    }
    struct sigaction after {};
    ::sigaction(SIGINT, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace
}  // namespace calorimon
