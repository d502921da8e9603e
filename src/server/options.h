#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "server/api/service.h"
#include "server/http/listener.h"
#include "server/store/write_queue.h"

namespace calorimon::server {

// Everything the command line sets.
struct ServerOptions {
    std::string address = "127.0.0.1";
    unsigned short port = 3000;
    std::string data_dir = "calorimon-data";
    ServiceOptions service;
    ConnectionLimits limits;
    CommitMode commit_mode = CommitMode::Group;
    std::optional<std::string> database;   // a PostgreSQL URL; the SQLite file of data_dir without
    std::size_t database_connections = 8;  // the PostgreSQL pool's bound
    bool database_pooled = false;          // through a pooler in transaction mode: nothing prepared
    std::vector<std::string> database_replicas;         // standby servers the reads may go to
    std::chrono::milliseconds replica_max_lag{30'000};  // a replica further behind is set aside
    bool check = false;                    // recount the count tables and exit instead of serving
    std::optional<std::string> export_to;  // write the open-data export there and exit
};

// The process should end at once with this status (help or the version, or a usage error
// already printed).
struct ExitNow {
    int status;
};

// Parses the command line; --help lists every option, --version prints the program's name and
// version. A usage error (a number outside its option's range included) is printed on stderr and
// ends with status 2.
std::variant<ServerOptions, ExitNow> parse_options(int argc, char** argv);

// Splits "ADDR:PORT" ("[v6]:PORT" for IPv6); nothing when it is not of that form.
std::optional<std::pair<std::string, unsigned short>> split_listen(std::string_view text);

// The SQLite file inside the data folder.
std::string database_file(const std::string& data_dir);

// The open-data export inside the data folder.
std::string export_file(const std::string& data_dir);

}  // namespace calorimon::server
