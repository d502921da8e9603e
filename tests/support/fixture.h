#pragma once

#include <string>
#include <string_view>

namespace calorimon::testing {

// A temporary directory removed with everything in it when the object goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // Writes a file below the directory (creating parent folders) and returns its full path.
    std::string write(std::string_view relative, std::string_view content, int mode = 0644) const;
    // Creates a folder below the directory and returns its full path.
    std::string mkdir(std::string_view relative) const;
    // Creates a symbolic link below the directory pointing at target.
    void symlink(std::string_view target, std::string_view relative) const;

  private:
    std::string path_;
};

// A folder of fake programs put at the front of PATH while the object lives.
class FakePath {
  public:
    FakePath();
    ~FakePath();
    FakePath(const FakePath&) = delete;
    FakePath& operator=(const FakePath&) = delete;

    // Adds a program `name` that runs the given POSIX shell script body.
    void add(std::string_view name, std::string_view script) const;
    // Adds a program that prints the text to standard output and exits with the status.
    void add_printing(std::string_view name, std::string_view text, int status = 0) const;
    const std::string& dir() const { return dir_.path(); }

  private:
    TempDir dir_;
    std::string saved_path_;
};

}  // namespace calorimon::testing
