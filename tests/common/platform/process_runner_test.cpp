#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "common/platform/process_runner.h"
#include "support/fixture.h"

namespace calorimon {
namespace {

using testing::FakePath;
using Status = CommandResult::Status;

TEST(ProcessRunner, CapturesBothStreamsAndTheExitStatus) {
    FakePath path;
    path.add("tool", "echo \"out $1 $2\"\necho err >&2\nexit 3");
    const CommandResult result = ProcessRunner().run({"tool", "a b", "--c"});
    EXPECT_EQ(result.status, Status::Exited);
    EXPECT_EQ(result.exit_code, 3);
    EXPECT_EQ(result.out, "out a b --c\n");
    EXPECT_EQ(result.err, "err\n");
    EXPECT_FALSE(result.succeeded());
}

TEST(ProcessRunner, SucceedsOnStatusZero) {
    FakePath path;
    path.add_printing("tool", "8192\n");
    const CommandResult result = ProcessRunner().run({"tool"});
    EXPECT_TRUE(result.succeeded());
    EXPECT_EQ(result.out, "8192\n");
}

TEST(ProcessRunner, MissingProgramIsNotStarted) {
    FakePath path;
    const CommandResult result = ProcessRunner().run({"calorimon-no-such-tool"});
    EXPECT_EQ(result.status, Status::NotStarted);
    EXPECT_FALSE(result.started());
    EXPECT_FALSE(ProcessRunner().run({}).started());
}

TEST(ProcessRunner, NonExecutableFileIsNotStarted) {
    FakePath path;
    testing::TempDir dir;
    const std::string file = dir.write("plain", "echo hi\n", 0644);
    EXPECT_FALSE(ProcessRunner().run({file}).started());
}

TEST(ProcessRunner, LooksPastEntriesOnPathThatCannotRun) {
    FakePath later;
    later.add_printing("tool", "runnable\n");
    FakePath earlier;
    std::ofstream(earlier.dir() + "/tool") << "#!/bin/sh\necho not executable\n";
    testing::TempDir dir;
    dir.mkdir("tool");
    const std::string saved = std::getenv("PATH");
    ::setenv("PATH", (dir.path() + "::" + saved).c_str(), 1);
    EXPECT_EQ(ProcessRunner().run({"tool"}).out, "runnable\n");
    ::setenv("PATH", saved.c_str(), 1);
}

TEST(ProcessRunner, ReplacesInvalidUtf8) {
    FakePath path;
    path.add("tool", "printf 'a\\377b\\n'");
    EXPECT_EQ(ProcessRunner().run({"tool"}).out,
              "a\xEF\xBF\xBD"
              "b\n");
}

TEST(ProcessRunner, StandardInputIsEmpty) {
    FakePath path;
    path.add("tool", "cat; echo end");
    EXPECT_EQ(ProcessRunner().run({"tool"}).out, "end\n");
}

TEST(ProcessRunner, LargeOutputOnBothStreamsDoesNotDeadlock) {
    FakePath path;
    // About 3 MB on each stream at once: more than any pipe buffer and more than is kept.
    path.add("tool", "head -c 3000000 /dev/zero >&2 &\nhead -c 3000000 /dev/zero\nwait");
    const CommandResult result = ProcessRunner().run({"tool"});
    EXPECT_TRUE(result.succeeded());
    EXPECT_EQ(result.out.size(), 1024U * 1024U);
    EXPECT_EQ(result.err.size(), 1024U * 1024U);
}

// Returns whether the process still runs (a zombie does not). A killed process may take a moment
// to be torn down, so this gives it up to five seconds.
bool still_running(pid_t pid) {
    for (int i = 0; i < 500; ++i) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string pid_field;
        std::string comm;
        std::string state;
        if (!(stat >> pid_field >> comm >> state) || state == "Z" || state == "X") {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

pid_t read_pid(const std::string& file) {
    pid_t pid = 0;
    std::ifstream(file) >> pid;
    return pid;
}

TEST(ProcessRunner, KillsAndReapsAChildThatOutlivesTheLimit) {
    FakePath path;
    testing::TempDir dir;
    const std::string pid_file = dir.path() + "/pid";
    // The shell's own child (sleep) must die too, not only the shell.
    path.add("hang", "echo partial\nsleep 1000 &\necho $! > '" + pid_file + "'\nwait");
    const CommandResult result = ProcessRunner(std::chrono::milliseconds(300)).run({"hang"});
    EXPECT_EQ(result.status, Status::TimedOut);
    EXPECT_FALSE(result.succeeded());
    const pid_t grandchild = read_pid(pid_file);
    ASSERT_GT(grandchild, 0);
    EXPECT_FALSE(still_running(grandchild));
}

TEST(ProcessRunner, LeavesNothingRunningAfterAnExit) {
    FakePath path;
    testing::TempDir dir;
    const std::string pid_file = dir.path() + "/pid";
    // The background child keeps the output pipe open after the program itself exits.
    path.add("leaky", "sleep 1000 &\necho $! > '" + pid_file + "'\necho done");
    const CommandResult result = ProcessRunner().run({"leaky"});
    EXPECT_TRUE(result.succeeded());
    EXPECT_EQ(result.out, "done\n");
    const pid_t grandchild = read_pid(pid_file);
    ASSERT_GT(grandchild, 0);
    EXPECT_FALSE(still_running(grandchild));
}

TEST(ProcessRunner, ReportsADeathBySignal) {
    FakePath path;
    path.add("crash", "kill -9 $$");
    EXPECT_EQ(ProcessRunner().run({"crash"}).status, Status::Killed);
}

// With SIGCHLD ignored the kernel reaps the child itself, so waiting for it fails: the run must
// not pass for a success.
TEST(ProcessRunner, AFailedWaitIsReportedNotTakenForASuccess) {
    FakePath path;
    path.add("tool", "exit 3");
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction saved {};
    ASSERT_EQ(::sigaction(SIGCHLD, &ignore, &saved), 0);
    const CommandResult result = ProcessRunner().run({"tool"});
    ::sigaction(SIGCHLD, &saved, nullptr);
    EXPECT_EQ(result.status, Status::WaitFailed);
    EXPECT_FALSE(result.succeeded());
    EXPECT_TRUE(result.started());
}

TEST(ProcessRunner, StartsDetachedWithoutWaiting) {
    FakePath path;
    testing::TempDir dir;
    const std::string marker = dir.path() + "/ran";
    path.add("opener", "touch '" + marker + "'");
    ProcessRunner runner;
    EXPECT_TRUE(runner.start_detached({"opener", "https://example.invalid/x"}));
    EXPECT_FALSE(runner.start_detached({"calorimon-no-such-opener"}));
    // Wait for the detached program through a real run of another one: polling for the marker.
    for (int i = 0; i < 500 && !std::ifstream(marker); ++i) {
        runner.run({"sleep", "0.01"});
    }
    EXPECT_TRUE(std::ifstream(marker).good());
}

}  // namespace
}  // namespace calorimon
