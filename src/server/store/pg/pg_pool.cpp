/*
 * Lends each database connection to one piece of work at a time and tells a lost connection from a
 * refused statement. with_connection() gets one from take(), runs the work and ends with
 * give_back() or, when the connection is gone, forget(). Each successful take() needs exactly one
 * of the two, since open_ counts idle, lent and still connecting ones alike and is what size_
 * bounds. mutex_ guards idle_ and open_ and is not held while connecting or working.
 */
#include "server/store/pg/pg_pool.h"

#include <stdexcept>

#include "common/util/text.h"

namespace calorimon::server {
namespace {

// How long a caller waits for a connection when all are in use.
constexpr auto BUSY_WAIT = std::chrono::seconds(5);

// Whether the failure means the connection is gone: libpqxx's own verdict, or the server's
// connection and shutdown error classes.
bool connection_lost(const pqxx::failure& problem, const pqxx::connection& connection) {
    // An in_doubt_error means the link broke during a commit, so the outcome is unknown; it counts
    // as lost like the others.
    if (dynamic_cast<const pqxx::broken_connection*>(&problem) != nullptr ||
        dynamic_cast<const pqxx::in_doubt_error*>(&problem) != nullptr || !connection.is_open()) {
        return true;
    }
    const auto* refused = dynamic_cast<const pqxx::sql_error*>(&problem);
    const std::string state = refused != nullptr ? refused->sqlstate() : "";
    // rfind(x, 0) == 0 tests for a prefix: 57P01 (server shutting down) matches, 57014 (query
    // cancelled) does not.
    return state.rfind("08", 0) == 0 || state.rfind("57P", 0) == 0;
}

// Whether the database refused for its own state, so that no write can commit now: out of disk
// or another resource (class 53), a system error (58), or a read-only transaction (25006).
bool refuses_writes(const pqxx::failure& problem) {
    const auto* refused = dynamic_cast<const pqxx::sql_error*>(&problem);
    const std::string state = refused != nullptr ? refused->sqlstate() : "";
    // 25006 is compared whole, as other codes of class 25 report misuse of a transaction, not the
    // state of the database.
    return state.rfind("53", 0) == 0 || state.rfind("58", 0) == 0 || state == "25006";
}

std::string first_line(const std::string& text) {
    // Without a newline find() gives npos and substr() keeps the whole text.
    return text.substr(0, text.find('\n'));
}

// Connects and prepares every statement of the store on the new connection.
std::variant<std::unique_ptr<pqxx::connection>, StoreFailure> connect_prepared(
    const std::string& url, PgStatements how) {
    auto connected = pg_connect(url);
    auto* connection = std::get_if<std::unique_ptr<pqxx::connection>>(&connected);
    if (connection != nullptr && how == PgStatements::Prepared) {
        try {
            for (const PgStatement& statement : pg_statements()) {
                (*connection)->prepare(statement.name, statement.sql);
            }
        } catch (const pqxx::failure& e) {
            // Returning here destroys the new connection, so one with only some statements
            // prepared does not reach the pool.
            return StoreFailure{"cannot prepare statements: " + first_line(e.what()), true};
        }
    }
    return connected;
}

}  // namespace

bool pg_can_hold(std::string_view text) {
    // U+0000 is valid UTF-8, so the NUL needs its own test.
    return text.find('\0') == std::string_view::npos && is_valid_utf8(text);
}

pqxx::result exec(pqxx::transaction_base& tx, PgQuery statement, const PgParams& params,
                  PgStatements how) {
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const auto& param : params) {
        if (param && param->find('\0') != std::string::npos) {
            throw std::invalid_argument("a parameter of " + pg_name(statement) +
                                        " holds a NUL byte, which PostgreSQL text cannot keep");
        }
        // The pointers borrow from params, which must stay unchanged until the call returns; a
        // null pointer sends NULL, unlike an empty text.
        values.push_back(param ? param->c_str() : nullptr);
    }
    if (how == PgStatements::Unprepared) {
        return tx.exec_params(pg_sql(statement), pqxx::prepare::make_dynamic_params(values));
    }
    // The name is known only to a connection that prepared it, so how must match the way this one
    // was opened.
    return tx.exec_prepared(pg_name(statement), pqxx::prepare::make_dynamic_params(values));
}

std::variant<std::unique_ptr<pqxx::connection>, StoreFailure> pg_connect(const std::string& url) {
    try {
        return std::make_unique<pqxx::connection>(url);
    } catch (const pqxx::broken_connection& e) {
        return StoreFailure{"cannot connect to the database: " + first_line(e.what()), true};
    } catch (const pqxx::failure& e) {
        return StoreFailure{"cannot connect to the database: " + first_line(e.what()), true};
    }
}

std::optional<std::string> pg_text(const pqxx::field& field) {
    if (field.is_null()) {
        return std::nullopt;
    }
    return std::string(field.c_str(), field.size());
}

PgPool::PgPool(std::string url, std::size_t size, PgReport report, PgStatements how)
    : url_(std::move(url)), size_(size), report_(std::move(report)), how_(how) {}

PgPool::~PgPool() = default;

void PgPool::note_reachable(bool reachable, const std::string& why) {
    // exchange() lets just one thread see each change, so it is reported once. The flag starts
    // true: a first successful connection reports nothing.
    if (reachable_.exchange(reachable) != reachable) {
        report_(reachable ? "store: the database answers again"
                          : "store: the database cannot be reached: " + why);
    }
}

std::variant<std::unique_ptr<pqxx::connection>, StoreFailure> PgPool::take() {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        const bool free =
            freed_.wait_for(lock, BUSY_WAIT, [this] { return !idle_.empty() || open_ < size_; });
        if (!free) {
            return StoreFailure{"all " + std::to_string(size_) + " database connections are busy",
                                true};
        }
        if (!idle_.empty()) {
            auto connection = std::move(idle_.back());
            idle_.pop_back();
            return connection;
        }
        // Claims the place before the lock is released. With size_ 8 and open_ 7, a second caller
        // then sees 8 and waits, instead of both opening a connection.
        ++open_;
    }
    auto connected = connect_prepared(url_, how_);
    if (auto* problem = std::get_if<StoreFailure>(&connected)) {
        forget();
        note_reachable(false, problem->message);
        return *problem;
    }
    note_reachable(true, "");
    return connected;
}

void PgPool::give_back(std::unique_ptr<pqxx::connection> connection) {
    std::lock_guard<std::mutex> lock(mutex_);
    idle_.push_back(std::move(connection));
    freed_.notify_one();
}

void PgPool::forget() {
    std::lock_guard<std::mutex> lock(mutex_);
    --open_;
    freed_.notify_one();
}

// The work may run twice, so it must bear a repeat: what the first round changed in the caller's
// variables is still there in the second.
std::optional<StoreFailure> PgPool::with_connection(
    const std::function<void(pqxx::connection&)>& work) {
    StoreFailure lost{"the database connection was lost", true};
    for (int round = 0; round < 2; ++round) {
        auto taken = take();
        if (auto* problem = std::get_if<StoreFailure>(&taken)) {
            return *problem;
        }
        auto connection = std::move(std::get<std::unique_ptr<pqxx::connection>>(taken));
        try {
            work(*connection);
            give_back(std::move(connection));
            return std::nullopt;
        } catch (const pqxx::failure& e) {
            if (!connection_lost(e, *connection)) {
                give_back(std::move(connection));
                return StoreFailure{first_line(e.what()), false, refuses_writes(e)};
            }
            lost.message = "the database connection was lost: " + first_line(e.what());
            report_("store: " + lost.message + (round == 0 ? "; trying a new connection" : ""));
            // Closed before forget() frees its place, so that a waiting caller does not open
            // another while this one still exists.
            connection.reset();
            forget();
        } catch (const std::exception& e) {
            // conversions and misuse: the connection itself is fine
            give_back(std::move(connection));
            return StoreFailure{first_line(e.what())};
        }
    }
    note_reachable(false, lost.message);
    return lost;
}

std::variant<pqxx::result, StoreFailure> PgPool::run(PgQuery statement, const PgParams& params) {
    // The result keeps its rows after the connection has gone back to the pool.
    pqxx::result rows;
    auto problem = with_connection([&](pqxx::connection& connection) {
        pqxx::nontransaction tx(connection);
        rows = exec(tx, statement, params, how_);
    });
    if (problem) {
        return *problem;
    }
    return rows;
}

}  // namespace calorimon::server
