#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/platform/environment.h"
#include "common/platform/filesystem.h"

namespace calorimon {

// The most results kept unsent; keeping one more drops the oldest.
inline constexpr std::size_t kMaxUnsent = 50;

// Returns the tool's own folder: "calorimon" below XDG_STATE_HOME when that is an absolute path,
// else below HOME's ".local/state"; nullopt when neither gives one.
std::optional<std::string> state_folder(const Environment& env);

// Returns the folder of results kept unsent: "unsent" in the state folder.
std::optional<std::string> unsent_folder(const Environment& env);

// Returns the file name a result kept at a local time "YYYY-MM-DD hh:mm:ss" starts with:
// "result-YYYYMMDD-hhmmss", so that names sort oldest first.
std::string unsent_name_stem(std::string_view local_timestamp);

// Results that could not be delivered, each kept as its exact document in a file of its own.
class UnsentResults {
  public:
    UnsentResults(const Filesystem& fs, std::string folder);

    // Keeps the document in a new file (mode 0600, the folder made 0700 when missing) named after
    // the local time, then drops the oldest files beyond kMaxUnsent; returns the new file's path.
    std::variant<std::string, FileError> keep(std::string_view document,
                                              std::string_view local_timestamp) const;

    // Returns the paths of the kept results, oldest first; none when the folder is missing.
    std::vector<std::string> kept() const;

  private:
    const Filesystem& fs_;
    std::string folder_;
};

}  // namespace calorimon
