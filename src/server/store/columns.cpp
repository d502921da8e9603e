/*
 * Builds the pieces of SQL text that the store works with: column lists and their counts, two
 * longer selections, and the forms in which lists and search texts are passed. Lists and counts
 * walk the same visitors, so a member added to a visitor changes both together.
 */
#include "server/store/columns.h"

#include <cctype>

#include "common/util/text.h"

namespace calorimon::server {
namespace {

template <class Payload, class Visit>
std::string member_columns(Visit visit_members) {
    // Exists only to give the visitor an object to walk; the values of its fields are not read.
    Payload sample;
    std::string out;
    visit_members(sample, [&](std::string_view name, auto&) {
        out += (out.empty() ? "" : ", ") + column_name(name);
    });
    return out;
}

template <class Payload, class Visit>
int member_count(Visit visit_members) {
    Payload sample;
    int count = 0;
    visit_members(sample, [&](std::string_view, auto&) { ++count; });
    return count;
}

}  // namespace

std::string column_name(std::string_view member) {
    std::string out;
    for (char c : member) {
        // The cast matters because isupper is undefined for negative char values. Each capital
        // gets its own underscore, so "cpuTDP" would become "cpu_t_d_p".
        if (std::isupper(static_cast<unsigned char>(c)) != 0) {
            out.push_back('_');
            out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string submission_columns() {
    return member_columns<SubmissionPayload>(SUBMISSION_MEMBERS);
}

std::string debug_log_columns() {
    return member_columns<DebugLogPayload>(DEBUG_LOG_MEMBERS);
}

// The visitor already gives column names, so column_name is not applied here.
std::string figure_columns() {
    ResultFigures sample;
    std::string out;
    visit_figure_columns(sample, [&](std::string_view column, auto&) {
        out += (out.empty() ? "" : ", ") + std::string(column);
    });
    return out;
}

int figure_column_count() {
    ResultFigures sample;
    int count = 0;
    visit_figure_columns(sample, [&](std::string_view, auto&) { ++count; });
    return count;
}

int submission_member_count() {
    return member_count<SubmissionPayload>(SUBMISSION_MEMBERS);
}

int debug_log_member_count() {
    return member_count<DebugLogPayload>(DEBUG_LOG_MEMBERS);
}

// A line must not contain a line break itself, or lines_of would give it back as two.
std::string joined_lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        out += (out.empty() ? "" : "\n") + line;
    }
    return out;
}

std::vector<std::string> lines_of(std::string_view text) {
    const std::vector<std::string_view> lines = split_lines(text);
    // Copies the views into strings, so the result does not depend on the life of `text`.
    return {lines.begin(), lines.end()};
}

// The CASE has no ELSE, so devices other than laptops give NULL even when a laptop model is
// stored.
std::string listed_result_columns() {
    return "id, received_ms, test_type, cooling_type, cooling_model, ambient_temp, " +
           figure_columns() +
           ", cpu_model, gpu_model, CASE WHEN device_type = 'laptop' THEN laptop_model END";
}

std::string export_query() {
    // The id settles the order of results that arrived in the same millisecond.
    return "SELECT id, received_ms, implausible_reasons, " + submission_columns() + ", " +
           figure_columns() + " FROM submissions WHERE implausible = 0 ORDER BY received_ms, id";
}

std::string like_anywhere(std::string_view text) {
    std::string out = "%";
    for (char c : text) {
        // The escape character has to be escaped too. "5%_a" becomes "%5\%\_a%", and an empty text
        // becomes "%%", which matches any value but NULL.
        if (c == '%' || c == '_' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "%";
}

}  // namespace calorimon::server
