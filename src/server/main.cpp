// calorimon-server: the result service that the calorimon tool posts to.
#include <signal.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "server/api/export_schedule.h"
#include "server/api/open_data.h"
#include "server/http/listener.h"
#include "server/options.h"
#include "server/store/pg/pg_replicas.h"
#include "server/store/pg/pg_store.h"
#include "server/store/sqlite/sqlite_store.h"

namespace {

using namespace calorimon::server;

// Time that requests in flight get to be answered once a stop signal came.
constexpr std::chrono::milliseconds STOP_GRACE{4000};

sigset_t stop_signals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

// Raises the soft limit on open descriptors to the hard one, so connections are bounded by the
// service's own cap rather than by a default meant for interactive shells.
void raise_descriptor_limit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0) {
            std::fprintf(stderr, "cannot raise the descriptor limit: %s\n", std::strerror(errno));
        }
    }
}

void report_line(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
}

// Opens the store the options name: PostgreSQL when a database is given, else the SQLite file in
// the data folder.
std::variant<std::unique_ptr<Store>, std::string> open_store(const ServerOptions& options) {
    if (options.database) {
        const PgStatements statements =
            options.database_pooled ? PgStatements::Unprepared : PgStatements::Prepared;
        auto opened = PgStore::open(
            {*options.database, options.database_connections, options.commit_mode, {}, statements});
        if (auto* problem = std::get_if<StoreFailure>(&opened)) {
            return "store: " + problem->message;
        }
        auto primary = std::move(std::get<std::unique_ptr<PgStore>>(opened));
        if (options.database_replicas.empty()) {
            return std::unique_ptr<Store>(std::move(primary));
        }
        ReplicaSettings replicas;
        replicas.urls = options.database_replicas;
        replicas.max_lag = options.replica_max_lag;
        replicas.connections = options.database_connections;
        replicas.statements = statements;
        return std::unique_ptr<Store>(
            std::make_unique<PgReadRouter>(std::move(primary), replicas, report_line));
    }
    std::error_code ec;
    std::filesystem::create_directories(options.data_dir, ec);
    if (ec) {
        return "cannot create " + options.data_dir + ": " + ec.message();
    }
    auto opened = SqliteStore::open(database_file(options.data_dir), options.commit_mode);
    if (auto* problem = std::get_if<StoreFailure>(&opened)) {
        return "store: " + problem->message;
    }
    return std::unique_ptr<Store>(std::move(std::get<std::unique_ptr<SqliteStore>>(opened)));
}

// Recounts the count tables and prints each one's drift: 0 when none drifted, 1 when one did, 2
// when the store could not be opened or read.
int check(const ServerOptions& options) {
    auto opened = open_store(options);
    if (auto* problem = std::get_if<std::string>(&opened)) {
        std::fprintf(stderr, "%s\n", problem->c_str());
        return 2;
    }
    Store& store = *std::get<std::unique_ptr<Store>>(opened);
    auto drift = store.count_drift();
    store.close();
    if (auto* problem = std::get_if<StoreFailure>(&drift)) {
        std::fprintf(stderr, "store: %s\n", problem->message.c_str());
        return 2;
    }
    int status = 0;
    for (const auto& [table, rows] : std::get<CountDrift>(drift)) {
        std::printf("%s: %lld rows differ from a recount\n", table.c_str(),
                    static_cast<long long>(rows));
        status = rows == 0 ? status : 1;
    }
    return status;
}

// Writes the open-data export to the file --export names: 0 when written, 1 when not.
int export_to(const ServerOptions& options) {
    auto opened = open_store(options);
    if (auto* problem = std::get_if<std::string>(&opened)) {
        std::fprintf(stderr, "%s\n", problem->c_str());
        return 1;
    }
    Store& store = *std::get<std::unique_ptr<Store>>(opened);
    const ExportOutcome outcome = write_export(store, *options.export_to);
    store.close();
    std::fputs(export_log_line(*options.export_to, outcome).c_str(), stderr);
    return std::holds_alternative<ExportWritten>(outcome) ? 0 : 1;
}

int serve(const ServerOptions& options) {
    // The export is kept in the data folder with either store.
    std::error_code ec;
    std::filesystem::create_directories(options.data_dir, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", options.data_dir.c_str(),
                     ec.message().c_str());
        return 1;
    }
    auto opened = open_store(options);
    if (auto* problem = std::get_if<std::string>(&opened)) {
        std::fprintf(stderr, "%s\n", problem->c_str());
        return 1;
    }
    Store& store = *std::get<std::unique_ptr<Store>>(opened);
    calorimon::SystemClock clock;
    ServiceOptions service_options = options.service;
    if (auto* router = dynamic_cast<PgReadRouter*>(&store)) {
        service_options.replicas = [router] { return router->states(); };
    }
    Service service(store, clock, service_options);
    HttpServer http(service, options.limits);
    auto started = http.start(options.address, options.port);
    if (auto* problem = std::get_if<std::string>(&started)) {
        std::fprintf(stderr, "%s\n", problem->c_str());
        return 1;
    }
    std::fprintf(stderr, "calorimon-server listening on %s:%u, data in %s\n",
                 options.address.c_str(), static_cast<unsigned>(std::get<unsigned short>(started)),
                 options.database ? "PostgreSQL" : options.data_dir.c_str());
    const sigset_t signals = stop_signals();
    int received = 0;
    sigwait(&signals, &received);
    std::fprintf(stderr, "calorimon-server stopping\n");
    http.stop(STOP_GRACE);
    service.stop();
    store.close();
    std::fprintf(stderr, "calorimon-server stopped\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // A database that does not answer must not hold a connection attempt for long.
    setenv("PGCONNECT_TIMEOUT", "5", 0);
    // A reader of standard error that went away (a closed pipe) must not end the service: writes
    // then fail with EPIPE, and log lines are dropped.
    signal(SIGPIPE, SIG_IGN);
    raise_descriptor_limit();
    // Blocked in every thread; the main thread waits for them with sigwait.
    const sigset_t signals = stop_signals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    auto parsed = parse_options(argc, argv);
    if (auto* exit_now = std::get_if<ExitNow>(&parsed)) {
        return exit_now->status;
    }
    const ServerOptions& options = std::get<ServerOptions>(parsed);
    if (options.check) {
        return check(options);
    }
    return options.export_to ? export_to(options) : serve(options);
}
