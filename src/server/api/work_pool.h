#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace calorimon::server {

// A few threads that run queued tasks in order, so that slow work (the store's reads) waits
// there rather than on the network threads; the queue is bounded, and a task that finds it full
// is refused at once. Safe to use from several threads.
class WorkPool {
  public:
    // Starts `threads` threads (one at least); at most `queue_limit` tasks wait besides the
    // running.
    WorkPool(std::size_t threads, std::size_t queue_limit);
    ~WorkPool();
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    // Queues the task; false, without running it, when the queue is full or the pool stopped.
    bool post(std::function<void()> task);
    // Runs the tasks already queued, refuses later ones and ends the threads.
    void stop();

  private:
    void loop();

    std::size_t queue_limit_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// A number of slots that threads hold one at a time while they work; a thread that finds them all
// held waits for one. Safe to use from several threads.
class Slots {
  public:
    // `count` slots (one at least).
    explicit Slots(std::size_t count) : free_(std::max<std::size_t>(1, count)) {}

    // A slot held until the object ends.
    class Held {
      public:
        explicit Held(Slots& slots) : slots_(slots) { slots_.take(); }
        ~Held() { slots_.give(); }
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;

      private:
        Slots& slots_;
    };

  private:
    void take();
    void give();

    std::mutex mutex_;
    std::condition_variable freed_;
    std::size_t free_;
};

// Returns how many pages may be made at once: one fewer than the processors this process may use
// (one at least), so that a processor is left to the network threads.
std::size_t default_render_slots();

}  // namespace calorimon::server
