#pragma once

#include <pqxx/pqxx>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "server/store/pg/pg_sql.h"
#include "server/store/store.h"

namespace calorimon::server {

// A statement's parameters as text, in order; nothing for NULL.
using PgParams = std::vector<std::optional<std::string>>;

// Writes one line about the connection's state (standard error in the program).
using PgReport = std::function<void(const std::string& line)>;

// Whether PostgreSQL text can hold the bytes as they are: valid UTF-8 without U+0000.
bool pg_can_hold(std::string_view text);

// How statements reach the server: prepared once per connection, or sent with their text each
// time (behind a pooler in transaction mode, whose server connections change between
// transactions and do not know what another one prepared).
enum class PgStatements { Prepared, Unprepared };

// Runs `statement` in `tx` with the parameters and returns its rows. Parameters go as text, each
// read up to its first NUL byte: one that holds a NUL is refused (std::invalid_argument) rather
// than cut.
pqxx::result exec(pqxx::transaction_base& tx, PgQuery statement, const PgParams& params,
                  PgStatements how = PgStatements::Prepared);

// At most `size` connections to one database, opened when needed, each with every statement of
// pg_statements() prepared (unless `how` is Unprepared). A connection found broken is dropped and
// reported; the work is then tried once more on a new one. Safe to use from several threads.
class PgPool {
  public:
    PgPool(std::string url, std::size_t size, PgReport report,
           PgStatements how = PgStatements::Prepared);
    ~PgPool();
    PgPool(const PgPool&) = delete;
    PgPool& operator=(const PgPool&) = delete;

    // Runs `work` with a connection of the pool. Returns nothing when it went through; a failure
    // marked unavailable when the database could not be reached (twice at most); the database's
    // refusal otherwise. Failures of libpqxx inside `work` are caught here.
    std::optional<StoreFailure> with_connection(const std::function<void(pqxx::connection&)>& work);
    // Runs one prepared statement on its own (no transaction) and returns its rows.
    std::variant<pqxx::result, StoreFailure> run(PgQuery statement, const PgParams& params = {});
    // Returns how the pool's statements reach the server.
    PgStatements statements() const { return how_; }

  private:
    enum class Attempt { Done, Lost, Refused };
    std::variant<std::unique_ptr<pqxx::connection>, StoreFailure> take();
    void give_back(std::unique_ptr<pqxx::connection> connection);
    void forget();
    void note_reachable(bool reachable, const std::string& why);

    std::string url_;
    std::size_t size_;
    PgReport report_;
    PgStatements how_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<pqxx::connection>> idle_;
    std::size_t open_ = 0;
    std::atomic<bool> reachable_{true};
};

// Opens one connection to the database, without preparing anything.
std::variant<std::unique_ptr<pqxx::connection>, StoreFailure> pg_connect(const std::string& url);

// Returns "text of the field" or nothing for NULL.
std::optional<std::string> pg_text(const pqxx::field& field);

}  // namespace calorimon::server
