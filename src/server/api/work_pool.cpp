/*
 * Runs queued tasks on worker threads and hands out a limited number of slots, each with a mutex
 * and a condition variable. post() appends to the queue and the workers in loop() take from its
 * front, with the queue and stopping_ guarded by the same mutex. The destructor goes through
 * stop(), which lets the workers drain the queue before it joins them.
 */
#include "server/api/work_pool.h"

#include <sched.h>

#include <algorithm>

namespace calorimon::server {

WorkPool::WorkPool(std::size_t threads, std::size_t queue_limit) : queue_limit_(queue_limit) {
    for (std::size_t i = 0; i < std::max<std::size_t>(1, threads); ++i) {
        threads_.emplace_back([this] { loop(); });
    }
}

WorkPool::~WorkPool() {
    stop();
}

bool WorkPool::post(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_ || queue_.size() >= queue_limit_) {
        return false;
    }
    queue_.push_back(std::move(task));
    ready_.notify_one();
    return true;
}

void WorkPool::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        ready_.notify_all();
    }
    // Joined after the lock is released, because the workers need it to drain the queue and
    // return. A thread already joined is no longer joinable, so the destructor can follow an
    // explicit stop().
    for (std::thread& thread : threads_) {
        if (thread.joinable()) {
            thread.join();
        }
    }
}

void WorkPool::loop() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) {
                return;  // stopping, and nothing is left
            }
            task = std::move(queue_.front());
            queue_.pop_front();
        }
        // Run without the lock, so a slow task holds up neither post() nor the other workers. A
        // task must not throw: an exception leaving a thread's function ends the process.
        task();
    }
}

void Slots::take() {
    std::unique_lock<std::mutex> lock(mutex_);
    freed_.wait(lock, [this] { return free_ > 0; });
    --free_;
}

void Slots::give() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++free_;
    }
    freed_.notify_one();
}

std::size_t default_render_slots() {
    cpu_set_t usable;
    CPU_ZERO(&usable);
    // If the affinity call fails, one processor is assumed. With 8 usable the result is 7; with 1
    // it stays 1.
    const int cpus = sched_getaffinity(0, sizeof usable, &usable) == 0 ? CPU_COUNT(&usable) : 1;
    return static_cast<std::size_t>(std::max(1, cpus - 1));
}

}  // namespace calorimon::server
