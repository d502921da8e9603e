#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace calorimon {

// Read-only access to the machine's files below a root directory: "/" in production, a fixture
// tree in tests. Paths are absolute ("/proc/stat") and are resolved below the root.
class Filesystem {
  public:
    static constexpr std::size_t kMaxRead = 1024 * 1024;

    explicit Filesystem(std::string root = "/");

    // Returns the file's contents (at most kMaxRead bytes), or nullopt when it cannot be read.
    std::optional<std::string> read(std::string_view path) const;

    // Returns the file's contents, or the fallback when it cannot be read.
    std::string readfile(std::string_view path, std::string fallback = {}) const;

    // Returns the directory's entry names in listing order (without "." and ".."), or nullopt
    // when it cannot be listed.
    std::optional<std::vector<std::string>> list(std::string_view path) const;

    // Returns whether the path exists (a symbolic link counts when its target exists).
    bool exists(std::string_view path) const;

    // Returns the real path of a machine path: the root joined with it.
    std::string resolve(std::string_view path) const;

  private:
    std::string root_;
};

}  // namespace calorimon
