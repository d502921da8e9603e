/*
 * Passes uploads from the calling threads to one writer thread through a mutex-guarded queue. push
 * appends a job and wakes the thread, loop takes a batch and writes it with the lock released so
 * that pushes go on meanwhile, and close lets accepted jobs drain before it joins.
 */
#include "server/store/write_queue.h"

namespace calorimon::server {
namespace {

// The most rows one group transaction takes.
constexpr std::size_t MAX_BATCH = 512;

}  // namespace

WriteQueue::WriteQueue(CommitMode mode, WriteBatch write) : mode_(mode), write_(std::move(write)) {
    thread_ = std::thread([this] { loop(); });
}

WriteQueue::~WriteQueue() {
    close();
}

void WriteQueue::push(WriteJob job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!closing_) {
            queue_.push_back(std::move(job));
            ready_.notify_one();
            return;
        }
    }
    // Answered on the caller's thread after the lock is released, so `done` may call push again
    // without deadlock.
    job.done(StoreFailure{"the store is closed"});
}

void WriteQueue::close() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
        ready_.notify_one();
    }
    if (thread_.joinable()) {
        thread_.join();
    }
}

std::vector<WriteJob> WriteQueue::next_batch() {
    std::unique_lock<std::mutex> lock(mutex_);
    ready_.wait(lock, [this] { return !queue_.empty() || closing_; });
    const std::size_t limit = mode_ == CommitMode::Group ? MAX_BATCH : 1;
    std::vector<WriteJob> batch;
    // With 600 jobs waiting, group mode takes 512 and leaves 88. The batch stays empty only when
    // closing.
    while (!queue_.empty() && batch.size() < limit) {
        batch.push_back(std::move(queue_.front()));
        queue_.pop_front();
    }
    return batch;
}

void WriteQueue::loop() {
    for (;;) {
        std::vector<WriteJob> batch = next_batch();
        if (batch.empty()) {
            return;  // closing, and nothing is left
        }
        write_(batch);
    }
}

}  // namespace calorimon::server
