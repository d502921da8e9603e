#include "server/options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdint>

#include "server/store/pg/pg_store.h"

namespace calorimon::server {
namespace {

std::chrono::milliseconds seconds_to_ms(double seconds) {
    return std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000.0));
}

// Reads waiting for the store's threads at most, per thread.
constexpr std::size_t STORE_QUEUE_PER_THREAD = 16;
// The most --cache-bytes takes: 16 GiB.
constexpr std::uint64_t CACHE_BYTES_LIMIT = std::uint64_t{16} << 30;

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

namespace {

// Option values that need checking or converting once parsed.
struct RawOptions {
    std::string listen = "127.0.0.1:3000";
    std::string trusted_proxy;
    std::string database;
    std::string commit_mode = "group";
    double header_seconds = 10.0;
    double body_seconds = 30.0;
    bool no_access_log = false;
};

// Declares the options of storage and policy.
void declare_service_options(CLI::App& app, ServerOptions& options, RawOptions& raw) {
    app.add_option("--listen", raw.listen, "Address and port to listen on, ADDR:PORT")
        ->capture_default_str();
    app.add_option("--data", options.data_dir,
                   "Folder of the SQLite database (created); unused with --database")
        ->capture_default_str();
    app.add_option("--database", raw.database,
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
    app.add_option("--trusted-proxy", raw.trusted_proxy,
                   "Address of a reverse proxy whose X-Forwarded-For names the client");
    app.add_option("--commit-mode", raw.commit_mode,
                   "group: one transaction for all waiting uploads; single: one per upload "
                   "(a benchmarking aid)")
        ->capture_default_str()
        ->check(CLI::IsMember({"group", "single"}));
    app.add_flag("--no-access-log", raw.no_access_log, "Leave out the line per request on stderr");
    app.add_option("--store-threads", options.service.store_threads,
                   "Threads that read the store for pages and results; 16 reads per thread may "
                   "wait, more are answered 503 at once")
        ->capture_default_str()
        ->check(CLI::Range(1, 64));
    app.add_option("--cache-bytes", options.service.cache_bytes,
                   "Memory for answers kept between requests, all together (64MiB, 0 for none)")
        ->transform(CLI::AsSizeValue(false))
        ->check(CLI::Range(std::uint64_t{0}, CACHE_BYTES_LIMIT));
}

// Declares the options of connections and time limits.
void declare_connection_options(CLI::App& app, ServerOptions& options, RawOptions& raw) {
    app.add_option("--max-connections", options.limits.max_connections,
                   "Open connections at most; more are answered 503 at once")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_option("--max-connections-per-address", options.limits.per_address,
                   "Open connections at most per client address (IPv6: per /64 network); 0 "
                   "turns the cap off")
        ->capture_default_str()
        ->check(CLI::NonNegativeNumber);
    app.add_option("--header-timeout", raw.header_seconds,
                   "Seconds a client has to send a request's head (idle time included)")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_option("--body-timeout", raw.body_seconds,
                   "Seconds a client has to send a request's body")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_option("--threads", options.limits.threads, "I/O threads")
        ->capture_default_str()
        ->check(CLI::Range(1, 64));
}

// Checks and converts the raw values into the options; the exit status of a usage error.
std::optional<ExitNow> apply_raw(const RawOptions& raw, ServerOptions& options) {
    const auto where = split_listen(raw.listen);
    if (!where) {
        std::fprintf(stderr, "--listen: expected ADDR:PORT, got %s\n", raw.listen.c_str());
        return ExitNow{2};
    }
    std::tie(options.address, options.port) = *where;
    if (!raw.database.empty()) {
        if (!is_postgresql_url(raw.database)) {
            std::fprintf(stderr, "--database: expected postgresql://..., got %s\n",
                         raw.database.c_str());
            return ExitNow{2};
        }
        options.database = raw.database;
    }
    if (!raw.trusted_proxy.empty()) {
        options.service.trusted_proxy = raw.trusted_proxy;
    }
    options.service.access_log = !raw.no_access_log;
    options.commit_mode = raw.commit_mode == "single" ? CommitMode::Single : CommitMode::Group;
    options.limits.header_time = seconds_to_ms(raw.header_seconds);
    options.limits.body_time = seconds_to_ms(raw.body_seconds);
    options.service.store_queue = options.service.store_threads * STORE_QUEUE_PER_THREAD;
    return std::nullopt;
}

}  // namespace

std::variant<ServerOptions, ExitNow> parse_options(int argc, char** argv) {
    ServerOptions options;
    RawOptions raw;
    CLI::App app("calorimon-server: stores Calorimon results and debug logs", "calorimon-server");
    declare_service_options(app, options, raw);
    declare_connection_options(app, options, raw);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return ExitNow{app.exit(e)};
    }
    if (auto exit_now = apply_raw(raw, options)) {
        return *exit_now;
    }
    return options;
}

}  // namespace calorimon::server
