#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/protocol/documents.h"
#include "server/store/figures.h"

namespace calorimon::server {

// Returns the column of a document member: "cpuTempIdle" -> "cpu_temp_idle".
std::string column_name(std::string_view member);

// Returns "a, b, c": the columns of the result document's members, in member order, the
// appended members last.
std::string submission_columns();
// Returns the columns of the figures worked out from a result, in visit_figure_columns order.
std::string figure_columns();
// Returns the columns of the debug-log document's members, in member order.
std::string debug_log_columns();
// The number of members of each document.
int submission_member_count();
int figure_column_count();
int debug_log_member_count();

// Returns the implausibility reasons as kept in one column, one per line.
std::string joined_lines(const std::vector<std::string>& lines);
// Returns the reasons back from their column.
std::vector<std::string> lines_of(std::string_view text);

// Returns the columns a listed result is read from: id, received_ms, test_type, cooling_type,
// cooling_model, ambient_temp, the figure columns, cpu_model, gpu_model and the laptop model of
// laptops.
std::string listed_result_columns();

// Returns the query of the open-data export: id, received_ms, implausible_reasons, the document's
// columns and the figure columns of every plausible result, oldest first (along the index on
// the time they arrived).
std::string export_query();

// Returns the LIKE pattern of a text anywhere in a value, with '\' as the escape character.
std::string like_anywhere(std::string_view text);

// Calls visit(name, field) for each member of the result document, the appended ones last.
inline constexpr auto SUBMISSION_MEMBERS = [](auto& p, auto&& visit) {
    visit_submission_members(p, visit);
    visit_appended_submission_members(p, visit);
};
// Calls visit(column, field) for each column of a result's figures.
inline constexpr auto FIGURE_COLUMNS = [](auto& f, auto&& visit) {
    visit_figure_columns(f, visit);
};
// Calls visit(name, field) for each member of the debug-log document.
inline constexpr auto DEBUG_LOG_MEMBERS = [](auto& p, auto&& visit) {
    visit_debug_log_members(p, visit);
};

}  // namespace calorimon::server
