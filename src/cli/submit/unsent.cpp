/*
 * Stores results that could not be delivered, each in its own file, below the folder that the
 * environment gives. keep builds a name from the time and a counter, creates the file and then
 * prunes the oldest. kept lists the files by sorted name, and the pruning relies on that order
 * being the order of time. Files in the folder whose names do not fit the pattern are neither
 * listed nor removed.
 */
#include "cli/submit/unsent.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace calorimon {
namespace {

constexpr std::string_view kPrefix = "result-";
constexpr std::string_view kSuffix = ".json";
constexpr unsigned kFileMode = 0600;
constexpr unsigned kFolderMode = 0700;
// How many results one second may keep apart from each other.
constexpr int kPerSecond = 1000;

bool is_kept_name(std::string_view name) {
    // The name must be longer than the 12 characters of prefix and suffix together, so something
    // stands between them; this also keeps the subtraction below from wrapping around.
    return name.size() > kPrefix.size() + kSuffix.size() &&
           name.substr(0, kPrefix.size()) == kPrefix &&
           name.substr(name.size() - kSuffix.size()) == kSuffix;
}

}  // namespace

std::optional<std::string> state_folder(const Environment& env) {
    const std::optional<std::string> state = env.get("XDG_STATE_HOME");
    // An unset, empty or relative value is passed over and HOME is tried instead.
    if (state && !state->empty() && state->front() == '/') {
        return *state + "/calorimon";
    }
    const std::optional<std::string> home = env.get("HOME");
    if (home && !home->empty() && home->front() == '/') {
        return *home + "/.local/state/calorimon";
    }
    return std::nullopt;
}

std::optional<std::string> unsent_folder(const Environment& env) {
    const std::optional<std::string> state = state_folder(env);
    return state ? std::optional<std::string>(*state + "/unsent") : std::nullopt;
}

std::string unsent_name_stem(std::string_view local_timestamp) {
    std::string digits;
    for (const char c : local_timestamp) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    // Fourteen digits become eight, a dash and six; eight or fewer stay without a dash.
    if (digits.size() > 8) {
        digits.insert(8, "-");
    }
    return std::string(kPrefix) + digits;
}

UnsentResults::UnsentResults(const Filesystem& fs, std::string folder)
    : fs_(fs), folder_(std::move(folder)) {}

std::variant<std::string, FileError> UnsentResults::keep(std::string_view document,
                                                         std::string_view local_timestamp) const {
    const Creation folder = fs_.make_folders(folder_, kFolderMode);
    if (folder.status == CreateStatus::Failed) {
        return FileError{folder.error};
    }
    const std::string stem = folder_ + "/" + unsent_name_stem(local_timestamp);
    // Tries the endings 001 to 999 for this second. The zero padding keeps the sort right, as 002
    // comes before 010.
    for (int n = 1; n < kPerSecond; ++n) {
        const std::string path = fmt::format("{}-{:03}{}", stem, n, kSuffix);
        const Creation file = fs_.create_file(path, document, kFileMode);
        // A taken name leads to the next number, so an earlier result is not replaced; any other
        // failure ends the search.
        if (file.status == CreateStatus::Exists) {
            continue;
        }
        if (file.status == CreateStatus::Failed) {
            return FileError{file.error};
        }
        // Pruning comes after the new file exists, so a failed attempt costs no older result.
        const std::vector<std::string> all = kept();
        // The sum avoids an unsigned subtraction that would wrap with fewer than 50 files. With 52
        // files, i takes 0 and 1 and the two oldest go.
        for (std::size_t i = 0; i + kMaxUnsent < all.size(); ++i) {
            // A failed removal is ignored, because the new result is already stored; the file is
            // listed again at the next keep.
            static_cast<void>(fs_.remove_file(all[i]));
        }
        return path;
    }
    return FileError{"no free file name"};
}

std::vector<std::string> UnsentResults::kept() const {
    std::vector<std::string> paths;
    const auto names = fs_.list(folder_);
    // A folder that cannot be listed counts as holding no results.
    if (!names) {
        return paths;
    }
    std::vector<std::string> sorted = *names;
    // The names hold the digits from year down to second and then the counter, so text order is
    // time order.
    std::sort(sorted.begin(), sorted.end());
    for (const std::string& name : sorted) {
        if (is_kept_name(name)) {
            paths.push_back(folder_ + "/" + name);
        }
    }
    return paths;
}

}  // namespace calorimon
