#pragma once

#include <string>
#include <vector>

namespace calorimon::server {

// Every statement the PostgreSQL store prepares on each connection.
enum class PgQuery {
    LockDigests,     // $1 bigint[]: takes the transaction's lock of each key, in order
    AddSubmission,   // inserts a result unless an equal one came since $last; returns (id, added)
    AddDebugLog,     // the same for a debug log
    FindSubmission,  // $1 id: the stored result
    FindDebugLog,    // $1 id: the stored debug log
    CountSubmissions,
    CountDebugLogs,
    Ping,
    WalPosition,          // the WAL a standby has replayed, or a primary has flushed (text LSN)
    CheckWrite,           // updates the schema version row to itself
    TakeToken,            // $1 client, $2 per minute, $3 now ms: returns the tokens before the take
    PruneBuckets,         // $1 ms: drops buckets untouched since then (they are full again)
    CohortValueCounts,    // $1-$5 cohort, $6 metric, $7 cooling type or null, $8 value
    CohortBins,           // $1-$7 as above, $8 bin width: bins counted from the values
    CohortCountsAndBins,  // $1-$8 as CohortValueCounts: a row (null, rows, above), then the kept
                          // bins
    CoolerRanking,        // $1 CPU model, $2 least results, $3 reading, $4 metric
    ModelGroups,          // $1 kind, $2 GPU or laptop model: each group's rise and resistance
    SessionRuns,          // $1 id, $2 limit
    SubmissionOwner,      // $1 id: the result's owner hash, '' when it has none
    DebugLogOwner,        // $1 id: the debug log's owner hash
    DeleteSubmission,     // $1 id, $2 owner hash: deletes the result; returns its id when it did
    DeleteDebugLog,       // $1 id, $2 owner hash: the same for a debug log
    KindCounts,           // the plausible results per kind of model
    ModelsByName,         // $1 kind, $2 offset, $3 limit
    ModelsByCount,        // $1 kind, $2 offset, $3 limit
    ModelResults,         // $1 kind, $2 name
    FindModels,           // $1 LIKE pattern (any case), $2 limit
    LatestResults,        // $1 limit
    LatestOfCpu,          // $1 CPU model, $2 limit
    LatestOfGpu,          // $1 grouped GPU model, $2 limit
    LatestOfLaptop,       // $1 laptop model, $2 limit
    LatestOfCooler,       // $1 CPU model, $2 limit, $3 cooling type, $4 cooler model ('' for none)
};

// A statement's name on the connection and its text.
struct PgStatement {
    PgQuery query;
    std::string name;
    std::string sql;
};

// Returns every statement, one per PgQuery.
const std::vector<PgStatement>& pg_statements();

// Returns the name a statement is prepared under.
const std::string& pg_name(PgQuery query);
// Returns a statement's text.
const std::string& pg_sql(PgQuery query);

}  // namespace calorimon::server
