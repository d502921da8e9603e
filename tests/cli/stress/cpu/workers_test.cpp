/*
 * Starts real threads through spawn_workers and the two CPU workers, and joins them all except in
 * the death test, which expects the process to exit. The shared atomic flag is passed by
 * shared_ptr, so reference counts show whether each thread owned a copy and released it. A
 * recording console captures the line printed after the start.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "cli/stress/cpu/cpu_workers.h"
#include "common/platform/console.h"
#include "common/platform/environment.h"
#include "support/map_environment.h"
#include "support/recording_console.h"

namespace calorimon {
namespace {

RunningFlag make_running(bool value) {
    return std::make_shared<std::atomic<bool>>(value);
}

TEST(SpawnWorkers, StartsEachIndexAndPrintsTheLine) {
    RecordingConsole console;
    std::mutex mutex;
    std::vector<std::uint64_t> seen;
    const RunningFlag running = make_running(true);
    std::vector<std::thread> handles = spawn_workers(
        3, running,
        [&](RunningFlag, std::uint64_t index) {
            // The three workers push concurrently, so the vector needs the lock; after the joins
            // it is read without one.
            const std::lock_guard<std::mutex> lock(mutex);
            seen.push_back(index);
        },
        "Spawned {} CPU stress threads ({})", console);
    ASSERT_EQ(handles.size(), 3U);
    for (std::thread& handle : handles) {
        handle.join();
    }
    // Threads may run in any order, so only the set of indices is checked.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{0, 1, 2}));
    // Every "{}" of the catalog text gets the count.
    EXPECT_EQ(console.out_text(), "  ✓ Spawned 3 CPU stress threads (3)\n");
}

TEST(SpawnWorkers, CheckMarkIsGreenWhenColoured) {
    RecordingConsole console;
    console.colour_out = true;
    std::vector<std::thread> handles = spawn_workers(
        1, make_running(false), [](RunningFlag, std::uint64_t) {}, "Spawned {}", console);
    handles.front().join();
    EXPECT_EQ(console.out_text(), "  \x1b[32m✓\x1b[0m Spawned 1\n");
}

TEST(SpawnWorkers, EachWorkerHoldsItsOwnReference) {
    RecordingConsole console;
    RunningFlag running = make_running(false);
    // The caller still holds one reference, so a worker with its own copy sees a count of at least
    // 2.
    std::atomic<long> uses{0};
    std::vector<std::thread> handles = spawn_workers(
        2, running, [&](RunningFlag own, std::uint64_t) { uses += own.use_count() > 1 ? 1 : 0; },
        "{}", console);
    for (std::thread& handle : handles) {
        handle.join();
    }
    EXPECT_EQ(uses.load(), 2);
    // Back to one reference: the finished threads have released their copies.
    EXPECT_EQ(running.use_count(), 1);
}

// Returns the process's current virtual size in bytes.
rlim_t virtual_size() {
    std::ifstream statm("/proc/self/statm");
    rlim_t pages = 0;
    statm >> pages;
    return pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
}

// Takes away the room for another thread stack, then tries to start workers.
void spawn_without_room() {
    MapEnvironment env;
    StdConsole console(env);
    rlimit limit{};
    // Leaves 1 MiB above the current size, less than a usual thread stack of several MiB, so
    // mapping a new stack fails.
    limit.rlim_cur = virtual_size() + (1U << 20);
    limit.rlim_max = RLIM_INFINITY;
    ::setrlimit(RLIMIT_AS, &limit);
    spawn_workers(
        4, make_running(false), [](RunningFlag, std::uint64_t) {}, "{}", console);
}

TEST(SpawnWorkersDeathTest, AThreadThatCannotBeCreatedEndsTheProcess) {
    // This style re-executes the test program for the child, and the lowered memory limit stays in
    // that child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(spawn_without_room(), ::testing::ExitedWithCode(kThreadSpawnFailureStatus),
                "failed to spawn thread");
}

TEST(CpuWorkers, StopAfterTheFlagIsCleared) {
    const RunningFlag running = make_running(true);
    std::thread stress(cpu_stress_worker, running, 1);
    std::thread fallback(fp_fallback_worker, running);
    // The flag may be cleared before either worker first reads it; both must return all the same,
    // or the joins would hang.
    running->store(false);
    stress.join();
    fallback.join();
    EXPECT_EQ(running.use_count(), 1);
}

}  // namespace
}  // namespace calorimon
