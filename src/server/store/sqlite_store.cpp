/*
 * Stores uploads in SQLite by sending inserts through one writer connection and lookups through a
 * pool of reader connections. An add call only queues a job; the queue later hands a batch to
 * write_batch, which runs it as one transaction and then reports each outcome through the job's
 * callback. Finds, counts and the ping borrow a reader, run a prepared statement, reset it and put
 * the reader back. The schema has to be migrated before statements are prepared, and the writer
 * has to exist before the queue starts. Readers share nothing but the idle list, which a mutex
 * guards.
 */
#include "server/store/sqlite_store.h"

#include <cstdint>
#include <utility>

#include "server/store/columns.h"

namespace calorimon::server {
namespace {

// Builds the parameter list of an INSERT: a count of 3 gives "?, ?, ?", and 0 gives an empty
// string.
std::string placeholders(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += i == 0 ? "?" : ", ?";
    }
    return out;
}

// These overloads let bind_members treat members of different types alike: overload resolution
// picks the one for the member's type, so a payload member of a new type needs a bind_member and a
// read_member here.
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
void bind_member(Statement& s, int i, const std::optional<std::int32_t>& v) {
    // Widens to the 64-bit integer that the statement takes; an empty optional stays empty rather
    // than becoming 0.
    s.bind(i, v ? std::optional<std::int64_t>(*v) : std::nullopt);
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
void read_member(const Statement& s, int c, std::optional<std::int32_t>& v) {
    const auto wide = s.optional_integer(c);
    // The cast narrows without a range check, so it relies on the column holding values that were
    // bound from 32-bit members.
    v = wide ? std::optional<std::int32_t>(static_cast<std::int32_t>(*wide)) : std::nullopt;
}

// Binds the document's members from parameter `first` on.
template <class Payload, class Visit>
void bind_members(Statement& s, int first, const Payload& p, Visit visit_members) {
    // Parameters are numbered in visiting order, so the visitor has to yield members in the same
    // order as the column list in the SQL text. With first = 6, the third member goes to parameter
    // 8.
    int index = first;
    visit_members(p, [&](std::string_view, const auto& field) { bind_member(s, index++, field); });
}

// Reads the document's members from column `first` on.
template <class Payload, class Visit>
void read_members(const Statement& s, int first, Payload& p, Visit visit_members) {
    // Counts up in the same visiting order as bind_members, but from a result column, and those
    // start at 0 where parameters start at 1.
    int column = first;
    visit_members(p, [&](std::string_view, auto& field) { read_member(s, column++, field); });
}

// Prepares every statement of the list into the targets, stopping at the first failure.
std::optional<StoreFailure> prepare_all(
    sqlite3* db, std::initializer_list<std::pair<Statement*, std::string>> statements) {
    // Targets filled before a failure keep their statements, so a caller that gets a failure
    // should drop the whole Writer or Reader, as open and take_reader do.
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

// The writing connection with its statements. Members are destroyed in reverse order, so db,
// declared first, outlives the statements; sqlite3_close refuses to close a connection that still
// has unfinalized ones.
struct SqliteStore::Writer {
    Database db{nullptr, &sqlite3_close};
    Statement begin, commit, rollback, insert_submission, insert_debug_log, same_submission,
        same_debug_log;

    std::optional<StoreFailure> prepare_statements() {
        const int submission_members = submission_member_count();
        const int debug_log_members = debug_log_member_count();
        // BEGIN IMMEDIATE takes the write lock at the start, so a batch meets a competing writer
        // there and not halfway through. The 5 and 3 added to the placeholder counts are the fixed
        // columns named ahead of the member columns; change them together with the column list and
        // the bind indexes in add.
        return prepare_all(
            db.get(),
            {{&begin, "BEGIN IMMEDIATE"},
             {&commit, "COMMIT"},
             {&rollback, "ROLLBACK"},
             {&insert_submission,
              "INSERT INTO submissions (id, received_ms, digest, implausible, "
              "implausible_reasons, " +
                  submission_columns() + ") VALUES (" + placeholders(5 + submission_members) + ")"},
             {&insert_debug_log, "INSERT INTO debug_logs (id, received_ms, digest, " +
                                     debug_log_columns() + ") VALUES (" +
                                     placeholders(3 + debug_log_members) + ")"},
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
        // The window includes its start: with same_since_ms at 1000, a row received at 1000
        // matches and one at 999 does not. If several match, the earliest received wins.
        query.reset();
        query.bind(1, std::string_view(arrival.digest));
        query.bind(2, std::optional<std::int64_t>(arrival.same_since_ms));
        auto row = query.step();
        if (auto* problem = std::get_if<StoreFailure>(&row)) {
            return *problem;
        }
        return std::get<bool>(row) ? std::optional<std::string>(query.text(0)) : std::nullopt;
    }

    AddOutcome run_insert(Statement& insert, const Arrival& arrival) {
        auto done = insert.step();
        if (auto* problem = std::get_if<StoreFailure>(&done)) {
            return *problem;
        }
        return Added{arrival.id, false};
    }

    // The lookup runs on the connection that holds the open transaction, so it also sees rows
    // inserted earlier in the same batch. If two equal uploads share a batch, the second inserts
    // nothing and gets the first one's id, with the flag set to true.
    AddOutcome add(const NewSubmission& row) {
        auto earlier = same(same_submission, row.arrival);
        if (auto* problem = std::get_if<StoreFailure>(&earlier)) {
            return *problem;
        }
        if (const auto& id = std::get<std::optional<std::string>>(earlier)) {
            return Added{*id, true};
        }
        Statement& s = insert_submission.reset();
        s.bind(1, std::string_view(row.arrival.id));
        s.bind(2, std::optional<std::int64_t>(row.arrival.received_ms));
        s.bind(3, std::string_view(row.arrival.digest));
        // The flag is derived from the list, 0 for no reasons and 1 otherwise, so the two columns
        // agree.
        s.bind(4, std::optional<std::int64_t>(row.implausible_reasons.empty() ? 0 : 1));
        s.bind(5, std::string_view(joined_lines(row.implausible_reasons)));
        // Members start at 6, after the five fixed columns bound above.
        bind_members(s, 6, row.payload, SUBMISSION_MEMBERS);
        return run_insert(s, row.arrival);
    }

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
        // A debug log has three fixed columns, so its members start at 4.
        bind_members(s, 4, row.payload, DEBUG_LOG_MEMBERS);
        return run_insert(s, row.arrival);
    }

    // Runs a statement that returns no rows; returns its failure, if any.
    std::optional<StoreFailure> run(Statement& statement) {
        auto done = statement.reset().step();
        if (auto* problem = std::get_if<StoreFailure>(&done)) {
            return *problem;
        }
        return std::nullopt;
    }
};

// One reading connection with its statements. A reader serves one call at a time, because its
// statements carry bindings and a cursor between steps.
struct SqliteStore::Reader {
    Database db{nullptr, &sqlite3_close};
    Statement submission, debug_log, count_submissions, count_debug_logs, ping;

    std::optional<StoreFailure> prepare_statements() {
        return prepare_all(
            db.get(), {{&submission, "SELECT id, received_ms, implausible_reasons, " +
                                         submission_columns() + " FROM submissions WHERE id = ?"},
                       {&debug_log, "SELECT id, received_ms, " + debug_log_columns() +
                                        " FROM debug_logs WHERE id = ?"},
                       {&count_submissions, "SELECT count(*) FROM submissions"},
                       {&count_debug_logs, "SELECT count(*) FROM debug_logs"},
                       {&ping, "SELECT 1 FROM schema_version LIMIT 1"}});
    }
};

std::variant<std::unique_ptr<SqliteStore>, StoreFailure> SqliteStore::open(const std::string& file,
                                                                           CommitMode mode) {
    auto opened = open_database(file, true);
    if (auto* problem = std::get_if<StoreFailure>(&opened)) {
        return *problem;
    }
    auto writer = std::make_unique<Writer>();
    writer->db = std::move(std::get<Database>(opened));
    // Migration comes first because SQLite resolves table and column names when a statement is
    // prepared; on a new file the statements would fail without it.
    if (auto problem = migrate(writer->db.get())) {
        return *problem;
    }
    if (auto problem = writer->prepare_statements()) {
        return *problem;
    }
    // Uses new because the constructor is private and std::make_unique cannot reach it.
    return std::unique_ptr<SqliteStore>(new SqliteStore(file, mode, std::move(writer)));
}

// Members are initialised in declaration order, so writer_ is set before queue_ can call
// write_batch. The callback captures this, so the store must stay at one address.
SqliteStore::SqliteStore(std::string file, CommitMode mode, std::unique_ptr<Writer> writer)
    : file_(std::move(file)),
      writer_(std::move(writer)),
      queue_(mode, [this](std::vector<WriteJob>& batch) { write_batch(batch); }) {}

// An owner may have called close already, so closing the queue has to tolerate a second call.
SqliteStore::~SqliteStore() {
    close();
}

// Returns before the row is stored; the outcome arrives through done, once the batch has ended.
void SqliteStore::add_submission(NewSubmission row, AddDone done) {
    queue_.push(WriteJob{std::move(row), std::move(done)});
}

void SqliteStore::add_debug_log(NewDebugLog row, AddDone done) {
    queue_.push(WriteJob{std::move(row), std::move(done)});
}

void SqliteStore::close() {
    queue_.close();
}

// Commits a batch as one transaction. A row whose own add fails keeps its failure while the others
// go on to the commit; a failed BEGIN or COMMIT fails the whole batch.
void SqliteStore::write_batch(std::vector<WriteJob>& batch) {
    std::vector<AddOutcome> outcomes;
    std::optional<StoreFailure> problem = writer_->run(writer_->begin);
    for (WriteJob& job : batch) {
        if (problem) {
            // Without a transaction no row is tried, but each job still gets an outcome, which
            // keeps outcomes and batch aligned by index.
            outcomes.emplace_back(*problem);
        } else {
            outcomes.push_back(
                std::visit([&](const auto& row) { return writer_->add(row); }, job.row));
        }
    }
    if (!problem) {
        problem = writer_->run(writer_->commit);
    }
    if (problem) {
        // Ends a transaction that a failed commit may have left open, so that the next BEGIN can
        // succeed. The result is ignored because the first problem is the one to report.
        writer_->run(writer_->rollback);
        // Overwrites outcomes that already said Added, including duplicates, since the row they
        // point to may have been rolled back with this batch.
        for (AddOutcome& outcome : outcomes) {
            outcome = *problem;
        }
    }
    // Callbacks run only after the commit or rollback, so no caller hears of a stored row before
    // it is committed.
    for (std::size_t i = 0; i < batch.size(); ++i) {
        batch[i].done(std::move(outcomes[i]));
    }
}

// Reuses the most recently returned reader, or opens one when none is idle. The pool therefore
// grows to the highest number of simultaneous reads and keeps those connections until the store is
// destroyed.
std::variant<std::unique_ptr<SqliteStore::Reader>, StoreFailure> SqliteStore::take_reader() {
    {
        std::lock_guard<std::mutex> lock(readers_mutex_);
        if (!readers_.empty()) {
            std::unique_ptr<Reader> reader = std::move(readers_.back());
            readers_.pop_back();
            return reader;
        }
    }
    // Opening happens outside the lock, so a slow open does not hold up calls that take or return
    // idle readers.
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

// Reset the statements used before calling this, so that an idle reader holds no read transaction.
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
    // Starts as NotFound, which stands if the query yields no row. Failures after this point are
    // stored in result instead of returned at once, so the reader still goes back to the pool.
    std::variant<StoredSubmission, NotFound, StoreFailure> result = NotFound{};
    auto row = query.step();
    if (auto* problem = std::get_if<StoreFailure>(&row)) {
        result = *problem;
    } else if (std::get<bool>(row)) {
        // A null time reads as 0. Columns 0 to 2 are the fixed ones, so the members start at 3.
        StoredSubmission stored{
            query.text(0), query.optional_integer(1).value_or(0), split_lines(query.text(2)), {}};
        read_members(query, 3, stored.payload, SUBMISSION_MEMBERS);
        result = std::move(stored);
    }
    // An unfinished SELECT would keep its snapshot open, and in WAL mode that stops the log from
    // being fully checkpointed and restarted.
    query.reset();
    give_back(std::move(reader));
    return result;
}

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
        // There is no reasons column here, so the members start at 2, one earlier than for a
        // submission.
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
    // Each count is a statement of its own, so a batch committed between them can show in the
    // second and not the first. A failure does not end the loop; if both fail, the later one is
    // returned, and a count that succeeded is dropped.
    for (auto& [table, query] :
         {std::pair<const char*, Statement*>{"submissions", &reader->count_submissions},
          {"debug_logs", &reader->count_debug_logs}}) {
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

std::optional<StoreFailure> SqliteStore::ping() {
    auto taken = take_reader();
    if (auto* problem = std::get_if<StoreFailure>(&taken)) {
        return *problem;
    }
    std::unique_ptr<Reader> reader = std::move(std::get<std::unique_ptr<Reader>>(taken));
    // Only a failure to step counts; an empty table passes too. The result is kept in row, so the
    // statement can be reset and the reader returned before it is examined.
    auto row = reader->ping.reset().step();
    reader->ping.reset();
    give_back(std::move(reader));
    if (auto* problem = std::get_if<StoreFailure>(&row)) {
        return *problem;
    }
    return std::nullopt;
}

// Each call makes a separate limiter that belongs to the caller; the store keeps no pointer to it.
std::unique_ptr<RateLimit> SqliteStore::rate_limit(const Clock& clock, int per_minute) {
    return std::make_unique<RateLimiter>(clock, per_minute);
}

}  // namespace calorimon::server
