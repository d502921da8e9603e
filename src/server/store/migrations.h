#pragma once

#include <string_view>
#include <vector>

namespace calorimon::server {

// One numbered schema step.
struct Migration {
    int version;
    std::string_view sql;
};

// Returns the SQLite schema steps built into the program, in version order.
const std::vector<Migration>& sqlite_migrations();
// Returns the PostgreSQL schema steps, numbered as the SQLite ones, in version order.
const std::vector<Migration>& postgresql_migrations();

}  // namespace calorimon::server
