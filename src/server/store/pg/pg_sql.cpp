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
const char* pg_type(const std::optional<LoadRecord>&) {
    return "text";
}
const char* pg_type(bool) {
    return "integer";
}
const char* pg_type(Reading) {
    return "text";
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

// An insert of a new row unless a row with the same digest arrived since the parameter `last`,
// its owner hash the parameter after it; answers the earlier row's id with added = false, or the
// new id with added = true.
std::string add_unless_same(const std::string& table, const std::string& head_columns,
                            const std::string& head_parameters, const std::string& members,
                            const std::string& member_parameters, int last) {
    const std::string since = "$" + std::to_string(last) + "::bigint";
    const std::string owner = "$" + std::to_string(last + 1) + "::text";
    return "WITH earlier AS (SELECT id FROM " + table +
           " WHERE digest = $3::text AND received_ms >= " + since +
           " ORDER BY received_ms LIMIT 1), added AS (INSERT INTO " + table + " (" + head_columns +
           ", owner_hash, " + members + ") SELECT " + head_parameters + ", " + owner +
           member_parameters +
           " WHERE NOT EXISTS (SELECT 1 FROM earlier) RETURNING id) "
           "SELECT id, false FROM earlier UNION ALL SELECT id, true FROM added";
}

// The statements of the comparisons the pages show, in PgQuery order.
std::vector<PgStatement> comparison_statements() {
    // The cohort a comparison counts in: part, grouping, name, test type and reading; the metric
    // and the cooling type, or null for any.
    const std::string COHORT =
        "part = $1 AND grouping = $2 AND name = $3 AND test_type = $4 AND reading = $5 "
        "AND metric = $6 AND ($7::text IS NULL OR cooling_type = $7)";
    // The bin of the value compared with, as the count tables number them from -100.
    const std::string VALUE_BIN = "trunc(($8::double precision + 100.0) / 2.0)::bigint";
    return {
        // Values above $8: the bins above its bin, and within its own bin (less than 4 units
        // wide) the values cohort_values holds above it.
        {PgQuery::CohortValueCounts, "cohort_value_counts",
         "SELECT coalesce(sum(n), 0), coalesce(sum(CASE WHEN bin > " + VALUE_BIN +
             " THEN n ELSE 0 END), 0) + (SELECT coalesce(sum(n), 0) FROM cohort_values WHERE " +
             COHORT +
             " AND value > $8::double precision AND value < $8::double precision + 5.0 "
             "AND trunc((value + 100.0) / 2.0)::bigint = " +
             VALUE_BIN + ") FROM cohort_bins WHERE " + COHORT},
        // Bins counted from -100, as the SQLite store counts them.
        {PgQuery::CohortBins, "cohort_bins",
         "SELECT trunc((value + 100.0) / $8::double precision)::bigint AS bin, sum(n) "
         "FROM cohort_values WHERE " +
             COHORT + " GROUP BY bin ORDER BY bin"},
        // The counts of CohortValueCounts and the kept bins, in one statement reading the bins
        // once.
        {PgQuery::CohortCountsAndBins, "cohort_counts_and_bins",
         "WITH b AS (SELECT bin, sum(n) AS n FROM cohort_bins WHERE " + COHORT +
             " GROUP BY bin) SELECT NULL::bigint AS bin, coalesce(sum(n), 0), "
             "coalesce(sum(n) FILTER (WHERE bin > " +
             VALUE_BIN + "), 0) + (SELECT coalesce(sum(n), 0) FROM cohort_values WHERE " + COHORT +
             " AND value > $8::double precision AND value < $8::double precision + 5.0 "
             "AND trunc((value + 100.0) / 2.0)::bigint = " +
             VALUE_BIN + ") FROM b UNION ALL SELECT bin, n, 0 FROM b ORDER BY bin NULLS FIRST"},
        // The coolers' quartiles as the triggers of schema step 9 keep them.
        {PgQuery::CoolerRanking, "cooler_ranking",
         "SELECT cooling_type, cooling_model, n, q1, median, q3 FROM cooler_quartiles "
         "WHERE cpu_model = $1 AND reading = $3 AND metric = $4 AND n >= $2::bigint "
         "ORDER BY median, cooling_model COLLATE \"C\", cooling_type COLLATE \"C\""},
        {PgQuery::ModelGroups, "model_groups",
         "SELECT r.part, r.test_type, r.reading, r.n, r.q1, r.median, r.q3, c.n, c.median "
         "FROM model_quartiles AS r LEFT JOIN model_quartiles AS c ON c.kind = r.kind "
         "AND c.name = r.name AND c.part = r.part AND c.test_type = r.test_type "
         "AND c.reading = r.reading AND c.metric = 'resistance' "
         "WHERE r.kind = $1 AND r.name = $2 AND r.metric = 'rise' "
         "ORDER BY r.part COLLATE \"C\", r.test_type COLLATE \"C\", r.reading COLLATE \"C\""},
        {PgQuery::SessionRuns, "session_runs",
         "SELECT id, received_ms, test_type, cooling_type, cooling_model, ambient_temp, " +
             figure_columns() +
             " FROM submissions WHERE session_keyed = 1 AND session_id = "
             "(SELECT session_id FROM submissions WHERE id = $1 AND session_keyed = 1) "
             "ORDER BY received_ms DESC, id COLLATE \"C\" LIMIT $2::bigint"},
    };
}

// The statements of owners and their deletes, in PgQuery order. A delete is one statement: of two
// instances deleting the same row, one deletes it and the other finds nothing.
std::vector<PgStatement> owner_statements() {
    return {
        {PgQuery::SubmissionOwner, "submission_owner",
         "SELECT coalesce(owner_hash, '') FROM submissions WHERE id = $1"},
        {PgQuery::DebugLogOwner, "debug_log_owner",
         "SELECT coalesce(owner_hash, '') FROM debug_logs WHERE id = $1"},
        {PgQuery::DeleteSubmission, "delete_submission",
         "DELETE FROM submissions WHERE id = $1 AND owner_hash = $2 RETURNING id"},
        {PgQuery::DeleteDebugLog, "delete_debug_log",
         "DELETE FROM debug_logs WHERE id = $1 AND owner_hash = $2 RETURNING id"},
    };
}

// The statements of the site's lists, in PgQuery order: counts from the count tables, the newest
// results each along one index (see schema step 0007).
std::vector<PgStatement> list_statements() {
    const std::string LISTED = "SELECT " + listed_result_columns() + " FROM submissions WHERE ";
    const std::string NEWEST = " ORDER BY received_ms DESC, id DESC LIMIT $2::bigint";
    const std::string MODELS = "SELECT kind, name, n FROM model_counts WHERE kind = $1 ORDER BY ";
    const std::string PAGE = " LIMIT $3::bigint OFFSET $2::bigint";
    return {
        {PgQuery::KindCounts, "kind_counts", "SELECT kind, n FROM kind_counts"},
        {PgQuery::ModelsByName, "models_by_name", MODELS + "name COLLATE \"C\"" + PAGE},
        {PgQuery::ModelsByCount, "models_by_count", MODELS + "n DESC, name COLLATE \"C\"" + PAGE},
        {PgQuery::ModelResults, "model_results",
         "SELECT n FROM model_counts WHERE kind = $1 AND name = $2"},
        {PgQuery::FindModels, "find_models",
         "SELECT kind, name, n FROM model_counts WHERE name ILIKE $1 ESCAPE '\\' "
         "ORDER BY n DESC, kind, name COLLATE \"C\" LIMIT $2::bigint"},
        {PgQuery::LatestResults, "latest_results",
         LISTED + "implausible = 0 ORDER BY received_ms DESC, id DESC LIMIT $1::bigint"},
        {PgQuery::LatestOfCpu, "latest_of_cpu",
         LISTED + "cpu_model = $1 AND implausible = 0 AND test_type IN ('cpu', 'both')" + NEWEST},
        {PgQuery::LatestOfGpu, "latest_of_gpu",
         LISTED +
             "coalesce(gpu_group, gpu_model) = $1 AND implausible = 0 "
             "AND test_type IN ('gpu', 'both')" +
             NEWEST},
        {PgQuery::LatestOfLaptop, "latest_of_laptop",
         LISTED + "laptop_model = $1 AND implausible = 0 AND device_type = 'laptop'" + NEWEST},
        {PgQuery::LatestOfCooler, "latest_of_cooler",
         LISTED +
             "cpu_model = $1 AND coalesce(cooling_type, '') = $3 "
             "AND coalesce(cooling_model, '') = $4 AND implausible = 0 "
             "AND test_type IN ('cpu', 'both') "
             "AND NOT (device_type = 'laptop' AND laptop_model IS NOT NULL)" +
             NEWEST},
    };
}

// The statements of uploads, finds, health and the rate limit, in PgQuery order.
std::vector<PgStatement> build() {
    const int submission_last = 5 + submission_member_count() + figure_column_count() + 1;
    const int debug_log_last = 3 + debug_log_member_count() + 1;
    // Shared by the bucket's columns: the tokens after refilling since the last take.
    const std::string refilled =
        "least($2::double precision, b.tokens + greatest(0, $3::bigint - b.updated_ms) * "
        "$2::double precision / 60000.0)";
    return {
        {PgQuery::LockDigests, "lock_digests",
         "SELECT count(pg_advisory_xact_lock(k)) FROM unnest($1::bigint[]) AS k"},
        {PgQuery::AddSubmission, "add_submission",
         add_unless_same(
             "submissions", "id, received_ms, digest, implausible, implausible_reasons",
             "$1::text, $2::bigint, $3::text, $4::integer, $5::text",
             submission_columns() + ", " + figure_columns(),
             typed_parameters<SubmissionPayload>(6, SUBMISSION_MEMBERS) +
                 typed_parameters<ResultFigures>(6 + submission_member_count(), FIGURE_COLUMNS),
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
        {PgQuery::CountSubmissions, "count_submissions",
         "SELECT n FROM table_rows WHERE name = 'submissions'"},
        {PgQuery::CountDebugLogs, "count_debug_logs",
         "SELECT n FROM table_rows WHERE name = 'debug_logs'"},
        {PgQuery::Ping, "ping", "SELECT 1"},
        {PgQuery::WalPosition, "wal_position",
         "SELECT CASE WHEN pg_is_in_recovery() THEN pg_last_wal_replay_lsn() "
         "ELSE pg_current_wal_flush_lsn() END::text"},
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
        for (auto* more : {&comparison_statements, &owner_statements, &list_statements}) {
            for (PgStatement& statement : more()) {
                all.push_back(std::move(statement));
            }
        }
        return all;
    }();
    return statements;
}

const std::string& pg_name(PgQuery query) {
    return pg_statements().at(static_cast<std::size_t>(query)).name;
}

const std::string& pg_sql(PgQuery query) {
    return pg_statements().at(static_cast<std::size_t>(query)).sql;
}

}  // namespace calorimon::server
