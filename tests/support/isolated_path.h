#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/fixture.h"

namespace calorimon::testing {

// Narrows PATH to a FakePath's programs plus a few basic utilities the fake scripts use, so that
// vendor tools installed on the test machine stay out of sight. Restores PATH when it goes.
class IsolatedPath {
  public:
    explicit IsolatedPath(const FakePath& fakes) : saved_(std::getenv("PATH")) {
        for (const char* tool : {"cat", "head", "sleep", "touch"}) {
            for (const char* dir : {"/usr/bin", "/bin"}) {
                const std::filesystem::path source = std::filesystem::path(dir) / tool;
                if (std::filesystem::exists(source)) {
                    utils_.symlink(source.string(), tool);
                    break;
                }
            }
        }
        ::setenv("PATH", (fakes.dir() + ":" + utils_.path()).c_str(), 1);
    }
    ~IsolatedPath() { ::setenv("PATH", saved_.c_str(), 1); }
    IsolatedPath(const IsolatedPath&) = delete;
    IsolatedPath& operator=(const IsolatedPath&) = delete;

  private:
    std::string saved_;
    TempDir utils_;
};

}  // namespace calorimon::testing
