/*
 * Keeps submissions and debug logs in one SQLite file and answers queries about them. New rows
 * enter a queue whose callback, write_batch, writes each batch in a transaction on the single
 * Writer connection and then calls the jobs' done callbacks. Reads, and deletes by owner, borrow a
 * Reader, a connection with its statements already prepared, from a pool guarded by a mutex and
 * put it back afterwards. open has to create and migrate the file before statements are prepared,
 * because they name tables of the schema. Exports and the write check use separate connections.
 * Parameters and columns are matched by position alone, so the SQL column lists must follow the
 * order in which members are visited.
 */
#include "server/store/sqlite/sqlite_store.h"

#include <sys/statvfs.h>

#include <cstdint>
#include <filesystem>
#include <utility>

#include "common/protocol/document_reader.h"
#include "server/store/columns.h"
#include "server/store/drift.h"

namespace calorimon::server {
namespace {

// Builds the parameter list of a VALUES clause: 3 gives "?, ?, ?", and 0 gives empty text.
std::string placeholders(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += i == 0 ? "?" : ", ?";
    }
    return out;
}

// These overloads are picked by a member's type when bind_members visits it, so a member of a new
// type needs one here and a matching read_member. The explicit string_view is needed: a
// std::string converts equally well to string_view and to optional<string>, which would make the
// call to bind ambiguous.
void bind_member(Statement& s, int i, const std::string& v) {
    s.bind(i, std::string_view(v));
}
void bind_member(Statement& s, int i, const std::optional<std::string>& v) {
    s.bind(i, v);
}
void bind_member(Statement& s, int i, const std::optional<std::int64_t>& v) {
    s.bind(i, v);
}
void bind_member(Statement& s, int i, const std::optional<double>& v) {
    s.bind(i, v);
}
// Widened by hand because an optional<int32_t> converts to both the integer and the double
// overload of bind, and the compiler could not choose.
void bind_member(Statement& s, int i, const std::optional<std::int32_t>& v) {
    s.bind(i, v ? std::optional<std::int64_t>(*v) : std::nullopt);
}
// A whole record goes into one column as JSON text, or NULL when it is absent.
void bind_member(Statement& s, int i, const std::optional<LoadRecord>& v) {
    s.bind(i, v ? std::optional<std::string>(record_json(*v)) : std::nullopt);
}
// Stored as 1 or 0, so a bool member never writes NULL.
void bind_member(Statement& s, int i, bool v) {
    s.bind(i, std::optional<std::int64_t>(v ? 1 : 0));
}
void bind_member(Statement& s, int i, Reading v) {
    s.bind(i, text_of(v));
}

void read_member(const Statement& s, int c, std::string& v) {
    v = s.text(c);
}
void read_member(const Statement& s, int c, std::optional<std::string>& v) {
    v = s.optional_text(c);
}
void read_member(const Statement& s, int c, std::optional<std::int64_t>& v) {
    v = s.optional_integer(c);
}
void read_member(const Statement& s, int c, std::optional<double>& v) {
    v = s.optional_number(c);
}
// Narrowing loses nothing for values that the int32 overload of bind_member wrote.
void read_member(const Statement& s, int c, std::optional<std::int32_t>& v) {
    const auto wide = s.optional_integer(c);
    v = wide ? std::optional<std::int32_t>(static_cast<std::int32_t>(*wide)) : std::nullopt;
}
// NULL and text that read_record rejects both come back as an absent record, so one unreadable
// record does not fail the whole row.
void read_member(const Statement& s, int c, std::optional<LoadRecord>& v) {
    const auto text = s.optional_text(c);
    // The empty ReadError stands in for NULL, which lets the single check below cover both cases.
    auto read = text ? read_record(*text) : std::variant<LoadRecord, ReadError>(ReadError{});
    v = std::holds_alternative<LoadRecord>(read)
            ? std::optional<LoadRecord>(std::get<LoadRecord>(std::move(read)))
            : std::nullopt;
}
// NULL reads as false and a number other than 0 as true.
void read_member(const Statement& s, int c, bool& v) {
    v = s.optional_integer(c).value_or(0) != 0;
}
// Text that matches no known reading falls back to Single instead of failing the row.
void read_member(const Statement& s, int c, Reading& v) {
    v = kind_in(kReadingTexts, s.text(c)).value_or(Reading::Single);
}

// Binds the document's members from parameter `first` on.
template <class Payload, class Visit>
void bind_members(Statement& s, int first, const Payload& p, Visit visit_members) {
    // The position advances once per visited member, and the member's name is ignored. With first
    // = 6, the third member lands on parameter 8, so the column list in the SQL must be in the
    // visitor's order.
    int index = first;
    visit_members(p, [&](std::string_view, const auto& field) { bind_member(s, index++, field); });
}

// Reads the document's members from column `first` on.
template <class Payload, class Visit>
void read_members(const Statement& s, int first, Payload& p, Visit visit_members) {
    // The mirror of bind_members: the SELECT must list these columns without a gap, in visiting
    // order, starting at `first`.
    int column = first;
    visit_members(p, [&](std::string_view, auto& field) { read_member(s, column++, field); });
}

// Binds the arrival's owner hash, NULL when it has none.
void bind_owner(Statement& s, int index, const Arrival& arrival) {
    // NULL matters to the delete statements: in SQL, owner_hash = ? is not true for NULL, so an
    // upload stored without an owner cannot be removed through delete_upload.
    s.bind(index, arrival.owner_hash.empty() ? std::nullopt
                                             : std::optional<std::string>(arrival.owner_hash));
}

// Prepares every statement of the list into the targets, stopping at the first failure.
std::optional<StoreFailure> prepare_all(
    sqlite3* db, std::initializer_list<std::pair<Statement*, std::string>> statements) {
    // On a failure the targets before it stay prepared and the rest stay empty. The callers then
    // drop the whole Writer or Reader, so a half-prepared one is not used.
    for (const auto& [target, sql] : statements) {
        auto prepared = prepare(db, sql);
        if (auto* problem = std::get_if<StoreFailure>(&prepared)) {
            return *problem;
        }
        *target = std::move(std::get<Statement>(prepared));
    }
    return std::nullopt;
}

}  // namespace

// The connection that inserts uploads, with the statements for it. Its statements carry bindings
// and a transaction from one call to the next, so it must not be used from two threads at once.
struct SqliteStore::Writer {
    // Declared before the statements so that it is destroyed after them: sqlite3_close refuses to
    // close a connection that still has statements which are not finalized. Reader relies on the
    // same order.
    Database db{nullptr, &sqlite3_close};
    Statement begin, commit, rollback, insert_submission, insert_debug_log, same_submission,
        same_debug_log;

    std::optional<StoreFailure> prepare_statements() {
        const int submission_columns_count = submission_member_count() + figure_column_count();
        const int debug_log_members = debug_log_member_count();
        // The 6 in the submission insert is the five fixed columns in front plus owner_hash at the
        // end. With 10 member and figure columns that makes 16 parameters: 1-5 fixed, 6-15 members
        // and figures, 16 the owner. The debug log insert has three fixed columns in front, hence
        // 4.
        return prepare_all(
            db.get(),
            {{&begin, "BEGIN IMMEDIATE"},
             {&commit, "COMMIT"},
             {&rollback, "ROLLBACK"},
             {&insert_submission,
              "INSERT INTO submissions (id, received_ms, digest, implausible, "
              "implausible_reasons, " +
                  submission_columns() + ", " + figure_columns() + ", owner_hash) VALUES (" +
                  placeholders(6 + submission_columns_count) + ")"},
             {&insert_debug_log, "INSERT INTO debug_logs (id, received_ms, digest, " +
                                     debug_log_columns() + ", owner_hash) VALUES (" +
                                     placeholders(4 + debug_log_members) + ")"},
             {&same_submission,
              "SELECT id FROM submissions WHERE digest = ? AND received_ms >= ? "
              "ORDER BY received_ms LIMIT 1"},
             {&same_debug_log,
              "SELECT id FROM debug_logs WHERE digest = ? AND received_ms >= ? "
              "ORDER BY received_ms LIMIT 1"}});
    }

    // Returns the id of an equal row received since the arrival's window began, if any.
    std::variant<std::optional<std::string>, StoreFailure> same(Statement& query,
                                                                const Arrival& arrival) {
        // The window includes its first millisecond, and of several equal rows the oldest one
        // answers. Running on the writer's connection, the query also sees rows inserted earlier
        // in the same open transaction, so two equal uploads in one batch become one row.
        query.reset();
        query.bind(1, std::string_view(arrival.digest));
        query.bind(2, std::optional<std::int64_t>(arrival.same_since_ms));
        auto row = query.step();
        if (auto* problem = std::get_if<StoreFailure>(&row)) {
            return *problem;
        }
        return std::get<bool>(row) ? std::optional<std::string>(query.text(0)) : std::nullopt;
    }

    // Expects the insert to be fully bound. A bind that failed earlier comes out here, as the
    // failure of the step. The false marks the row as newly stored rather than matched to an
    // earlier one.
    AddOutcome run_insert(Statement& insert, const Arrival& arrival) {
        auto done = insert.step();
        if (auto* problem = std::get_if<StoreFailure>(&done)) {
            return *problem;
        }
        return Added{arrival.id, false};
    }

    // Looks for an equal earlier row first. When there is one, nothing is written and its id is
    // returned with true, so a repeated upload gets the id of the first.
    AddOutcome add(const NewSubmission& row) {
        auto earlier = same(same_submission, row.arrival);
        if (auto* problem = std::get_if<StoreFailure>(&earlier)) {
            return *problem;
        }
        if (const auto& id = std::get<std::optional<std::string>>(earlier)) {
            return Added{*id, true};
        }
        // Clears the bindings of the previous insert, so no value of an earlier row can carry over
        // into this one.
        Statement& s = insert_submission.reset();
        s.bind(1, std::string_view(row.arrival.id));
        s.bind(2, std::optional<std::int64_t>(row.arrival.received_ms));
        s.bind(3, std::string_view(row.arrival.digest));
        // The flag is derived from the reasons, so the two columns agree: no reasons gives 0, one
        // or more gives 1. The latest-results queries filter on this flag.
        s.bind(4, std::optional<std::int64_t>(row.implausible_reasons.empty() ? 0 : 1));
        // The reasons share one text column, a line each; readers split it again with lines_of.
        s.bind(5, std::string_view(joined_lines(row.implausible_reasons)));
        bind_members(s, 6, row.payload, SUBMISSION_MEMBERS);
        // Figures start right behind the members: with 8 members and 2 figures, members take 6-13,
        // figures 14-15 and the owner 16. These sums must stay in step with the column order of
        // insert_submission.
        bind_members(s, 6 + submission_member_count(), row.figures, FIGURE_COLUMNS);
        bind_owner(s, 6 + submission_member_count() + figure_column_count(), row.arrival);
        return run_insert(s, row.arrival);
    }

    // Works like the overload for submissions, but compares digests within debug_logs only and has
    // three fixed columns, so members start at 4.
    AddOutcome add(const NewDebugLog& row) {
        auto earlier = same(same_debug_log, row.arrival);
        if (auto* problem = std::get_if<StoreFailure>(&earlier)) {
            return *problem;
        }
        if (const auto& id = std::get<std::optional<std::string>>(earlier)) {
            return Added{*id, true};
        }
        Statement& s = insert_debug_log.reset();
        s.bind(1, std::string_view(row.arrival.id));
        s.bind(2, std::optional<std::int64_t>(row.arrival.received_ms));
        s.bind(3, std::string_view(row.arrival.digest));
        bind_members(s, 4, row.payload, DEBUG_LOG_MEMBERS);
        bind_owner(s, 4 + debug_log_member_count(), row.arrival);
        return run_insert(s, row.arrival);
    }

    // Runs a statement that returns no rows; returns its failure, if any.
    std::optional<StoreFailure> run(Statement& statement) {
        // The reset comes first because begin, commit and rollback are run again for every batch,
        // and a statement that has been stepped must be reset before a new use.
        auto done = statement.reset().step();
        if (auto* problem = std::get_if<StoreFailure>(&done)) {
            return *problem;
        }
        return std::nullopt;
    }

    // Whether a transaction is open: SQLite rolls one back by itself on some failures.
    bool in_transaction() { return sqlite3_get_autocommit(db.get()) == 0; }

    // Writes, in one transaction, every job of the batch whose outcome is not settled yet, and
    // settles them. When a row's failure rolled the whole transaction back, only that row is
    // settled (with its failure) and true asks for another try of the rest.
    bool write_once(const std::vector<WriteJob>& batch,
                    std::vector<std::optional<AddOutcome>>& settled) {
        // BEGIN IMMEDIATE takes the write lock at once, so a lock conflict shows here, before a
        // row has been tried. Each job still open then gets this failure, while jobs settled by an
        // earlier try keep their outcome, and no retry is asked for.
        if (auto problem = run(begin)) {
            for (auto& outcome : settled) {
                if (!outcome) {
                    outcome = *problem;
                }
            }
            return false;
        }
        // Successful rows wait here instead of going into `settled`, because a later rollback or a
        // failed commit can still undo them.
        std::vector<std::pair<std::size_t, Added>> added;  // durable once the commit is
        for (std::size_t i = 0; i < batch.size(); ++i) {
            // On a retry this passes over the rows whose failure ended an earlier try.
            if (settled[i]) {
                continue;
            }
            // The visit picks the add overload for the kind of row the job holds.
            AddOutcome outcome =
                std::visit([&](const auto& row) { return add(row); }, batch[i].row);
            if (auto* done = std::get_if<Added>(&outcome)) {
                added.emplace_back(i, std::move(*done));
                continue;
            }
            // A failure that leaves the transaction open costs only this row: the rows added
            // before it stay in, and the loop goes on to the next.
            settled[i] = std::move(outcome);
            // Say row 2 of five fails and SQLite rolls back. Rows 0 and 1 are gone, but they were
            // only in `added`, so they still count as open. Row 2 is settled, and the next try
            // writes 0, 1, 3 and 4. Going on without a transaction would commit each later row by
            // itself.
            if (!in_transaction()) {
                return true;  // the rows added before it went back with the transaction
            }
        }
        std::optional<StoreFailure> problem = run(commit);
        // A failed commit can leave the transaction open, and the next BEGIN would then fail, so
        // it is rolled back here. The commit's failure stays the reported one, with the rollback's
        // message appended if that fails too.
        if (problem && in_transaction()) {
            if (auto undone = run(rollback)) {
                problem->message += "; " + undone->message;
            }
        }
        // The commit decides for all added rows together: they are all stored, or they all get the
        // commit's failure. Since false follows, a failed commit is not tried again.
        for (auto& [i, done] : added) {
            settled[i] = problem ? AddOutcome(*problem) : AddOutcome(std::move(done));
        }
        return false;
    }
};

namespace {

// Cohort counts from the bins of cohort_bins: parameters 1-5 the cohort, 6 the metric, 7 the
// cooling type or NULL for any, 8 the value compared with. Values above ?8 are those of the bins
// above its bin and, within its own bin (less than 4 units wide), those cohort_values holds above
// it.
constexpr const char* COHORT_VALUE_COUNTS = R"sql(
SELECT coalesce(sum(n), 0),
       coalesce(sum(CASE WHEN bin > CAST((?8 + 100.0) / 2.0 AS INTEGER) THEN n ELSE 0 END), 0)
       + (SELECT coalesce(sum(n), 0) FROM cohort_values
          WHERE part = ?1 AND grouping = ?2 AND name = ?3 AND test_type = ?4 AND reading = ?5
            AND metric = ?6 AND value > ?8 AND value < ?8 + 5.0
            AND (?7 IS NULL OR cooling_type = ?7)
            AND CAST((value + 100.0) / 2.0 AS INTEGER) = CAST((?8 + 100.0) / 2.0 AS INTEGER))
FROM cohort_bins
WHERE part = ?1 AND grouping = ?2 AND name = ?3 AND test_type = ?4 AND reading = ?5
  AND metric = ?6 AND (?7 IS NULL OR cooling_type = ?7))sql";

// The metric's bins of width STORED_BIN_WIDTH; parameters 1-5 the cohort, 6 the metric, 7 the
// cooling type or NULL for any.
constexpr const char* COHORT_STORED_BINS = R"sql(
SELECT bin, sum(n)
FROM cohort_bins
WHERE part = ?1 AND grouping = ?2 AND name = ?3 AND test_type = ?4 AND reading = ?5
  AND metric = ?6 AND (?7 IS NULL OR cooling_type = ?7)
GROUP BY bin ORDER BY bin)sql";

// The metric's bins of any width ?8 counted from HISTOGRAM_ORIGIN_C; 1-7 as above.
constexpr const char* COHORT_BINS = R"sql(
SELECT CAST((value + 100.0) / ?8 AS INTEGER) AS bin, sum(n)
FROM cohort_values
WHERE part = ?1 AND grouping = ?2 AND name = ?3 AND test_type = ?4 AND reading = ?5
  AND metric = ?6 AND (?7 IS NULL OR cooling_type = ?7)
GROUP BY bin ORDER BY bin)sql";

// The coolers' quartiles as the triggers of schema step 9 keep them: parameters 1 the CPU model,
// 2 the fewest values, 3 the reading, 4 the metric.
constexpr const char* COOLER_RANKING = R"sql(
SELECT cooling_type, cooling_model, n, q1, median, q3
FROM cooler_quartiles
WHERE cpu_model = ?1 AND reading = ?3 AND metric = ?4 AND n >= ?2
ORDER BY median, cooling_model, cooling_type)sql";

// The rise of each group of a GPU or laptop model (?1 the kind, ?2 the name) with the resistance
// of the same group beside it.
constexpr const char* MODEL_GROUPS = R"sql(
SELECT r.part, r.test_type, r.reading, r.n, r.q1, r.median, r.q3, c.n, c.median
FROM model_quartiles AS r
LEFT JOIN model_quartiles AS c
  ON c.kind = r.kind AND c.name = r.name AND c.part = r.part AND c.test_type = r.test_type
 AND c.reading = r.reading AND c.metric = 'resistance'
WHERE r.kind = ?1 AND r.name = ?2 AND r.metric = 'rise'
ORDER BY r.part, r.test_type, r.reading)sql";

// The run ?1 is part of its own session's list. If that id is unknown or its row is not
// session_keyed, the inner query gives NULL, the comparison matches nothing, and the list is
// empty.
const std::string SESSION_RUNS =
    "SELECT id, received_ms, test_type, cooling_type, cooling_model, ambient_temp, " +
    figure_columns() + R"sql( FROM submissions
WHERE session_keyed = 1
  AND session_id = (SELECT session_id FROM submissions WHERE id = ?1 AND session_keyed = 1)
ORDER BY received_ms DESC, id LIMIT ?2)sql";

// The models of a kind (?1) from the ?2th on, at most ?3: by name on the primary key, by count on
// model_counts_by_count.
constexpr const char* MODELS_BY_NAME =
    "SELECT kind, name, n FROM model_counts WHERE kind = ?1 ORDER BY name LIMIT ?3 OFFSET ?2";
// The name settles ties between equal counts, so the order is fixed and pages cut by offset do not
// mix up models with the same n.
constexpr const char* MODELS_BY_COUNT =
    "SELECT kind, name, n FROM model_counts WHERE kind = ?1 ORDER BY n DESC, name "
    "LIMIT ?3 OFFSET ?2";
// Models of every kind whose name holds the pattern ?1, at most ?2: a scan of the models alone.
constexpr const char* FIND_MODELS =
    "SELECT kind, name, n FROM model_counts WHERE name LIKE ?1 ESCAPE '\\' "
    "ORDER BY n DESC, kind, name LIMIT ?2";

// The newest plausible results of a filter, walking one index backwards: ?1 the model, ?2 the
// limit, ?3 and ?4 the cooler.
const std::string LATEST_RESULTS = "SELECT " + listed_result_columns() +
                                   " FROM submissions WHERE implausible = 0 "
                                   "ORDER BY received_ms DESC, id DESC LIMIT ?2";
// A 'both' run counts as a CPU run here and as a GPU run below. The limit is ?2 in each of these
// queries, even where ?1 is not used, so latest_results can bind it the same way for all.
const std::string LATEST_OF_CPU = "SELECT " + listed_result_columns() +
                                  " FROM submissions WHERE cpu_model = ?1 AND implausible = 0 "
                                  "AND test_type IN ('cpu', 'both') "
                                  "ORDER BY received_ms DESC, id DESC LIMIT ?2";
// A row's gpu_group is compared when it has one, and its gpu_model otherwise. The name passed in
// must therefore be the group's name for grouped cards.
const std::string LATEST_OF_GPU =
    "SELECT " + listed_result_columns() +
    " FROM submissions WHERE coalesce(gpu_group, gpu_model) = ?1 AND implausible = 0 "
    "AND test_type IN ('gpu', 'both') ORDER BY received_ms DESC, id DESC LIMIT ?2";
// Unlike the CPU and GPU lists, this one takes any test type but requires the device to be a
// laptop.
const std::string LATEST_OF_LAPTOP =
    "SELECT " + listed_result_columns() +
    " FROM submissions WHERE laptop_model = ?1 AND implausible = 0 AND device_type = 'laptop' "
    "ORDER BY received_ms DESC, id DESC LIMIT ?2";
// A missing cooling type or model is compared as empty text, so a filter with an empty half finds
// the rows that have none; a plain = would not match NULL. Laptops with a known model are left
// out.
const std::string LATEST_OF_COOLER =
    "SELECT " + listed_result_columns() +
    " FROM submissions WHERE cpu_model = ?1 AND coalesce(cooling_type, '') = ?3 "
    "AND coalesce(cooling_model, '') = ?4 AND implausible = 0 AND test_type IN ('cpu', 'both') "
    "AND NOT (device_type = 'laptop' AND laptop_model IS NOT NULL) "
    "ORDER BY received_ms DESC, id DESC LIMIT ?2";

// Shared by both models queries and by FIND_MODELS, so all three must select kind, name and n in
// this order. A kind text that is not known reads as Cpu.
ModelCount model_count_of(const Statement& row) {
    return {kind_in(kModelKindTexts, row.text(0)).value_or(ModelKind::Cpu), row.text(1),
            row.optional_integer(2).value_or(0)};
}

// Reads a row laid out by listed_result_columns: six fixed columns, then the figures, then the
// CPU, GPU and laptop model. A change to that list has to be made here as well.
ListedResult listed_result_of(const Statement& row) {
    ListedResult out{{row.text(0),
                      row.optional_integer(1).value_or(0),
                      row.text(2),
                      row.optional_text(3),
                      row.optional_text(4),
                      row.optional_number(5),
                      {}},
                     std::nullopt,
                     std::nullopt,
                     std::nullopt};
    read_members(row, 6, out.run.figures, FIGURE_COLUMNS);
    // The position of the models depends on the number of figures: with 4 figures they are columns
    // 10, 11 and 12.
    const int next = 6 + figure_column_count();
    out.cpu_model = row.optional_text(next);
    out.gpu_model = row.optional_text(next + 1);
    out.laptop_model = row.optional_text(next + 2);
    return out;
}

// Binds the cohort's parameters 1-5 and returns the next free position.
int bind_cohort(Statement& s, const CohortKey& key) {
    s.bind(1, std::string_view(key.part));
    s.bind(2, std::string_view(key.grouping));
    s.bind(3, std::string_view(key.name));
    s.bind(4, std::string_view(key.test_type));
    s.bind(5, text_of(key.reading));
    // The cohort queries agree on what follows: 6 is the metric, 7 the cooling type, and 8, where
    // used, the value or the bin width.
    return 6;
}

// Returns the cohort's counts of one metric around the value.
std::variant<ValueCounts, StoreFailure> value_counts(Statement& s, const CohortKey& key,
                                                     Metric metric, double value) {
    // For the value 45.0 the query computes bin (45 + 100) / 2 = 72, which spans 44 up to 46. Bins
    // from 73 up are added whole from cohort_bins, and cohort_values supplies only the values of
    // bin 72 that are above 45. This gives an exact count above the value while reading few single
    // values.
    s.reset();
    const int next = bind_cohort(s, key);
    s.bind(next, text_of(metric));
    // An absent cooling type binds NULL, which makes the query's "?7 IS NULL" true and so admits
    // every cooling type.
    s.bind(next + 1, key.cooling_type);
    s.bind(next + 2, std::optional<double>(value));
    auto row = s.step();
    if (auto* problem = std::get_if<StoreFailure>(&row)) {
        return *problem;
    }
    // Column 0 is the cohort's total and column 1 the number strictly above the value. The query
    // is a plain aggregate, so an empty cohort still gives one row, holding 0 and 0.
    ValueCounts counts{s.optional_integer(0).value_or(0), s.optional_integer(1).value_or(0)};
    s.reset();
    return counts;
}

// Steps through every row of a bound statement, calling `take` on each.
template <class Take>
std::optional<StoreFailure> each_row(Statement& s, Take take) {
    // The statement must be reset and bound by the caller. Both ways out reset it again, which
    // ends its read; otherwise a Reader waiting in the pool would hold on to an old snapshot of
    // the database. `take` gets the statement itself and must copy what it needs, since the next
    // step replaces the row.
    for (;;) {
        auto row = s.step();
        if (auto* problem = std::get_if<StoreFailure>(&row)) {
            s.reset();
            return *problem;
        }
        if (!std::get<bool>(row)) {
            s.reset();
            return std::nullopt;
        }
        take(s);
    }
}

}  // namespace

// One pooled connection with its statements, used by one call at a time between take_reader and
// give_back, so the statements need no lock. It also runs the deletes, so the connection is not
// read-only.
struct SqliteStore::Reader {
    Database db{nullptr, &sqlite3_close};
    Statement submission, debug_log, count_submissions, count_debug_logs, ping, cohort_values,
        cohort_stored_bins, cohort_bins, cooler_ranking, model_groups, session_runs,
        submission_owner, debug_log_owner, delete_submission, delete_debug_log, kinds,
        models_by_name, models_by_count, model_results, find_models, latest, latest_of_cpu,
        latest_of_gpu, latest_of_laptop, latest_of_cooler;

    std::optional<StoreFailure> prepare_statements() {
        // Compiling fails if a table is missing, so this relies on the migration that open has
        // already run. Row and model totals are read from count tables instead of counting the
        // uploads at each request.
        return prepare_all(
            db.get(),
            {{&submission, "SELECT id, received_ms, implausible_reasons, " + submission_columns() +
                               " FROM submissions WHERE id = ?"},
             {&debug_log,
              "SELECT id, received_ms, " + debug_log_columns() + " FROM debug_logs WHERE id = ?"},
             {&count_submissions, "SELECT n FROM table_rows WHERE name = 'submissions'"},
             {&cohort_values, COHORT_VALUE_COUNTS},
             {&cohort_stored_bins, COHORT_STORED_BINS},
             {&cohort_bins, COHORT_BINS},
             {&cooler_ranking, COOLER_RANKING},
             {&model_groups, MODEL_GROUPS},
             {&session_runs, SESSION_RUNS},
             {&count_debug_logs, "SELECT n FROM table_rows WHERE name = 'debug_logs'"},
             {&ping, "SELECT 1 FROM schema_version LIMIT 1"},
             {&submission_owner, "SELECT coalesce(owner_hash, '') FROM submissions WHERE id = ?"},
             {&debug_log_owner, "SELECT coalesce(owner_hash, '') FROM debug_logs WHERE id = ?"},
             {&delete_submission, "DELETE FROM submissions WHERE id = ? AND owner_hash = ?"},
             {&delete_debug_log, "DELETE FROM debug_logs WHERE id = ? AND owner_hash = ?"},
             {&kinds, "SELECT kind, n FROM kind_counts"},
             {&models_by_name, MODELS_BY_NAME},
             {&models_by_count, MODELS_BY_COUNT},
             {&model_results, "SELECT n FROM model_counts WHERE kind = ?1 AND name = ?2"},
             {&find_models, FIND_MODELS},
             {&latest, LATEST_RESULTS},
             {&latest_of_cpu, LATEST_OF_CPU},
             {&latest_of_gpu, LATEST_OF_GPU},
             {&latest_of_laptop, LATEST_OF_LAPTOP},
             {&latest_of_cooler, LATEST_OF_COOLER}});
    }
};

namespace {

// Appends the cohort's bins of the metric and width, ascending, empty ones left out.
std::optional<StoreFailure> metric_bins(SqliteStore::Reader& reader, const CohortKey& key,
                                        Metric metric, double bin_width,
                                        std::vector<HistogramBin>& out) {
    // Bins of the stored width are summed from cohort_bins; other widths are worked out from
    // cohort_values. The comparison is exact, so a width that differs only slightly takes the
    // second way, which gives the same kind of result from more rows.
    const bool stored = bin_width == STORED_BIN_WIDTH;
    Statement& bins = (stored ? reader.cohort_stored_bins : reader.cohort_bins).reset();
    const int next = bind_cohort(bins, key);
    bins.bind(next, text_of(metric));
    bins.bind(next + 1, key.cooling_type);
    if (!stored) {
        // The stored-bins query has no parameter 8. Binding one would fail, and the next step
        // would answer that failure instead of running.
        bins.bind(next + 2, std::optional<double>(bin_width));
    }
    return each_row(bins, [&](const Statement& row) {
        const double bin = static_cast<double>(row.optional_integer(0).value_or(0));
        // Turns a bin number back into its lower edge: bin 72 of width 2 starts at -100 + 144 =
        // 44. The SQL adds 100.0 before it divides, so HISTOGRAM_ORIGIN_C and that constant must
        // stay opposites.
        out.push_back({HISTOGRAM_ORIGIN_C + bin * bin_width, row.optional_integer(1).value_or(0)});
    });
}

}  // namespace

// The order is fixed: the file must exist before it can be migrated, and the schema must be
// current before the writer's statements compile. A failure at a step returns at once, and the
// unfinished Writer closes its connection as it goes.
std::variant<std::unique_ptr<SqliteStore>, StoreFailure> SqliteStore::open(const std::string& file,
                                                                           CommitMode mode) {
    auto opened = open_database(file, true);
    if (auto* problem = std::get_if<StoreFailure>(&opened)) {
        return *problem;
    }
    auto writer = std::make_unique<Writer>();
    writer->db = std::move(std::get<Database>(opened));
    if (auto problem = migrate(writer->db.get())) {
        return *problem;
    }
    if (auto problem = writer->prepare_statements()) {
        return *problem;
    }
    return std::unique_ptr<SqliteStore>(new SqliteStore(file, mode, std::move(writer)));
}

// The queue's callback uses writer_ through `this`, so writer_ has to be set before the queue can
// run a batch. Members are initialized in the order the class declares them, not in the order of
// this list.
SqliteStore::SqliteStore(std::string file, CommitMode mode, std::unique_ptr<Writer> writer)
    : file_(std::move(file)),
      writer_(std::move(writer)),
      queue_(mode, [this](std::vector<WriteJob>& batch) { write_batch(batch); }) {}

// The queue is closed before the members are destroyed, because its callback works on this object
// and its writer.
SqliteStore::~SqliteStore() {
    close();
}

// The outcome, including a failure, arrives through `done` and not from this call. write_batch
// calls it after the row's batch has been committed or has failed.
void SqliteStore::add_submission(NewSubmission row, AddDone done) {
    queue_.push(WriteJob{std::move(row), std::move(done)});
}

void SqliteStore::add_debug_log(NewDebugLog row, AddDone done) {
    queue_.push(WriteJob{std::move(row), std::move(done)});
}

void SqliteStore::close() {
    queue_.close();
}

void SqliteStore::write_batch(std::vector<WriteJob>& batch) {
    // One slot per job; an empty slot means the job is still undecided and the next try has to
    // write it.
    std::vector<std::optional<AddOutcome>> outcomes(batch.size());
    // every try that asks for another settles one more row, so this ends
    while (writer_->write_once(batch, outcomes)) {
    }
    // The callbacks run only after the last try, outside a transaction, so an Added outcome is
    // reported for a row that is already committed.
    for (std::size_t i = 0; i < batch.size(); ++i) {
        // The slot is filled by now: write_once returns false only after a failed begin has filled
        // the open slots, or after the commit has settled the added rows beside those that failed.
        batch[i].done(std::move(*outcomes[i]));
    }
}

// Returns a waiting reader or opens a new one. The pool has no upper limit here; it grows to the
// largest number of readers that were out at the same time.
std::variant<std::unique_ptr<SqliteStore::Reader>, StoreFailure> SqliteStore::take_reader() {
    {
        // The lock covers the pool alone. Opening a connection and compiling its statements happen
        // after it is released, so other calls need not wait for them.
        std::lock_guard<std::mutex> lock(readers_mutex_);
        if (!readers_.empty()) {
            std::unique_ptr<Reader> reader = std::move(readers_.back());
            readers_.pop_back();
            return reader;
        }
    }
    // The file is not created here: open made it before this store existed, so a file that has
    // gone missing is reported as a failure rather than replaced by an empty one.
    auto opened = open_database(file_, false);
    if (auto* problem = std::get_if<StoreFailure>(&opened)) {
        return *problem;
    }
    auto reader = std::make_unique<Reader>();
    reader->db = std::move(std::get<Database>(opened));
    if (auto problem = reader->prepare_statements()) {
        return *problem;
    }
    return reader;
}

// The reader's statements should be reset before this call, since one left on a row keeps its read
// open while the reader waits in the pool.
void SqliteStore::give_back(std::unique_ptr<Reader> reader) {
    std::lock_guard<std::mutex> lock(readers_mutex_);
    readers_.push_back(std::move(reader));
}

std::variant<StoredSubmission, NotFound, StoreFailure> SqliteStore::find_submission(
    const std::string& id) {
    auto taken = take_reader();
    if (auto* problem = std::get_if<StoreFailure>(&taken)) {
        return *problem;
    }
    std::unique_ptr<Reader> reader = std::move(std::get<std::unique_ptr<Reader>>(taken));
    Statement& query = reader->submission.reset();
    query.bind(1, std::string_view(id));
    // Starts as NotFound and is replaced only by a row or a failure, so the three outcomes share
    // one way out that resets the query and gives the reader back.
    std::variant<StoredSubmission, NotFound, StoreFailure> result = NotFound{};
    auto row = query.step();
    if (auto* problem = std::get_if<StoreFailure>(&row)) {
        result = *problem;
    } else if (std::get<bool>(row)) {
        // Columns 0-2 are id, time and reasons, and the payload starts at 3, as the SELECT in
        // Reader lists them.
        StoredSubmission stored{
            query.text(0), query.optional_integer(1).value_or(0), lines_of(query.text(2)), {}};
        read_members(query, 3, stored.payload, SUBMISSION_MEMBERS);
        result = std::move(stored);
    }
    // The row has been copied into `result` by now, so ending the read cannot affect it.
    query.reset();
    give_back(std::move(reader));
    return result;
}

// Follows the same course as find_submission. Debug logs have no reasons column, so their members
// start at column 2.
std::variant<StoredDebugLog, NotFound, StoreFailure> SqliteStore::find_debug_log(
    const std::string& id) {
    auto taken = take_reader();
    if (auto* problem = std::get_if<StoreFailure>(&taken)) {
        return *problem;
    }
    std::unique_ptr<Reader> reader = std::move(std::get<std::unique_ptr<Reader>>(taken));
    Statement& query = reader->debug_log.reset();
    query.bind(1, std::string_view(id));
    std::variant<StoredDebugLog, NotFound, StoreFailure> result = NotFound{};
    auto row = query.step();
    if (auto* problem = std::get_if<StoreFailure>(&row)) {
        result = *problem;
    } else if (std::get<bool>(row)) {
        StoredDebugLog stored{query.text(0), query.optional_integer(1).value_or(0), {}};
        read_members(query, 2, stored.payload, DEBUG_LOG_MEMBERS);
        result = std::move(stored);
    }
    query.reset();
    give_back(std::move(reader));
    return result;
}

std::variant<RowCounts, StoreFailure> SqliteStore::row_counts() {
    auto taken = take_reader();
    if (auto* problem = std::get_if<StoreFailure>(&taken)) {
        return *problem;
    }
    std::unique_ptr<Reader> reader = std::move(std::get<std::unique_ptr<Reader>>(taken));
    RowCounts counts;
    std::optional<StoreFailure> problem;
    // Both tables are tried even if the first fails, so each query is reset and the reader goes
    // back in one place. A failure in either discards the counts, and if both fail the second is
    // reported.
    for (auto& [table, query] :
         {std::pair<const char*, Statement*>{SUBMISSIONS_TABLE, &reader->count_submissions},
          {DEBUG_LOGS_TABLE, &reader->count_debug_logs}}) {
        auto row = query->reset().step();
        if (auto* failed = std::get_if<StoreFailure>(&row)) {
            problem = *failed;
        } else {
            counts[table] = query->optional_integer(0).value_or(0);
        }
        query->reset();
    }
    give_back(std::move(reader));
    if (problem) {
        return *problem;
    }
    return counts;
}

// Lends a reader to `read` for one call and passes its answer on. `read` reports trouble by
// returning StoreFailure, so the reader goes back to the pool in that case too. `read` must reset
// the pooled statements it steps and must not keep references to the reader.
template <class Result, class Read>
std::variant<Result, StoreFailure> SqliteStore::with_reader(Read read) {
    auto taken = take_reader();
    if (auto* problem = std::get_if<StoreFailure>(&taken)) {
        return *problem;
    }
    std::unique_ptr<Reader> reader = std::move(std::get<std::unique_ptr<Reader>>(taken));
    std::variant<Result, StoreFailure> result = read(*reader);
    give_back(std::move(reader));
    return result;
}

// Tells two cases apart that look alike: an unknown id is NotFound, while an upload stored without
// an owner gives an OwnerHash with empty text, because the query turns NULL into ''.
std::variant<OwnerHash, NotFound, StoreFailure> SqliteStore::owner_hash(Upload kind,
                                                                        const std::string& id) {
    auto read = with_reader<std::optional<OwnerHash>>(
        [&](Reader& reader) -> std::variant<std::optional<OwnerHash>, StoreFailure> {
            Statement& s =
                (kind == Upload::Result ? reader.submission_owner : reader.debug_log_owner).reset();
            s.bind(1, std::string_view(id));
            auto row = s.step();
            std::optional<OwnerHash> found;
            if (auto* problem = std::get_if<StoreFailure>(&row)) {
                s.reset();
                return *problem;
            }
            if (std::get<bool>(row)) {
                found = OwnerHash{s.text(0)};
            }
            s.reset();
            return found;
        });
    if (auto* problem = std::get_if<StoreFailure>(&read)) {
        return *problem;
    }
    if (auto& found = std::get<std::optional<OwnerHash>>(read)) {
        return *found;
    }
    return NotFound{};
}

// The id and the owner are checked inside the DELETE itself, so the owner cannot change between a
// check and the removal. The delete runs on a pooled connection, outside the write queue, and
// SQLite's own locking keeps it apart from the writer's transactions.
std::variant<Deleted, NotFound, StoreFailure> SqliteStore::delete_upload(
    Upload kind, const std::string& id, const std::string& owner_hash) {
    auto done = with_reader<bool>([&](Reader& reader) -> std::variant<bool, StoreFailure> {
        Statement& s =
            (kind == Upload::Result ? reader.delete_submission : reader.delete_debug_log).reset();
        s.bind(1, std::string_view(id));
        s.bind(2, std::string_view(owner_hash));
        auto stepped = s.step();
        // Has to be read before another statement changes rows on this connection. After a failed
        // step it can still hold the count of an earlier delete, which is why the failure is
        // checked before `gone` is used.
        const bool gone = sqlite3_changes(reader.db.get()) > 0;
        s.reset();
        if (auto* problem = std::get_if<StoreFailure>(&stepped)) {
            return *problem;
        }
        return gone;
    });
    if (auto* problem = std::get_if<StoreFailure>(&done)) {
        return *problem;
    }
    // NotFound covers both an unknown id and an upload that belongs to another owner; the caller
    // cannot tell which.
    return std::get<bool>(done) ? std::variant<Deleted, NotFound, StoreFailure>(Deleted{})
                                : NotFound{};
}

std::variant<CohortCounts, StoreFailure> SqliteStore::cohort_counts(const CohortKey& key,
                                                                    Metric metric, double value,
                                                                    double bin_width) {
    return with_reader<CohortCounts>(
        [&](Reader& reader) -> std::variant<CohortCounts, StoreFailure> {
            CohortCounts out;
            auto counted = value_counts(reader.cohort_values, key, metric, value);
            if (auto* problem = std::get_if<StoreFailure>(&counted)) {
                return *problem;
            }
            out.values = std::get<ValueCounts>(counted);
            // A width of 0 or less asks for the counts alone and leaves the bins empty.
            if (bin_width > 0) {
                if (auto problem = metric_bins(reader, key, metric, bin_width, out.bins)) {
                    return *problem;
                }
            }
            return out;
        });
}

// Coolers with fewer than min_results values are left out, and the rest come with the lowest
// median first. Equal medians are ordered by cooler model and then type, so the ranking does not
// change between calls.
std::variant<std::vector<CoolerRank>, StoreFailure> SqliteStore::cooler_ranking(
    const std::string& cpu_model, Reading reading, Metric metric, std::int64_t min_results) {
    return with_reader<std::vector<CoolerRank>>(
        [&](Reader& reader) -> std::variant<std::vector<CoolerRank>, StoreFailure> {
            Statement& s = reader.cooler_ranking.reset();
            s.bind(1, std::string_view(cpu_model));
            s.bind(2, std::optional<std::int64_t>(min_results));
            s.bind(3, text_of(reading));
            s.bind(4, text_of(metric));
            std::vector<CoolerRank> out;
            auto problem = each_row(s, [&](const Statement& row) {
                out.push_back({row.text(0), row.text(1), row.optional_integer(2).value_or(0),
                               row.optional_number(3).value_or(0),
                               row.optional_number(4).value_or(0),
                               row.optional_number(5).value_or(0)});
            });
            if (problem) {
                return *problem;
            }
            return out;
        });
}

std::variant<std::vector<ModelGroup>, StoreFailure> SqliteStore::model_groups(
    ModelKind kind, const std::string& name) {
    return with_reader<std::vector<ModelGroup>>(
        [&](Reader& reader) -> std::variant<std::vector<ModelGroup>, StoreFailure> {
            Statement& s = reader.model_groups.reset();
            s.bind(1, text_of(kind));
            s.bind(2, std::string_view(name));
            std::vector<ModelGroup> out;
            auto problem = each_row(s, [&](const Statement& row) {
                // The last two columns come from the left join on resistance. A group without
                // resistance values still appears, with a count of 0 and no median, so a missing
                // median stays distinct from a measured 0.
                out.push_back(
                    {row.text(0), row.text(1),
                     kind_in(kReadingTexts, row.text(2)).value_or(Reading::Single),
                     row.optional_integer(3).value_or(0), row.optional_number(4).value_or(0),
                     row.optional_number(5).value_or(0), row.optional_number(6).value_or(0),
                     row.optional_integer(7).value_or(0), row.optional_number(8)});
            });
            if (problem) {
                return *problem;
            }
            return out;
        });
}

// An unknown id gives an empty list, not NotFound. The limit counts the given run too, which is
// part of the list if it is new enough.
std::variant<std::vector<SessionRun>, StoreFailure> SqliteStore::same_machine_runs(
    const std::string& id, std::int64_t limit) {
    return with_reader<std::vector<SessionRun>>(
        [&](Reader& reader) -> std::variant<std::vector<SessionRun>, StoreFailure> {
            Statement& s = reader.session_runs.reset();
            s.bind(1, std::string_view(id));
            s.bind(2, std::optional<std::int64_t>(limit));
            std::vector<SessionRun> out;
            auto problem = each_row(s, [&](const Statement& row) {
                SessionRun run{row.text(0),
                               row.optional_integer(1).value_or(0),
                               row.text(2),
                               row.optional_text(3),
                               row.optional_text(4),
                               row.optional_number(5),
                               {}};
                read_members(row, 6, run.figures, FIGURE_COLUMNS);
                out.push_back(std::move(run));
            });
            if (problem) {
                return *problem;
            }
            return out;
        });
}

std::variant<std::map<ModelKind, std::int64_t>, StoreFailure> SqliteStore::kind_counts() {
    using Counts = std::map<ModelKind, std::int64_t>;
    return with_reader<Counts>([](Reader& reader) -> std::variant<Counts, StoreFailure> {
        Counts out;
        auto problem = each_row(reader.kinds.reset(), [&](const Statement& row) {
            // Rows of an unknown kind are skipped, and a kind without a row is missing from the
            // map rather than present with 0, so callers must allow for absent keys.
            if (auto kind = kind_in(kModelKindTexts, row.text(0))) {
                out[*kind] = row.optional_integer(1).value_or(0);
            }
        });
        if (problem) {
            return *problem;
        }
        return out;
    });
}

std::variant<std::vector<ModelCount>, StoreFailure> SqliteStore::models(ModelKind kind,
                                                                        ModelOrder order,
                                                                        std::int64_t offset,
                                                                        std::int64_t limit) {
    using Models = std::vector<ModelCount>;
    return with_reader<Models>([&](Reader& reader) -> std::variant<Models, StoreFailure> {
        // Both orders take the same parameters, so the binds below serve either. Offset 40 with
        // limit 20 gives the 41st to the 60th model. SQLite reads a negative limit as no limit.
        Statement& s =
            (order == ModelOrder::Name ? reader.models_by_name : reader.models_by_count).reset();
        s.bind(1, text_of(kind));
        s.bind(2, std::optional<std::int64_t>(offset));
        s.bind(3, std::optional<std::int64_t>(limit));
        Models out;
        if (auto problem =
                each_row(s, [&](const Statement& row) { out.push_back(model_count_of(row)); })) {
            return *problem;
        }
        return out;
    });
}

std::variant<std::int64_t, StoreFailure> SqliteStore::model_results(ModelKind kind,
                                                                    const std::string& name) {
    return with_reader<std::int64_t>(
        [&](Reader& reader) -> std::variant<std::int64_t, StoreFailure> {
            Statement& s = reader.model_results.reset();
            s.bind(1, text_of(kind));
            s.bind(2, std::string_view(name));
            // Stays 0 when no row matches, so an unknown model is answered as having no results
            // rather than as NotFound.
            std::int64_t out = 0;
            if (auto problem = each_row(
                    s, [&](const Statement& row) { out = row.optional_integer(0).value_or(0); })) {
                return *problem;
            }
            return out;
        });
}

std::variant<std::vector<ModelCount>, StoreFailure> SqliteStore::find_models(
    const std::string& text, std::int64_t limit) {
    using Models = std::vector<ModelCount>;
    return with_reader<Models>([&](Reader& reader) -> std::variant<Models, StoreFailure> {
        Statement& s = reader.find_models.reset();
        // The query names the backslash as LIKE's escape character, so like_anywhere must escape %
        // and _ with it for them to be matched literally. SQLite's LIKE ignores case for ASCII
        // letters by default.
        s.bind(1, std::string_view(like_anywhere(text)));
        s.bind(2, std::optional<std::int64_t>(limit));
        Models out;
        if (auto problem =
                each_row(s, [&](const Statement& row) { out.push_back(model_count_of(row)); })) {
            return *problem;
        }
        return out;
    });
}

std::variant<std::vector<ListedResult>, StoreFailure> SqliteStore::latest_results(
    const ResultFilter& filter, std::int64_t limit) {
    using Listed = std::vector<ListedResult>;
    return with_reader<Listed>([&](Reader& reader) -> std::variant<Listed, StoreFailure> {
        // A cooler decides first, whatever the kind says, since its query is already limited to
        // CPU results. Without a cooler the kind decides, and without either the newest results of
        // all models are listed.
        Statement* s = &reader.latest;
        if (filter.cooler) {
            s = &reader.latest_of_cooler;
        } else if (filter.kind) {
            s = *filter.kind == ModelKind::Cpu   ? &reader.latest_of_cpu
                : *filter.kind == ModelKind::Gpu ? &reader.latest_of_gpu
                                                 : &reader.latest_of_laptop;
        }
        s->reset();
        if (filter.kind || filter.cooler) {
            // With a cooler the name is that of the CPU; otherwise it is a model of the chosen
            // kind.
            s->bind(1, std::string_view(filter.name));
        }
        s->bind(2, std::optional<std::int64_t>(limit));
        if (filter.cooler) {
            // Only the cooler query has parameters 3 and 4. Binding them on the others would fail,
            // and the step would return that failure.
            s->bind(3, std::string_view(filter.cooler->first));
            s->bind(4, std::string_view(filter.cooler->second));
        }
        Listed out;
        if (auto problem =
                each_row(*s, [&](const Statement& row) { out.push_back(listed_result_of(row)); })) {
            return *problem;
        }
        return out;
    });
}

std::variant<CountDrift, StoreFailure> SqliteStore::count_drift() {
    return with_reader<CountDrift>([](Reader& reader) -> std::variant<CountDrift, StoreFailure> {
        CountDrift drift;
        // The expression passed in is the bin formula of the cohort queries above. It must be
        // changed together with them, or the check would sort values into other bins than the
        // reads do.
        for (const DriftQuery& query : drift_queries("CAST((value + 100.0) / 2.0 AS INTEGER)")) {
            auto prepared = prepare(reader.db.get(), query.sql);
            if (auto* problem = std::get_if<StoreFailure>(&prepared)) {
                return *problem;
            }
            // Belongs to this turn of the loop and is finalized at its end, so it needs no reset
            // before the reader goes back.
            Statement& statement = std::get<Statement>(prepared);
            auto row = statement.step();
            if (auto* problem = std::get_if<StoreFailure>(&row)) {
                return *problem;
            }
            drift[query.table] = statement.optional_integer(0).value_or(0);
        }
        return drift;
    });
}

namespace {

// The export's walk over a read connection of its own: one statement stepped from the first row
// to the last, inside the read transaction SQLite holds while it steps.
class SqliteExportWalk final : public ExportWalk {
  public:
    // Takes over the lock from begin_export, so the export's place stays taken for as long as this
    // object lives, even before `each` is called or after it returns.
    SqliteExportWalk(std::unique_lock<std::mutex> lock, Database db)
        : lock_(std::move(lock)), db_(std::move(db)) {}

    // Hands over one row at a time, so memory use does not grow with the table. Rows written
    // during the walk do not appear in it, because the open read keeps its snapshot; leaving the
    // method finalizes the statement and ends that read. A failure discards the count of rows
    // already handed over.
    std::variant<Walked, StoreFailure> each(const TakeExported& take) override {
        auto prepared = prepare(db_.get(), export_query());
        if (auto* problem = std::get_if<StoreFailure>(&prepared)) {
            return *problem;
        }
        Statement& s = std::get<Statement>(prepared);
        Walked walked;
        for (;;) {
            auto row = s.step();
            if (auto* problem = std::get_if<StoreFailure>(&row)) {
                return *problem;
            }
            if (!std::get<bool>(row)) {
                return walked;
            }
            ExportedResult out{
                {s.text(0), s.optional_integer(1).value_or(0), lines_of(s.text(2)), {}}, {}};
            read_members(s, 3, out.result.payload, SUBMISSION_MEMBERS);
            // The figures follow the members directly, so export_query must list them in that
            // order after its three fixed columns.
            read_members(s, 3 + submission_member_count(), out.figures, FIGURE_COLUMNS);
            // A refused row is not counted: if three rows are taken and the fourth is refused, the
            // walk reports 3 rows and stopped.
            if (!take(out)) {
                walked.stopped = true;
                return walked;
            }
            ++walked.rows;
        }
    }

  private:
    // Declared before db_ so that it is released after the connection has closed; the next export
    // cannot start while this one still has the file open. A std::mutex must be unlocked by the
    // thread that locked it, so the walk has to be destroyed on the thread that called
    // begin_export.
    std::unique_lock<std::mutex> lock_;
    Database db_;
};

}  // namespace

// Allows one export at a time and answers ExportBusy at once instead of waiting. The walk holds a
// mutex of this store, so it must be destroyed before the store is.
std::variant<std::unique_ptr<ExportWalk>, ExportBusy, StoreFailure> SqliteStore::begin_export() {
    std::unique_lock<std::mutex> lock(export_mutex_, std::try_to_lock);
    if (!lock.owns_lock()) {
        return ExportBusy{};
    }
    // An export may run long, so it gets its own connection rather than a pooled one. If opening
    // fails, the return releases the lock and another export can be tried.
    auto opened = open_database(file_, false);
    if (auto* problem = std::get_if<StoreFailure>(&opened)) {
        return *problem;
    }
    return std::unique_ptr<ExportWalk>(
        new SqliteExportWalk(std::move(lock), std::move(std::get<Database>(opened))));
}

std::optional<StoreFailure> SqliteStore::ping() {
    auto answered = with_reader<bool>([](Reader& reader) -> std::variant<bool, StoreFailure> {
        // Reading schema_version makes SQLite look into the file, which a SELECT without a table
        // would not. Only a failed step counts as a failure; an empty table would still pass.
        auto row = reader.ping.reset().step();
        reader.ping.reset();
        if (auto* problem = std::get_if<StoreFailure>(&row)) {
            return *problem;
        }
        return true;
    });
    if (auto* problem = std::get_if<StoreFailure>(&answered)) {
        return *problem;
    }
    return std::nullopt;
}

namespace {

// Returns a failure when the file system holding `file` has less than FREE_SPACE_NEEDED bytes
// free to this process.
std::optional<StoreFailure> short_of_space(const std::string& file) {
    // A bare file name has no parent folder, and its empty text is replaced by the current folder
    // below.
    std::string folder = std::filesystem::path(file).parent_path().string();
    struct statvfs space {};
    if (statvfs(folder.empty() ? "." : folder.c_str(), &space) != 0) {
        return std::nullopt;  // nothing known: the write above has the say
    }
    // Uses f_bavail, the blocks open to unprivileged processes, rather than all free blocks. The
    // count is widened to 64 bits before the product: 1000 blocks of 4096 bytes give 4096000.
    // Exactly FREE_SPACE_NEEDED bytes is still enough.
    const std::uint64_t free_bytes = std::uint64_t{space.f_bavail} * space.f_frsize;
    if (free_bytes >= FREE_SPACE_NEEDED) {
        return std::nullopt;
    }
    return StoreFailure{
        "the disk holding " + file + " has " + std::to_string(free_bytes) + " bytes free", false,
        true};
}

}  // namespace

std::optional<StoreFailure> SqliteStore::check_writable() {
    // A connection of its own: the writer's belongs to the writer thread.
    auto opened = open_database(file_, false);
    if (auto* problem = std::get_if<StoreFailure>(&opened)) {
        return *problem;
    }
    sqlite3* db = std::get<Database>(opened).get();
    // Sets the version to its own value, so the data stays the same while the lock, the update and
    // the commit are all really carried out.
    auto problem =
        execute(db, "BEGIN IMMEDIATE; UPDATE schema_version SET version = version; COMMIT");
    if (problem) {
        // The failure may have come after BEGIN and left the transaction open. The result of the
        // rollback is ignored, because it also fails when BEGIN itself did, and the first failure
        // is the one worth reporting.
        execute(db, "ROLLBACK");
        return problem;
    }
    // The update may fit in the log's room when a large upload does not.
    return short_of_space(file_);
}

// Does not touch the database; each call makes a separate limiter, owned by the caller.
std::unique_ptr<RateLimit> SqliteStore::rate_limit(const Clock& clock, int per_minute) {
    return std::make_unique<RateLimiter>(clock, per_minute);
}

}  // namespace calorimon::server
