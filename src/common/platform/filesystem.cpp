#include "common/platform/filesystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <utility>

namespace calorimon {

Filesystem::Filesystem(std::string root) : root_(std::move(root)) {
    while (root_.size() > 1 && root_.back() == '/') {
        root_.pop_back();
    }
}

std::string Filesystem::resolve(std::string_view path) const {
    if (root_ == "/" || root_.empty()) {
        return std::string(path);
    }
    std::string out = root_;
    if (path.empty() || path.front() != '/') {
        out += '/';
    }
    out.append(path);
    return out;
}

std::optional<std::string> Filesystem::read(std::string_view path) const {
    const std::string real = resolve(path);
    const int fd = ::open(real.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    std::string out;
    char buf[4096];
    bool failed = false;
    while (out.size() < kMaxRead) {
        const std::size_t want = std::min(sizeof buf, kMaxRead - out.size());
        const ssize_t n = ::read(fd, buf, want);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            failed = true;
            break;
        }
        if (n == 0) {
            break;
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (failed) {
        return std::nullopt;
    }
    return out;
}

std::string Filesystem::readfile(std::string_view path, std::string fallback) const {
    auto content = read(path);
    return content ? std::move(*content) : std::move(fallback);
}

std::optional<std::vector<std::string>> Filesystem::list(std::string_view path) const {
    const std::string real = resolve(path);
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(real.c_str()), ::closedir);
    if (!dir) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            names.emplace_back(name);
        }
    }
    return names;
}

bool Filesystem::exists(std::string_view path) const {
    struct stat st {};
    return ::stat(resolve(path).c_str(), &st) == 0;
}

}  // namespace calorimon
