// The SQL of the PostgreSQL store, all in one place.
#include "server/store/pg/pg_sql.h"

#include <cstdint>
#include <optional>

#include "server/store/columns.h"

namespace calorimon::server {
namespace {

const char* pg_type(const std::string&) {
    return "text";
}
const char* pg_type(const std::optional<std::string>&) {
    return "text";
}
const char* pg_type(const std::optional<std::int32_t>&) {
    return "integer";
}
const char* pg_type(const std::optional<std::int64_t>&) {
    return "bigint";
}
const char* pg_type(const std::optional<double>&) {
    return "double precision";
}

// Returns "$first::type, ..." for the document's members, in member order.
template <class Payload, class Visit>
std::string typed_parameters(int first, Visit visit_members) {
    Payload sample;
    std::string out;
    int index = first;
    visit_members(sample, [&](std::string_view, const auto& field) {
        out += ", $" + std::to_string(index++) + "::" + pg_type(field);
    });
    return out;
}

// An insert of a new row unless a row with the same digest arrived since the last parameter;
// answers the earlier row's id with added = false, or the new id with added = true.
std::string add_unless_same(const std::string& table, const std::string& head_columns,
                            const std::string& head_parameters, const std::string& members,
                            const std::string& member_parameters, int last) {
    const std::string since = "$" + std::to_string(last) + "::bigint";
    return "WITH earlier AS (SELECT id FROM " + table +
           " WHERE digest = $3::text AND received_ms >= " + since +
           " ORDER BY received_ms LIMIT 1), added AS (INSERT INTO " + table + " (" + head_columns +
           ", " + members + ") SELECT " + head_parameters + member_parameters +
           " WHERE NOT EXISTS (SELECT 1 FROM earlier) RETURNING id) "
           "SELECT id, false FROM earlier UNION ALL SELECT id, true FROM added";
}

// The statements of the comparisons the pages show, in PgQuery order.
std::vector<PgStatement> comparison_statements() {
    // The cohort a comparison counts in: part, grouping, name and test type.
    const std::string COHORT = "part = $1 AND grouping = $2 AND name = $3 AND test_type = $4";
    return {
        {PgQuery::CohortValueCounts, "cohort_value_counts",
         "SELECT coalesce(sum(n), 0), "
         "coalesce(sum(CASE WHEN value > $7::double precision THEN n ELSE 0 END), 0) "
         "FROM cohort_values WHERE " +
             COHORT + " AND metric = $5 AND ($6::text IS NULL OR cooling_type = $6)"},
        // Bins counted from -100 degrees, as the SQLite store counts them.
        {PgQuery::CohortBins, "cohort_bins",
         "SELECT trunc((value + 100.0) / $6::double precision)::bigint AS bin, sum(n) "
         "FROM cohort_values WHERE " +
             COHORT +
             " AND metric = 'load' AND ($5::text IS NULL OR cooling_type = $5) "
             "GROUP BY bin ORDER BY bin"},
        // Each counted rise stands for n results: expanded, PostgreSQL's own percentile_cont.
        {PgQuery::CoolerRanking, "cooler_ranking",
         "SELECT cooling_type, cooling_model, count(*), "
         "percentile_cont(0.25) WITHIN GROUP (ORDER BY rise), "
         "percentile_cont(0.5) WITHIN GROUP (ORDER BY rise) AS median, "
         "percentile_cont(0.75) WITHIN GROUP (ORDER BY rise) "
         "FROM cooler_rises CROSS JOIN LATERAL generate_series(1, n) "
         "WHERE cpu_model = $1 GROUP BY cooling_type, cooling_model "
         "HAVING count(*) >= $2::bigint "
         "ORDER BY median, cooling_model COLLATE \"C\", cooling_type COLLATE \"C\""},
        {PgQuery::SessionRuns, "session_runs",
         "SELECT id, received_ms, test_type, cpu_temp_load, gpu_temp_load FROM submissions "
         "WHERE session_keyed = 1 AND id <> $1 AND session_id = "
         "(SELECT session_id FROM submissions WHERE id = $1 AND session_keyed = 1) "
         "ORDER BY received_ms DESC, id COLLATE \"C\" LIMIT $2::bigint"},
    };
}

// The statements of uploads, finds, health and the rate limit, in PgQuery order.
std::vector<PgStatement> build() {
    const int submission_last = 6 + submission_member_count() + 1;
    const int debug_log_last = 3 + debug_log_member_count() + 1;
    // Shared by the bucket's columns: the tokens after refilling since the last take.
    const std::string refilled =
        "least($2::double precision, b.tokens + greatest(0, $3::bigint - b.updated_ms) * "
        "$2::double precision / 60000.0)";
    return {
        {PgQuery::LockDigests, "lock_digests",
         "SELECT count(pg_advisory_xact_lock(k)) FROM unnest($1::bigint[]) AS k"},
        {PgQuery::AddSubmission, "add_submission",
         add_unless_same("submissions",
                         "id, received_ms, digest, implausible, implausible_reasons, session_keyed",
                         "$1::text, $2::bigint, $3::text, $4::integer, $5::text, $6::integer",
                         submission_columns(),
                         typed_parameters<SubmissionPayload>(7, SUBMISSION_MEMBERS),
                         submission_last)},
        {PgQuery::AddDebugLog, "add_debug_log",
         add_unless_same("debug_logs", "id, received_ms, digest", "$1::text, $2::bigint, $3::text",
                         debug_log_columns(),
                         typed_parameters<DebugLogPayload>(4, DEBUG_LOG_MEMBERS), debug_log_last)},
        {PgQuery::FindSubmission, "find_submission",
         "SELECT id, received_ms, implausible_reasons, " + submission_columns() +
             " FROM submissions WHERE id = $1"},
        {PgQuery::FindDebugLog, "find_debug_log",
         "SELECT id, received_ms, " + debug_log_columns() + " FROM debug_logs WHERE id = $1"},
        {PgQuery::CountSubmissions, "count_submissions", "SELECT count(*) FROM submissions"},
        {PgQuery::CountDebugLogs, "count_debug_logs", "SELECT count(*) FROM debug_logs"},
        {PgQuery::Ping, "ping", "SELECT 1"},
        {PgQuery::CheckWrite, "check_write",
         "UPDATE schema_version SET version = version "
         "WHERE version = (SELECT max(version) FROM schema_version)"},
        {PgQuery::TakeToken, "take_token",
         "INSERT INTO rate_buckets AS b (client, tokens, tokens_before, updated_ms) VALUES "
         "($1::text, $2::double precision - 1, $2::double precision, $3::bigint) "
         "ON CONFLICT (client) DO UPDATE SET tokens_before = " +
             refilled + ", tokens = " + refilled + " - CASE WHEN " + refilled +
             " >= 1 THEN 1 ELSE 0 END, updated_ms = greatest(b.updated_ms, $3::bigint) "
             "RETURNING tokens_before"},
        {PgQuery::PruneBuckets, "prune_buckets", "DELETE FROM rate_buckets WHERE updated_ms < $1"},
    };
}

}  // namespace

const std::vector<PgStatement>& pg_statements() {
    static const std::vector<PgStatement> statements = [] {
        std::vector<PgStatement> all = build();
        for (PgStatement& statement : comparison_statements()) {
            all.push_back(std::move(statement));
        }
        return all;
    }();
    return statements;
}

const std::string& pg_name(PgQuery query) {
    return pg_statements().at(static_cast<std::size_t>(query)).name;
}

}  // namespace calorimon::server
