#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace calorimon {

// How a read of one file ended: its contents, no such regular file, or an error while reading.
enum class ReadStatus { Ok, NotFound, Failed };

// One file's read.
struct FileRead {
    ReadStatus status = ReadStatus::NotFound;
    std::string text;   // the contents when Ok
    std::string error;  // the system's description when Failed (such as "Permission denied")
};

// How creating a folder or a file ended: done, already there (a file is then left as it was), or
// an error.
enum class CreateStatus { Created, Exists, Failed };

// One folder's or file's creation.
struct Creation {
    CreateStatus status = CreateStatus::Created;
    std::string error;  // the system's description when Failed
};

// A file operation that did not succeed: the system's description (such as "Permission denied").
struct FileError {
    std::string description;
};

// Access to the machine's files below a root directory: "/" in production, a fixture tree in
// tests. Paths are absolute ("/proc/stat") and are resolved below the root. Reads never change
// anything; the writes create what is missing, replace a file whole, and remove a file.
class Filesystem {
  public:
    static constexpr std::size_t kMaxRead = 1024 * 1024;

    explicit Filesystem(std::string root = "/");

    // Returns the contents of the regular file (at most kMaxRead bytes); a path that is missing or
    // names anything else (a FIFO, a device, a folder) is NotFound; opening never blocks.
    FileRead read_file(std::string_view path) const;

    // Returns the file's contents as read_file() gives them, or nullopt when they are not Ok.
    std::optional<std::string> read(std::string_view path) const;

    // Returns the file's contents, or the fallback when it cannot be read.
    std::string readfile(std::string_view path, std::string fallback = {}) const;

    // Returns the directory's entry names in listing order (without "." and ".."), or nullopt
    // when it cannot be listed.
    std::optional<std::vector<std::string>> list(std::string_view path) const;

    // Returns whether the path exists (a symbolic link counts when its target exists).
    bool exists(std::string_view path) const;

    // Creates the folder and every missing parent with the mode; existing folders are kept as they
    // are (Exists when the folder itself was there).
    Creation make_folders(std::string_view path, unsigned mode) const;

    // Creates the file with the contents and mode as one step: it is written whole under a
    // temporary name in the same folder and then linked into place, so that it appears complete
    // or not at all. An existing file is never replaced (Exists).
    Creation create_file(std::string_view path, std::string_view contents, unsigned mode) const;

    // Returns the real path of a machine path: the root joined with it.
    std::string resolve(std::string_view path) const;

    // Writes a new file holding the text, with the mode, replacing nothing: the text goes to a
    // hidden file beside it first and is renamed into place once whole.
    std::optional<FileError> write_new_file(std::string_view path, std::string_view text,
                                            unsigned mode) const;

    // Puts a file holding the contents, with the mode, in place of the path's file (or where there
    // is none) as one step: it is written whole under a temporary name in the same folder, flushed
    // to the disk and renamed over the path, so that readers see the old file or the new one.
    std::optional<FileError> replace_file(std::string_view path, std::string_view contents,
                                          unsigned mode) const;
    // Removes the file.
    std::optional<FileError> remove_file(std::string_view path) const;

  private:
    std::string root_;
};

}  // namespace calorimon
