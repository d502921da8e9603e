#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "server/store/store.h"

namespace calorimon::server {

// An open SQLite connection, closed with the object.
using Database = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;

// One prepared statement, reset before each use and finalized with the object.
class Statement {
  public:
    Statement() = default;
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt, &sqlite3_finalize) {}

    // Resets the statement and clears its parameters (and a failed bind) for a new use.
    Statement& reset();
    // Binds parameters by position (from 1); absent values as NULL. The first bind that fails is
    // kept, and the next step answers it instead of running.
    void bind(int index, std::string_view text);
    void bind(int index, const std::optional<std::string>& text);
    void bind(int index, std::optional<std::int64_t> number);
    void bind(int index, std::optional<double> number);
    // Steps once; true when a row is there, false when done; a failed bind or step as
    // StoreFailure.
    std::variant<bool, StoreFailure> step();
    // Reads column values of the current row.
    std::string text(int column) const;
    std::optional<std::string> optional_text(int column) const;
    std::optional<std::int64_t> optional_integer(int column) const;
    std::optional<double> optional_number(int column) const;

  private:
    // Keeps the failure of a bind's return code, unless an earlier one is kept.
    void note_bind(int rc, int index);

    sqlite3* db_ = nullptr;
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt_{nullptr, &sqlite3_finalize};
    std::optional<StoreFailure> bind_failure_;
};

// Opens (creating when asked) a database file in WAL mode with full syncs.
std::variant<Database, StoreFailure> open_database(const std::string& path, bool create);

// Compiles a statement.
std::variant<Statement, StoreFailure> prepare(sqlite3* db, std::string_view sql);

// Runs statements that return no rows; returns the failure, if any.
std::optional<StoreFailure> execute(sqlite3* db, const std::string& sql);

// Brings the schema up to the newest built-in migration, one transaction per step.
std::optional<StoreFailure> migrate(sqlite3* db);

// Returns the failure text of the connection's last call, prefixed with what was being done.
StoreFailure failure(sqlite3* db, std::string_view doing);

}  // namespace calorimon::server
