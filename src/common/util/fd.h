/*
 * Ties a descriptor's lifetime to a move-only object, with -1 meaning none is held.
 */
#pragma once

#include <unistd.h>

namespace calorimon {

// Owns one file descriptor and closes it when it goes.
class Fd {
  public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& other) noexcept : fd_(other.release()) {}
    Fd& operator=(Fd&& other) noexcept {
        // Releasing first makes self-move harmless: fd_ is already -1, so reset closes nothing.
        reset(other.release());
        return *this;
    }
    ~Fd() { reset(-1); }

    int get() const { return fd_; }
    bool open() const { return fd_ >= 0; }
    // The caller must close the returned descriptor.
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void reset(int fd) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = fd;
    }

  private:
    int fd_ = -1;
};

}  // namespace calorimon
