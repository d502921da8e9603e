/*
 * Runs the server's store on PostgreSQL: values travel as text parameters of prepared statements,
 * and rows come back as structs or a StoreFailure. Uploads go through queue_ to write_batch, which
 * stores a whole batch in one transaction and then calls each job's callback; queries go straight
 * to pool_. Migrations and the export walk open connections of their own, and their advisory locks
 * last as long as their transactions. Parameters and columns are matched by position, so a change
 * to a member list or to a statement in pg_sql.h must be made on both sides.
 */
#include "server/store/pg/pg_store.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "common/protocol/document_reader.h"
#include "server/store/columns.h"
#include "server/store/drift.h"
#include "server/store/migrations.h"

namespace calorimon::server {
namespace {

// The session lock that migrations hold; any fixed number that no digest lock uses in practice.
constexpr std::int64_t MIGRATION_LOCK = 0x63616c6f72696d6f;  // "calorimo"
// The first key of the session lock an instance holds while it writes the open-data export; the
// second is the hash of the schema, so that services kept in schemas of one database each have
// their own.
constexpr std::int32_t EXPORT_LOCK_CLASS = 0x63616c6f;  // "calo"
// Rows fetched from the export's cursor at a time.
constexpr int EXPORT_FETCH_ROWS = 500;
// How often an instance drops the buckets that have filled up again.
constexpr std::int64_t PRUNE_EVERY_MS = 60'000;

// Shortest text that reads back as the same double, whatever the locale; std::to_string would cut
// 0.1234567 to "0.123457". 64 bytes hold any double in this form, and an error would give an empty
// string.
std::string number_text(double value) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ec == std::errc() ? end : buffer);
}

// Reads the number at the start of the text: null, text without a leading number and a value out
// of Number's range give nullopt, while anything after the number is ignored ("12x" reads as 12).
template <class Number>
std::optional<Number> parse_number(const std::optional<std::string>& text) {
    Number value{};
    if (!text ||
        std::from_chars(text->data(), text->data() + text->size(), value).ec != std::errc()) {
        return std::nullopt;
    }
    return value;
}

// The param overloads turn a member into a statement parameter, with nullopt standing for SQL
// NULL. A new member type needs an overload here and a read_field that reads the same text back.
std::optional<std::string> param(const std::string& v) {
    return v;
}
std::optional<std::string> param(const std::optional<std::string>& v) {
    return v;
}
std::optional<std::string> param(const std::optional<LoadRecord>& v) {
    return v ? std::optional<std::string>(record_json(*v)) : std::nullopt;
}
// Written as a number, not as true or false, because read_field reads it back through
// parse_number.
std::optional<std::string> param(bool v) {
    return v ? "1" : "0";
}
std::optional<std::string> param(Reading v) {
    return std::string(text_of(v));
}
// Taken for optional numbers only: the plain overloads above win for optional strings and load
// records, as a non-template is preferred on an equal match.
template <class Number>
std::optional<std::string> param(const std::optional<Number>& v) {
    if (!v) {
        return std::nullopt;
    }
    // Floating-point values need number_text to keep all their digits; integers are exact either
    // way.
    if constexpr (std::is_floating_point_v<Number>) {
        return number_text(*v);
    } else {
        return std::to_string(*v);
    }
}

// A plain string can't show NULL, so NULL and '' both read as empty; the optional overload below
// keeps them apart.
void read_field(const pqxx::field& f, std::string& v) {
    v = pg_text(f).value_or("");
}
void read_field(const pqxx::field& f, std::optional<std::string>& v) {
    v = pg_text(f);
}
// NULL and text that read_record can't read both end as nullopt, so one unreadable record doesn't
// fail the whole row.
void read_field(const pqxx::field& f, std::optional<LoadRecord>& v) {
    const auto text = pg_text(f);
    // A NULL column takes the error branch with an empty ReadError, so that one test below handles
    // both cases.
    auto read = text ? read_record(*text) : std::variant<LoadRecord, ReadError>(ReadError{});
    v = std::holds_alternative<LoadRecord>(read)
            ? std::optional<LoadRecord>(std::get<LoadRecord>(std::move(read)))
            : std::nullopt;
}
// Expects a numeric column: "1" reads as true, "0" and NULL as false. A boolean column's "t" would
// fail to parse and read as false.
void read_field(const pqxx::field& f, bool& v) {
    v = parse_number<std::int64_t>(pg_text(f)).value_or(0) != 0;
}
// NULL or a text that kReadingTexts doesn't list falls back to Reading::Single.
void read_field(const pqxx::field& f, Reading& v) {
    v = kind_in(kReadingTexts, pg_text(f).value_or("")).value_or(Reading::Single);
}
template <class Number>
void read_field(const pqxx::field& f, std::optional<Number>& v) {
    v = parse_number<Number>(pg_text(f));
}

// Appends one parameter per member in the order visit_members walks them, which must be the order
// of the statement's placeholders.
template <class Payload, class Visit>
void add_member_params(PgParams& params, const Payload& p, Visit visit_members) {
    visit_members(p, [&](std::string_view, const auto& field) { params.push_back(param(field)); });
}

// Mirror of add_member_params: fills the members from consecutive columns, starting at `first`.
// The select list must name them in the visiting order, since the member names passed along are
// ignored and a swapped column would land in the wrong field.
template <class Payload, class Visit>
void read_members(const pqxx::row& row, int first, Payload& p, Visit visit_members) {
    int column = first;
    visit_members(p, [&](std::string_view, auto& field) { read_field(row[column++], field); });
}

// The arrival's owner hash, NULL when it has none.
std::optional<std::string> owner_param(const Arrival& arrival) {
    return arrival.owner_hash.empty() ? std::nullopt
                                      : std::optional<std::string>(arrival.owner_hash);
}

// The three parameters both kinds of upload begin with; the insert_params overloads append the
// rest.
PgParams arrival_params(const Arrival& arrival) {
    return {arrival.id, std::to_string(arrival.received_ms), arrival.digest};
}

// Order after the arrival: the implausible flag, its reasons as one text, the payload, the
// figures, the start of the duplicate window and the owner hash. The flag is "1" as soon as there
// is one reason.
PgParams insert_params(const NewSubmission& row) {
    PgParams params = arrival_params(row.arrival);
    params.push_back(row.implausible_reasons.empty() ? "0" : "1");
    params.push_back(joined_lines(row.implausible_reasons));
    add_member_params(params, row.payload, SUBMISSION_MEMBERS);
    add_member_params(params, row.figures, FIGURE_COLUMNS);
    params.push_back(std::to_string(row.arrival.same_since_ms));
    params.push_back(owner_param(row.arrival));
    return params;
}

// As for a submission, but a debug log has no implausible flag, reasons or figures.
PgParams insert_params(const NewDebugLog& row) {
    PgParams params = arrival_params(row.arrival);
    add_member_params(params, row.payload, DEBUG_LOG_MEMBERS);
    params.push_back(std::to_string(row.arrival.same_since_ms));
    params.push_back(owner_param(row.arrival));
    return params;
}

// Overloads rather than a switch, so that the generic lambda in write_together picks statement and
// parameters by the row's type.
PgQuery insert_query(const NewSubmission&) {
    return PgQuery::AddSubmission;
}
PgQuery insert_query(const NewDebugLog&) {
    return PgQuery::AddDebugLog;
}

// FNV-1a of the digest: the key of its transaction lock.
std::int64_t lock_key(const std::string& digest) {
    // Hashing in unsigned arithmetic lets the product wrap modulo 2^64, as FNV needs; the cast at
    // the end only fits the bits into PostgreSQL's signed bigint. Two digests that share a key
    // merely wait for each other, since the insert and not the lock decides what is a duplicate.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (unsigned char c : digest) {
        hash = (hash ^ c) * 0x100000001b3ULL;
    }
    return static_cast<std::int64_t>(hash);
}

// Returns "{k1,k2,...}": the batch's lock keys, sorted so that two writers never wait on each
// other in a circle.
std::string lock_keys(const std::vector<WriteJob>& batch) {
    std::vector<std::int64_t> keys;
    for (const WriteJob& job : batch) {
        keys.push_back(
            std::visit([](const auto& row) { return lock_key(row.arrival.digest); }, job.row));
    }
    std::sort(keys.begin(), keys.end());
    // Equal digests in one batch need a single lock. Keys 9, -3, 9 become "{-3,9}".
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    std::string out = "{";
    for (std::int64_t key : keys) {
        // A size above 1 means that a key already follows the brace, so the first key gets no
        // comma.
        out += (out.size() > 1 ? "," : "") + std::to_string(key);
    }
    return out + "}";
}

// Writes the jobs in one transaction (throws what libpqxx throws) and returns their outcomes.
std::vector<AddOutcome> write_together(pqxx::connection& connection,
                                       const std::vector<WriteJob>& batch, PgStatements how) {
    std::vector<AddOutcome> outcomes;
    pqxx::work tx(connection);
    // Must come before the inserts, as a statement of its own. Without the locks two writers could
    // both look for an equal upload, find none and both insert. pqxx::work runs at read committed,
    // so an insert that starts after the wait sees what the previous holder of the lock committed.
    // The locks last until the transaction ends.
    exec(tx, PgQuery::LockDigests, {lock_keys(batch)}, how);
    for (const WriteJob& job : batch) {
        outcomes.push_back(std::visit(
            [&](const auto& row) -> AddOutcome {
                const pqxx::result rows = exec(tx, insert_query(row), insert_params(row), how);
                // The statement answers with one row whether it inserted or not; at() throws if
                // that row is missing. The id is the new row's, or that of the equal upload found.
                const std::string id = pg_text(rows.at(0).at(0)).value_or("");
                // an earlier try of this very upload, committed before its connection broke,
                // is not a duplicate
                const bool added = pg_text(rows.at(0).at(1)) == std::optional<std::string>("t");
                // A duplicate is an upload not added whose returned id is another one. If upload A
                // is sent again after its commit, the answer is (A, false): the ids match, so it
                // counts as stored normally.
                return Added{id, !added && id != row.arrival.id};
            },
            job.row));
    }
    // The outcomes reach the caller only after the commit, so nothing is reported as added that a
    // rollback took away.
    tx.commit();
    return outcomes;
}

// The default report when the settings bring none. Line and newline go out in one write call, past
// any stdio buffer, and a failed or short write is ignored because there is nowhere left to report
// it.
void to_stderr(const std::string& line) {
    const std::string text = line + "\n";
    const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
    static_cast<void>(written);
}

// The token buckets in the database's rate_buckets table.
class PgRateLimit final : public RateLimit {
  public:
    PgRateLimit(PgPool& pool, const Clock& clock, int per_minute)
        : pool_(pool), clock_(clock), per_minute_(per_minute) {}

    // Returns what wait_seconds makes of the bucket's level before this take. A limit of zero or
    // less turns limiting off and never touches the database.
    std::optional<int> take(const std::string& client) override {
        if (per_minute_ <= 0) {
            return std::nullopt;
        }
        const std::int64_t now = clock_.now_ms();
        prune(now);
        auto rows = pool_.run(PgQuery::TakeToken,
                              {client, std::to_string(per_minute_), std::to_string(now)});
        if (std::holds_alternative<StoreFailure>(rows)) {
            return std::nullopt;  // the upload itself will meet the same trouble and say so
        }
        const auto before = parse_number<double>(pg_text(std::get<pqxx::result>(rows).at(0).at(0)));
        // A level that can't be read counts as a full bucket, so the client isn't held back for
        // it.
        return wait_seconds(before.value_or(per_minute_), per_minute_);
    }

  private:
    // Runs at most once per PRUNE_EVERY_MS in this instance, on the back of a take. last_prune_ms_
    // starts at 0, so with a wall clock the first take prunes.
    void prune(std::int64_t now) {
        std::int64_t last = last_prune_ms_.load();
        // Several threads may find the minute over at once; the exchange succeeds for just one of
        // them, and the others go on without pruning.
        if (now - last < PRUNE_EVERY_MS || !last_prune_ms_.compare_exchange_strong(last, now)) {
            return;
        }
        // The result is dropped on purpose: buckets left behind cost only space, and a later round
        // tries again. A bucket untouched for a minute has refilled at its per-minute rate, so
        // deleting it changes no client's allowance.
        pool_.run(PgQuery::PruneBuckets, {std::to_string(now - PRUNE_EVERY_MS)});
    }

    // Held by reference, like the clock: both must outlive this object.
    PgPool& pool_;
    const Clock& clock_;
    int per_minute_;
    std::atomic<std::int64_t> last_prune_ms_{0};
};

}  // namespace

// rfind with position 0 tests the prefix alone, without searching the rest of the text. The match
// is case-sensitive and covers the two schemes libpq accepts.
bool is_postgresql_url(const std::string& text) {
    return text.rfind("postgresql://", 0) == 0 || text.rfind("postgres://", 0) == 0;
}

// Brings the schema up to the newest step, or leaves it as it was: a failing step rolls back the
// earlier ones and their version rows with it. Steps therefore can't use statements PostgreSQL
// refuses inside a transaction, such as CREATE INDEX CONCURRENTLY.
std::optional<StoreFailure> pg_migrate(pqxx::connection& connection) {
    try {
        // One transaction under a transaction lock: behind a pooler in transaction mode a session
        // lock could stay on a server connection the pooler hands to someone else.
        pqxx::work tx(connection);
        // Silences the notice that CREATE TABLE IF NOT EXISTS gives when the table is there; LOCAL
        // ends the setting with the transaction.
        tx.exec("SET LOCAL client_min_messages TO warning");
        // Taken before the version is read, so that of two instances starting together the second
        // waits and then sees the first one's steps as done.
        tx.exec("SELECT pg_advisory_xact_lock(" + std::to_string(MIGRATION_LOCK) + ")");
        tx.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
        const auto current =
            tx.exec1("SELECT coalesce(max(version), 0) FROM schema_version")[0].as<int>();
        // `current` stays as read at the start, so the steps must be listed in ascending order. At
        // version 3 with steps 1 to 5, steps 4 and 5 run and each adds its own row; the next start
        // reads the highest.
        for (const Migration& step : postgresql_migrations()) {
            if (current < step.version) {
                tx.exec(std::string(step.sql));
                tx.exec("INSERT INTO schema_version (version) VALUES (" +
                        std::to_string(step.version) + ")");
            }
        }
        tx.commit();
    } catch (const pqxx::failure& e) {
        // The flag tells a lost connection from a statement the server refused.
        return StoreFailure{std::string("migration: ") + e.what(),
                            dynamic_cast<const pqxx::broken_connection*>(&e) != nullptr};
    }
    return std::nullopt;
}

// Migrates before the store exists, so no statement of the pool meets an old schema. The
// connection used for it is closed on return and isn't part of the pool.
std::variant<std::unique_ptr<PgStore>, StoreFailure> PgStore::open(PgSettings settings) {
    if (!settings.report) {
        settings.report = to_stderr;
    }
    auto connected = pg_connect(settings.url);
    if (auto* problem = std::get_if<StoreFailure>(&connected)) {
        return *problem;
    }
    if (auto problem = pg_migrate(*std::get<std::unique_ptr<pqxx::connection>>(connected))) {
        return *problem;
    }
    return std::unique_ptr<PgStore>(new PgStore(settings));
}

// Skips the migration, since a standby refuses writes; its schema arrives by replication from the
// primary.
std::unique_ptr<PgStore> PgStore::open_standby(PgSettings settings) {
    if (!settings.report) {
        settings.report = to_stderr;
    }
    return std::unique_ptr<PgStore>(new PgStore(settings));
}

// NULL and a text that parse_lsn rejects both become a StoreFailure, so a caller never takes a
// missing position for position 0.
std::variant<std::uint64_t, StoreFailure> PgStore::wal_position() {
    auto rows = pool_.run(PgQuery::WalPosition);
    if (auto* problem = std::get_if<StoreFailure>(&rows)) {
        return *problem;
    }
    const auto text = pg_text(std::get<pqxx::result>(rows).at(0).at(0));
    if (const auto lsn = text ? parse_lsn(*text) : std::nullopt) {
        return *lsn;
    }
    return StoreFailure{"the server tells no WAL position (not streaming yet?)"};
}

// Reads PostgreSQL's "high/low" form, two hexadecimal halves of 32 bits: "16/B374D848" gives
// 0x16B374D848. The results compare as plain integers.
std::optional<std::uint64_t> parse_lsn(const std::string& text) {
    const auto slash = text.find('/');
    if (slash == std::string::npos) {
        return std::nullopt;
    }
    std::uint32_t high = 0;
    std::uint32_t low = 0;
    const char* end = text.data() + text.size();
    const auto first = std::from_chars(text.data(), text.data() + slash, high, 16);
    const auto second = std::from_chars(text.data() + slash + 1, end, low, 16);
    // Each half must be there and be used up to its end, so "/1", "1/", "1/2/3" and "1/2x" are
    // rejected, as is a half too large for 32 bits.
    if (first.ec != std::errc() || first.ptr != text.data() + slash || second.ec != std::errc() ||
        second.ptr != end || slash == 0 || slash + 1 == text.size()) {
        return std::nullopt;
    }
    return (static_cast<std::uint64_t>(high) << 32) | low;
}

// At least one connection is kept even if the settings ask for 0. The queue's callback captures
// `this` and uses pool_, so the store must stay at its address.
PgStore::PgStore(const PgSettings& settings)
    : url_(settings.url),
      pool_(settings.url, std::max<std::size_t>(1, settings.connections), settings.report,
            settings.statements),
      queue_(settings.mode, [this](std::vector<WriteJob>& batch) { write_batch(batch); }) {}

// Closes the queue while pool_ is still alive, because write_batch needs it.
PgStore::~PgStore() {
    close();
}

// The row moves into the queue; its outcome comes through `done`, which write_batch calls after
// the commit or the failure.
void PgStore::add_submission(NewSubmission row, AddDone done) {
    queue_.push(WriteJob{std::move(row), std::move(done)});
}

void PgStore::add_debug_log(NewDebugLog row, AddDone done) {
    queue_.push(WriteJob{std::move(row), std::move(done)});
}

void PgStore::close() {
    queue_.close();
}

// Calls `done` once for each job. If three jobs arrive and the database refuses the second, the
// shared transaction rolls back, three single ones follow, and only the second job gets the
// failure.
void PgStore::write_batch(std::vector<WriteJob>& batch) {
    std::vector<AddOutcome> outcomes;
    auto problem = pool_.with_connection([&](pqxx::connection& connection) {
        outcomes = write_together(connection, batch, pool_.statements());
    });
    // Splitting helps only when a row is at fault. With the server unreachable or refusing writes,
    // each job would fail the same way, so all get the one failure. The size test ends the
    // recursion.
    if (problem && !problem->unavailable && !problem->refuses_writes && batch.size() > 1) {
        // a row the database refused spoils its whole transaction: write each alone
        for (WriteJob& job : batch) {
            std::vector<WriteJob> alone;
            // Leaves the batch's own entry moved from, which is why the method returns after this
            // loop and doesn't go on to the callbacks below.
            alone.push_back(std::move(job));
            write_batch(alone);
        }
        return;
    }
    for (std::size_t i = 0; i < batch.size(); ++i) {
        // Without a problem there is one outcome per job, in batch order, as write_together pushes
        // them.
        batch[i].done(problem ? AddOutcome(*problem) : std::move(outcomes[i]));
    }
}

namespace {

// Returns the statement that calls the advisory lock function (pg_`function`) on the export
// lock.
std::string on_export_lock(const char* function) {
    return std::string("SELECT pg_") + function + "(" + std::to_string(EXPORT_LOCK_CLASS) +
           ", hashtext(current_schema()))";
}

// The export's walk on a connection of its own, in one read-only transaction that holds the
// export lock (a transaction lock, so that it never outlives the walk, even behind a pooler in
// transaction mode): a cursor read EXPORT_FETCH_ROWS rows at a time.
class PgExportWalk final : public ExportWalk {
  public:
    PgExportWalk(std::unique_ptr<pqxx::connection> connection,
                 std::unique_ptr<pqxx::read_transaction> tx)
        : connection_(std::move(connection)), tx_(std::move(tx)) {}

    // Good for one walk: the cursor's name stays taken while the transaction is open, and the
    // commit at the end closes the transaction for good. The cursor keeps memory bounded by one
    // fetch however many rows there are.
    std::variant<Walked, StoreFailure> each(const TakeExported& take) override {
        Walked walked;
        try {
            pqxx::read_transaction& tx = *tx_;
            tx.exec("DECLARE export_rows NO SCROLL CURSOR FOR " + export_query());
            const std::string fetch =
                "FETCH FORWARD " + std::to_string(EXPORT_FETCH_ROWS) + " FROM export_rows";
            for (;;) {
                const pqxx::result rows = tx.exec(fetch);
                // An empty fetch marks the end: 1200 rows take fetches of 500, 500 and 200, then
                // one of 0. The commit closes the cursor and frees the export lock.
                if (rows.empty()) {
                    tx.commit();
                    return walked;
                }
                for (const pqxx::row& row : rows) {
                    ExportedResult out{{pg_text(row[0]).value_or(""),
                                        parse_number<std::int64_t>(pg_text(row[1])).value_or(0),
                                        lines_of(pg_text(row[2]).value_or("")),
                                        {}},
                                       {}};
                    // Columns 0 to 2 are the id, the arrival time and the reasons; the payload
                    // follows from 3, and the figures begin right after its last member.
                    read_members(row, 3, out.result.payload, SUBMISSION_MEMBERS);
                    read_members(row, 3 + submission_member_count(), out.figures, FIGURE_COLUMNS);
                    // The row that was turned down isn't counted: stopping at the third leaves
                    // rows at 2. The transaction stays open, so the lock is held until this object
                    // is destroyed.
                    if (!take(out)) {
                        walked.stopped = true;
                        return walked;
                    }
                    ++walked.rows;
                }
            }
        } catch (const pqxx::failure& e) {
            return StoreFailure{std::string("export: ") + e.what(),
                                dynamic_cast<const pqxx::broken_connection*>(&e) != nullptr};
        }
    }

  private:
    // Declared before tx_, as members are destroyed in reverse order and a transaction must end
    // before its connection closes.
    std::unique_ptr<pqxx::connection> connection_;
    std::unique_ptr<pqxx::read_transaction> tx_;  // goes first, ending the lock with it
};

}  // namespace

// Uses a connection of its own, so that a long walk keeps none of the pool's busy.
std::variant<std::unique_ptr<ExportWalk>, ExportBusy, StoreFailure> PgStore::begin_export() {
    auto connected = pg_connect(url_);
    if (auto* problem = std::get_if<StoreFailure>(&connected)) {
        return *problem;
    }
    auto connection = std::move(std::get<std::unique_ptr<pqxx::connection>>(connected));
    // Declared after `connection`, so that on an early return the transaction is destroyed first.
    std::unique_ptr<pqxx::read_transaction> tx;
    try {
        tx = std::make_unique<pqxx::read_transaction>(*connection);
        // The "try" form answers at once: false means another session is exporting this schema,
        // and the caller gets ExportBusy instead of a wait.
        if (!tx->exec1(on_export_lock("try_advisory_xact_lock"))[0].as<bool>()) {
            return ExportBusy{};
        }
    } catch (const pqxx::failure& e) {
        return StoreFailure{std::string("export lock: ") + e.what(),
                            dynamic_cast<const pqxx::broken_connection*>(&e) != nullptr};
    }
    return std::unique_ptr<ExportWalk>(new PgExportWalk(std::move(connection), std::move(tx)));
}

std::variant<StoredSubmission, NotFound, StoreFailure> PgStore::find_submission(
    const std::string& id) {
    auto rows = pool_.run(PgQuery::FindSubmission, {id});
    if (auto* problem = std::get_if<StoreFailure>(&rows)) {
        return *problem;
    }
    const pqxx::result& result = std::get<pqxx::result>(rows);
    if (result.empty()) {
        return NotFound{};
    }
    const pqxx::row row = result[0];
    StoredSubmission stored{pg_text(row[0]).value_or(""),
                            parse_number<std::int64_t>(pg_text(row[1])).value_or(0),
                            lines_of(pg_text(row[2]).value_or("")),
                            {}};
    // The same column layout as in the export walk, without the figures.
    read_members(row, 3, stored.payload, SUBMISSION_MEMBERS);
    return stored;
}

std::variant<StoredDebugLog, NotFound, StoreFailure> PgStore::find_debug_log(
    const std::string& id) {
    auto rows = pool_.run(PgQuery::FindDebugLog, {id});
    if (auto* problem = std::get_if<StoreFailure>(&rows)) {
        return *problem;
    }
    const pqxx::result& result = std::get<pqxx::result>(rows);
    if (result.empty()) {
        return NotFound{};
    }
    const pqxx::row row = result[0];
    StoredDebugLog stored{
        pg_text(row[0]).value_or(""), parse_number<std::int64_t>(pg_text(row[1])).value_or(0), {}};
    // Members start at column 2, since a debug log has no reasons column.
    read_members(row, 2, stored.payload, DEBUG_LOG_MEMBERS);
    return stored;
}

namespace {

// The query's parameters 1 to 7: the cohort's part, grouping, name, test type and reading, the
// metric and the cooling type.
PgParams cohort_params(const CohortKey& key, Metric metric) {
    return {key.part,
            key.grouping,
            key.name,
            key.test_type,
            std::string(text_of(key.reading)),
            std::string(text_of(metric)),
            key.cooling_type};
}

// 32 bytes hold the shortest form of any double, 24 characters at most, so no error is checked
// for.
std::optional<std::string> number_param(double value) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

std::optional<std::string> integer_param(std::int64_t value) {
    return std::to_string(value);
}

// NULL or unreadable text reads as 0; callers that must tell NULL from 0 test pg_text first, as
// model_groups does.
std::int64_t integer_at(const pqxx::field& field) {
    return parse_number<std::int64_t>(pg_text(field)).value_or(0);
}

double number_at(const pqxx::field& field) {
    return parse_number<double>(pg_text(field)).value_or(0);
}

// Returns a row (bin number, results) as the histogram bin it counts, bins numbered from the
// histogram's origin.
HistogramBin bin_at(const pqxx::row& row, double bin_width) {
    return {HISTOGRAM_ORIGIN_C + static_cast<double>(integer_at(row[0])) * bin_width,
            integer_at(row[1])};
}

// Runs the statement and returns every row of its answer as read by `read`, or the failure.
template <class Row, class Read>
std::variant<std::vector<Row>, StoreFailure> rows_of(PgPool& pool, PgQuery query,
                                                     const PgParams& params, Read read) {
    auto rows = pool.run(query, params);
    if (auto* problem = std::get_if<StoreFailure>(&rows)) {
        return *problem;
    }
    std::vector<Row> out;
    for (const pqxx::row row : std::get<pqxx::result>(rows)) {
        out.push_back(read(row));
    }
    return out;
}

}  // namespace

// Asks one statement for counts and bins when the width is the one whose bins are kept, so both
// come from a single snapshot. Any other width takes the counts first and then bins counted from
// the values.
std::variant<CohortCounts, StoreFailure> PgStore::cohort_counts(const CohortKey& key, Metric metric,
                                                                double value, double bin_width) {
    PgParams params = cohort_params(key, metric);
    params.push_back(number_param(value));
    // An exact comparison of doubles: the caller has to pass STORED_BIN_WIDTH itself, since a
    // width that is merely close goes the slower way.
    const bool stored = bin_width == STORED_BIN_WIDTH;
    auto rows =
        pool_.run(stored ? PgQuery::CohortCountsAndBins : PgQuery::CohortValueCounts, params);
    if (auto* problem = std::get_if<StoreFailure>(&rows)) {
        return *problem;
    }
    const pqxx::result& result = std::get<pqxx::result>(rows);
    const pqxx::row row = result.at(0);
    const int first = stored ? 1 : 0;  // the combined statement's first column is its null bin
    CohortCounts out{ValueCounts{integer_at(row[first]), integer_at(row[first + 1])}, {}};
    if (stored) {
        // Row 0 holds the counts, so the bins start at 1.
        for (pqxx::result::size_type i = 1; i < result.size(); ++i) {
            out.bins.push_back(bin_at(result[i], bin_width));
        }
        return out;
    }
    // A width of zero or less asks for the counts alone.
    if (bin_width <= 0) {
        return out;
    }
    // Built anew, because the eighth parameter is the bin width here and was the compared value
    // above.
    params = cohort_params(key, metric);
    params.push_back(number_param(bin_width));
    auto bins = pool_.run(PgQuery::CohortBins, params);
    if (auto* problem = std::get_if<StoreFailure>(&bins)) {
        return *problem;
    }
    for (const pqxx::row bin : std::get<pqxx::result>(bins)) {
        out.bins.push_back(bin_at(bin, bin_width));
    }
    return out;
}

// The statement takes the least number of results second, before reading and metric, unlike this
// method's own parameters.
std::variant<std::vector<CoolerRank>, StoreFailure> PgStore::cooler_ranking(
    const std::string& cpu_model, Reading reading, Metric metric, std::int64_t min_results) {
    if (!pg_can_hold(cpu_model)) {
        return std::vector<CoolerRank>{};  // no stored model can equal it
    }
    return rows_of<CoolerRank>(pool_, PgQuery::CoolerRanking,
                               {cpu_model, integer_param(min_results),
                                std::string(text_of(reading)), std::string(text_of(metric))},
                               [](const pqxx::row& row) -> CoolerRank {
                                   return {pg_text(row[0]).value_or(""),
                                           pg_text(row[1]).value_or(""),
                                           integer_at(row[2]),
                                           number_at(row[3]),
                                           number_at(row[4]),
                                           number_at(row[5])};
                               });
}

std::variant<std::vector<ModelGroup>, StoreFailure> PgStore::model_groups(ModelKind kind,
                                                                          const std::string& name) {
    if (!pg_can_hold(name)) {
        return std::vector<ModelGroup>{};  // no stored model can equal it
    }
    return rows_of<ModelGroup>(
        pool_, PgQuery::ModelGroups, {std::string(text_of(kind)), name},
        [](const pqxx::row& row) -> ModelGroup {
            // Without a resistance its result count is set to 0 too, so the two fields never
            // contradict each other.
            const auto resistance = pg_text(row[8]);
            return {pg_text(row[0]).value_or(""),
                    pg_text(row[1]).value_or(""),
                    kind_in(kReadingTexts, pg_text(row[2]).value_or("")).value_or(Reading::Single),
                    integer_at(row[3]),
                    number_at(row[4]),
                    number_at(row[5]),
                    number_at(row[6]),
                    resistance ? integer_at(row[7]) : 0,
                    resistance ? std::optional<double>(number_at(row[8])) : std::nullopt};
        });
}

std::variant<std::vector<SessionRun>, StoreFailure> PgStore::same_machine_runs(
    const std::string& id, std::int64_t limit) {
    return rows_of<SessionRun>(pool_, PgQuery::SessionRuns, {id, integer_param(limit)},
                               [](const pqxx::row& row) -> SessionRun {
                                   SessionRun run{pg_text(row[0]).value_or(""),
                                                  integer_at(row[1]),
                                                  pg_text(row[2]).value_or(""),
                                                  pg_text(row[3]),
                                                  pg_text(row[4]),
                                                  parse_number<double>(pg_text(row[5])),
                                                  {}};
                                   // Six fixed columns come first, then the figures.
                                   read_members(row, 6, run.figures, FIGURE_COLUMNS);
                                   return run;
                               });
}

// An existing upload without an owner gives an empty hash, while an unknown id gives NotFound;
// callers must keep the two apart.
std::variant<OwnerHash, NotFound, StoreFailure> PgStore::owner_hash(Upload kind,
                                                                    const std::string& id) {
    if (!pg_can_hold(id)) {
        return NotFound{};  // no stored id can equal it
    }
    auto rows =
        pool_.run(kind == Upload::Result ? PgQuery::SubmissionOwner : PgQuery::DebugLogOwner, {id});
    if (auto* problem = std::get_if<StoreFailure>(&rows)) {
        return *problem;
    }
    const pqxx::result& result = std::get<pqxx::result>(rows);
    if (result.empty()) {
        return NotFound{};
    }
    return OwnerHash{pg_text(result[0][0]).value_or("")};
}

// The statement matches id and owner hash together, so an unknown id and a wrong hash both give
// NotFound and the caller can't tell which it was.
std::variant<Deleted, NotFound, StoreFailure> PgStore::delete_upload(
    Upload kind, const std::string& id, const std::string& owner_hash) {
    if (!pg_can_hold(id) || !pg_can_hold(owner_hash)) {
        return NotFound{};
    }
    auto rows =
        pool_.run(kind == Upload::Result ? PgQuery::DeleteSubmission : PgQuery::DeleteDebugLog,
                  {id, owner_hash});
    if (auto* problem = std::get_if<StoreFailure>(&rows)) {
        return *problem;
    }
    if (std::get<pqxx::result>(rows).empty()) {
        return NotFound{};
    }
    return Deleted{};
}

namespace {

ModelCount model_count_at(const pqxx::row& row) {
    return {kind_in(kModelKindTexts, pg_text(row[0]).value_or("")).value_or(ModelKind::Cpu),
            pg_text(row[1]).value_or(""), integer_at(row[2])};
}

// Reads the same first columns as same_machine_runs, then the CPU, GPU and laptop model, whose
// place moves with the number of figure columns.
ListedResult listed_result_at(const pqxx::row& row) {
    ListedResult out{{pg_text(row[0]).value_or(""),
                      integer_at(row[1]),
                      pg_text(row[2]).value_or(""),
                      pg_text(row[3]),
                      pg_text(row[4]),
                      parse_number<double>(pg_text(row[5])),
                      {}},
                     std::nullopt,
                     std::nullopt,
                     std::nullopt};
    read_members(row, 6, out.run.figures, FIGURE_COLUMNS);
    const int next = 6 + figure_column_count();
    out.cpu_model = pg_text(row[next]);
    out.gpu_model = pg_text(row[next + 1]);
    out.laptop_model = pg_text(row[next + 2]);
    return out;
}

// A cooler filter wins over the kind, as its statement already narrows by CPU model. Without
// either, the name in the filter plays no part.
PgQuery latest_query(const ResultFilter& filter) {
    if (filter.cooler) {
        return PgQuery::LatestOfCooler;
    }
    if (!filter.kind) {
        return PgQuery::LatestResults;
    }
    switch (*filter.kind) {
        case ModelKind::Cpu:
            return PgQuery::LatestOfCpu;
        case ModelKind::Gpu:
            return PgQuery::LatestOfGpu;
        case ModelKind::Laptop:
            return PgQuery::LatestOfLaptop;
    }
    // Reached only by a value outside the enum; the switch has no default, so compilers can warn
    // about a kind left out.
    return PgQuery::LatestResults;
}

}  // namespace

std::variant<std::map<ModelKind, std::int64_t>, StoreFailure> PgStore::kind_counts() {
    auto rows = pool_.run(PgQuery::KindCounts);
    if (auto* problem = std::get_if<StoreFailure>(&rows)) {
        return *problem;
    }
    std::map<ModelKind, std::int64_t> out;
    for (const pqxx::row row : std::get<pqxx::result>(rows)) {
        // Kinds this build doesn't know are skipped, and a kind the answer doesn't list is absent
        // from the map, not present with 0.
        if (auto kind = kind_in(kModelKindTexts, pg_text(row[0]).value_or(""))) {
            out[*kind] = integer_at(row[1]);
        }
    }
    return out;
}

std::variant<std::vector<ModelCount>, StoreFailure> PgStore::models(ModelKind kind,
                                                                    ModelOrder order,
                                                                    std::int64_t offset,
                                                                    std::int64_t limit) {
    return rows_of<ModelCount>(
        pool_, order == ModelOrder::Name ? PgQuery::ModelsByName : PgQuery::ModelsByCount,
        {std::string(text_of(kind)), integer_param(offset), integer_param(limit)}, model_count_at);
}

std::variant<std::int64_t, StoreFailure> PgStore::model_results(ModelKind kind,
                                                                const std::string& name) {
    if (!pg_can_hold(name)) {
        return std::int64_t{0};  // no stored model can equal it
    }
    auto rows = pool_.run(PgQuery::ModelResults, {std::string(text_of(kind)), name});
    if (auto* problem = std::get_if<StoreFailure>(&rows)) {
        return *problem;
    }
    const pqxx::result& result = std::get<pqxx::result>(rows);
    // No row means that no result counts for this model, so it reads as 0 and not as a failure.
    return result.empty() ? std::int64_t{0} : integer_at(result[0][0]);
}

std::variant<std::vector<ModelCount>, StoreFailure> PgStore::find_models(const std::string& text,
                                                                         std::int64_t limit) {
    if (!pg_can_hold(text)) {
        return std::vector<ModelCount>{};
    }
    return rows_of<ModelCount>(pool_, PgQuery::FindModels,
                               {like_anywhere(text), integer_param(limit)}, model_count_at);
}

std::variant<std::vector<ListedResult>, StoreFailure> PgStore::latest_results(
    const ResultFilter& filter, std::int64_t limit) {
    const PgQuery query = latest_query(filter);
    // The unfiltered statement takes just the limit, so it must part from the others before the
    // name is added.
    if (query == PgQuery::LatestResults) {
        return rows_of<ListedResult>(pool_, query, {integer_param(limit)}, listed_result_at);
    }
    if (!pg_can_hold(filter.name)) {
        return std::vector<ListedResult>{};
    }
    // Name and limit are $1 and $2 in all the filtered statements; the cooler's type and model
    // follow as $3 and $4.
    PgParams params{filter.name, integer_param(limit)};
    if (filter.cooler) {
        if (!pg_can_hold(filter.cooler->first) || !pg_can_hold(filter.cooler->second)) {
            return std::vector<ListedResult>{};
        }
        params.push_back(filter.cooler->first);
        params.push_back(filter.cooler->second);
    }
    return rows_of<ListedResult>(pool_, query, params, listed_result_at);
}

// All or nothing: a failure on the second table discards the first count.
std::variant<RowCounts, StoreFailure> PgStore::row_counts() {
    RowCounts counts;
    for (const auto& [table, query] :
         {std::pair<const char*, PgQuery>{SUBMISSIONS_TABLE, PgQuery::CountSubmissions},
          {DEBUG_LOGS_TABLE, PgQuery::CountDebugLogs}}) {
        auto rows = pool_.run(query);
        if (auto* problem = std::get_if<StoreFailure>(&rows)) {
            return *problem;
        }
        counts[table] =
            parse_number<std::int64_t>(pg_text(std::get<pqxx::result>(rows).at(0).at(0)))
                .value_or(0);
    }
    return counts;
}

std::variant<CountDrift, StoreFailure> PgStore::count_drift() {
    CountDrift drift;
    auto problem = pool_.with_connection([&](pqxx::connection& connection) {
        pqxx::read_transaction tx(connection);
        // The expression must number bins as the stored ones are numbered: 37.5 gives 137.5 / 2 =
        // 68.75, so bin 68. Without trunc the cast to bigint would round it to 69.
        for (const DriftQuery& query : drift_queries("trunc((value + 100.0) / 2.0)::bigint")) {
            drift[query.table] = tx.exec1(query.sql)[0].as<std::int64_t>();
        }
    });
    if (problem) {
        return *problem;
    }
    return drift;
}

std::optional<StoreFailure> PgStore::ping() {
    auto rows = pool_.run(PgQuery::Ping);
    if (auto* problem = std::get_if<StoreFailure>(&rows)) {
        return *problem;
    }
    return std::nullopt;
}

// An update that changes nothing still needs a server that takes writes, so this fails on a
// read-only standby, where a plain query would pass.
std::optional<StoreFailure> PgStore::check_writable() {
    auto rows = pool_.run(PgQuery::CheckWrite);
    if (auto* problem = std::get_if<StoreFailure>(&rows)) {
        return *problem;
    }
    return std::nullopt;
}

// The returned object refers to this store's pool and to the clock, so it must be destroyed before
// either of them.
std::unique_ptr<RateLimit> PgStore::rate_limit(const Clock& clock, int per_minute) {
    return std::make_unique<PgRateLimit>(pool_, clock, per_minute);
}

}  // namespace calorimon::server
