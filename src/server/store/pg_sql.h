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
    TakeToken,     // $1 client, $2 per minute, $3 now ms: returns the tokens before the take
    PruneBuckets,  // $1 ms: drops buckets untouched since then (they are full again)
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
