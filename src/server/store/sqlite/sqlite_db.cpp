#include "server/store/sqlite/sqlite_db.h"

#include <chrono>
#include <thread>

#include "server/store/migrations.h"

namespace calorimon::server {

namespace {

// Whether the connection's last failure keeps every write from committing: the disk or the file
// system, not the statement.
bool refuses_writes(sqlite3* db) {
    switch (db != nullptr ? sqlite3_errcode(db) : SQLITE_CANTOPEN) {
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
            return true;
        default:
            return false;
    }
}

}  // namespace

StoreFailure failure(sqlite3* db, std::string_view doing) {
    return {std::string(doing) + ": " + (db != nullptr ? sqlite3_errmsg(db) : "no database"), false,
            refuses_writes(db)};
}

Statement& Statement::reset() {
    // sqlite3_reset repeats the failure of the last step, which that step has already reported.
    static_cast<void>(sqlite3_reset(stmt_.get()));
    bind_failure_.reset();
    const int rc = sqlite3_clear_bindings(stmt_.get());
    if (rc != SQLITE_OK) {
        bind_failure_ =
            StoreFailure{std::string("cannot clear the parameters: ") + sqlite3_errstr(rc)};
    }
    return *this;
}

void Statement::note_bind(int rc, int index) {
    if (rc != SQLITE_OK && !bind_failure_) {
        bind_failure_ = StoreFailure{"cannot bind parameter " + std::to_string(index) + ": " +
                                     sqlite3_errstr(rc)};
    }
}

void Statement::bind(int index, std::string_view text) {
    note_bind(sqlite3_bind_text64(stmt_.get(), index, text.data(), text.size(), SQLITE_TRANSIENT,
                                  SQLITE_UTF8),
              index);
}

void Statement::bind(int index, const std::optional<std::string>& text) {
    if (text) {
        bind(index, std::string_view(*text));
    } else {
        note_bind(sqlite3_bind_null(stmt_.get(), index), index);
    }
}

void Statement::bind(int index, std::optional<std::int64_t> number) {
    note_bind(number ? sqlite3_bind_int64(stmt_.get(), index, *number)
                     : sqlite3_bind_null(stmt_.get(), index),
              index);
}

void Statement::bind(int index, std::optional<double> number) {
    note_bind(number ? sqlite3_bind_double(stmt_.get(), index, *number)
                     : sqlite3_bind_null(stmt_.get(), index),
              index);
}

std::variant<bool, StoreFailure> Statement::step() {
    if (bind_failure_) {
        return *bind_failure_;
    }
    const int rc = sqlite3_step(stmt_.get());
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    return failure(db_, "statement failed");
}

std::string Statement::text(int column) const {
    const auto* bytes = sqlite3_column_text(stmt_.get(), column);
    const int size = sqlite3_column_bytes(stmt_.get(), column);
    return bytes != nullptr ? std::string(reinterpret_cast<const char*>(bytes), size) : "";
}

std::optional<std::string> Statement::optional_text(int column) const {
    if (sqlite3_column_type(stmt_.get(), column) == SQLITE_NULL) {
        return std::nullopt;
    }
    return text(column);
}

std::optional<std::int64_t> Statement::optional_integer(int column) const {
    if (sqlite3_column_type(stmt_.get(), column) == SQLITE_NULL) {
        return std::nullopt;
    }
    return sqlite3_column_int64(stmt_.get(), column);
}

std::optional<double> Statement::optional_number(int column) const {
    if (sqlite3_column_type(stmt_.get(), column) == SQLITE_NULL) {
        return std::nullopt;
    }
    return sqlite3_column_double(stmt_.get(), column);
}

namespace {

// Turns on WAL and full syncs. Two connections switching a new database to WAL together can
// find each other's lock without the busy handler being asked, so a busy answer is tried again
// for up to five seconds.
std::optional<StoreFailure> set_journal(sqlite3* db) {
    constexpr int kTries = 200;
    std::optional<StoreFailure> problem;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        problem = execute(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;");
        if (!problem || sqlite3_errcode(db) != SQLITE_BUSY) {
            return problem;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return problem;
}

}  // namespace

std::variant<Database, StoreFailure> open_database(const std::string& path, bool create) {
    sqlite3* raw = nullptr;
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    Database db(raw, &sqlite3_close);
    if (rc != SQLITE_OK) {
        return failure(raw, "cannot open " + path);
    }
    if (sqlite3_busy_timeout(db.get(), 5000) != SQLITE_OK) {
        return failure(db.get(), "cannot set the busy timeout of " + path);
    }
    if (auto problem = set_journal(db.get())) {
        return *problem;
    }
    return db;
}

std::variant<Statement, StoreFailure> prepare(sqlite3* db, std::string_view sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &stmt, nullptr) != SQLITE_OK) {
        return failure(db, "cannot prepare statement");
    }
    return Statement(db, stmt);
}

std::optional<StoreFailure> execute(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        StoreFailure problem{message != nullptr ? message : "statement failed", false,
                             refuses_writes(db)};
        sqlite3_free(message);
        return problem;
    }
    return std::nullopt;
}

namespace {

// Reads the schema version; call inside a write transaction so no other process moves it.
std::variant<int, StoreFailure> schema_version(sqlite3* db) {
    if (auto problem = execute(db,
                               "CREATE TABLE IF NOT EXISTS schema_version "
                               "(version INTEGER NOT NULL)")) {
        return *problem;
    }
    auto prepared = prepare(db, "SELECT coalesce(max(version), 0) FROM schema_version");
    if (auto* problem = std::get_if<StoreFailure>(&prepared)) {
        return *problem;
    }
    Statement& query = std::get<Statement>(prepared);
    auto row = query.step();
    if (auto* problem = std::get_if<StoreFailure>(&row)) {
        return *problem;
    }
    return static_cast<int>(query.optional_integer(0).value_or(0));
}

// Applies the step unless the schema has it already, holding the database's write lock
// throughout, so that two processes starting together apply it once.
std::optional<StoreFailure> apply_once(sqlite3* db, const Migration& step) {
    if (auto problem = execute(db, "BEGIN IMMEDIATE")) {
        return problem;
    }
    auto current = schema_version(db);
    std::optional<StoreFailure> problem;
    if (auto* failed = std::get_if<StoreFailure>(&current)) {
        problem = *failed;
    } else if (std::get<int>(current) < step.version) {
        problem =
            execute(db, std::string(step.sql) + "\nINSERT INTO schema_version (version) VALUES (" +
                            std::to_string(step.version) + ");");
    }
    if (!problem) {
        problem = execute(db, "COMMIT");
    }
    if (problem && sqlite3_get_autocommit(db) == 0) {
        if (auto undone = execute(db, "ROLLBACK")) {
            problem->message += "; " + undone->message;
        }
    }
    return problem;
}

}  // namespace

std::optional<StoreFailure> migrate(sqlite3* db) {
    for (const Migration& step : sqlite_migrations()) {
        if (auto problem = apply_once(db, step)) {
            return StoreFailure{"migration " + std::to_string(step.version) + ": " +
                                problem->message};
        }
    }
    return std::nullopt;
}

}  // namespace calorimon::server
