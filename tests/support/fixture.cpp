/*
 * Creates throwaway folders and files for tests and, on top of them, a folder of fake programs
 * that shadows real ones through PATH. The destructors undo this. PATH belongs to the whole
 * process, so nested FakePath objects must end in reverse order of creation.
 */
#include "support/fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace calorimon::testing {

TempDir::TempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "calorimon-XXXXXX").string();
    // mkdtemp() replaces the X characters in place, so templ holds the real name afterwards.
    if (::mkdtemp(templ.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = templ;
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::write(std::string_view relative, std::string_view content, int mode) const {
    const std::filesystem::path full = std::filesystem::path(path_) / std::string(relative);
    std::filesystem::create_directories(full.parent_path());
    // The temporary stream closes at the end of this statement, so the content is written out
    // before the mode changes or a script is run.
    std::ofstream(full, std::ios::binary | std::ios::trunc).write(content.data(), content.size());
    ::chmod(full.c_str(), static_cast<mode_t>(mode));
    return full.string();
}

std::string TempDir::mkdir(std::string_view relative) const {
    const std::filesystem::path full = std::filesystem::path(path_) / std::string(relative);
    std::filesystem::create_directories(full);
    return full.string();
}

void TempDir::symlink(std::string_view target, std::string_view relative) const {
    const std::filesystem::path full = std::filesystem::path(path_) / std::string(relative);
    std::filesystem::create_directories(full.parent_path());
    std::filesystem::create_symlink(std::string(target), full);
}

FakePath::FakePath() {
    const char* old = std::getenv("PATH");
    // The old folders stay behind the fake one, so scripts still find programs such as cat.
    saved_path_ = old != nullptr ? old : "";
    ::setenv("PATH", (dir_.path() + ":" + saved_path_).c_str(), 1);
}

FakePath::~FakePath() {
    ::setenv("PATH", saved_path_.c_str(), 1);
}

void FakePath::add(std::string_view name, std::string_view script) const {
    dir_.write(name, "#!/bin/sh\n" + std::string(script) + "\n", 0755);
}

void FakePath::add_printing(std::string_view name, std::string_view text, int status) const {
    // Passing the text through a file spares it from shell quoting, so quotes, dollar signs and
    // backslashes are printed unchanged.
    const std::string data = dir_.write(std::string(name) + ".out", text);
    add(name, "cat '" + data + "'\nexit " + std::to_string(status));
}

}  // namespace calorimon::testing
