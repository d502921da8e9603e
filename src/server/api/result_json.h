#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/domain/comparison.h"
#include "server/store/replica_state.h"
#include "server/store/store.h"

namespace calorimon::server {

// Returns {"id":"..."}.
std::string id_json(std::string_view id);

// Returns {"id":"...","deleteToken":"..."}: the answer to a new upload, with "headline" after
// them when there is one.
std::string accepted_json(std::string_view id, std::string_view delete_token,
                          const std::optional<std::string>& headline = std::nullopt);

// Returns {"error":"..."}.
std::string error_json(std::string_view message);

// Returns {"status":"ok"}, or {"status":"unhealthy","reason":"..."} when there is trouble; with
// read replicas, "replicas": each one's "name", "state" and "lagSeconds" (null when not known).
std::string health_json(const std::optional<std::string>& trouble,
                        const std::vector<ReplicaState>& replicas = {});

// Returns a stored result as its API answer: "id", the document's members except the session id,
// "receivedAt", "implausible" and "implausibleReasons".
std::string submission_json(const StoredSubmission& stored);

// The version of the open-data export's lines, raised whenever a member changes meaning or goes.
inline constexpr int EXPORT_SCHEMA_VERSION = 1;

// Returns one line of the open-data export (without its line break): "schemaVersion", "id",
// "receivedAt", the document's members as submission_json writes them (the session id and
// sessionKeyed left out, the load record in) and "figures", what the service worked out for each
// part ("cpu", "gpu": null when the part was not loaded) and "gpuGroup".
std::string exported_json(const ExportedResult& row);

// Returns the members of an export line, in the order written, each with a few words on it.
std::vector<std::pair<std::string, std::string>> exported_members();

// Returns a stored debug log as its API answer: "id", the document's members and "receivedAt".
std::string debug_log_json(const StoredDebugLog& stored);

// Returns the comparison as the JSON answer of a result's comparison.
std::string comparison_json(const StoredSubmission& result, const Comparison& comparison);

}  // namespace calorimon::server
