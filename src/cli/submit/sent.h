#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/platform/filesystem.h"

namespace calorimon {

// The most results kept in the sent list; adding one more drops the oldest.
inline constexpr std::size_t kMaxSent = 200;

// A result this machine sent, as the sent list keeps it.
struct SentResult {
    std::string id;
    std::string time;    // local time it was sent, "YYYY-MM-DD hh:mm:ss"
    std::string test;    // the test type's text: "cpu", "gpu" or "both"
    std::string cooler;  // the cooler model, else the cooling type's text; empty when neither
    std::string link;
    std::string delete_link;
    std::string token;  // what deletes it; empty when the service gave none
    friend bool operator==(const SentResult& a, const SentResult& b) {
        return a.id == b.id && a.time == b.time && a.test == b.test && a.cooler == b.cooler &&
               a.link == b.link && a.delete_link == b.delete_link && a.token == b.token;
    }
};

// The list cannot be used: the file is unreadable, or is not a list this tool wrote.
struct SentListProblem {
    std::string description;
};

// The results this machine sent, kept in one file (one JSON object a line, oldest first, mode
// 0600) that every change replaces whole.
class SentList {
  public:
    // `path` is the list's file; its folder is made (0700) when missing.
    SentList(const Filesystem& fs, std::string path);

    // Returns the kept results, oldest first; none when the file is missing.
    std::variant<std::vector<SentResult>, SentListProblem> read() const;

    // Adds the result, keeping the newest kMaxSent; a list that cannot be read is left as it is.
    std::optional<SentListProblem> add(const SentResult& result) const;

    // Takes the result with the id off the list; nothing to do when none has it.
    std::optional<SentListProblem> remove(std::string_view id) const;

  private:
    std::optional<SentListProblem> write(const std::vector<SentResult>& results) const;

    const Filesystem& fs_;
    std::string path_;
};

}  // namespace calorimon
