#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "common/util/fd.h"
#include "server/store/store.h"

namespace calorimon::server {

// How old the open-data export may grow before the running service writes it again.
inline constexpr std::int64_t EXPORT_EVERY_MS = 24 * 60 * 60 * 1000;
// How old the export may grow before it is written again when results arrived or left since
// (the default of --export-after); it is never written more often.
inline constexpr std::int64_t EXPORT_FRESH_MS = 60 * 60 * 1000;

// The export's file name in the service's data folder.
inline constexpr const char* EXPORT_FILE_NAME = "results.ndjson.gz";

// An export written: its lines, its size in bytes and the hex SHA-256 of those bytes.
struct ExportWritten {
    std::int64_t rows = 0;
    std::uint64_t bytes = 0;
    std::string digest;
};

// The export was given up because it was asked to stop; the file in place is untouched.
struct ExportStopped {};

// The export could not be written or read, and why; the file in place is untouched.
struct ExportFailure {
    std::string message;
};

using ExportOutcome = std::variant<ExportWritten, ExportBusy, ExportStopped, ExportFailure>;

// Writes every plausible result of the store to `file` as gzip-compressed NDJSON, one
// exported_json line each, compressing the rows as the store hands them over: into a temporary
// file beside it, synced, its digest kept in digest_file(file), then renamed over `file`.
// ExportBusy when another export holds the store's lock; ExportStopped when `go_on` (asked
// between rows when given) answered false.
ExportOutcome write_export(Store& store, const std::string& file,
                           const std::function<bool()>& go_on = {});

// Returns the file that keeps the digest of the export in `file`.
std::string digest_file(const std::string& file);

// An export opened to be served: its descriptor, size, time of its last change (seconds since
// 1970) and entity tag (its quoted SHA-256).
struct OpenExport {
    std::shared_ptr<const Fd> fd;
    std::uint64_t size = 0;
    std::int64_t modified_s = 0;
    std::string etag;
};

// No export has been written yet.
struct NoExport {};

// Opens the export in `file` with the digest kept for it; NoExport when it is missing, a failure
// when it cannot be read or is being replaced for longer than a few tries.
std::variant<OpenExport, NoExport, ExportFailure> open_export(const std::string& file);

// Returns the milliseconds until an export last changed at `modified_ms` is `age_ms` old (0:
// it is); an export that is missing is due now.
std::int64_t export_due_in_ms(std::optional<std::int64_t> modified_ms, std::int64_t now_ms,
                              std::int64_t age_ms = EXPORT_EVERY_MS);

// Returns when the export in `file` last changed, in ms since 1970; nothing when it is missing.
std::optional<std::int64_t> export_modified_ms(const std::string& file);

// Returns the text answered at EXPORT_README_PATH: what the export holds, line by line and
// member by member, its licence (CC0 1.0), when it is made again (`fresh_ms`: the bound of
// --export-after) and, when one is there, when the copy served was written (ms since 1970).
std::string export_readme(std::int64_t fresh_ms = EXPORT_FRESH_MS,
                          std::optional<std::int64_t> written_ms = std::nullopt);

}  // namespace calorimon::server
