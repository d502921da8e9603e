#pragma once

#include <optional>
#include <string>

#include "support/fixture.h"

namespace calorimon::testing {

// The PostgreSQL database the test script started, from CALORIMON_TEST_DATABASE; nothing when
// the variable is not set.
std::optional<std::string> test_database_url();

// Whether tests needing PostgreSQL must fail rather than skip without it
// (CALORIMON_REQUIRE_POSTGRES=1, as the test script sets).
bool postgres_required();

// The text a test gives when it skips for want of PostgreSQL.
inline constexpr const char* NO_POSTGRES =
    "no PostgreSQL: set CALORIMON_TEST_DATABASE=postgresql://... (scripts/test.sh starts one)";

// Skips the test (or fails it when PostgreSQL is required) when there is no test database.
#define SKIP_WITHOUT_POSTGRES()                                \
    do {                                                       \
        if (!::calorimon::testing::test_database_url()) {      \
            if (::calorimon::testing::postgres_required()) {   \
                FAIL() << ::calorimon::testing::NO_POSTGRES;   \
            }                                                  \
            GTEST_SKIP() << ::calorimon::testing::NO_POSTGRES; \
        }                                                      \
    } while (false)

// Creates the schema `name` in the database (when missing) and returns a URL whose connections
// use it first, so each test gets tables of its own; nothing when it cannot be created.
std::optional<std::string> schema_url(const std::string& base_url, const std::string& name);

// Returns a schema name for a folder: "t_" and the folder name's letters and digits, lower case.
std::string schema_for(const std::string& folder);

// A PostgreSQL cluster of the test's own in a temporary folder (tests/server/pg/cluster.sh),
// removed with the object.
class OwnCluster {
  public:
    OwnCluster();
    // A streaming replica of `primary` (pg_basebackup -R), read-only.
    explicit OwnCluster(const OwnCluster& primary);
    ~OwnCluster();
    OwnCluster& operator=(const OwnCluster&) = delete;

    // Its URL; empty when it did not start.
    const std::string& url() const { return url_; }
    // Stops the server quickly, keeping the data; true when it stopped.
    bool halt();
    // Starts it again; true when it answers.
    bool start();
    // Runs SQL as the superuser in its database; the rows it printed, nothing when it failed.
    std::optional<std::string> sql(const std::string& statement) const;

  private:
    TempDir dir_;
    int port_ = 0;
    int primary_port_ = 0;  // of the primary it replicates; 0 for a primary
    std::string url_;
};

}  // namespace calorimon::testing
