#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/platform/clock.h"
#include "server/api/answer_cache.h"
#include "server/api/metrics.h"
#include "server/http/handler.h"
#include "server/http/router.h"
#include "server/store/rate_limiter.h"
#include "server/store/store.h"

namespace calorimon::server {

// The largest result document, in bytes.
inline constexpr std::size_t SUBMISSION_BODY_LIMIT = 256 * 1024;
// The largest debug-log document, in bytes.
inline constexpr std::size_t DEBUG_LOG_BODY_LIMIT = 1024 * 1024;
// How many stored documents' answers are kept in memory, per kind.
inline constexpr std::size_t CACHED_ANSWERS = 4096;
// How long a page or comparison answer is served from memory: it depends on results stored later.
inline constexpr std::int64_t PAGE_MAX_AGE_MS = 10 * 1000;
// How long an equal upload counts as a retry of the first.
inline constexpr std::int64_t SAME_UPLOAD_WINDOW_MS = 10 * 60 * 1000;

// Policies of the service that do not concern the connection.
struct ServiceOptions {
    int rate_limit_per_minute = 60;            // per client address on the upload routes; 0 = off
    std::optional<std::string> trusted_proxy;  // the proxy whose X-Forwarded-For is believed
    bool access_log = true;                    // one line per request on standard error
};

// The service's routes, their handlers and the request policies, without any sockets.
class Service final : public Handler {
  public:
    Service(Store& store, const Clock& clock, ServiceOptions options);

    // Decides from the head alone: 404, 405, 415, 413 and 429 are answered here.
    Admission admit(const RequestHead& head) override;
    // Serves an admitted request; `done` may be called later, on another thread.
    void handle(const Admission& admission, Request request, Respond done) const override;
    // Counts an answered request and writes its access-log line.
    void finished(const RequestHead& head, std::string_view label, int status,
                  double seconds) override;
    // Returns 413 naming the limit.
    Response body_too_large(std::size_t limit) const override;
    Response unreadable(int status, std::string_view why) const override;

  private:
    void post_submission(const Request& request, Respond done) const;
    void post_debug_log(const Request& request, Respond done) const;
    void get_result(const Request& request, Respond done) const;
    void get_debug_log(const Request& request, Respond done) const;
    void result_page(const Request& request, Respond done) const;
    void compare(const Request& request, Respond done) const;
    void debug_page(const Request& request, Respond done) const;
    void cooler_page(const Request& request, Respond done) const;
    void style(const Request& request, Respond done) const;
    void health(const Request& request, Respond done) const;
    void metrics(const Request& request, Respond done) const;
    std::optional<Arrival> arrival_of(const Request& request) const;

    Store& store_;
    const Clock& clock_;
    ServiceOptions options_;
    std::unique_ptr<RateLimit> limiter_;
    Metrics metrics_;
    mutable AnswerCache results_;
    mutable AnswerCache debug_logs_;
    mutable AnswerCache pages_;  // by path, for at most PAGE_MAX_AGE_MS
    Router router_;
};

// Returns an answer whose body is {"error": message}.
Response error_response(int status, std::string_view message);

// Seconds a client is asked to wait when the database cannot be reached.
inline constexpr int UNAVAILABLE_RETRY_SECONDS = 5;

// Returns the answer to a store failure: 503 with Retry-After when the database cannot be
// reached, else 500 with `message`.
Response store_failure_response(const StoreFailure& problem, std::string_view message);

}  // namespace calorimon::server
