/*
 * Gives tests a PostgreSQL to work on: either the shared database named by an environment
 * variable, divided into schemas, or a cluster of the test's own. Cluster operations become
 * command lines for cluster.sh, and its exit status and printed text are all that comes back. A
 * cluster keeps its folder and port for life, so halt(), start() and sql() keep addressing the
 * same one.
 */
#include "server/support/test_database.h"

#include <pqxx/pqxx>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "support/http_server.h"

namespace calorimon::testing {
namespace {

// Runs the command through the shell and returns its standard output, or nothing when it failed.
std::optional<std::string> shell(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return std::nullopt;
    }
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        out += buffer;
    }
    // A non-zero exit or death by a signal discards the output, even if something was already
    // printed.
    if (::pclose(pipe) != 0) {
        return std::nullopt;
    }
    // Without its trailing newlines, a printed URL can be used as it stands.
    while (!out.empty() && out.back() == '\n') {
        out.pop_back();
    }
    return out;
}

std::string cluster_command(const std::string& args) {
    return std::string("bash ") + CALORIMON_TEST_DATA + "/server/pg/cluster.sh " + args;
}

}  // namespace

std::optional<std::string> test_database_url() {
    const char* url = std::getenv("CALORIMON_TEST_DATABASE");
    if (url == nullptr || *url == '\0') {
        return std::nullopt;
    }
    return std::string(url);
}

bool postgres_required() {
    const char* required = std::getenv("CALORIMON_REQUIRE_POSTGRES");
    return required != nullptr && std::string(required) == "1";
}

std::string schema_for(const std::string& folder) {
    std::string out = "t_";
    // For example, "/tmp/calorimon-Ab3xYz" gives "t_calorimonab3xyz": only the last path component
    // counts, and the hyphen is dropped.
    for (char c : std::filesystem::path(folder).filename().string()) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        }
    }
    return out;
}

std::optional<std::string> schema_url(const std::string& base_url, const std::string& name) {
    try {
        pqxx::connection connection(base_url);
        pqxx::nontransaction tx(connection);
        // Keeps the notice that IF NOT EXISTS raises for an existing schema out of the test's
        // output.
        tx.exec("SET client_min_messages TO warning");
        tx.exec("CREATE SCHEMA IF NOT EXISTS " + tx.quote_name(name));
    } catch (const pqxx::failure& e) {
        std::fprintf(stderr, "schema %s: %s\n", name.c_str(), e.what());
        return std::nullopt;
    }
    const char joiner = base_url.find('?') == std::string::npos ? '?' : '&';
    return base_url + joiner + "options=-csearch_path%3D" + name;
}

OwnCluster::OwnCluster() : port_(closed_loopback_port()) {
    start();
}

OwnCluster::OwnCluster(const OwnCluster& primary)
    : port_(closed_loopback_port()), primary_port_(primary.port_) {
    start();
}

OwnCluster::~OwnCluster() {
    // Runs before the members are destroyed, so the server is told to stop while its folder still
    // exists.
    shell(cluster_command("halt " + dir_.path()));
}

bool OwnCluster::halt() {
    return shell(cluster_command("halt " + dir_.path())).has_value();
}

bool OwnCluster::start() {
    const std::string what = primary_port_ == 0
                                 ? "start " + dir_.path() + " " + std::to_string(port_)
                                 : "replica " + dir_.path() + " " + std::to_string(port_) + " " +
                                       std::to_string(primary_port_);
    // The script prints the URL on success; a failure leaves url_ empty, which is also how the
    // constructors report it, as they do not throw.
    url_ = shell(cluster_command(what)).value_or("");
    return !url_.empty();
}

std::optional<std::string> OwnCluster::sql(const std::string& statement) const {
    return shell(cluster_command("sql " + dir_.path() + " " + std::to_string(port_) + " '" +
                                 statement + "'"));
}

}  // namespace calorimon::testing
