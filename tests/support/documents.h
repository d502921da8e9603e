#pragma once

#include <string>

#include "common/protocol/documents.h"

namespace calorimon::testing {

// A complete, plausible result as the tool would send it.
SubmissionPayload sample_submission();

// A debug log as the tool would send it.
DebugLogPayload sample_debug_log();

// A record with every channel holding `points` values as wide as real ones get.
LoadRecord sample_record(std::size_t points, std::int64_t interval = 1);

// Whether two documents hold the same values in every member.
bool same_members(const SubmissionPayload& a, const SubmissionPayload& b);
bool same_members(const DebugLogPayload& a, const DebugLogPayload& b);

}  // namespace calorimon::testing
