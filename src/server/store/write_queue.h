#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <variant>
#include <vector>

#include "server/store/store.h"

namespace calorimon::server {

// How the writer commits: all waiting rows in one transaction, or one transaction per row (the
// latter only to measure what grouping gains).
enum class CommitMode { Group, Single };

// One upload waiting for the writer, and whom to tell once it is durable.
struct WriteJob {
    std::variant<NewSubmission, NewDebugLog> row;
    AddDone done;
};

// The uploads waiting to be written and the one thread that writes them: it takes every waiting
// job (up to a cap, or one in single mode) and hands them to `write` together, which must answer
// each job's `done`.
class WriteQueue {
  public:
    using WriteBatch = std::function<void(std::vector<WriteJob>&)>;

    WriteQueue(CommitMode mode, WriteBatch write);
    ~WriteQueue();
    WriteQueue(const WriteQueue&) = delete;
    WriteQueue& operator=(const WriteQueue&) = delete;

    // Queues the job, or answers it with a failure when the queue is closed.
    void push(WriteJob job);
    // Writes what is queued, refuses later jobs and ends the thread.
    void close();

  private:
    std::vector<WriteJob> next_batch();
    void loop();

    CommitMode mode_;
    WriteBatch write_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<WriteJob> queue_;
    bool closing_ = false;
    std::thread thread_;
};

}  // namespace calorimon::server
