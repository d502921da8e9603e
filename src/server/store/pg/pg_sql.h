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
    CheckWrite,         // updates the schema version row to itself
    TakeToken,          // $1 client, $2 per minute, $3 now ms: returns the tokens before the take
    PruneBuckets,       // $1 ms: drops buckets untouched since then (they are full again)
    CohortValueCounts,  // $1-$4 cohort, $5 metric, $6 cooling type or null, $7 value
    CohortBins,         // $1-$4 cohort, $5 cooling type or null, $6 bin width
    CoolerRanking,      // $1 CPU model, $2 least results
    SessionRuns,        // $1 id, $2 limit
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

}  // namespace calorimon::server
