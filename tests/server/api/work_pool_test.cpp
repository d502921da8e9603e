/*
 * Exercises the pool's bounded queue and its shutdown; finished tasks are counted in an atomic
 * because they run on the pool's threads while the test thread posts.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "server/api/work_pool.h"

namespace calorimon::testing {
namespace {

using namespace server;

TEST(WorkPool, RefusesATaskWhileItsQueueIsFull) {
    WorkPool pool(1, 1);
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> ran{0};
    ASSERT_TRUE(pool.post([&] {
        entered.set_value();
        released.wait();
        ++ran;
    }));
    entered.get_future().wait();  // the thread is busy with it; the queue is empty
    EXPECT_TRUE(pool.post([&] { ++ran; }));
    // One task blocks the only thread and one fills the only slot, so this third is refused and
    // the count ends at 2.
    EXPECT_FALSE(pool.post([&] { ++ran; }));
    release.set_value();
    pool.stop();
    EXPECT_EQ(ran, 2);
}

TEST(WorkPool, RunsWhatWasQueuedBeforeItStopsAndRefusesLaterTasks) {
    std::atomic<int> ran{0};
    // Room for 100 tasks means no post is refused, even if neither thread has taken one yet.
    WorkPool pool(2, 100);
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(pool.post([&] { ++ran; }));
    }
    pool.stop();
    EXPECT_EQ(ran, 100);
    EXPECT_FALSE(pool.post([&] { ++ran; }));
    pool.stop();  // a second stop returns at once
    EXPECT_EQ(ran, 100);
}

}  // namespace
}  // namespace calorimon::testing
