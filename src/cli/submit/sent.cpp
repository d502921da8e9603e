/*
 * Keeps the list of sent results in a file with one JSON object per line. add and remove both read
 * the whole list, change it in memory and hand it to write, which replaces the file. A list that
 * does not read in full stops them before write, so its content is not lost. line_of and result_of
 * convert single entries, and both walk kMembers, which ties each JSON name to a field of
 * SentResult.
 */
#include "cli/submit/sent.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

#include "common/util/text.h"

namespace calorimon {
namespace {

using Json = nlohmann::ordered_json;

constexpr unsigned kFileMode = 0600;
constexpr unsigned kFolderMode = 0700;

// The members of a kept result, in the order written.
struct Member {
    const char* name;
    std::string SentResult::*field;
};
// Both directions use this table: a new field needs an entry here to be kept, and from then on
// lines without that member no longer read.
constexpr Member kMembers[] = {
    {"id", &SentResult::id},       {"time", &SentResult::time},
    {"test", &SentResult::test},   {"cooler", &SentResult::cooler},
    {"link", &SentResult::link},   {"deleteLink", &SentResult::delete_link},
    {"token", &SentResult::token},
};

std::string line_of(const SentResult& result) {
    Json object = Json::object();
    for (const Member& member : kMembers) {
        // dump throws on invalid UTF-8, so each text is repaired first.
        object[member.name] = to_valid_utf8(result.*member.field);
    }
    // Without an indent dump writes no line breaks, and it escapes those inside strings, so an
    // entry always fills exactly one line.
    return object.dump() + "\n";
}

std::optional<SentResult> result_of(std::string_view line) {
    // With exceptions turned off, broken JSON gives a discarded value, which is no object and so
    // fails the next check.
    const Json object = Json::parse(line.begin(), line.end(), nullptr, false);
    if (!object.is_object()) {
        return std::nullopt;
    }
    SentResult result;
    for (const Member& member : kMembers) {
        const auto found = object.find(member.name);
        // Every member must be there as a string, even if empty. Members not in the table are
        // ignored, and so vanish at the next write.
        if (found == object.end() || !found->is_string()) {
            return std::nullopt;
        }
        result.*member.field = found->get<std::string>();
    }
    return result;
}

}  // namespace

SentList::SentList(const Filesystem& fs, std::string path) : fs_(fs), path_(std::move(path)) {}

std::variant<std::vector<SentResult>, SentListProblem> SentList::read() const {
    const FileRead file = fs_.read_file(path_);
    // A missing file is an empty list, which lets the first add create it.
    if (file.status == ReadStatus::NotFound) {
        return std::vector<SentResult>{};
    }
    if (file.status == ReadStatus::Failed) {
        return SentListProblem{path_ + ": " + file.error};
    }
    std::vector<SentResult> results;
    for (const std::string_view line : split_lines(file.text)) {
        if (trim(line).empty()) {
            continue;
        }
        std::optional<SentResult> result = result_of(line);
        if (!result) {
            // One bad line rejects the whole list: skipping it would make the next add or remove
            // erase it from the file.
            return SentListProblem{path_ + ": not a list of sent results"};
        }
        results.push_back(std::move(*result));
    }
    return results;
}

std::optional<SentListProblem> SentList::add(const SentResult& result) const {
    auto read_list = read();
    if (auto* problem = std::get_if<SentListProblem>(&read_list)) {
        return *problem;
    }
    std::vector<SentResult>& results = std::get<std::vector<SentResult>>(read_list);
    results.push_back(result);
    // The oldest entries are at the front. With 201 results one is erased; a file that already
    // held 250 would lose 51 when one is added.
    if (results.size() > kMaxSent) {
        results.erase(results.begin(),
                      results.begin() + static_cast<std::ptrdiff_t>(results.size() - kMaxSent));
    }
    return write(results);
}

std::optional<SentListProblem> SentList::remove(std::string_view id) const {
    auto read_list = read();
    if (auto* problem = std::get_if<SentListProblem>(&read_list)) {
        return *problem;
    }
    std::vector<SentResult>& results = std::get<std::vector<SentResult>>(read_list);
    const auto kept_end = std::remove_if(results.begin(), results.end(),
                                         [id](const SentResult& r) { return r.id == id; });
    // With no match the file is not rewritten, nor created when it is missing.
    if (kept_end == results.end()) {
        return std::nullopt;
    }
    results.erase(kept_end, results.end());
    return write(results);
}

std::optional<SentListProblem> SentList::write(const std::vector<SentResult>& results) const {
    // The part before the last slash: "/a/b/sent" gives "/a/b".
    const std::string folder = path_.substr(0, path_.rfind('/'));
    const Creation made = fs_.make_folders(folder, kFolderMode);
    // Only Failed stops the write; other statuses, such as for a folder that already exists, go
    // on.
    if (made.status == CreateStatus::Failed) {
        return SentListProblem{folder + ": " + made.error};
    }
    std::string text;
    for (const SentResult& result : results) {
        text += line_of(result);
    }
    if (const std::optional<FileError> error = fs_.replace_file(path_, text, kFileMode)) {
        return SentListProblem{path_ + ": " + error->description};
    }
    return std::nullopt;
}

}  // namespace calorimon
