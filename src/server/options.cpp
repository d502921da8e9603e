#include "server/options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "common/protocol/paths.h"
#include "common/protocol/version.h"
#include "common/util/number_text.h"
#include "server/api/open_data.h"
#include "server/store/pg/pg_store.h"

namespace calorimon::server {
namespace {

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

std::string export_file(const std::string& data_dir) {
    return data_dir + "/" + EXPORT_FILE_NAME;
}

namespace {

// The values a whole-number option accepts, both ends included; every high end fits an int.
struct WholeBounds {
    std::uint64_t low;
    std::uint64_t high;
};

// The seconds a time limit accepts, both ends included.
struct SecondsBounds {
    double low;
    double high;
};

constexpr WholeBounds DATABASE_CONNECTIONS{1, 1'000};
constexpr WholeBounds RATE_LIMIT{0, 1'000'000};
constexpr WholeBounds MAX_CONNECTIONS{1, 1'000'000};
constexpr WholeBounds CONNECTIONS_PER_ADDRESS{0, 1'000'000};
constexpr WholeBounds THREADS{1, 64};
constexpr WholeBounds STORE_THREADS{1, 64};
constexpr SecondsBounds TIME_LIMIT{0.001, 3'600.0};

std::string seconds_text(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

std::string range_text(WholeBounds bounds) {
    return std::to_string(bounds.low) + " to " + std::to_string(bounds.high);
}

std::string range_text(SecondsBounds bounds) {
    return seconds_text(bounds.low) + " to " + seconds_text(bounds.high);
}

// Returns why the text is no whole number within the bounds; empty when it is one.
std::string whole_problem(const std::string& text, WholeBounds bounds) {
    const auto value = parse_u64(text);
    if (!value) {
        return "'" + text + "' is not a whole number (digits only)";
    }
    if (*value < bounds.low || *value > bounds.high) {
        return "'" + text + "' is outside " + range_text(bounds);
    }
    return {};
}

// Returns why the text is no number of seconds within the bounds; empty when it is one.
std::string seconds_problem(const std::string& text, SecondsBounds bounds) {
    const auto value = parse_decimal(text);
    if (!value) {
        return "'" + text + "' is not a decimal number of seconds";
    }
    if (!(*value >= bounds.low && *value <= bounds.high)) {  // NaN and infinities too
        return "'" + text + "' is outside " + range_text(bounds) + " seconds";
    }
    return {};
}

// Declares a whole-number option kept in `target`; a value outside the bounds is a usage error.
template <class Whole>
void add_whole(CLI::App& app, const std::string& name, Whole& target, WholeBounds bounds,
               const std::string& help) {
    app.add_option_function<std::string>(
           name,
           [&target](const std::string& text) {
               target = static_cast<Whole>(parse_u64(text).value_or(0));
           },
           help + " [" + range_text(bounds) + "]")
        ->type_name("N")
        ->default_str(std::to_string(target))
        ->check([bounds](const std::string& text) { return whole_problem(text, bounds); });
}

// Declares a time limit in seconds kept in `target`; a value outside the bounds is a usage
// error, and what is kept is whole milliseconds.
void add_seconds(CLI::App& app, const std::string& name, std::chrono::milliseconds& target,
                 SecondsBounds bounds, const std::string& help) {
    app.add_option_function<std::string>(
           name,
           [&target](const std::string& text) {
               const double seconds = parse_decimal(text).value_or(0.0);
               target = std::chrono::milliseconds(std::llround(seconds * 1000.0));
           },
           help + " [" + range_text(bounds) + "]")
        ->type_name("SECONDS")
        ->default_str(seconds_text(static_cast<double>(target.count()) / 1000.0))
        ->check([bounds](const std::string& text) { return seconds_problem(text, bounds); });
}

// Option values that need checking or converting once parsed.
struct RawOptions {
    std::string listen = "127.0.0.1:3000";
    std::string trusted_proxy;
    std::string database;
    std::string commit_mode = "group";
    std::string export_to;
    bool no_access_log = false;
};

// Declares the options of storage and policy.
void declare_service_options(CLI::App& app, ServerOptions& options, RawOptions& raw) {
    app.add_option("--listen", raw.listen, "Address and port to listen on, ADDR:PORT")
        ->capture_default_str();
    app.add_option("--data", options.data_dir,
                   "Folder of the SQLite database (unused with --database) and of the open-data "
                   "export (created)")
        ->capture_default_str();
    app.add_option("--database", raw.database,
                   "PostgreSQL database to keep everything in, postgresql://USER:PASSWORD@HOST/DB "
                   "(several instances may share it)")
        ->envname("CALORIMON_DATABASE");
    add_whole(app, "--database-connections", options.database_connections, DATABASE_CONNECTIONS,
              "Connections to PostgreSQL at most, per instance");
    add_whole(app, "--rate-limit", options.service.rate_limit_per_minute, RATE_LIMIT,
              "Uploads per minute per client address (IPv6: per /64 network); 0 turns the "
              "limit off");
    app.add_option("--trusted-proxy", raw.trusted_proxy,
                   "Address of a reverse proxy whose X-Forwarded-For names the client");
    app.add_option("--commit-mode", raw.commit_mode,
                   "group: one transaction for all waiting uploads; single: one per upload "
                   "(a benchmarking aid)")
        ->capture_default_str()
        ->check(CLI::IsMember({"group", "single"}));
    app.add_flag("--no-access-log", raw.no_access_log, "Leave out the line per request on stderr");
    app.add_flag("--check", options.check,
                 "Recount the comparison counts from the stored results, print how far each "
                 "count table has drifted and exit: 0 when none has, 1 when one has");
    app.add_option("--export", raw.export_to,
                   "Write every plausible result, gzip-compressed NDJSON as served at " +
                       std::string(EXPORT_PATH) + ", to FILE and exit: 0 when written, 1 when not")
        ->type_name("FILE");
    add_whole(app, "--store-threads", options.service.store_threads, STORE_THREADS,
              "Threads that read the store for pages and results; 16 reads per thread may "
              "wait, more are answered 503 at once");
    app.add_option("--cache-bytes", options.service.cache_bytes,
                   "Memory for answers kept between requests, all together (64MiB, 0 for none)")
        ->transform(CLI::AsSizeValue(false))
        ->check(CLI::Range(std::uint64_t{0}, CACHE_BYTES_LIMIT));
}

// Declares the options of connections and time limits.
void declare_connection_options(CLI::App& app, ServerOptions& options) {
    add_whole(app, "--max-connections", options.limits.max_connections, MAX_CONNECTIONS,
              "Open connections at most; a newcomer at the cap takes the slot of the connection "
              "trickling its body the slowest, else idle the longest, else is answered 503");
    add_whole(app, "--max-connections-per-address", options.limits.per_address,
              CONNECTIONS_PER_ADDRESS,
              "Open connections at most per client address (IPv6: per /64 network), made room "
              "for the same way; the --trusted-proxy is capped per client it names, by "
              "requests in flight once connections run short; 0 turns the cap off");
    add_seconds(app, "--header-timeout", options.limits.header_time, TIME_LIMIT,
                "Seconds a client has to send a request's head (idle time included)");
    add_seconds(app, "--body-timeout", options.limits.body_time, TIME_LIMIT,
                "Seconds a client has to send a request's whole body (each part within 10 s, "
                "and after 2 s at 1 KiB/s on average)");
    add_whole(app, "--threads", options.limits.threads, THREADS, "I/O threads");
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
        options.limits.trusted_proxy = raw.trusted_proxy;
    }
    options.service.access_log = !raw.no_access_log;
    if (!raw.export_to.empty()) {
        options.export_to = raw.export_to;
    }
    options.service.export_file = export_file(options.data_dir);
    options.commit_mode = raw.commit_mode == "single" ? CommitMode::Single : CommitMode::Group;
    options.service.store_queue = options.service.store_threads * STORE_QUEUE_PER_THREAD;
    return std::nullopt;
}

}  // namespace

std::variant<ServerOptions, ExitNow> parse_options(int argc, char** argv) {
    ServerOptions options;
    RawOptions raw;
    CLI::App app("calorimon-server: stores Calorimon results and debug logs", "calorimon-server");
    app.set_version_flag("-V,--version", "calorimon-server " + std::string(CLI_VERSION));
    declare_service_options(app, options, raw);
    declare_connection_options(app, options);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end with 0; every usage error with 2
        return ExitNow{app.exit(e) == 0 ? 0 : 2};
    }
    if (auto exit_now = apply_raw(raw, options)) {
        return *exit_now;
    }
    return options;
}

}  // namespace calorimon::server
