/*
 * Reads, lists, creates, replaces and removes files, with resolve() turning each given path into
 * the real one before the system call. read() and readfile() narrow the result of read_file(),
 * which tells a missing file from a failed read. create_file() and replace_file() both fill and
 * flush a temporary file beside the target before the target name changes; the first then links
 * it, the second renames it. System call errors are returned as values rather than thrown.
 */
#include "common/platform/filesystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <system_error>
#include <utility>

namespace calorimon {

Filesystem::Filesystem(std::string root) : root_(std::move(root)) {
    // Keeps a join from doubling the slash: "/tmp/fix//" becomes "/tmp/fix", while a lone "/"
    // stays.
    while (root_.size() > 1 && root_.back() == '/') {
        root_.pop_back();
    }
}

std::string Filesystem::resolve(std::string_view path) const {
    if (root_ == "/" || root_.empty()) {
        return std::string(path);
    }
    std::string out = root_;
    // With the root "/tmp/fix", both "/proc/stat" and "proc/stat" give "/tmp/fix/proc/stat".
    if (path.empty() || path.front() != '/') {
        out += '/';
    }
    out.append(path);
    return out;
}

namespace {

FileRead failed_read(int error) {
    return FileRead{ReadStatus::Failed, {}, std::generic_category().message(error)};
}

// Reads up to kMaxRead bytes from the open file.
FileRead read_open_file(int fd) {
    FileRead result{ReadStatus::Ok, {}, {}};
    char buf[4096];
    while (result.text.size() < Filesystem::kMaxRead) {
        // Asks for no more than the room left, so the text cannot pass kMaxRead; a longer file is
        // cut there and still counts as Ok.
        const std::size_t want = std::min(sizeof buf, Filesystem::kMaxRead - result.text.size());
        const ssize_t n = ::read(fd, buf, want);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            // Text read before the error is dropped, so a Failed result never carries partial
            // contents.
            return failed_read(errno);
        }
        if (n == 0) {
            break;
        }
        result.text.append(buf, static_cast<std::size_t>(n));
    }
    return result;
}

}  // namespace

FileRead Filesystem::read_file(std::string_view path) const {
    const std::string real = resolve(path);
    // Non-blocking, so that opening a FIFO without a writer returns at once.
    const int fd = ::open(real.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist
        // either.
        return errno == ENOENT || errno == ENOTDIR ? FileRead{} : failed_read(errno);
    }
    struct stat st {};
    // Stays NotFound when the descriptor is not a regular file. The type is checked on the open
    // descriptor, so it belongs to the very file that is read.
    FileRead result;
    if (::fstat(fd, &st) != 0) {
        result = failed_read(errno);
    } else if (S_ISREG(st.st_mode)) {
        result = read_open_file(fd);
    }
    ::close(fd);
    return result;
}

std::optional<std::string> Filesystem::read(std::string_view path) const {
    FileRead result = read_file(path);
    if (result.status != ReadStatus::Ok) {
        return std::nullopt;
    }
    return std::move(result.text);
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

namespace {

Creation failed_creation(int error) {
    return Creation{CreateStatus::Failed, std::generic_category().message(error)};
}

// Creates one folder; an existing folder is Exists, anything else in its place is Failed.
Creation make_folder(const std::string& real, unsigned mode) {
    if (::mkdir(real.c_str(), static_cast<mode_t>(mode)) == 0) {
        return Creation{};
    }
    // Saved before stat() can overwrite it.
    const int error = errno;
    struct stat st {};
    if (error != EEXIST) {
        return failed_creation(error);
    }
    // EEXIST says only that the name is taken. stat() follows symbolic links, so a link to a
    // folder counts as a folder.
    if (::stat(real.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return failed_creation(ENOTDIR);
    }
    return Creation{CreateStatus::Exists, {}};
}

// Writes all of the text and flushes it to the disk; returns 0 or the error number.
int write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return errno;
        }
        // write() may take only part of the text; the loop goes on with the rest.
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return ::fsync(fd) == 0 ? 0 : errno;
}

}  // namespace

Creation Filesystem::make_folders(std::string_view path, unsigned mode) const {
    // A path without any component, such as "/", creates nothing and returns this value.
    Creation last{CreateStatus::Exists, {}};
    for (std::size_t end = 1; end <= path.size(); ++end) {
        const bool component_ends = end == path.size() || path[end] == '/';
        // Stops at the end of each component, parents first, and skips repeated slashes: "/a//b/"
        // makes "/a" and then "/a//b".
        if (!component_ends || path[end - 1] == '/') {
            continue;
        }
        last = make_folder(resolve(path.substr(0, end)), mode);
        // Folders made before the failure are left in place.
        if (last.status == CreateStatus::Failed) {
            return last;
        }
    }
    return last;
}

Creation Filesystem::create_file(std::string_view path, std::string_view contents,
                                 unsigned mode) const {
    const std::string real = resolve(path);
    // The same folder means the same filesystem, which link() needs. mkostemp() replaces the X
    // characters in this string with a unique ending.
    std::string temporary = real + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return failed_creation(errno);
    }
    // mkostemp() creates the file for its owner only; fchmod() then sets the exact mode, which the
    // umask does not reduce.
    int error = ::fchmod(fd, static_cast<mode_t>(mode)) == 0 ? write_all(fd, contents) : errno;
    // A failed close counts as a failed write, but does not hide an earlier error.
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    // The temporary name goes in each case below; after a successful link the contents live on
    // under the real name.
    Creation result;
    if (error != 0) {
        result = failed_creation(error);
    } else if (::link(temporary.c_str(), real.c_str()) != 0) {
        // link() refuses a taken name by itself, so no separate check is needed that another
        // process could overtake.
        result = errno == EEXIST ? Creation{CreateStatus::Exists, {}} : failed_creation(errno);
    }
    ::unlink(temporary.c_str());
    return result;
}

bool Filesystem::exists(std::string_view path) const {
    struct stat st {};
    // Any stat() failure gives false, including a parent folder that may not be searched.
    return ::stat(resolve(path).c_str(), &st) == 0;
}

namespace {

FileError error_of(int error) {
    return FileError{std::generic_category().message(error)};
}

}  // namespace

std::optional<FileError> Filesystem::replace_file(std::string_view path, std::string_view contents,
                                                  unsigned mode) const {
    const std::string real = resolve(path);
    std::string temporary = real + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return error_of(errno);
    }
    int error = ::fchmod(fd, static_cast<mode_t>(mode)) == 0 ? write_all(fd, contents) : errno;
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    // A successful rename() uses up the temporary name, so it is removed only after an error,
    // which is saved before unlink() can change errno.
    if (error == 0 && ::rename(temporary.c_str(), real.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        return error_of(error);
    }
    return std::nullopt;
}

std::optional<FileError> Filesystem::remove_file(std::string_view path) const {
    // A file that is already missing is reported as an error too.
    if (::unlink(resolve(path).c_str()) != 0) {
        return error_of(errno);
    }
    return std::nullopt;
}

}  // namespace calorimon
