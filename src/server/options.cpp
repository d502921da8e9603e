#include "server/options.h"

#include <CLI/CLI.hpp>

#include <charconv>

#include "server/store/pg_store.h"

namespace calorimon::server {
namespace {

std::chrono::milliseconds seconds_to_ms(double seconds) {
    return std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000.0));
}

}  // namespace

std::optional<std::pair<std::string, unsigned short>> split_listen(std::string_view text) {
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == text.size()) {
        return std::nullopt;
    }
    std::string_view host = text.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    const std::string_view digits = text.substr(colon + 1);
    unsigned int port = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    if (ec != std::errc() || end != digits.data() + digits.size() || port > 65535) {
        return std::nullopt;
    }
    return std::make_pair(std::string(host), static_cast<unsigned short>(port));
}

std::string database_file(const std::string& data_dir) {
    return data_dir + "/calorimon.sqlite3";
}

std::variant<ServerOptions, ExitNow> parse_options(int argc, char** argv) {
    ServerOptions options;
    CLI::App app("calorimon-server: stores Calorimon results and debug logs", "calorimon-server");
    std::string listen = "127.0.0.1:3000";
    std::string trusted_proxy;
    double header_seconds = 10.0;
    double body_seconds = 30.0;
    bool no_access_log = false;
    app.add_option("--listen", listen, "Address and port to listen on, ADDR:PORT")
        ->capture_default_str();
    app.add_option("--data", options.data_dir,
                   "Folder of the SQLite database (created); unused with --database")
        ->capture_default_str();
    std::string database;
    app.add_option("--database", database,
                   "PostgreSQL database to keep everything in, postgresql://USER:PASSWORD@HOST/DB "
                   "(several instances may share it)")
        ->envname("CALORIMON_DATABASE");
    app.add_option("--database-connections", options.database_connections,
                   "Connections to PostgreSQL at most, per instance")
        ->capture_default_str()
        ->check(CLI::Range(1, 1000));
    app.add_option("--rate-limit", options.service.rate_limit_per_minute,
                   "Uploads per minute per client address; 0 turns the limit off")
        ->capture_default_str()
        ->check(CLI::NonNegativeNumber);
    app.add_option("--trusted-proxy", trusted_proxy,
                   "Address of a reverse proxy whose X-Forwarded-For names the client");
    app.add_option("--max-connections", options.limits.max_connections,
                   "Open connections at most; more are closed at once")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_option("--header-timeout", header_seconds,
                   "Seconds a client has to send a request's head (idle time included)")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_option("--body-timeout", body_seconds, "Seconds a client has to send a request's body")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_option("--threads", options.limits.threads, "I/O threads")
        ->capture_default_str()
        ->check(CLI::Range(1, 64));
    std::string commit_mode = "group";
    app.add_option("--commit-mode", commit_mode,
                   "group: one transaction for all waiting uploads; single: one per upload "
                   "(a benchmarking aid)")
        ->capture_default_str()
        ->check(CLI::IsMember({"group", "single"}));
    app.add_flag("--no-access-log", no_access_log, "Leave out the line per request on stderr");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return ExitNow{app.exit(e)};
    }
    const auto where = split_listen(listen);
    if (!where) {
        std::fprintf(stderr, "--listen: expected ADDR:PORT, got %s\n", listen.c_str());
        return ExitNow{2};
    }
    std::tie(options.address, options.port) = *where;
    if (!database.empty()) {
        if (!is_postgresql_url(database)) {
            std::fprintf(stderr, "--database: expected postgresql://..., got %s\n",
                         database.c_str());
            return ExitNow{2};
        }
        options.database = database;
    }
    if (!trusted_proxy.empty()) {
        options.service.trusted_proxy = trusted_proxy;
    }
    options.service.access_log = !no_access_log;
    options.commit_mode = commit_mode == "single" ? CommitMode::Single : CommitMode::Group;
    options.limits.header_time = seconds_to_ms(header_seconds);
    options.limits.body_time = seconds_to_ms(body_seconds);
    return options;
}

}  // namespace calorimon::server
