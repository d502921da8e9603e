#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "common/protocol/documents.h"
#include "server/clock.h"
#include "server/rate_limiter.h"

namespace calorimon::server {

// The store could not do what was asked (disk, database or shutdown trouble).
struct StoreFailure {
    std::string message;
    bool unavailable = false;  // the database cannot be reached now; asking later may work
};

// No row has the id asked for.
struct NotFound {};

// What an upload carries into the store besides its document.
struct Arrival {
    std::string id;                  // the id it gets when nothing equal was stored lately
    std::string digest;              // hex SHA-256 of the uploaded body
    std::int64_t received_ms = 0;    // when it arrived, ms since the epoch
    std::int64_t same_since_ms = 0;  // an equal row received at or after this is the same upload
};

// A result on its way into the store.
struct NewSubmission {
    Arrival arrival;
    std::vector<std::string> implausible_reasons;  // empty when the result looks right
    SubmissionPayload payload;
};

// A debug log on its way into the store.
struct NewDebugLog {
    Arrival arrival;
    DebugLogPayload payload;
};

// A stored result.
struct StoredSubmission {
    std::string id;
    std::int64_t received_ms = 0;
    std::vector<std::string> implausible_reasons;
    SubmissionPayload payload;
};

// A stored debug log.
struct StoredDebugLog {
    std::string id;
    std::int64_t received_ms = 0;
    DebugLogPayload payload;
};

// The upload is durable under `id`; `duplicate` when an equal upload had been stored before and
// `id` is that one's.
struct Added {
    std::string id;
    bool duplicate = false;
};

using AddOutcome = std::variant<Added, StoreFailure>;
using AddDone = std::function<void(AddOutcome)>;
using RowCounts = std::map<std::string, std::int64_t>;

// Where results and debug logs are kept. Adds are answered through `done`, called on a store
// thread once the transaction holding the row has committed; finds are synchronous.
class Store {
  public:
    virtual ~Store() = default;

    // Queues a result; `done` gets the stored id, an earlier equal one's, or the failure.
    virtual void add_submission(NewSubmission row, AddDone done) = 0;
    // Queues a debug log; `done` as for add_submission.
    virtual void add_debug_log(NewDebugLog row, AddDone done) = 0;
    // Returns the result with this id.
    virtual std::variant<StoredSubmission, NotFound, StoreFailure> find_submission(
        const std::string& id) = 0;
    // Returns the debug log with this id.
    virtual std::variant<StoredDebugLog, NotFound, StoreFailure> find_debug_log(
        const std::string& id) = 0;
    // Returns the rows of each table; a failure means the store cannot be reached.
    virtual std::variant<RowCounts, StoreFailure> row_counts() = 0;
    // Returns nothing when the store answers a trivial query, else the failure.
    virtual std::optional<StoreFailure> ping() = 0;
    // Returns the upload limit per client address, kept where every instance over this store
    // sees the same buckets.
    virtual std::unique_ptr<RateLimit> rate_limit(const Clock& clock, int per_minute) = 0;
    // Commits everything queued, answers it, and refuses later adds.
    virtual void close() = 0;
};

}  // namespace calorimon::server
